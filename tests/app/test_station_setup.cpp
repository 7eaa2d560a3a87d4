/*
 * Drives the station set-up dialog through its widgets and checks what it leaves behind: the
 * Ch.txt settings file, a database file, recorded messages and where the keyboard focus goes.
 * Every test runs with the temporary folder as its current directory. init sets that folder and
 * cleanup restores the previous one, also closing the database and dropping leftover messages so
 * none spill into the next test. Widgets are found by object name through child, messages are read
 * back through said and the settings file through settings. The expected file holds a fixed first
 * line, the station name, an empty line and the database, each line ended by CRLF.
 */
#include "core/data/database.h"
#include "core/data/database_password.h"
#include "core/users/login_check.h"
#include "gui/main/station_setup.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/message_box.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

// A station's first start: the set-up window writes Ch.txt for a local
// database it makes (with its administrator) or for a server's, or nothing.
class TestStationSetup : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests; init removes only Ch.txt from it, so database files made by earlier
    // tests stay.
    QTemporaryDir folder;
    QString startFolder;

    // Finds a widget by object name; a missing one aborts the whole run with qFatal instead of a
    // null pointer later. Without a type argument it returns a QWidget, which is enough to compare
    // focus.
    template<typename T = QWidget> static T *child(StationSetup &setup, const char *name)
    {
        T *widget = setup.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    // Takes the recorded message boxes, emptying the record, and returns their texts in order.
    static QStringList said()
    {
        QStringList texts;
        for (const MessageBoxes::Box &box : MessageBoxes::takeRecorded())
            texts.append(box.text);
        return texts;
    }
    // Contents of Ch.txt in the folder, or empty when there is no such file, so isEmpty covers
    // both a missing and an empty file.
    QByteArray settings() const
    {
        QFile file(folder.filePath("Ch.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { MessageBoxes::recordInsteadOfShowing(); }
    void init()
    {
        startFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // Each test starts without a settings file, since settings reads it from this folder.
        QFile::remove("Ch.txt");
    }
    void cleanup()
    {
        Database::instance().close();
        QDir::setCurrent(startFolder);
        // Discards messages a test left recorded.
        said();
    }

    void localDatabaseMadeWithItsAdministrator()
    {
        StationSetup setup;
        const QString path = folder.filePath("caisse.fdb");
        child<QLineEdit>(setup, "EditLocalPath")->setText(path);
        child<QLineEdit>(setup, "EditPassword")->setText("patron1");
        child<QLineEdit>(setup, "EditPasswordAgain")->setText("patron2");
        child<QLineEdit>(setup, "EditFolderName")->setText("Caisse du fond");
        setup.show();
        child<QPushButton>(setup, "ButtonSave")->click();
        // First attempt: the passwords differ, so exactly one message, and neither the database
        // nor Ch.txt is made.
        QCOMPARE(said(), QStringList { "Les deux mots de passe diffèrent : rien n'a été créé." });
        QVERIFY(!QFile::exists(path) && settings().isEmpty());

        child<QLineEdit>(setup, "EditPasswordAgain")->setText("patron1");
        child<QPushButton>(setup, "ButtonSave")->click();
        QVERIFY2(said().isEmpty(), "refused");
        QCOMPARE(setup.result(), int(QDialog::Accepted));
        // The typed station name, an empty third line, then the database path, each line ending in
        // CRLF.
        QCOMPARE(settings(), ("TALVO\r\nCaisse du fond\r\n\r\n" + path + "\r\n").toUtf8());
        Database &db = Database::instance();
        // Opens the new file with an empty connection password, to prove the administrator was
        // created with patron1 as user 1.
        db.setDatabaseName(path);
        db.setPassword(QString());
        QCOMPARE(logInUser("admin", "patron1"), std::optional<int>(1));
    }

    void serverDatabaseTestedThenWritten()
    {
        QTemporaryDir serverFolder;
        // Makes a database on the server and returns the name by which the dialog reaches it.
        const QString name = TestDatabase::createOnServer(serverFolder);
        StationSetup setup;
        setup.show();
        child<QRadioButton>(setup, "RadioServer")->setChecked(true);
        // With the server chosen, the password box is disabled.
        QVERIFY(!child<QLineEdit>(setup, "EditPassword")->isEnabled());
        child<QLineEdit>(setup, "EditServer")->setText("localhost:/nowhere/talvo.fdb");
        child<QPushButton>(setup, "ButtonTest")->click();
        QStringList boxes = said();
        QCOMPARE(boxes.size(), 1);
        // The message starts with the missing-file phrase and a newline, the rest being free
        // detail; the focus then goes back to the server box.
        QVERIFY2(boxes[0].startsWith(phrase({ Said::Kind::DbFileMissing }) + "\n"), qPrintable(boxes[0]));
        QCOMPARE(setup.focusWidget(), child(setup, "EditServer"));
        child<QLineEdit>(setup, "EditServer")->setText(name);
        child<QPushButton>(setup, "ButtonTest")->click();
        QCOMPARE(said(),
            QStringList { QStringLiteral("Connexion réussie : la base « %1 » est prête pour TALVO.").arg(name) });
        child<QPushButton>(setup, "ButtonSave")->click();
        QCOMPARE(setup.result(), int(QDialog::Accepted));
        // The station name left at its default, "Caisse 1", and the server's database name as the
        // last line.
        QCOMPARE(settings(), ("TALVO\r\nCaisse 1\r\n\r\n" + name + "\r\n").toUtf8());
    }

    // The window opens in the first box there is to type in.
    void focusStartsInTheFirstBoxToType()
    {
        StationSetup setup;
        setup.show();
        // Waits for the window to be active before reading the focus.
        QVERIFY(QTest::qWaitForWindowActive(&setup));
        QCOMPARE(setup.focusWidget(), child(setup, "EditPassword")); // the path and the name come filled in
        child<QRadioButton>(setup, "RadioServer")->setChecked(true);
        QCOMPARE(setup.focusWidget(), child(setup, "EditServer"));
    }

    void refusalPutsTheFocusBack_data()
    {
        QTest::addColumn<QString>("path"); // in the folder; "" for an empty box
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("named");
        // Each row names the box that must hold the focus after the refusal: "abc" against "abd"
        // points at EditPasswordAgain, and a blank station name counts as none.
        QTest::newRow("empty password") << "a.fdb"
                                        << ""
                                        << ""
                                        << "Caisse 1"
                                        << "EditPassword";
        QTest::newRow("passwords differ") << "a.fdb"
                                          << "abc"
                                          << "abd"
                                          << "Caisse 1"
                                          << "EditPasswordAgain";
        QTest::newRow("no station name") << "a.fdb"
                                         << "abc"
                                         << "abc"
                                         << " "
                                         << "EditFolderName";
        QTest::newRow("no database") << ""
                                     << "abc"
                                     << "abc"
                                     << "Caisse 1"
                                     << "EditLocalPath";
        // A path with a colon is kept as typed, not joined to the folder, and it is refused in the
        // local path box.
        QTest::newRow("a server's name") << "serveur:/a.fdb"
                                         << "abc"
                                         << "abc"
                                         << "Caisse 1"
                                         << "EditLocalPath";
    }

    // After a refusal the focus is in the box it names, its text selected:
    // what is typed next goes there, and no other box is overwritten.
    void refusalPutsTheFocusBack()
    {
        QFETCH(QString, path);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, station);
        QFETCH(QString, named);
        StationSetup setup;
        setup.show();
        QVERIFY(QTest::qWaitForWindowActive(&setup));
        // An empty path or one with a colon is used as it stands; any other is placed in the test
        // folder, so "a.fdb" becomes a path inside it.
        const QString database = path.isEmpty() || path.contains(':') ? path : folder.filePath(path);
        child<QLineEdit>(setup, "EditLocalPath")->setText(database);
        child<QLineEdit>(setup, "EditPassword")->setText(password);
        child<QLineEdit>(setup, "EditPasswordAgain")->setText(again);
        child<QLineEdit>(setup, "EditFolderName")->setText(station);
        // The focus is put on Save first, so the check below proves that the refusal moved it.
        child<QPushButton>(setup, "ButtonSave")->setFocus();
        child<QPushButton>(setup, "ButtonSave")->click();
        QCOMPARE(said().size(), 1);
        QCOMPARE(setup.focusWidget(), child(setup, qPrintable(named)));
        // The box's text was selected, so typing replaces it whole instead of adding to it.
        QTest::keyClicks(setup.focusWidget(), "typed");
        QCOMPARE(child<QLineEdit>(setup, qPrintable(named))->text(), "typed");
        // The typing must not have reached the path box unless that was the box named.
        if (named != "EditLocalPath")
            QCOMPARE(child<QLineEdit>(setup, "EditLocalPath")->text(), database);
        QVERIFY(settings().isEmpty());
        // No refusal creates the database file.
        QVERIFY(!QFile::exists(folder.filePath("a.fdb")));
    }

    // Making the database takes seconds: meanwhile the window takes no
    // input, shows the wait cursor and says what it does; all comes back after.
    void busySignWhileTheDatabaseIsMade()
    {
        StationSetup setup;
        setup.show();
        child<QLineEdit>(setup, "EditLocalPath")->setText(folder.filePath("busy.fdb"));
        child<QLineEdit>(setup, "EditPassword")->setText("patron");
        child<QLineEdit>(setup, "EditPasswordAgain")->setText("patron");
        bool enabled = true;
        bool waitCursor = false;
        QString busyText;
        // The hook runs during the save, while the database is being made, and samples the
        // dialog's state at that moment.
        Database::beforeCommit() = [&] {
            enabled = child(setup, "ButtonSave")->isEnabled() || child(setup, "EditPassword")->isEnabled();
            waitCursor
                = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            busyText = child<QLabel>(setup, "LabelBusy")->text();
        };
        child<QPushButton>(setup, "ButtonSave")->click();
        // Cleared right after the click, since it captures this test's locals and would otherwise
        // run in later tests.
        Database::beforeCommit() = nullptr;
        QVERIFY2(said().isEmpty(), "refused");
        QVERIFY(!enabled);
        QVERIFY(waitCursor);
        QCOMPARE(busyText, QString("Création de la base et de son administrateur…"));
        // Once the save returns, the cursor, the controls and the label are back to normal.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(child(setup, "ButtonSave")->isEnabled());
        QVERIFY(child<QLabel>(setup, "LabelBusy")->text().isEmpty());
    }

    void cancelWritesNothing()
    {
        StationSetup setup;
        setup.show();
        child<QPushButton>(setup, "ButtonCancel")->click();
        // Cancel rejects the dialog and leaves neither settings nor a database in the folder.
        QCOMPARE(setup.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(folder.filePath("Ch.txt")));
        QVERIFY(!QFile::exists(folder.filePath("talvo.fdb")));
    }
};

QTEST_MAIN(TestStationSetup)
#include "test_station_setup.moc"
