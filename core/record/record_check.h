#pragma once

#include <QDateTime>
#include <QStringList>

// What the check of the record of money events found.
struct RecordCheck
{
    qint64 events = 0;
    QDateTime first;
    QDateTime last;
    QString brokenLink; // the first link that does not hold, in French; empty when the chain holds
    QStringList ticketChanges; // each validated sale that no longer is as recorded, in French

    bool intact() const { return brokenLink.isEmpty() && ticketChanges.isEmpty(); }
    // The whole finding, in French, a line each.
    QString report() const;
};

// Walks the record link by link, then compares every sale it recorded as
// validated (or un-validated) with the sale as stored. Throws DbError.
RecordCheck checkMoneyRecord();
