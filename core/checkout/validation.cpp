#include "core/checkout/validation.h"

#include "core/checkout/checkout_sql.h"
#include "core/data/database.h"
#include "core/data/money_column.h"
#include "core/data/turn_lease.h"
#include "core/record/money_record.h"

#include "core/base/event_log.h"

namespace {

// The basket's sales by key, as the validation's link lists them.
QList<BasketRow> byKey(QList<BasketRow> rows)
{
    std::sort(rows.begin(), rows.end(), [](const BasketRow &a, const BasketRow &b) { return a.saleKey < b.saleKey; });
    return rows;
}

// The basket's sales as the validation procedure reads them: by key, the
// sale's identity (two counter stations may write the same number in the same
// second), in the order of the keys, which the procedure's list of the sales
// validated keeps. Every row of a basket was read with its key.
QString saleList(const QList<BasketRow> &rows)
{
    QString list;
    for (const BasketRow &row : byKey(rows)) {
        if (row.saleKey <= 0)
            throw AppError(Said::Kind::ValidationWrongSales, { 0, rows.size() });
        list += QStringLiteral("%1;").arg(row.saleKey);
    }
    return list;
}

// The sale numbers of the entries of the procedure's FERMEES (keys).
QList<int> saleNumbersOf(const QString &closed, const QList<BasketRow> &rows)
{
    QList<int> numbers;
    for (const QString &entry : closed.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        int number = entry.toInt();
        for (const BasketRow &row : rows) {
            if (row.saleKey == entry.toInt())
                number = row.N_vent;
        }
        numbers.append(number);
    }
    return numbers;
}

// The basket's sales as the validation's link will list them, by key, with
// their days ("ventes=KEY:AMOUNT,...;jours=KEY:YYYY-MM-DD,..."), as the
// validation procedure writes them: the size of its detail.
QString validatedSalesOf(const QList<BasketRow> &rows)
{
    QStringList sales;
    QStringList days;
    for (const BasketRow &row : byKey(rows)) {
        if (row.saleKey <= 0 || !row.Date_Vente.isValid())
            return QString();
        sales.append(QStringLiteral("%1:%2").arg(row.saleKey).arg(MoneyRecord::amountText(row.Montant)));
        days.append(QStringLiteral("%1:%2").arg(row.saleKey).arg(row.Date_Vente.date().toString(Qt::ISODate)));
    }
    return QStringLiteral("ventes=%1;jours=%2").arg(sales.join(QLatin1Char(',')), days.join(QLatin1Char(',')));
}

QString validationDetail(Amount discount, Amount paid, const QString &sales)
{
    return QStringLiteral("remise=%1;net=%2;%3").arg(discount.text(), paid.text(), sales);
}

// The longest list of sales, and detail of the validation's link, the
// validation procedure takes: about a hundred sales.
constexpr int longestSaleText = 4000;

// One try; `number` is the ticket drawn, once drawn.
int validateOnce(const QList<BasketRow> &rows, const QString &sales, Amount discount, Amount paid, int &number)
{
    // The cashier and the station are the login's, on the server (see
    // TALVO_SESSION). Read committed: a turn taken by another station is waited for and
    // taken once that one commits, within the procedure (see TALVO_TOUR),
    // where a snapshot would start again.
    Database::instance().runReadingCommitted(CheckoutSql::validation,
        { { "VENTES", sales }, { "REMIS", discount.text() }, { "VERSMENT", paid.text() } },
        [&](const QSqlRecord &outcome) {
            number = outcome.value(QStringLiteral("NUM")).toInt();
            if (number == -2)
                throw CashierNoLongerAllowed(Said::Kind::ValidationCashierNoLongerAllowed);
            const QString closedText = outcome.value(QStringLiteral("FERMEES")).toString();
            if (!closedText.isEmpty())
                throw SalesNoLongerOpen(saleNumbersOf(closedText, rows));
            if (number == -1)
                throw AppError(Said::Kind::ValidationNumberingRowMissing);
            if (number == -3)
                throw AppError(Said::Kind::ValidationRefusedByDatabase, { discount.text(), paid.text() });
            // Exactly the basket's sales change, or nothing does.
            const int open = outcome.value(QStringLiteral("OUVERTES")).toInt();
            const int changed = outcome.value(QStringLiteral("CHANGEES")).toInt();
            if (number <= 0 || open != rows.size() || changed != rows.size())
                throw AppError(Said::Kind::ValidationWrongSales, { changed, rows.size() });
            if (outcome.value(QStringLiteral("NUMERO")).isNull())
                throw AppError(Said::Kind::ValidationNotWritten);
        });
    return number;
}

Outcome noLongerOpen(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts.append(QString::number(number));
    if (numbers.size() == 1)
        return { Said::Kind::ValidationSaleNoLongerOpen, { texts.first() } };
    return { Said::Kind::ValidationSalesNoLongerOpen, { texts.join(QStringLiteral(", ")) } };
}
} // namespace

