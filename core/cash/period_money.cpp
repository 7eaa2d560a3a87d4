/*
 * Computes a period's sales, tickets and discounts per validating user, plus one line for the
 * sales not validated, and derives every total by summing those lines. read first counts each sale
 * on its own day and adds each validated sale to its ticket's amount. It then finds the tickets
 * whose sales straddle a bound of the period, takes back what was counted of them, and counts each
 * one whole, on its latest sale's day, under its latest user. cashier() picks or creates the line
 * each figure goes to; whether lines split by user depends on the split given to read.
 */
#include "core/cash/period_money.h"

#include "core/cash/cash_sql.h"
#include "core/data/database.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// Over this many ticket numbers, the sales outside the period are found
// through the day index rather than by reading every sale of the range.
const qint64 fewTicketNumbers = 20000;

// Two null keys match, a null key and a non-null key do not, and otherwise keys compare as
// integers.
bool sameUser(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toLongLong() == b.toLongLong();
}

// The later of two user keys, as the server's max() takes it (NULL least).
QVariant laterUser(const QVariant &a, const QVariant &b)
{
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    return a.toLongLong() >= b.toLongLong() ? a : b;
}

// A ticket's discount as the discount query counted it, kept so it can be taken back from the same
// line if the ticket is recounted whole.
struct Discount
{
    QVariant userKey;
    Cents amount = 0;
};
} // namespace

// Null becomes 0. Rounding to the nearest cent matters because 19.99 × 100 is 1998.9999999999998
// in a double, which llround turns into 1999.
Cents toCents(const QVariant &amount)
{
    return amount.isNull() ? 0 : std::llround(amount.toDouble() * 100);
}

double fromCents(Cents amount)
{
    return double(amount) / 100;
}

// Matching: the open line for any key; when not split by cashier, the single validated line for
// any key; otherwise the line with an equal key. The returned reference points into the list and
// may not survive the next append, so use it before calling cashier() again.
CashierMoney &PeriodMoney::cashier(const QVariant &userKey, bool open)
{
    for (CashierMoney &line : m_cashiers) {
        if (line.open == open && (open || !m_byCashier || sameUser(line.userKey, userKey)))
            return line;
    }
    CashierMoney line;
    line.open = open;
    line.userKey = open || !m_byCashier ? QVariant() : userKey;
    m_cashiers.append(line);
    return m_cashiers.last();
}

