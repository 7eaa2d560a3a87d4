#pragma once

#include <QString>
#include <QStringList>

// Where a database's money ends: its last ticket, movements, closing and
// link of the record. A backup's end, against the database it would
// replace, says what a restore loses.
struct MoneyEnd
{
    qint64 lastTicket = 0;
    qint64 lastFeeding = 0;
    qint64 lastWithdrawal = 0;
    qint64 lastClosing = 0;
    qint64 lastLink = 0;
    QString lastHash;
};

// On the open connection.
MoneyEnd readMoneyEnd();

// On the open connection to the database a restore would replace: what it
// holds past the backup's end, a line each (tickets with their sales and
// amounts, feedings, withdrawals, closings, the links of the record); empty
// when the backup holds it all.
QStringList moneyBeyond(const MoneyEnd &backup);

// On the open connection to the restored database: its ticket numbers carry
// on past `lastTicket`. False when the database has no room for it yet (an
// earlier TALVO's: "talvo-db upgrade" adds it).
bool carryNumberingPast(qint64 lastTicket);
