#pragma once

#include "core/data/database.h"
#include "core/data/money_column.h"

#include <QDateTime>
#include <optional>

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

// Runs one of TALVO's money procedures (an EXECUTE PROCEDURE): it does the
// operation, takes the turn and writes the event's link itself, in a
// transaction of its own that reads what is committed and takes the turn in
// the order the stations came. Made again when a row it changes was changed
// meanwhile by another program (an update conflict). Returns its answer,
// every value as text. Throws DbError, or AppError once the attempts are used
// up.
QSqlRecord run(const QString &sql, const Params &params);

// What a link's hash covers, and the hash, as the database writes it
// (TALVO_LIEN): for the check, which computes it on its own.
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
