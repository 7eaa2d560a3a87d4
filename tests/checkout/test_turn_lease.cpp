#include "core/base/app_error.h"
#include "core/cash/cash_movements.h"
#include "core/checkout/validation.h"
#include "core/data/database_password.h"
#include "core/data/turn_lease.h"
#include "core/record/money_record.h"
#include "core/record/record_check.h"
#include "gui/texts/outcome_text.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>
#include <csignal>
#include <optional>
#include <thread>

namespace {
const QDateTime morning(QDate(2026, 12, 11), QTime(9, 30));

// Another station that takes the turn (or a place in the queue) with the
// program's own statements, then freezes: an isql process stopped with
// SIGSTOP before its commit, as a till stopped, asleep or stalled would be.
class FrozenStation
{
public:
    // `stopped`: frozen once its statement has run; otherwise left running it.
    FrozenStation(const QString &database, const QString &statement, bool stopped = true)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ISC_USER", "SYSDBA");
        environment.insert("ISC_PASSWORD", loadDatabasePassword());
        m_isql.setProcessEnvironment(environment);
        m_isql.setProcessChannelMode(QProcess::MergedChannels);
        m_isql.start("isql-fb", { "-q", database });
        if (!stopped) {
            // Sent now: the caller may wait without running the event loop.
            m_isql.write(("SET LIST ON;\nSET TRANSACTION WAIT;\n" + statement + ";\n").toUtf8());
            m_isql.waitForBytesWritten(10000);
            return;
        }
        m_isql.write(
            ("SET LIST ON;\nSET TRANSACTION WAIT;\n" + statement + ";\nSELECT 'HELD' FROM RDB$DATABASE;\n").toUtf8());
        QElapsedTimer clock;
        clock.start();
        while (!m_output.contains("HELD") && clock.elapsed() < 10000) {
            m_isql.waitForReadyRead(100);
            m_output += m_isql.readAll();
        }
        ::kill(pid_t(m_isql.processId()), SIGSTOP);
    }
    ~FrozenStation()
    {
        wake();
        m_isql.kill();
        m_isql.waitForFinished(10000);
    }

    bool holds() const { return m_output.contains("HELD"); }

    // Wakes it for more statements, then freezes it again once they have run.
    void continueWith(const QString &statements)
    {
        m_output.clear();
        ::kill(pid_t(m_isql.processId()), SIGCONT);
        m_isql.write((statements + "\nSELECT 'HELD' FROM RDB$DATABASE;\n").toUtf8());
        QElapsedTimer clock;
        clock.start();
        while (!m_output.contains("HELD") && clock.elapsed() < 10000) {
            m_isql.waitForReadyRead(100);
            m_output += m_isql.readAll();
        }
        ::kill(pid_t(m_isql.processId()), SIGSTOP);
    }

    // Wakes it and lets it commit: what isql then said.
    QString wake()
    {
        if (m_isql.state() == QProcess::NotRunning)
            return QString::fromUtf8(m_output);
        ::kill(pid_t(m_isql.processId()), SIGCONT);
        m_isql.write("COMMIT;\n");
        m_isql.closeWriteChannel();
        m_isql.waitForFinished(10000);
        m_output += m_isql.readAll();
        return QString::fromUtf8(m_output);
    }

private:
    QProcess m_isql;
    QByteArray m_output;
};

QList<BasketRow> basketOf(int key)
{
    const QSqlRecord sale
        = Database::instance()
              .select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = :K", { { "K", key } })
              .first();
    BasketRow row;
    row.N_vent = sale.value("N_VENT").toInt();
    row.Date_Vente = sale.value("DATE_VENTE").toDateTime();
    row.Montant = sale.value("MONTANT").toDouble();
    row.saleKey = key;
    return { row };
}

int ticketsNumbered(int number)
{
    return TestDatabase::scalar(
        "select count(*) from VENT_COMTPOI_CODEBARRE where NUM_GLOBAL = :N", { { "N", number } })
        .toInt();
}
} // namespace

// A turn is a lease: a station frozen while it holds the ticket numbering is
// ended by one waiting behind it past the bound, nothing it had done kept;
// a station that is working, that moved on, or of this process, never is.
class TestTurnLease : public QObject
{
    Q_OBJECT

    QString m_database;
    std::optional<QTemporaryDir> m_folder;

    void addSales(int count)
    {
        TestDatabase::addCashier(1);
        for (int key = 1; key <= count; ++key)
            TestDatabase::addCounterSale(
                key, key, QStringLiteral("200000000%1").arg(key, 4, 10, QChar('0')), 10 * key, morning);
    }

private slots:
    void init()
    {
        m_folder.emplace();
        m_database = TestDatabase::openOnServer(*m_folder);
    }