PeriodMoney PeriodMoney::read(const QDate &from, const QDate &to, CashSql::SalesSplit split)
{
    PeriodMoney money;
    money.m_byCashier = split == CashSql::SalesSplit::ByCashier;
    Database &db = Database::instance();
    const Params period { { "d", from }, { "d1", to } };
    db.inTransaction([&] {
        // The sales, each on its own day; meanwhile every validated sale
        // counts in its ticket's amount, as if each ticket lay in the period.
        qint64 firstTicket = 0;
        // 0 and -1 mark an empty range of ticket numbers, which the first non-null PREMIER
        // replaces. Example: rows spanning 100–150, then 80–120, give 80 to 150.
        qint64 lastTicket = -1;
        for (const QSqlRecord &row : db.select(CashSql::periodSales(split), period)) {
            const auto count = [&](const char *field) { return row.value(QLatin1String(field)).toInt(); };
            const auto amount = [&](const char *field) { return toCents(row.value(QLatin1String(field))); };
            // A validated sale counts in salesAmount on its own day, and also in ticketsAmount for
            // now, as if its whole ticket lay in the period.
            if (count("NBR_VALID") > 0) {
                CashierMoney &line = money.cashier(row.value(QStringLiteral("USR")), false);
                line.sales += count("NBR_VALID");
                line.salesAmount += amount("MNTA_VALID");
                line.ticketsAmount += amount("MNTA_VALID");
                money.m_hasValidated = true;
                const qint64 first = row.value(QStringLiteral("PREMIER")).toLongLong();
                const qint64 last = row.value(QStringLiteral("DERNIER")).toLongLong();
                if (!row.value(QStringLiteral("PREMIER")).isNull()) {
                    firstTicket = lastTicket < firstTicket ? first : std::min(firstTicket, first);
                    lastTicket = std::max(lastTicket, last);
                }
            }
            // Open sales include both the not-validated and the empty ones; only the not-validated
            // count as refused.
            if (count("NBR_NONVALID") + count("NBR_VIDE") > 0) {
                CashierMoney &open = money.cashier(QVariant(), true);
                open.sales += count("NBR_NONVALID") + count("NBR_VIDE");
                open.salesAmount += amount("MNTA_NONVALID") + amount("MNTA_VIDE");
                open.refused += count("NBR_NONVALID");
                open.refusedAmount += amount("MNTA_NONVALID");
            }
        }
        QHash<qint64, Discount> discounted;
        for (const QSqlRecord &row : db.select(CashSql::periodDiscounts, period)) {
            const Discount discount { row.value(QStringLiteral("USR")), toCents(row.value(QStringLiteral("REMISE"))) };
            money.cashier(discount.userKey, false).discounts += discount.amount;
            discounted.insert(row.value(QStringLiteral("TICKET")).toLongLong(), discount);
        }
        // No validated sale gave ticket numbers, so no ticket can cross a bound and the lambda
        // returns early.
        if (lastTicket < firstTicket)
            return;

        // The tickets with sales on both sides of a bound: what was counted of
        // them above is taken back, and each is counted whole on its day.
        const Params range = period + Params { { "n0", firstTicket }, { "n1", lastTicket } };
        // Example: tickets 100 to 15100 span 15000, which is at most 20000, so the query over few
        // numbers is used; a wider span uses the other one.
        const QString &across = lastTicket - firstTicket <= fewTicketNumbers ? CashSql::ticketsAcrossFewNumbers
                                                                             : CashSql::ticketsAcrossManyNumbers;
        for (const QSqlRecord &acrossRow : db.select(across, range)) {
            const qint64 ticket = acrossRow.value(0).toLongLong();
            const Rows sales = db.select(CashSql::ticketSales, { { "n", ticket } });
            QDate day;
            QVariant userKey;
            Cents amount = 0;
            std::optional<Cents> discount; // the largest of the sales' discounts, as max() takes it
            bool inPeriod = false;
            // Sales in the period are taken back from the line they were counted on. Meanwhile the
            // ticket gets its latest sale's day, its latest user key, the total of all its sales
            // and the largest non-zero discount.
            for (const QSqlRecord &sale : sales) {
                const QDate saleDay = sale.value(QStringLiteral("JOUR")).toDate();
                if (saleDay >= from && saleDay <= to) {
                    inPeriod = true;
                    money.cashier(sale.value(QStringLiteral("USR")), false).ticketsAmount
                        -= toCents(sale.value(QStringLiteral("MONTANT")));
                }
                day = std::max(day, saleDay);
                userKey = laterUser(userKey, sale.value(QStringLiteral("USR")));
                amount += toCents(sale.value(QStringLiteral("MONTANT")));
                if (const Cents saleDiscount = toCents(sale.value(QStringLiteral("REMIS"))); saleDiscount != 0)
                    discount = std::max(discount.value_or(saleDiscount), saleDiscount);
            }
            if (!inPeriod)
                continue;
            // Takes back the discount the discount query counted for this ticket, so that it is
            // not counted twice when the ticket is added whole.
            if (const auto counted = discounted.constFind(ticket); counted != discounted.cend())
                money.cashier(counted->userKey, false).discounts -= counted->amount;
            // The day is the latest sale's and at least one sale is in the period, so the day is
            // never before the period: it lies either within it or after it.
            if (day > to) {
                ++money.m_ticketsAfterPeriod;
                continue;
            }
            CashierMoney &line = money.cashier(userKey, false);
            line.ticketsAmount += amount;
            line.discounts += discount.value_or(0);
            money.m_hasValidated = true;
        }
    });

    // Names are read after the transaction, and only when lines are split by user; a key missing
    // from the list leaves the name empty.
    QHash<qint64, QString> names;
    if (money.m_hasValidated && money.m_byCashier) {
        for (const QSqlRecord &user : db.select(CashSql::userNames))
            names.insert(user.value(0).toLongLong(), user.value(1).toString());
    }
    for (CashierMoney &line : money.m_cashiers) {
        if (!line.open && !line.userKey.isNull())
            line.name = names.value(line.userKey.toLongLong());
    }
    // The open line comes first, then a validated line with a null key, then users by ascending
    // key.
    std::sort(money.m_cashiers.begin(), money.m_cashiers.end(), [](const CashierMoney &a, const CashierMoney &b) {
        if (a.open != b.open)
            return a.open;
        if (a.userKey.isNull() != b.userKey.isNull())
            return a.userKey.isNull();
        return a.userKey.toLongLong() < b.userKey.toLongLong();
    });
    return money;
}

// The total takes the figure's return type (int for counts, Cents for amounts) and is 0 when there
// are no lines.
template<typename Figure> auto PeriodMoney::sum(Figure figure) const
{
    decltype(figure(CashierMoney())) total = 0;
    for (const CashierMoney &line : m_cashiers)
        total += figure(line);
    return total;
}

int PeriodMoney::salesCount() const
{
    return sum([](const CashierMoney &line) { return line.sales; });
}

int PeriodMoney::validatedCount() const
{
    return sum([](const CashierMoney &line) { return line.open ? 0 : line.sales; });
}

int PeriodMoney::refusedCount() const
{
    return sum([](const CashierMoney &line) { return line.refused; });
}

Cents PeriodMoney::salesAmount() const
{
    return sum([](const CashierMoney &line) { return line.salesAmount; });
}

Cents PeriodMoney::validatedAmount() const
{
    return sum([](const CashierMoney &line) { return line.open ? 0 : line.salesAmount; });
}

Cents PeriodMoney::refusedAmount() const
{
    return sum([](const CashierMoney &line) { return line.refusedAmount; });
}

Cents PeriodMoney::discounts() const
{
    return sum([](const CashierMoney &line) { return line.discounts; });
}

Cents PeriodMoney::paid() const
{
    return sum([](const CashierMoney &line) { return line.paid(); });
}
