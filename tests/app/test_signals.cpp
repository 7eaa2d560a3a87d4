#include "tests/support/test_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <csignal>

// The program itself, started in a working folder, ended by the signals a
// shutdown, a logout, Ctrl+C or a closed terminal send.
class TestSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalsEndTheProgram_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("duringStartUpMessage");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
        QTest::newRow("SIGTERM, a start-up message up") << int(SIGTERM) << true;
    }

    // Sent once the database is open (the client library then has its own
    // handlers on SIGINT and SIGTERM), or while start-up says in a message
    // that the database cannot be opened: the program ends within 2 seconds,
    // with status 0.
    void signalsEndTheProgram()
    {
        QFETCH(int, signal);
        QFETCH(bool, duringStartUpMessage);
        TestDatabase test;
        Database::instance().close(); // the embedded engine serves one process per file
        QTemporaryDir folder;
        QFile settings(folder.filePath("Ch.txt"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        const QString database = duringStartUpMessage ? folder.filePath("missing.fdb") : test.path();
        settings.write("TALVO\nCaisse 1\n\n" + database.toUtf8() + "\n");
        settings.close();
        const QByteArray awaited = duringStartUpMessage ? "message:" : "opened";

        QProcess talvo;
        talvo.setWorkingDirectory(folder.path());
        talvo.setProcessChannelMode(QProcess::MergedChannels);
        talvo.start(QCoreApplication::applicationDirPath() + "/TALVO");
        QVERIFY(talvo.waitForStarted());
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        while (!said.contains(awaited) && clock.elapsed() < 30000) {
            talvo.waitForReadyRead(200);
            said += talvo.readAll();
        }
        QVERIFY2(said.contains(awaited), said.constData());
        QTest::qWait(300); // the login window, or the message, up

        ::kill(pid_t(talvo.processId()), signal);
        clock.restart();
        QVERIFY2(talvo.waitForFinished(2000), "still running 2 s after the signal");
        said += talvo.readAll();
        QCOMPARE(talvo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(talvo.exitCode(), 0);
        QVERIFY2(said.contains("TALVO ended"), said.constData());
    }
};

QTEST_GUILESS_MAIN(TestSignals)
#include "test_signals.moc"
