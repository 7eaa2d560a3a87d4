#pragma once

#include "core/data/database.h"
#include "core/data/money_column.h"

#include <QDate>

// One of the two tables of cash movements: the money put into a cash register
// outside sales (feedings) or taken out of it (withdrawals).
struct CashMovementTable
{
    QString listSql; // every movement, by date
    QString periodSql; // the movements of a period, both days included
    QString keyField;
    QString dateField;
    QString amountField;
    QString recordKind; // what the record of money events and its procedures call a movement of the table

    static const CashMovementTable &feedings();
    static const CashMovementTable &withdrawals();
};

// What a movement records.
struct CashMovement
{
    QDate date;
    Amount amount; // more than zero
    QString observation;
    int registerKey = 0;
};

// The longest observation its column holds.
inline constexpr int observationLength = 150;

// The list of a window: every movement, until it is narrowed to a period; the
// period then stays for every later reading.
class CashMovementList
{
public:
    explicit CashMovementList(const CashMovementTable &table)
        : m_table(table)
    {
    }

    // Throws AppError when a day is missing (nothing is changed then).
    void narrowTo(const QDate &from, const QDate &to);
    Rows read() const; // throws DbError

private:
    const CashMovementTable &m_table;
    QDate m_from;
    QDate m_to;
};

// Records a movement, with its link in the record (see TALVO_MOUVEMENT). A
// missing date, an amount of zero or less or an observation too long is
// refused with an AppError before anything is written. Throws DbError.
void recordCashMovement(const CashMovementTable &table, const CashMovement &movement);
// What recordCashMovement refuses (no date, an amount of zero or less, too
// long an observation), said before anything is asked. Throws AppError.
void requireRecordableMovement(const CashMovement &movement);

// Deletes the movement of that key, with its link in the record (see
// TALVO_SUPPRIMER_MOUVEMENT); false when it no longer exists.
bool deleteCashMovement(const CashMovementTable &table, int key);
