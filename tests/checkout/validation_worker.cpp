// One checkout station validating baskets as fast as it can, for the
// concurrency test: validation_worker DATABASE USER_KEY VALIDATIONS SEED.
// Prints a line per validation: "OK number key,key,... milliseconds" or "REFUSED".
// Every fifth validation is followed by a cash feeding: both are events of
// the record of money events, which every station writes to.
// validation_worker DATABASE USER_KEY leave-after MILLISECONDS SALE_KEY:
// starts validating that sale on the checkout's thread and ends the program
// after that long, whether it is over or not, as a cashier closing TALVO would.
// validation_worker DATABASE USER_KEY closings COUNT START: closes the
// station's drawer COUNT times from START (milliseconds since the epoch),
// nothing counted, printing "Z number" for each.
// The user of USER_KEY logs in first, with the password TALVO_CASHIER_PASSWORD
// ("x" unless set), at the station POSTE-USER_KEY.

#include "core/cash/cash_movements.h"
#include "core/cash/till_closing.h"
#include "core/checkout/validation.h"
#include "core/checkout/validation_thread.h"
#include "core/data/database.h"
#include "core/data/database_password.h"
#include "core/record/money_record.h"
#include "core/users/login_check.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    try {
        Database &db = Database::instance();
        db.setDatabaseName(args.at(1));
        db.setCredentials(databaseCredentialsFor(args.at(1)));
        db.open();
        const QString userKey = args.at(2);
        MoneyRecord::setStation(QStringLiteral("POSTE-%1").arg(userKey));
        const QString name = db.select("select NAME from TALVO_UTILISATEURS where CLE_USER = :K", { { "K", userKey } })
                                 .first()
                                 .value(0)
                                 .toString()
                                 .trimmed();
        const QString password = qEnvironmentVariable("TALVO_CASHIER_PASSWORD", QStringLiteral("x"));
        if (!logInUser(name, password))
            throw AppError(QStringLiteral("login refused for %1").arg(name));
        if (args.at(3) == QLatin1String("leave-after")) {
            const QSqlRecord sale = db.select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = :K",
                                          { { "K", args.at(5).toInt() } })
                                        .first();
            BasketRow row;
            row.N_vent = sale.value("N_VENT").toInt();
            row.Date_Vente = sale.value("DATE_VENTE").toDateTime();
            row.Montant = sale.value("MONTANT").toDouble();
            row.saleKey = args.at(5).toInt();
            ValidationThread checkoutThread;
            checkoutThread.post([row, userKey] {
                try {
                    validateBasket({ row }, 0, row.Montant);
                } catch (const AppError &) {
                }
            });
            QThread::msleep(args.at(4).toULong());
            return 0;
        }
        if (args.at(3) == QLatin1String("closings")) {
            // All the stations start at the same moment, once logged in.
            const qint64 start = args.value(5).toLongLong();
            QThread::msleep(qMax<qint64>(0, start - QDateTime::currentMSecsSinceEpoch()));
            for (int i = 0; i < args.at(4).toInt(); ++i) {
                const TillClosing closing
                    = recordClosing(prepareClosing(MoneyRecord::station()), defaultDenominations(), {}, QString());
                out << "Z " << closing.number << Qt::endl;
            }
            return 0;
        }
        const int validations = args.at(3).toInt();
        QRandomGenerator random(args.at(4).toUInt());

        QList<QPair<int, BasketRow>> pool; // sale key, basket row
        for (const QSqlRecord &sale : db.select("select * from VENT_COMTPOI_CODEBARRE where VALIDE is null")) {
            BasketRow row;
            row.N_vent = sale.value("N_VENT").toInt();
            row.Date_Vente = sale.value("DATE_VENTE").toDateTime();
            row.Montant = sale.value("MONTANT").toDouble();
            row.saleKey = sale.value("CLE_AUTO_VENT").toInt();
            pool.append({ sale.value("CLE_AUTO_VENT").toInt(), row });
        }
        for (int i = 0; i < validations; ++i) {
            QList<BasketRow> basket;
            QStringList keys;
            double total = 0;
            const int size = 1 + int(random.bounded(3));
            while (basket.size() < size) {
                const auto &[key, row] = pool.at(random.bounded(int(pool.size())));
                if (keys.contains(QString::number(key)))
                    continue;
                basket.append(row);
                keys.append(QString::number(key));
                total += row.Montant;
            }
            try {
                QElapsedTimer clock;
                clock.start();
                const int number = validateBasket(basket, 0, total);
                out << "OK " << number << ' ' << keys.join(',') << ' ' << clock.elapsed() << Qt::endl;
            } catch (const SalesNoLongerOpen &) {
                out << "REFUSED" << Qt::endl;
            }
            if (i % 5 == 4) {
                recordCashMovement(CashMovementTable::feedings(), { QDate(2026, 12, 11), Amount(1000), QString(), 0 });
                out << "FEEDING" << Qt::endl;
            }
        }
    } catch (const AppError &error) {
        out << "ERROR " << error.outcome().technical() << Qt::endl;
        return 1;
    }
    return 0;
}
