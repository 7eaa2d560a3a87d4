#include "core/cash/cash_movements.h"

#include "core/cash/cash_sql.h"
#include "core/data/money_column.h"
#include "core/record/money_record.h"

const CashMovementTable &CashMovementTable::feedings()
{
    static const CashMovementTable table { CashSql::stat_alimontation, CashSql::stat_alimontationPeriod,
        CashSql::ALIMONTAT_CASSE, CashSql::deleteAlimontation, CashSql::alimontationByKey,
        QStringLiteral("CLE_ALMIANTATION"), QStringLiteral("DATE_ALIMONTATION"), QStringLiteral("MONTANT_ALIMONTATION"),
        { "DATE_ALIMONTATION", "MONTANT_ALIMONTATION", "OBSERVATION", "cle_user", "TYPE_ALIMENTATION", "CLE_CAISSE" },
        "CLE_ALMIANTATION", MoneyRecord::feeding };
    return table;
}

const CashMovementTable &CashMovementTable::withdrawals()
{
    static const CashMovementTable table { CashSql::stat_retrait, CashSql::stat_retraitPeriod, CashSql::RETRIAE_CASSE,
        CashSql::deleteRetrait, CashSql::retraitByKey, QStringLiteral("CLE_RETRAIE"), QStringLiteral("DATE_RETRIAE"),
        QStringLiteral("MONTANT_RETARIAE"),
        { "DATE_RETRIAE", "MONTANT_RETARIAE", "observation", "cle_user", "TYPE_RETRIE", "CLE_CAISSE" }, "CLE_RETRAIE",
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

void recordCashMovement(const CashMovementTable &table, const CashMovement &movement)
{
    requireRecordableMovement(movement);
    // The type is left empty, as the other programs of the system leave it.
    const auto &names = table.insertParams;
    MoneyRecord::record([&]() -> std::optional<MoneyEvent> {
        Database::instance().execute(table.insertSql,
            { { names[0], movement.date }, { names[1], movement.amount.text() }, { names[2], movement.observation },
                { names[3], movement.userKey }, { names[4], QVariant(QMetaType(QMetaType::QString)) },
                { names[5], movement.registerKey } });
        return MoneyEvent { table.recordKind, movement.userKey, QVariant(), movement.amount,
            QStringLiteral("date=%1;caisse=%2")
                .arg(movement.date.toString(Qt::ISODate), QString::number(movement.registerKey)) };
    });
}

bool deleteCashMovement(const CashMovementTable &table, int key, const QVariant &userKey)
{
    bool deleted = false;
    MoneyRecord::record([&]() -> std::optional<MoneyEvent> {
        Database &db = Database::instance();
        const Rows movement = db.select(table.byKeySql, { { table.keyParam, key } });
        deleted = !movement.isEmpty() && db.execute(table.deleteSql, { { table.keyParam, key } }) > 0;
        if (!deleted)
            return std::nullopt;
        return MoneyEvent { MoneyRecord::movementDeleted, userKey, QVariant(),
            Amount::fromColumn(movement.first().value(1)),
            QStringLiteral("genre=%1;cle=%2;date=%3;caisse=%4")
                .arg(table.recordKind, QString::number(key), movement.first().value(0).toDate().toString(Qt::ISODate),
                    movement.first().value(2).toString()) };
    });
    return deleted;
}

Rows listCashRegisters()
{
    return Database::instance().select(CashSql::LISTE_CAISSE);
}
