/*
 * Describes the two cash movement tables as static descriptors and lists their rows, either all of
 * them or those of a period. It records or deletes movements through stored procedures.
 * recordCashMovement first runs the checks of requireRecordableMovement, and done turns the
 * procedure's FAIT column into a boolean or an AppError.
 */
#include "core/cash/cash_movements.h"

#include "core/cash/cash_sql.h"
#include "core/data/money_column.h"
#include "core/record/money_record.h"

const CashMovementTable &CashMovementTable::feedings()
{
    // Built once on the first call and returned by reference, which lets CashMovementList keep a
    // reference to it.
    static const CashMovementTable table { CashSql::stat_alimontation, CashSql::stat_alimontationPeriod,
        QStringLiteral("CLE_ALMIANTATION"), QStringLiteral("DATE_ALIMONTATION"), QStringLiteral("MONTANT_ALIMONTATION"),
        MoneyRecord::feeding };
    return table;
}

const CashMovementTable &CashMovementTable::withdrawals()
{
    static const CashMovementTable table { CashSql::stat_retrait, CashSql::stat_retraitPeriod,
        QStringLiteral("CLE_RETRAIE"), QStringLiteral("DATE_RETRIAE"), QStringLiteral("MONTANT_RETARIAE"),
        MoneyRecord::withdrawal };
    return table;
}

void CashMovementList::narrowTo(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        throw AppError(Said::Kind::PeriodIncomplete);
    m_from = from;
    m_to = to;
}

Rows CashMovementList::read() const
{
    // An invalid start means narrowTo never succeeded, since it stores days only after both are
    // valid.
    if (!m_from.isValid())
        return Database::instance().select(m_table.listSql);
    return Database::instance().select(m_table.periodSql, { { "d", m_from }, { "d1", m_to } });
}

void requireRecordableMovement(const CashMovement &movement)
{
    if (!movement.date.isValid())
        throw AppError(Said::Kind::MovementDateMissing);
    if (movement.amount.cents() <= 0)
        throw AppError(Said::Kind::MovementAmountNotPositive);
    if (movement.observation.size() > observationLength)
        throw AppError(Said::Kind::MovementObservationTooLong, { observationLength });
}

namespace {
// What a movement procedure answered: done, or nothing written.
bool done(const QSqlRecord &outcome)
{
    const int done = outcome.value(QStringLiteral("FAIT")).toInt();
    // -2 is tested before the other negative values so that a missing numbering row gets its own
    // message. 1 means done, and any other non-negative value means nothing was written.
    if (done == -2)
        throw AppError(Said::Kind::NumberingRowMissing);
    if (done < 0)
        throw AppError(Said::Kind::RecordEventNotWritten);
    return done == 1;
}
} // namespace

void recordCashMovement(const CashMovementTable &table, const CashMovement &movement)
{
    requireRecordableMovement(movement);
    done(MoneyRecord::run(CashSql::recordMovement,
        { { "P_GENRE", table.recordKind }, { "P_DATE", movement.date }, { "P_MONTANT", movement.amount.text() },
            { "P_OBSERVATION", movement.observation }, { "P_CLE_CAISSE", movement.registerKey } }));
}

bool deleteCashMovement(const CashMovementTable &table, int key)
{
    return done(MoneyRecord::run(CashSql::deleteMovement, { { "P_GENRE", table.recordKind }, { "P_CLE", key } }));
}
