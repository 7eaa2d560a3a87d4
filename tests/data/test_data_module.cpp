#include "core/data/Base_stock.h"
#include "core/data/database_password.h"
#include "gui/texts/outcome_text.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QTest>

// The data module reads "Ch.txt" from the current folder and opens the connection.
class TestDataModule : public QObject
{
    Q_OBJECT

private:
    QString m_shownFolder;
    QList<Outcome> m_notices;
    bool m_shown = false;

    // Runs the data module in a folder holding `settings` as Ch.txt (no file when null).
    QString start(const QTemporaryDir &folder, const QByteArray &settings)
    {
        QDir::setCurrent(folder.path());
        if (!settings.isNull()) {
            QFile file(folder.filePath("Ch.txt"));
            file.open(QIODevice::WriteOnly);
            file.write(settings);
        }
        m_shown = false;
        m_shownFolder.clear();
        TDataModule1 module([this](const QString &text) {
            m_shown = true;
            m_shownFolder = text;
        });
        m_notices.clear();
        try {
            module.DataModuleCreate();
        } catch (const AppError &error) {
            return outcomeText(error.outcome());
        }
        m_notices = module.notices();
        return QString();
    }

private slots:
    void fourLinesConnect()
    {
        TestDatabase test;
        QTemporaryDir folder;
        const QByteArray settings = "ignored\r\nMagasin centre\r\n\r\n" + test.path().toUtf8() + "\r\nmore\r\n";
        QCOMPARE(start(folder, settings), QString());
        QCOMPARE(m_shownFolder, QStringLiteral("Magasin centre"));
        QVERIFY(Database::instance().isOpen());
        QCOMPARE(TestDatabase::scalar("select count(*) from UTILISA").toInt(), 0);
    }

    // A line 2 gone wrong (5 MB) is cut to what a window can show, and said.
    void longWorkingFolderIsCut()
    {
        TestDatabase test;
        QTemporaryDir folder;
        TDataModule1 module([this](const QString &text) { m_shownFolder = text; });
        QDir::setCurrent(folder.path());
        QFile file(folder.filePath("Ch.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("TALVO\n" + QByteArray(5 * 1024 * 1024, 'x') + "\n\n" + test.path().toUtf8() + "\n");
        file.close();
        module.DataModuleCreate();
        QCOMPARE(m_shownFolder.size(), 101);
        QCOMPARE(module.notices(), (QList<Outcome> { { Said::Kind::WorkingFolderTooLong, { 5242880, 100 } } }));
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("folderShown");
        QTest::addColumn<QString>("databaseName");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QByteArray() << false << ""
                                      << "Ch.txt";
        QTest::newRow("one line") << QByteArray("TALVO\n") << false << ""
                                  << "la ligne 2";
        QTest::newRow("three lines") << QByteArray("TALVO\nCaisse 2\n\n") << true << ""
                                     << "la ligne 4";
        QTest::newRow("unreachable database")
            << QByteArray("TALVO\nCaisse 2\n\n/nonexistent/talvo.fdb\n") << true << "/nonexistent/talvo.fdb"
            << "/nonexistent/talvo.fdb";
        // Line 4 is given as it stands, trailing blanks included.
        QTest::newRow("trailing blanks kept")
            << QByteArray("TALVO\nCaisse 2\n\n/nonexistent/talvo.fdb  \n") << true << "/nonexistent/talvo.fdb  "
            << "talvo.fdb";
    }

    void failures()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, folderShown);
        QFETCH(QString, databaseName);
        QFETCH(QString, message);
        TestDatabase test; // a connection open before, closed by the start
        QTemporaryDir folder;
        const QString error = start(folder, settings);
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(m_shown, folderShown);
        if (folderShown)
            QCOMPARE(m_shownFolder, QStringLiteral("Caisse 2"));
        QCOMPARE(Database::instance().databaseName(), databaseName);
        QVERIFY(!Database::instance().isOpen());
    }

    // The password file is read for a server database only: a cashier's account
    // that cannot read it still opens a local database.
    void passwordFileOnlyForAServer()
    {
        TestDatabase test;
        QTemporaryDir folder;
        QFile damaged(folder.filePath("TALVO.key"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a key\n");
        damaged.close();
        const QByteArray before = qgetenv("TALVO_KEY_FILE");
        qputenv("TALVO_KEY_FILE", damaged.fileName().toUtf8());
        const QString local = start(folder, "TALVO\nCaisse 2\n\n" + test.path().toUtf8() + "\n");
        const QString server = start(folder, "TALVO\nCaisse 2\n\nlocalhost:" + test.path().toUtf8() + "\n");
        // What comes next (the login's list of users) says the same, not
        // the server's refusal of a password it was never given.
        QString next;
        try {
            Database::instance().select("select count(*) from UTILISA");
        } catch (const AppError &error) {
            next = outcomeText(error.outcome());
        }
        qputenv("TALVO_KEY_FILE", before);
        QCOMPARE(local, QString());
        QCOMPARE(server, outcomeText({ Said::Kind::KeyFileDamaged, { damaged.fileName() } }));
        QCOMPARE(next, server);
    }

    // A password file every account can read is said at start-up (and
    // logged); one kept to its group is not.
    void passwordFileOpenToAll_data()
    {
        QTest::addColumn<bool>("openToAll");
        QTest::newRow("0644: said") << true;
        QTest::newRow("0640: not said") << false;
    }

    void passwordFileOpenToAll()
    {
        QFETCH(bool, openToAll);
        QTemporaryDir folder;
        const QString server = TestDatabase::createOnServer(folder);
        const QString key = folder.filePath("TALVO.key");
        QVERIFY(QFile::copy(databasePasswordFile(), key));
        const QFileDevice::Permissions group = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(key, openToAll ? group | QFileDevice::ReadOther : group));
        const QByteArray before = qgetenv("TALVO_KEY_FILE");
        qputenv("TALVO_KEY_FILE", key.toUtf8());
        const QString error = start(folder, "TALVO\nCaisse 2\n\n" + server.toUtf8() + "\n");
        qputenv("TALVO_KEY_FILE", before);
        Database::instance().close();
        QCOMPARE(error, QString());
        QCOMPARE(!m_notices.isEmpty() && m_notices.first().kind == Said::Kind::KeyFileReadableByAll, openToAll);
    }

    // Ch.txt beside the program does not count: only the current folder's.
    void otherCurrentFolderFails()
    {
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        QFile file(folder.filePath("Ch.txt"));
        file.open(QIODevice::WriteOnly);
        file.write("TALVO\nx\n\ny\n");
        file.close();
        QVERIFY(start(elsewhere, QByteArray()).contains(elsewhere.filePath("Ch.txt")));
    }
};

QTEST_GUILESS_MAIN(TestDataModule)
#include "test_data_module.moc"
