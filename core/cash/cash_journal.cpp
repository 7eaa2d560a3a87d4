#include "core/cash/cash_journal.h"

#include "core/cash/cash_sql.h"

namespace {

void requirePeriod(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        throw AppError(QStringLiteral("Saisissez le premier et le dernier jour de la période (« Du » et « Au »)."));
}

QSqlRecord firstRow(const QString &sql, const QDate &from, const QDate &to)
{
    return Database::instance().select(sql, { { "d", from }, { "d1", to } }).first();
}

std::optional<double> sumOf(const QSqlRecord &row, const char *field)
{
    const QVariant value = row.value(QLatin1String(field));
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

} // namespace

double CashJournal::amountAfterDiscount() const
{
    return salesAmount.value_or(0) - discounts.value_or(0);
}

double CashJournal::cashBalance() const
{
    return validatedAmount.value_or(0) - discounts.value_or(0) + feedings.value_or(0) - withdrawals.value_or(0);
}

CashJournal readCashJournal(const QDate &from, const QDate &to)
{
    requirePeriod(from, to);
    CashJournal journal;
    const QSqlRecord sales
        = Database::instance().select(CashSql::total_ventes, { { "d", from }, { "d1", to } }).first();
    journal.sales = sales.value(QStringLiteral("NBR")).toInt();
    journal.salesAmount = sumOf(sales, "MONTAN_TOTAL");
    journal.validated = sales.value(QStringLiteral("NBR_VALID")).toInt();
    journal.validatedAmount = sumOf(sales, "MNTA_VALID");
    journal.notValidated = sales.value(QStringLiteral("NBR_NONVALID")).toInt();
    journal.notValidatedAmount = sumOf(sales, "MNTA_NONVALID");
    // Validated tickets without a discount make a discount of 0, not an empty one.
    journal.discounts = sumOf(sales, "REMSIE");
    if (!journal.discounts && journal.validated > 0)
        journal.discounts = 0;
    journal.feedings = sumOf(firstRow(CashSql::alim_caisse, from, to), "TOT_ALIM_CAISE");
    journal.withdrawals = sumOf(firstRow(CashSql::retrait_caisse, from, to), "TOT_RETR_CAISE");
    return journal;
}

Rows readCollections(const QDate &from, const QDate &to)
{
    requirePeriod(from, to);
    return Database::instance().select(CashSql::total_encaissement, { { "d", from }, { "d1", to } });
}
