#include "core/data/database.h"
#include "core/data/database_password.h"
#include "core/users/login_check.h"
#include "gui/main/station_setup.h"
#include "gui/widgets/message_box.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>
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
    QTemporaryDir folder;
    QString startFolder;

    template<typename T = QWidget> static T *child(StationSetup &setup, const char *name)
    {
        T *widget = setup.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    static QStringList said()
    {
        QStringList texts;
        for (const MessageBoxes::Box &box : MessageBoxes::takeRecorded())
            texts.append(box.text);
        return texts;
    }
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
        QFile::remove("Ch.txt");
    }
    void cleanup()
    {
        Database::instance().close();
        QDir::setCurrent(startFolder);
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
        QCOMPARE(said(), QStringList { "Les deux mots de passe diffèrent : rien n'a été créé." });
        QVERIFY(!QFile::exists(path) && settings().isEmpty());

        child<QLineEdit>(setup, "EditPasswordAgain")->setText("patron1");
        child<QPushButton>(setup, "ButtonSave")->click();
        QVERIFY2(said().isEmpty(), "refused");
        QCOMPARE(setup.result(), int(QDialog::Accepted));
        QCOMPARE(settings(), ("TALVO\r\nCaisse du fond\r\n\r\n" + path + "\r\n").toUtf8());
        Database &db = Database::instance();
        db.setDatabaseName(path);
        db.setPassword(QString());
        QCOMPARE(findActiveUser("admin", "patron1"), std::optional<int>(1));
    }

    void serverDatabaseTestedThenWritten()
    {
        QTemporaryDir serverFolder;
        const QString name = TestDatabase::createOnServer(serverFolder);
        StationSetup setup;
        setup.show();
        child<QRadioButton>(setup, "RadioServer")->setChecked(true);
        QVERIFY(!child<QLineEdit>(setup, "EditPassword")->isEnabled());
        child<QLineEdit>(setup, "EditServer")->setText("localhost:/nowhere/talvo.fdb");
        child<QPushButton>(setup, "ButtonTest")->click();
        QStringList boxes = said();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains("introuvable"), qPrintable(boxes[0]));
        child<QLineEdit>(setup, "EditServer")->setText(name);
        child<QPushButton>(setup, "ButtonTest")->click();
        QCOMPARE(said(),
            QStringList { QStringLiteral("Connexion réussie : la base « %1 » est prête pour TALVO.").arg(name) });
        child<QPushButton>(setup, "ButtonSave")->click();
        QCOMPARE(setup.result(), int(QDialog::Accepted));
        QCOMPARE(settings(), ("TALVO\r\nCaisse 1\r\n\r\n" + name + "\r\n").toUtf8());
    }

    void cancelWritesNothing()
    {
        StationSetup setup;
        setup.show();
        child<QPushButton>(setup, "ButtonCancel")->click();
        QCOMPARE(setup.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(folder.filePath("Ch.txt")));
        QVERIFY(!QFile::exists(folder.filePath("talvo.fdb")));
    }
};

QTEST_MAIN(TestStationSetup)
#include "test_station_setup.moc"
