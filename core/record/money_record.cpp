#include "core/record/money_record.h"

#include "core/data/turn_lease.h"
#include "core/record/money_record_sql.h"

#include <QCryptographicHash>
#include <QThread>

namespace {
const int stationLength = 60;
const int attempts = 200;

QString &thisStation()
{
    static QString station;
    return station;
}

// This thread's last link: number and hash.
std::optional<std::pair<qint64, QByteArray>> &lastLinkWritten()
{
    thread_local std::optional<std::pair<qint64, QByteArray>> last;
    return last;
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}
} // namespace

namespace MoneyRecord {

void setStation(const QString &station)
{
    thisStation() = station.left(stationLength);
}

QString station()
{
    return thisStation();
}

QString amountText(double amount)
{
    return QString::number(amount, 'f', 2);
}

QString content(qint64 number, const QDateTime &moment, const QString &kind, const QString &station,
    const QVariant &userKey, const QVariant &ticket, const QVariant &amount, const QString &detail)
{
    return QStringList { QString::number(number), moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), kind,
        station, textOf(userKey), textOf(ticket), amount.isNull() ? QString() : amountText(amount.toDouble()), detail }
        .join(QLatin1Char('|'));
}

QByteArray linkHash(const QByteArray &previous, const QString &content)
{
    return QCryptographicHash::hash(previous + '\n' + content.toUtf8(), QCryptographicHash::Sha256).toHex();
}

void takeTurn(Database &db)
{
    if (db.select(MoneyRecordSql::takeTurn).first().value(0).toInt() != 1)
        throw AppError(QStringLiteral("La table TALVO_NUMEROTATION de la base n'a pas sa ligne 1 : "
                                      "rien n'a été enregistré."));
}

void appendAfter(Database &db, const QSqlRecord &lastLink, const MoneyEvent &event)
{
    const QVariant lastNumber = lastLink.value(QStringLiteral("NUMERO"));
    const qint64 number = lastNumber.isNull() ? 1 : lastNumber.toLongLong() + 1;
    const QByteArray previous
        = lastNumber.isNull() ? firstPrevious : lastLink.value(QStringLiteral("EMPREINTE")).toString().toLatin1();
    const QDateTime moment = QDateTime::currentDateTime(); // to the millisecond, as the column keeps it
    const QVariant amount
        = event.amount.isNull() ? QVariant() : QVariant(amountText(event.amount.toDouble()).toDouble());
    const QByteArray hash = linkHash(
        previous, content(number, moment, event.kind, station(), event.userKey, event.ticket, amount, event.detail));
    db.execute(MoneyRecordSql::append,
        { { "NUMERO", number }, { "MOMENT", moment }, { "GENRE", event.kind }, { "ID_POSTE", station() },
            { "CLE_USER", event.userKey }, { "NUM_GLOBAL", event.ticket }, { "MONTANT", amount },
            { "DETAIL", event.detail }, { "PRECEDENT", QString::fromLatin1(previous) },
            { "EMPREINTE", QString::fromLatin1(hash) } });
    noteLink(number, hash);
}

void noteLink(qint64 number, const QByteArray &hash)
{
    lastLinkWritten() = std::make_pair(number, hash);
}

std::optional<PredictedLink> predictLink(const MoneyEvent &event)
{
    if (!lastLinkWritten())
        return std::nullopt;
    PredictedLink link;
    link.number = lastLinkWritten()->first + 1;
    link.previous = lastLinkWritten()->second;
    link.moment = QDateTime::currentDateTime();
    link.hash = linkHash(link.previous,
        content(
            link.number, link.moment, event.kind, station(), event.userKey, event.ticket, event.amount, event.detail));
    return link;
}

void record(const std::function<std::optional<MoneyEvent>()> &work)
{
    Database &db = Database::instance();
    const TurnLease::Waiting waiting;
    for (int attempt = 1;; ++attempt) {
        try {
            db.inTransaction([&] {
                takeTurn(db);
                if (const std::optional<MoneyEvent> event = work())
                    appendAfter(db, db.select(MoneyRecordSql::lastLink).value(0), *event);
            });
            return;
        } catch (const DbError &error) {
            if (!error.isUpdateConflict())
                throw;
            if (attempt >= attempts)
                throw AppError(QStringLiteral("D'autres postes enregistraient en même temps : rien n'a été "
                                              "enregistré. Recommencez.\n\nDétail : %1")
                                   .arg(error.message()));
            QThread::msleep(1);
        }
    }
}

} // namespace MoneyRecord
