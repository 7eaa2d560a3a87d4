/*
 * Builds a period's cash journal and the per-cashier collection rows from PeriodMoney, converting
 * cents to doubles. The journal also adds the feeding and withdrawal totals, read by two SQL sums.
 * Both entry points refuse an invalid day before any database read.
 */
#include "core/cash/cash_journal.h"

#include "core/cash/cash_sql.h"
#include "core/cash/period_money.h"

#include <QSqlField>

namespace {

void requirePeriod(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        throw AppError(Said::Kind::PeriodIncomplete);
}

std::optional<double> movementSum(const QString &sql, const char *field, const QDate &from, const QDate &to)
{
    // The aggregate query returns a single row; its column is read by the upper-case name the
    // caller passes.
    const QVariant value
        = Database::instance().select(sql, { { "d", from }, { "d1", to } }).first().value(QLatin1String(field));
    // A SQL sum over no rows is null, which becomes an empty optional rather than zero.
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

std::optional<double> sumOver(int rows, Cents amount)
{
    // The count decides emptiness: with no row in a group, its amount stays empty even when the
    // cents are zero.
    return rows > 0 ? std::optional<double>(fromCents(amount)) : std::nullopt;
}

} // namespace

double CashJournal::cashBalance() const
{
    // Empty movement sums count as zero; 100 brought in, 20 fed and 30 withdrawn give 90.
    return afterDiscount + feedings.value_or(0) - withdrawals.value_or(0);
}

CashJournal readCashJournal(const QDate &from, const QDate &to)
{
    requirePeriod(from, to);
    const PeriodMoney money = PeriodMoney::read(from, to, CashSql::SalesSplit::Totals);
    CashJournal journal;
    journal.sales = money.salesCount();
    journal.validated = money.validatedCount();
    journal.notValidated = money.refusedCount();
    journal.salesAmount = sumOver(journal.sales, money.salesAmount());
    journal.validatedAmount = sumOver(journal.validated, money.validatedAmount());
    journal.notValidatedAmount = sumOver(journal.notValidated, money.refusedAmount());
    // Tickets without a discount make a discount of 0, not an empty one.
    journal.discounts = sumOver(money.hasValidated() ? 1 : 0, money.discounts());
    journal.afterDiscount = fromCents(money.paid());
    journal.ticketsAfterPeriod = money.ticketsAfterPeriod();
    journal.feedings = movementSum(CashSql::alim_caisse, "TOT_ALIM_CAISE", from, to);
    journal.withdrawals = movementSum(CashSql::retrait_caisse, "TOT_RETR_CAISE", from, to);
    return journal;
}

Rows readCollections(const QDate &from, const QDate &to)
{
    requirePeriod(from, to);
    // Every row is a copy of this shape, so all rows carry the same four named, typed columns.
    QSqlRecord shape;
    shape.append(QSqlField(QStringLiteral("NAME"), QMetaType(QMetaType::QString)));
    shape.append(QSqlField(QStringLiteral("MONTANTS"), QMetaType(QMetaType::Double)));
    shape.append(QSqlField(QStringLiteral("VERSMENT"), QMetaType(QMetaType::Double)));
    shape.append(QSqlField(QStringLiteral("NBR"), QMetaType(QMetaType::Int)));
    const PeriodMoney money = PeriodMoney::read(from, to, CashSql::SalesSplit::ByCashier);
    Rows rows;
    // Rows follow the order of money.cashiers(), so the result keeps whatever order PeriodMoney
    // gives.
    for (const CashierMoney &line : money.cashiers()) {
        QSqlRecord row = shape;
        row.setValue(0, line.name);
        row.setValue(1, fromCents(line.salesAmount));
        row.setValue(2, line.open ? QVariant() : QVariant(fromCents(line.paid()))); // nothing paid
        row.setValue(3, line.sales);
        rows.append(row);
    }
    return rows;
}
