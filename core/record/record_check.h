#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What the check of the record of money events finds, each a kind with its
// data; talvo-db phrases them. The kinds run from the most serious down.
enum class RecordFindingKind {
    EmptyRecord, // key: how many sales the journal reads as validated
    RewrittenChain, // event: a link whose hash is not the anchor's (was: anchor, now: hash)
    CutTail, // event: the last link left (0: none); key: the link known beyond it (an anchor's, a closing's)
    DeletedLink, // event: the first number missing; key: the number found after the gap (0: none)
    EditedLink, // event: a link whose content no longer gives its hash
    RelinkedLink, // event: a link that no longer follows the hash of the link before
    SaleValidatedWithoutEvent, // key, number, ticket (0: none), now: amount
    SaleRevalidated, // key, number, ticket, event: its un-validation
    SaleReopened, // key, number, ticket, event: its validation
    SaleDeleted, // key, ticket, event: its validation
    TicketEmptied, // key, number, ticket: the one recorded, event
    TicketChanged, // key, number, ticket, event, was, now
    SaleAmountChanged, // key, number, ticket, event, field (MONTANT, REMIS, VERSMENT), was, now
    SaleDayMoved, // key, number, ticket, event, was, now (ISO days)
    SaleCashierChanged, // key, number, ticket, event, was, now (user keys)
    ClosingDeletedAndRedone, // key: the Z's number, event: its first closing, now: the link of the closing again
    ClosingDeleted, // key: the Z's number, event
    ClosingEdited, // key: the Z's number, event, field, was, now
    ClosingWithoutEvent, // key: the Z's number
    MovementDeleted, // field: its kind, event, was: day, now: amount
    MovementWithoutEvent, // field: its kind, key, was: day, now: amount
    MovementDayMoved, // field: its kind, key, event, was, now (ISO days)
    MovementAmountChanged, // field: its kind, key, event, was, now
    TraceDeleted, // field: its action, event, ticket, key: the sale (0 for a ticket shown again)
    TraceWithoutEvent, // field: its action, key: the trace row, ticket
    TraceEdited, // field: its action, key: the trace row, event, ticket
};

struct RecordFinding
{
    RecordFindingKind kind;
    qint64 event = 0; // the link it is about (0: none)
    qint64 key = 0; // the row it is about: sale, movement, trace row, Z number
    qint64 number = 0; // the sale's number
    qint64 ticket = 0; // the global ticket number (0: none)
    QString field; // the column, movement kind or trace action concerned
    QString was; // as recorded: amounts as "1234.50", days as "2026-12-01"
    QString now; // as stored now
};

// A link's hash as printed on paper (a Z ticket, the system log): its number
// and the first hex digits (16 at least) of its hash.
struct RecordAnchor
{
    qint64 event = 0;
    QString hash;
};

struct AnchorOutcome
{
    RecordAnchor anchor;
    enum class State { Holds, Differs, Beyond } state = State::Holds;
};

struct RecordCheck
{
    qint64 events = 0;
    qint64 lastEvent = 0; // the highest link number read
    QDateTime first;
    QDateTime last;
    QList<RecordFinding> findings; // most serious first, then by link
    QList<AnchorOutcome> anchors; // in the order given

    bool intact() const { return findings.isEmpty(); }
};

// Reads an anchor typed as "NUMBER:HEX"; nullopt when it is not one.
std::optional<RecordAnchor> parseAnchor(const QString &text);

// Walks the record link by link from the first, against the anchors given,
// then judges every row that carries money against its event: the sales the
// cash journal reads as validated, the closings, the cash movements and the
// sales list's trace. Throws DbError.
RecordCheck checkMoneyRecord(const QList<RecordAnchor> &anchors = {});
