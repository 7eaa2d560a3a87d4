#include "core/record/record_check.h"

#include "core/data/database.h"
#include "core/record/event_detail.h"
#include "core/record/money_record.h"
#include "core/record/money_record_sql.h"

#include <QHash>

namespace {

// A sale as its last validation or un-validation recorded it.
struct RecordedSale
{
    qint64 ticket = 0;
    QString amount;
    QString discount;
    QString net;
    bool validated = false;
};

QString describe(const QSqlRecord &link)
{
    return QStringLiteral("n° %1 du %2, poste %3, %4")
        .arg(link.value(0).toString(), link.value(1).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            link.value(3).toString(), link.value(2).toString());
}

QString amountOf(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("(vide)") : MoneyRecord::amountText(value.toDouble());
}

} // namespace

QString RecordCheck::report() const
{
    QStringList lines;
    if (brokenLink.isEmpty())
        lines << (events == 0 ? QStringLiteral("chaîne intacte : aucun événement enregistré")
                              : QStringLiteral("chaîne intacte : %1 événements du %2 au %3")
                                    .arg(events)
                                    .arg(first.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                        last.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    else
        lines << QStringLiteral("chaîne rompue : %1").arg(brokenLink);
    if (ticketChanges.isEmpty())
        lines << QStringLiteral("ventes validées : toutes comme enregistrées");
    else
        lines << QStringLiteral("ventes validées modifiées depuis leur enregistrement : %1").arg(ticketChanges.size())
              << ticketChanges;
    return lines.join(QLatin1Char('\n'));
}

RecordCheck checkMoneyRecord()
{
    Database &db = Database::instance();
    RecordCheck check;
    QHash<qint64, RecordedSale> recorded;
    qint64 firstTicket = -1;
    QByteArray previous = MoneyRecord::firstPrevious;
    qint64 expected = 1;
    db.inTransaction([&] {
        db.forEachRow(MoneyRecordSql::everyLink, {}, [&](const QSqlRecord &link) {
            const qint64 number = link.value(0).toLongLong();
            const QDateTime moment = link.value(1).toDateTime();
            const QString kind = link.value(2).toString();
            const QString detail = link.value(7).toString();
            if (check.events == 0)
                check.first = moment;
            ++check.events;
            check.last = moment;
            if (check.brokenLink.isEmpty()) {
                const QByteArray hash = MoneyRecord::linkHash(previous,
                    MoneyRecord::content(number, moment, kind, link.value(3).toString(), link.value(4), link.value(5),
                        link.value(6).isNull() ? std::nullopt : std::optional(Amount::fromColumn(link.value(6))),
                        detail));
                if (number != expected)
                    check.brokenLink = QStringLiteral("il manque l'événement n° %1, avant l'événement %2")
                                           .arg(expected)
                                           .arg(describe(link));
                else if (link.value(8).toString().toLatin1() != previous)
                    check.brokenLink
                        = QStringLiteral("l'événement %1 ne suit pas l'événement qui le précède (empreinte "
                                         "précédente changée)")
                              .arg(describe(link));
                else if (link.value(9).toString().toLatin1() != hash)
                    check.brokenLink
                        = QStringLiteral("l'événement %1 a été modifié après son enregistrement").arg(describe(link));
            }
            previous = link.value(9).toString().toLatin1();
            expected = number + 1;
            if (kind == MoneyRecord::validation) {
                const qint64 ticket = link.value(5).toLongLong();
                if (firstTicket < 0)
                    firstTicket = ticket;
                for (const QString &sale : detailValue(detail, QStringLiteral("ventes")).split(QLatin1Char(','))) {
                    const QStringList parts = sale.split(QLatin1Char(':'));
                    if (parts.size() != 2)
                        continue;
                    recorded.insert(parts[0].toLongLong(),
                        { ticket, parts[1], detailValue(detail, QStringLiteral("remise")),
                            detailValue(detail, QStringLiteral("net")), true });
                }
            } else if (kind == MoneyRecord::unvalidation) {
                recorded[detailValue(detail, QStringLiteral("vente")).toLongLong()].validated = false;
            }
        });

        QHash<qint64, bool> seen;
        db.forEachRow(MoneyRecordSql::salesAsStored, {}, [&](const QSqlRecord &sale) {
            const qint64 key = sale.value(0).toLongLong();
            const bool validated = sale.value(5).toString() == QLatin1String("True");
            const qint64 ticket = sale.value(6).toLongLong();
            const auto found = recorded.constFind(key);
            const QString which
                = QStringLiteral("vente n° %1 (clé %2)").arg(sale.value(1).toString(), QString::number(key));
            if (found == recorded.cend()) {
                if (validated && firstTicket >= 0 && ticket >= firstTicket)
                    check.ticketChanges << QStringLiteral("ticket n° %1 : %2 validée sans validation enregistrée")
                                               .arg(ticket)
                                               .arg(which);
                return;
            }
            seen.insert(key, true);
            QStringList changes;
            if (validated != found->validated)
                changes << (found->validated ? QStringLiteral("n'est plus validée")
                                             : QStringLiteral("validée sans validation enregistrée"));
            if (found->validated) {
                if (ticket != found->ticket)
                    changes << QStringLiteral("ticket n° %1 → %2").arg(found->ticket).arg(ticket);
                const auto compare = [&](const char *what, const QString &was, const QVariant &now) {
                    if (amountOf(now) != was)
                        changes << QStringLiteral("%1 %2 → %3").arg(QLatin1String(what), was, amountOf(now));
                };
                compare("montant", found->amount, sale.value(2));
                compare("remise", found->discount, sale.value(3));
                compare("versement", found->net, sale.value(4));
            }
            if (!changes.isEmpty())
                check.ticketChanges << QStringLiteral("ticket n° %1 : %2 : %3")
                                           .arg(found->ticket)
                                           .arg(which, changes.join(QStringLiteral(", ")));
        });
        for (auto sale = recorded.cbegin(); sale != recorded.cend(); ++sale) {
            if (sale->validated && !seen.contains(sale.key()))
                check.ticketChanges << QStringLiteral("ticket n° %1 : la vente de clé %2 n'est plus dans la base")
                                           .arg(sale->ticket)
                                           .arg(sale.key());
        }
    });
    return check;
}