SalesNoLongerOpen::SalesNoLongerOpen(const QList<int> &numbers)
    : AppError(noLongerOpen(numbers))
    , saleNumbers(numbers)
{
}

int largestTicketNumber()
{
    return Database::instance().select(CheckoutSql::MAX_V).first().value(0).toInt(); // NULL reads as 0
}

namespace {

// The commit of a validation was sent and its answer lost with the link: after
// reconnecting, whether the server committed it is read from the sales
// themselves, never guessed. Returns the ticket number when every sale of the
// basket carries it, validated; 0 when none does.
int ticketFoundAfterLostCommit(const QList<BasketRow> &rows, int number)
{
    int carrying = 0;
    for (const BasketRow &row : rows) {
        const Rows sale = Database::instance().select(
            CheckoutSql::validatedUnderTicket, { { "CLE_AUTO_VENT", row.saleKey }, { "NUM_GLOBAL", number } });
        carrying += sale.isEmpty() ? 0 : 1;
    }
    if (carrying == rows.size())
        return number;
    if (carrying == 0)
        return 0;
    throw AppError(Said::Kind::ValidationLostCommitPartly, { number, carrying, rows.size() });
}

} // namespace

int validateBasket(const QList<BasketRow> &rows, double discountTyped, double paidTyped, int attempts)
{
    if (rows.isEmpty())
        return 0;
    // Whole cents, or refused before anything is written; the discount lies
    // between nothing and the basket's total, and the net is what remains.
    const Amount discount = Amount::fromDouble(discountTyped, Said::Kind::TheDiscount);
    const Amount paid = Amount::fromDouble(paidTyped, Said::Kind::ThePaidAmount);
    qint64 total = 0;
    for (const BasketRow &row : rows)
        total += Amount::fromDouble(row.Montant, Said::Kind::TheSaleAmount).cents();
    if (discount.cents() < 0 || discount.cents() > total)
        throw AppError(Said::Kind::ValidationDiscountOutOfRange, { discount.text(), Amount(total).text() });
    if (paid.cents() != total - discount.cents())
        throw AppError(Said::Kind::ValidationPaidNotNet, { paid.text(), Amount(total).text(), discount.text() });
    // The validation procedure's texts: the list of the sales, and the
    // link's detail, which says each sale's amount and day.
    const QString sales = saleList(rows);
    if (sales.size() > longestSaleText
        || validationDetail(discount, paid, validatedSalesOf(rows)).size() > longestSaleText)
        throw AppError(Said::Kind::ValidationBasketTooLarge, { rows.size() });
    // A validation that finds the turn taken by another station waits on
    // the server, behind the stations that came before it, and takes it once
    // they have committed (see TALVO_FILE); it starts again here only when a
    // sale it changed was changed meanwhile (an update conflict). The basket's sales are taken before the turn
    // (see TALVO_VALIDER_PANIER): a sale held by a counter station keeps this
    // station waiting, never the others. A holder of the turn frozen past the
    // lease's bound is ended meanwhile (see TurnLease).
    const TurnLease::Waiting waiting;
    int attempt = 0;
    for (;;) {
        int number = 0;
        try {
            return validateOnce(rows, sales, discount, paid, number);
        } catch (const DbError &error) {
            if (error.isCommitOutcomeUnknown()) {
                qCWarning(talvoEvents).noquote()
                    << QStringLiteral("validation: the link was lost while ticket %1 was committed: looked up")
                           .arg(number);
                int found = 0;
                try {
                    found = ticketFoundAfterLostCommit(rows, number);
                } catch (const DbError &lookup) {
                    throw AppError(Said::Kind::ValidationLostCommitUnknown, { number, said(lookup.outcome()) });
                }
                if (found > 0)
                    return found;
                throw AppError(Said::Kind::ValidationLostCommitNothing, {}, error.serverText());
            }
            if (!error.isUpdateConflict())
                throw AppError(Said::Kind::ValidationFailed, { said(error.explanation()) }, error.serverText());
            if (++attempt >= attempts)
                throw AppError(Said::Kind::ValidationBusy, { attempts }, error.serverText());
        }
    }
}
