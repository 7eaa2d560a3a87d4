#include "core/checkout/validation.h"
#include "core/data/database_password.h"
#include "core/users/users_sql.h"
#include "gui/texts/outcome_text.h"
#include "tests/support/test_database.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTest>
#include <atomic>
#include <thread>

// Two stations on one Firebird server see each other's committed writes at once.
class TestServer : public QObject
{
    Q_OBJECT

private slots:
    void twoConnectionsSeeEachOther()
    {
        QTemporaryDir folder;
        const QString name = TestDatabase::openOnServer(folder);
        TestDatabase::addCashier(2);
        Database &station1 = Database::instance();

        QSqlDatabase station2 = QSqlDatabase::addDatabase("QIBASE", "station2");
        station2.setDatabaseName(name);
        station2.setUserName("SYSDBA");
        station2.setPassword(loadDatabasePassword());
        QVERIFY2(station2.open(), qPrintable(station2.lastError().text()));

        station1.execute(UsersSql::UTILISA_IU,
            { { "CLE_USER", 1 }, { "NAME", "admin" }, { "PASS", "1" }, { "INFO", "" }, { "BLOQUE", "False" },
                { "POSTE", "" } });
        {
            QSqlQuery query(station2);
            QVERIFY(query.exec("select NAME from UTILISA where CLE_USER = 1"));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("admin"));
            QVERIFY(query.exec("update UTILISA set NAME = 'patron' where CLE_USER = 1"));
        }
        QCOMPARE(
            TestDatabase::scalar("select NAME from UTILISA where CLE_USER = 1").toString(), QStringLiteral("patron"));
        station2.close();
        station1.close();
    }

    // The server script on a server that runs: "start" with a password the
    // server refuses neither stops it nor changes its password; a password of
    // quotes, blanks and shell characters goes through whole (given to the test
    // server, and kept true in Debian's password file), and back.
    void serverScriptKeepsARunningServer()
    {
        const QString password = loadDatabasePassword();
        QVERIFY(!firebirdServer({ "start", "not the password" }));
        QVERIFY(serverTakes(password));
        QVERIFY(firebirdServer({ "start", password }));

        const QString odd = QStringLiteral("l'a \"b\" $c `d` \\ & |é");
        QVERIFY(firebirdServer({ "test-server", odd }));
        const bool oddTaken = serverTakes(odd);
        QProcess debian;
        debian.start("sh", { "-c", ". /etc/firebird/3.0/SYSDBA.password && printf %s \"$ISC_PASSWORD\"" });
        debian.waitForFinished();
        const QString kept = QString::fromUtf8(debian.readAllStandardOutput());
        QVERIFY(firebirdServer({ "test-server", password }));
        QVERIFY(oddTaken);
        QCOMPARE(kept, odd);
        QVERIFY(serverTakes(password));
    }

    // The server stopped and started again between two statements: the one that
    // meets the stopped server fails, and the next one opens a new connection.
    void connectionReopenedAfterALostOne()
    {
        QTemporaryDir folder;
        TestDatabase::openOnServer(folder);
        const QString count = "select count(*) from UTILISA";
        QCOMPARE(TestDatabase::scalar(count).toInt(), 0);
        QVERIFY(firebirdServer({ "stop" }));
        QVERIFY_THROWS_EXCEPTION(DbError, Database::instance().select(count));
        QVERIFY(firebirdServer({ "start", loadDatabasePassword() }));
        QCOMPARE(TestDatabase::scalar(count).toInt(), 0);
        Database::instance().close();
    }

    // The server stopped while a validation waits for another station's turn:
    // nothing is written, and once the server is back the next validation works
    // without restarting the program.
    void validationAfterTheServerCameBack()
    {
        QTemporaryDir folder;
        const QString name = TestDatabase::openOnServer(folder);
        TestDatabase::addCashier(2);
        Database &db = Database::instance();
        db.execute("insert into VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, N_VENT, CODE_BRRE, MONTANT, DATE_VENTE)"
                   " values (1, 1, '2000000000015', 10, :D)",
            { { "D", QDateTime(QDate(2026, 12, 11), QTime(9, 0)) } });
        Basket basket;
        basket.add(db.select("select * from VENT_COMTPOI_CODEBARRE").first(), "2000000000015");

        std::atomic<bool> holding = false;
        std::thread otherStation([&] {
            {
                QSqlDatabase other = QSqlDatabase::addDatabase("QIBASE", "otherStation");
                other.setDatabaseName(name);
                other.setUserName("SYSDBA");
                other.setPassword(loadDatabasePassword());
                if (other.open() && other.transaction()) {
                    QSqlQuery query(other);
                    query.exec("update TALVO_NUMEROTATION set VALIDATIONS = VALIDATIONS + 1 where CLE = 1");
                    holding = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    firebirdServer({ "stop" });
                }
                holding = true;
            }
            QSqlDatabase::removeDatabase("otherStation");
        });
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::optional<Outcome> failure;
        try {
            validateBasket(basket.rows(), 0, 10);
        } catch (const AppError &error) {
            failure = error.outcome();
        }
        otherStation.join();
        QVERIFY2(failure, "validated while the server was stopped");
        // What happened, with the server's text as the detail.
        QCOMPARE(failure->kind, Said::Kind::ValidationFailed);
        QVERIFY2(!failure->detail.isEmpty(), qPrintable(failure->technical()));
        QVERIFY(firebirdServer({ "start", loadDatabasePassword() }));
        QCOMPARE(TestDatabase::scalar("select count(*) from VENT_COMTPOI_CODEBARRE where VALIDE = 'True'").toInt(), 0);
        QCOMPARE(validateBasket(basket.rows(), 0, 10), 1);
        db.close();
    }

    // The server was restarted since the station's last validation: its
    // connection is dead, which only the next statement finds out. The next
    // validation opens a new connection and validates the first time.
    void firstValidationAfterARestart()
    {
        QTemporaryDir folder;
        TestDatabase::openOnServer(folder);
        TestDatabase::addCashier(2);
        Database &db = Database::instance();
        const QDateTime morning(QDate(2026, 12, 11), QTime(9, 0));
        TestDatabase::addCounterSale(1, 1, "2000000000015", 10, morning);
        TestDatabase::addCounterSale(2, 2, "2000000000022", 20, morning);
        Basket first;
        first.add(db.select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 1").first(), "2000000000015");
        Basket second;
        second.add(db.select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 2").first(), "2000000000022");
        QCOMPARE(validateBasket(first.rows(), 0, 10), 1);
        QVERIFY(firebirdServer({ "stop" }));
        QVERIFY(firebirdServer({ "start", loadDatabasePassword() }));
        QCOMPARE(validateBasket(second.rows(), 0, 20), 2);
        QCOMPARE(TestDatabase::scalar("select count(*) from VENT_COMTPOI_CODEBARRE where VALIDE = 'True'").toInt(), 2);
        db.close();
    }

private:
    static bool serverTakes(const QString &password)
    {
        QProcess check;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ISC_USER", "SYSDBA");
        env.insert("ISC_PASSWORD", password);
        check.setProcessEnvironment(env);
        check.start("fbsvcmgr", { "localhost:service_mgr", "info_server_version" });
        return check.waitForFinished(30000) && check.exitCode() == 0;
    }

    // The server script; a password goes on its standard input.
    static bool firebirdServer(const QStringList &arguments)
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(TALVO_SOURCE_DIR "/scripts/firebird-server.sh", arguments.mid(0, 1));
        script.write(arguments.value(1).toUtf8());
        script.closeWriteChannel();
        return script.waitForFinished(60000) && script.exitCode() == 0;
    }
};

QTEST_GUILESS_MAIN(TestServer)
#include "test_server.moc"
