/*
 * Runs several validation_worker processes side by side against one database opened on the server,
 * then reads each worker's standard output and checks the database and the money record against
 * it. The shared connection is closed before the workers start, so during the run only their
 * connections work on the tables. The first slot has two stations run rounds of closings from one
 * shared start instant and checks that the numbers are distinct and that none lies beyond the
 * count. The second seeds a pool of open counter sales and has every station validate baskets from
 * it. It checks that no ticket number or sale appears twice, that every sale row carries its
 * ticket's number, total and station, and that the record chain counts validations plus feedings.
 */
#include "core/data/database_password.h"
#include "core/record/record_check.h"
#include "tests/support/test_database.h"
#include "tools/talvo-db/verify_report.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QTest>

// Several stations validate baskets drawn from one pool of open counter sales,
// at once, through the Firebird server. TALVO_STATIONS and
// TALVO_VALIDATIONS_EACH run it bigger (default 4 and 60).
class TestConcurrentValidation : public QObject
{
    Q_OBJECT

private slots:
    // Two stations closing their drawers again and again at the same
    // moment: every Z is recorded, each with a number of its own. (Was: 18
    // of 40 refused by the closings' primary key, the number read before
    // the turn.)
    void closingsAtOnceAllGetTheirNumber()
    {
        // QTemporaryDir removes its folder, and the database in it, when the slot returns.
        QTemporaryDir folder;
        const QString name = TestDatabase::openOnServer(folder);
        for (int station = 1; station <= 2; ++station)
            TestDatabase::addCashier(station + 1);
        Database::instance().close();
        const int rounds = 20;
        // One start instant, 1.5 s ahead, is given to both workers so their rounds overlap rather
        // than follow each other's start-up; for example, a current time of 1000 ms gives "2500".
        const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 1500);
        QList<QProcess *> workers;
        for (int station = 1; station <= 2; ++station) {
            auto *worker = new QProcess(this);
            // Arguments: the database name, the cashier key, the mode "closings", the number of
            // rounds and the start instant; the worker binary sits next to the test executable.
            worker->start(QCoreApplication::applicationDirPath() + "/validation_worker",
                { name, QString::number(station + 1), "closings", QString::number(rounds), start });
            workers.append(worker);
        }
        QSet<int> numbers;
        for (QProcess *worker : std::as_const(workers)) {
            // A two-minute bound per worker, so a hung worker fails the slot instead of blocking
            // it.
            QVERIFY(worker->waitForFinished(120000));
            const QString output = QString::fromUtf8(worker->readAllStandardOutput());
            // On failure the message shows the worker's standard output followed by its standard
            // error.
            QVERIFY2(worker->exitCode() == 0, qPrintable(output + worker->readAllStandardError()));
            // Each line's text after the first space is read as a closing number; the set drops
            // duplicates, so a number given twice would shrink the size checked below.
            for (const QString &line : output.split('\n', Qt::SkipEmptyParts))
                numbers.insert(line.section(' ', 1).toInt());
        }
        // With 20 rounds, 40 distinct numbers are expected.
        QCOMPARE(numbers.size(), 2 * rounds);
        // The highest number must equal the count (40 here), so the numbering did not run past the
        // closings actually made.
        QCOMPARE(*std::max_element(numbers.cbegin(), numbers.cend()), 2 * rounds);
    }

    // Each station validates its share of baskets from one pool, so several stations compete for
    // the same sales and the same ticket numbers.
    void stationsNeverShareANumberNorValidateASaleTwice()
    {
        QTemporaryDir folder;
        const QString name = TestDatabase::openOnServer(folder);
        Database &db = Database::instance();
        const QDateTime when(QDate(2026, 12, 11), QTime(10, 0));
        // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, and the
        // ?: extension then falls back to the default.
        const int stations = qEnvironmentVariableIntValue("TALVO_STATIONS") ?: 4;
        const int validationsEach = qEnvironmentVariableIntValue("TALVO_VALIDATIONS_EACH") ?: 60;
        // Half again as many sales as attempts, with a floor of 300: 4 × 60 × 3 / 2 = 360 sales,
        // while 2 × 60 would give 180 and so 300.
        const int poolSize = std::max(300, stations * validationsEach * 3 / 2);
        // The key is also the sale number, the barcode is "21" plus the key padded to 11 digits
        // (key 7 gives "2100000000007"), and the amount is key + 0.25, which the totals below rely
        // on.
        for (int key = 1; key <= poolSize; ++key)
            db.execute("insert into VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, N_VENT, CODE_BRRE, MONTANT, DATE_VENTE)"
                       " values (:K, :N, :C, :M, :D)",
                { { "K", key }, { "N", key }, { "C", QStringLiteral("21%1").arg(key, 11, 10, QLatin1Char('0')) },
                    { "M", key + 0.25 }, { "D", when } });
        for (int station = 1; station <= stations; ++station)
            TestDatabase::addCashier(station);
        db.close();

        QList<QProcess *> workers;
        for (int station = 1; station <= stations; ++station) {
            auto *worker = new QProcess(this);
            worker->start(QCoreApplication::applicationDirPath() + "/validation_worker",
                { name, QString::number(station), QString::number(validationsEach), QString::number(1000 + station) });
            workers.append(worker);
        }

        // One validated basket as a worker reported it, together with the station whose output
        // held it.
        struct Validation
        {
            int number;
            QStringList keys;
            int station;
        };
        QList<Validation> validations;
        int refused = 0;
        int feedings = 0;
        qint64 longest = 0; // milliseconds of the slowest validation
        for (int station = 1; station <= stations; ++station) {
            QProcess *worker = workers[station - 1];
            QVERIFY(worker->waitForFinished(240000));
            const QString output = QString::fromUtf8(worker->readAllStandardOutput());
            QVERIFY2(worker->exitCode() == 0, qPrintable(output + worker->readAllStandardError()));
            // A line starting with FEEDING or REFUSED is only counted; any other line is read as
            // four space-separated fields: tag, ticket number, comma-separated sale keys, and
            // milliseconds taken.
            for (const QString &line : output.split('\n', Qt::SkipEmptyParts)) {
                const QStringList parts = line.split(' ');
                if (parts[0] == "FEEDING")
                    ++feedings;
                else if (parts[0] == "REFUSED")
                    ++refused;
                else {
                    validations.append({ parts[1].toInt(), parts[2].split(','), station });
                    longest = std::max(longest, parts[3].toLongLong());
                }
            }
        }
        // Every attempt ends either as a validation or as a refusal, so together they equal
        // stations × validationsEach.
        QCOMPARE(validations.size() + refused, stations * validationsEach);
        QVERIFY(validations.size() > stations); // the stations did work against each other
        qInfo("%d stations: %lld validations, %d refused (sale taken meanwhile), slowest %lld ms", stations,
            qint64(validations.size()), refused, longest);

        QSet<int> numbers;
        QSet<QString> validatedSales;
        for (const Validation &validation : std::as_const(validations)) {
            QVERIFY2(!numbers.contains(validation.number), qPrintable(QString::number(validation.number)));
            numbers.insert(validation.number);
            double total = 0;
            for (const QString &key : validation.keys) {
                QVERIFY2(!validatedSales.contains(key), qPrintable("sale validated twice: " + key));
                validatedSales.insert(key);
                // The basket total is rebuilt from the keys: keys 3 and 10 give 3.25 + 10.25 =
                // 13.5, and each sale of that basket must hold 13.5 in VERSMENT.
                total += key.toInt() + 0.25;
            }
            for (const QString &key : validation.keys) {
                const QSqlRecord sale = db.select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = :K",
                                              { { "K", key.toInt() } })
                                            .first();
                QCOMPARE(sale.value("VALIDE").toString(), QStringLiteral("True"));
                QCOMPARE(sale.value("NUM_GLOBAL").toInt(), validation.number);
                // QCOMPARE on doubles uses a fuzzy comparison, so sums such as 13.5 match despite
                // floating-point rounding.
                QCOMPARE(sale.value("VERSMENT").toDouble(), total);
                QCOMPARE(sale.value("REMIS").toDouble(), 0.0);
                QCOMPARE(sale.value("CLE_USER_VALIDE").toInt(), validation.station);
            }
        }
        // The number of validated rows must equal the number of keys reported, so no sale was
        // validated outside a reported validation.
        QCOMPARE(TestDatabase::scalar("select count(*) from VENT_COMTPOI_CODEBARRE where VALIDE = 'True'").toInt(),
            int(validatedSales.size()));

        // One chain through every station's events: no link missing, none
        // twice, each on the one before; each validation recorded by its station.
        const RecordCheck check = checkMoneyRecord();
        // On failure the verify report's lines are shown.
        QVERIFY2(check.intact(), qPrintable(verifyReport(check).join('\n')));
        // Each validation and each feeding adds one event to the chain.
        QCOMPARE(check.events, qint64(validations.size() + feedings));
        // Each validation's register row must name its own station as "POSTE-n".
        for (const Validation &validation : std::as_const(validations))
            QCOMPARE(TestDatabase::scalar("select ID_POSTE from TALVO_REGISTRE where GENRE = 'VALIDATION' and "
                                          "NUM_GLOBAL = :N",
                         { { "N", validation.number } })
                         .toString(),
                QStringLiteral("POSTE-%1").arg(validation.station));
        db.close();
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestConcurrentValidation)
#include "test_concurrent_validation.moc"
