#pragma once

#include "core/data/database.h"
#include "core/data/money_column.h"

#include <QDateTime>
#include <functional>
#include <optional>

// One money event as the record keeps it.
struct MoneyEvent
{
    QString kind; // see MoneyRecord's kinds
    QVariant userKey; // who did it
    QVariant ticket; // the global ticket number it is about, if any
    std::optional<Amount> amount; // its amount, if any, to the cent
    QString detail; // what else it is made of, as "name=value;..."
};

// The record of money events: a chain of rows, each with the SHA-256 of the
// row before and of its own content, so that a row changed, removed or moved
// afterwards shows (see checkMoneyRecord).
namespace MoneyRecord {

inline const QString validation = QStringLiteral("VALIDATION");
inline const QString unvalidation = QStringLiteral("DEVALIDATION");
inline const QString ticketShown = QStringLiteral("TICKET");
inline const QString feeding = QStringLiteral("ALIMENTATION");
inline const QString withdrawal = QStringLiteral("RETRAIT");
inline const QString movementDeleted = QStringLiteral("SUPPRESSION");
inline const QString closing = QStringLiteral("CLOTURE");

// The station every event of this program is recorded for (set once at start).
void setStation(const QString &station);
QString station();

// Takes the turn (the numbering row), in the transaction under way, for
// writes that must take turns with the record's (and record nothing).
void takeTurn(Database &db);

// Appends the event after the link read (NUMERO and EMPREINTE; null on an empty
// record), in the transaction under way, which has taken the turn.
void appendAfter(Database &db, const QSqlRecord &lastLink, const MoneyEvent &event);

// The link the event would make if nobody has written to the record since
// this thread last did (a guess, to be checked where it is written): its
// number, the hash it follows, its moment and its own hash. Empty before this
// thread's first link.
struct PredictedLink
{
    qint64 number = 0;
    QByteArray previous;
    QDateTime moment;
    QByteArray hash;
};
std::optional<PredictedLink> predictLink(const MoneyEvent &event);
// This thread's last link, when written elsewhere than by appendAfter.
void noteLink(qint64 number, const QByteArray &hash);

// Runs the work and records the event it returns (none when it changed
// nothing), in one transaction: the work first (what it changes may be held
// by another program for a while, and is waited for without the turn), then
// the turn and the link. Starts again when another station wrote meanwhile
// (update conflict): the work's reads are then read again. Throws what the
// work throws, DbError, or AppError once the attempts are used up.
void record(const std::function<std::optional<MoneyEvent>()> &work);

// What a link's hash covers, and the hash: the same for writing and checking.
QString content(qint64 number, const QDateTime &moment, const QString &kind, const QString &station,
    const QVariant &userKey, const QVariant &ticket, const std::optional<Amount> &amount, const QString &detail);
QByteArray linkHash(const QByteArray &previous, const QString &content);
// The hashes this thread has computed (the benchmarks' breakdown).
qint64 hashesComputed();
inline const QByteArray firstPrevious(64, '0');

// Amounts as the record writes them, in its details too ("1234.50").
QString amountText(double amount);
inline QString amountText(Amount amount)
{
    return amount.text();
}

} // namespace MoneyRecord