    void cleanup() { Database::instance().close(); }

    // Frozen idle while it holds the turn, through the validation or the
    // record's own procedure: ended once the waiting validation passes the bound.
    void frozenHolderIsEnded_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("a validation") << "EXECUTE PROCEDURE TALVO_VALIDER_PANIER('1;', 0, 10, 1)";
        QTest::newRow("a money event") << "EXECUTE PROCEDURE TALVO_TOUR(0)";
    }

    void frozenHolderIsEnded()
    {
        QFETCH(QString, statement);
        addSales(2);
        FrozenStation frozen(m_database, statement);
        QVERIFY(frozen.holds());

        QElapsedTimer clock;
        clock.start();
        const int number = validateBasket(basketOf(2), 0, 20);
        const qint64 waited = clock.elapsed();
        QVERIFY2(waited >= TurnLease::boundMs - 100 && waited <= TurnLease::boundMs + 1000,
            qPrintable(QString::number(waited)));
        QCOMPARE(number, 1);

        // Woken, the frozen one finds its link cut: its commit fails, its
        // sale stays open, no number is used twice.
        const QString woke = frozen.wake();
        QVERIFY2(woke.contains("connection shutdown") || woke.contains("Error writing data"), qPrintable(woke));
        QCOMPARE(TestDatabase::scalar("select count(*) from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 1 and VALIDE "
                                      "is null")
                     .toInt(),
            1);
        QCOMPARE(ticketsNumbered(number), 1);
        QVERIFY(checkMoneyRecord().intact());
    }

    // A counter station (another program) holds a sale of the basket for 8 s:
    // this validation waits for that sale without holding the turn, another
    // till validates meanwhile, nobody is ended, and it goes through once the
    // sale is let go.
    void saleHeldByACounterStation()
    {
        addSales(2);
        FrozenStation counter(
            m_database, "UPDATE VENT_COMTPOI_CODEBARRE SET MONTANT = MONTANT WHERE CLE_AUTO_VENT = 1");
        QVERIFY(counter.holds());
        QElapsedTimer clock;
        clock.start();
        int number = 0;
        QString failure;
        std::thread till([&] {
            try {
                number = validateBasket(basketOf(1), 0, 10);
            } catch (const AppError &error) {
                failure = outcomeText(error.outcome());
            }
            Database::instance().close();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(3500)); // past the lease's bound
        QElapsedTimer otherTill;
        otherTill.start();
        QCOMPARE(validateBasket(basketOf(2), 0, 20), 1);
        const qint64 otherTook = otherTill.elapsed();
        std::this_thread::sleep_for(std::chrono::milliseconds(8000 - clock.elapsed()));
        const QString counterSaid = counter.wake();
        till.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(number, 2);
        QVERIFY2(clock.elapsed() >= 8000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(otherTook < 1000, qPrintable(QString::number(otherTook)));
        QVERIFY2(
            !counterSaid.contains("shutdown") && !counterSaid.contains("Statement failed"), qPrintable(counterSaid));
        QVERIFY(checkMoneyRecord().intact());
    }

    // Held past the bound, but working (a statement under way), committed and
    // gone on to other work meanwhile, or of this very process: spared.
    void holdersNotFrozenAreSpared()
    {
        addSales(1);
        // Working: a long statement under way while it holds the turn.
        {
            FrozenStation busy(m_database,
                "SET TERM ^;\nEXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; BEGIN UPDATE "
                "TALVO_NUMEROTATION SET VALIDATIONS = VALIDATIONS WHERE CLE = 1; P = "
                "RDB$SET_CONTEXT('USER_TRANSACTION', 'TALVO_TOUR', CAST('NOW' AS TIMESTAMP)); END^\nSET TERM ;^\n"
                "SET TERM ^;\nEXECUTE BLOCK AS DECLARE I BIGINT = 0; BEGIN WHILE (I < 30000000) DO I = I + 1; END^\n"
                "SET TERM ;^",
                false);
            // It holds the turn, past the bound, and is left to finish.
            QElapsedTimer clock;
            clock.start();
            while (TestDatabase::scalar("select count(*) from MON$CONTEXT_VARIABLES where MON$VARIABLE_NAME = "
                                        "'TALVO_TOUR'")
                        .toInt()
                    == 0
                && clock.elapsed() < 10000)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            QVERIFY2(clock.elapsed() < 10000, "the working station never took the turn");
            QCOMPARE(TurnLease::endFrozenHolders(200), QStringList());
            const QString said = busy.wake();
            QVERIFY2(!said.contains("shutdown") && !said.contains("Statement failed"), qPrintable(said));
        }
        // Moved on: read as frozen, then it commits and holds the turn again
        // in a new transaction before the end comes.
        {
            FrozenStation moving(m_database, "EXECUTE PROCEDURE TALVO_VALIDER_PANIER('1;', 0, 10, 1)");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const QList<TurnLease::FrozenHolder> read = TurnLease::frozenHolders(200);
            QCOMPARE(read.size(), 1);
            moving.continueWith("COMMIT;\nUPDATE TALVO_NUMEROTATION SET VALIDATIONS = VALIDATIONS WHERE CLE = 1;\n"
                                "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'TALVO_TOUR', "
                                "DATEADD(-1 MINUTE TO CAST('NOW' AS TIMESTAMP))) FROM RDB$DATABASE;");
            QCOMPARE(TurnLease::endIfStillFrozen(read.first(), 200), QString());
            QCOMPARE(TurnLease::frozenHolders(200).size(), 1); // the new transaction, frozen in its turn
        }
        // Of this process: another thread's connection, idle with the turn.
        std::atomic<bool> holding = false;
        std::atomic<bool> done = false;
        std::thread station([&] {
            Database &db = Database::instance();
            db.setDatabaseName(m_database);
            db.inTransaction([&] {
                db.select("execute procedure TALVO_TOUR(0)");
                holding = true;
                while (!done)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            });
            db.close();
        });
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const QStringList ended = TurnLease::endFrozenHolders(200);
        done = true;
        station.join();
        QCOMPARE(ended, QStringList());
    }

    // The side of a station whose link was cut while it recorded (waiting
    // for the turn, in the feeding's procedure): it fails in French with the
    // server's text, nothing of it is kept, and its next action connects
    // again.
    void endedStationFailsCleanlyThenReconnects()
    {
        TestDatabase::addCounterSale(1, 1, "2000000000015", 10, morning); // a connection for the main thread
        std::atomic<qint64> attachment = 0;
        QString failure;
        const auto feeding = [](int cents) {
            recordCashMovement(CashMovementTable::feedings(), { morning.date(), Amount(cents), {}, 1 });
        };
        Database &db = Database::instance();
        std::optional<std::thread> station;
        db.inTransaction([&] {
            db.execute("update TALVO_NUMEROTATION set VALIDATIONS = VALIDATIONS where CLE = 1");
            station.emplace([&] {
                attachment = TestDatabase::scalar("select current_connection from RDB$DATABASE").toLongLong();
                try {
                    feeding(5000);
                } catch (const AppError &error) {
                    failure = outcomeText(error.outcome());
                }
                feeding(6000);
                Database::instance().close();
            });
            while (attachment == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db.execute("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID", { { "ID", qint64(attachment) } });
        });
        station->join();
        QVERIFY2(
            failure.contains("coupée par le serveur") && failure.contains("connection shutdown"), qPrintable(failure));
        QCOMPARE(TestDatabase::scalar("select count(*) from TALVO_REGISTRE where MONTANT = 50").toInt(), 0);
        QCOMPARE(TestDatabase::scalar("select count(*) from TALVO_REGISTRE where MONTANT = 60").toInt(), 1);
        QVERIFY(checkMoneyRecord().intact());
    }

    // A program that ends while a validation waits past the bound, the
    // lease's thread sweeping, or just after it ends: cleanly, every time.
    void endingDuringALongWait()
    {
        addSales(40);
        const QString worker = QCoreApplication::applicationDirPath() + "/validation_worker";
        const auto run = [&](int key, int leaveAfterMs) {
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(
                worker, { m_database, "1", "leave-after", QString::number(leaveAfterMs), QString::number(key) });
            const bool ended = process.waitForFinished(30000);
            if (!ended) {
                process.kill();
                process.waitForFinished();
            }
            return std::make_pair(ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll()));
        };
        for (int cycle = 0; cycle < 10; ++cycle) {
            FrozenStation frozen(m_database, "EXECUTE PROCEDURE TALVO_VALIDER_PANIER('40;', 0, 400, 1)");
            const auto [code, said] = run(1 + cycle, 3000 + 50 * cycle);
            QVERIFY2(code == 0, qPrintable(QString("cycle %1: exit %2\n%3").arg(cycle).arg(code).arg(said)));
        }
    }
};

QTEST_GUILESS_MAIN(TestTurnLease)
#include "test_turn_lease.moc"
