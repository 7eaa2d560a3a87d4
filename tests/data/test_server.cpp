#include "data/database_password.h"
#include "tests/support/test_database.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTest>

// Two stations on one Firebird server see each other's committed writes at once.
class TestServer : public QObject
{
    Q_OBJECT

private slots:
    void twoConnectionsSeeEachOther()
    {
        QTemporaryDir folder;
        const QString name = TestDatabase::openOnServer(folder);
        Database &station1 = Database::instance();

        QSqlDatabase station2 = QSqlDatabase::addDatabase("QIBASE", "station2");
        station2.setDatabaseName(name);
        station2.setUserName("SYSDBA");
        station2.setPassword(loadDatabasePassword());
        QVERIFY2(station2.open(), qPrintable(station2.lastError().text()));

        station1.execute("EXECUTE PROCEDURE UTILISA_IU(:CLE_USER, :NAME, :PASS, :INFO, :BLOQUE, :POSTE)",
            { 1, "admin", "1", "", "False", "" });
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

private:
    static bool firebirdServer(const QStringList &arguments)
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(TALVO_SOURCE_DIR "/scripts/firebird-server.sh", arguments);
        return script.waitForFinished(60000) && script.exitCode() == 0;
    }
};

QTEST_GUILESS_MAIN(TestServer)
#include "test_server.moc"
