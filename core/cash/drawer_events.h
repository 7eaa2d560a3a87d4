#pragma once

#include "core/cash/period_money.h"

#include <QDateTime>
#include <QString>

// What one drawer's events add up to, in a range of the record of money
// events: the validations, un-validations, cash movements, their deletions
// and the tickets shown again that its station recorded there. Read from the
// record alone.
struct DrawerEvents
{
    int tickets = 0; // validations
    Cents sales = 0; // the validated tickets' amounts before their discounts
    Cents discounts = 0;
    int unvalidations = 0;
    // What the un-validations took off the tickets' nets: each sale's amount,
    // and the ticket's discount with its last sale.
    Cents unvalidated = 0;
    Cents feedings = 0; // less the feedings deleted here
    Cents withdrawals = 0; // less the withdrawals deleted here
    int reprints = 0;
    QDateTime firstMoment; // as recorded; invalid when the range holds none of its events

    Cents net() const { return sales - discounts - unvalidated; }
    Cents expected() const { return feedings - withdrawals + net(); }
};

// The events of `station` among the links numbered `first` to `last`. Throws
// DbError.
DrawerEvents readDrawerEvents(const QString &station, qint64 first, qint64 last);
