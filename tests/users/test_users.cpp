#include "core/data/session.h"
#include "core/record/money_record.h"
#include "core/users/login_check.h"
#include "core/users/user_admin.h"
#include "core/users/users_sql.h"
#include "gui/texts/outcome_text.h"
#include "gui/users/GestionUtils.h"
#include "gui/users/saisie_utilisateur.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "tests/support/modal.h"
#include "tests/support/test_database.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <thread>

// The users window and the user entry dialog.
class TestUsers : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> test;
    QPointer<TGUtils> window;

    static void addUser(int key, const QString &name, const QString &password, const QString &blocked = "False")
    {
        Database::instance().execute(UsersSql::UTILISA_IU,
            { { "CLE_USER", key }, { "NAME", name }, { "PASS", password }, { "INFO", "" }, { "BLOQUE", blocked },
                { "POSTE", "CAISSE" } });
    }
    static QString blockedOf(const QString &name)
    {
        return TestDatabase::scalar("select BLOQUE from UTILISA where NAME = :N", { { "N", name } }).toString();
    }
    // The window, at a station where the user of that key is logged in.
    void open(int loggedIn = 1)
    {
        TestDatabase::actAs(loggedIn);
        window = new TGUtils;
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    DataGrid *grid() { return window->findChild<DataGrid *>("cxGridDBTableView3"); }
    int rowOf(const QString &name)
    {
        for (int row = 0; row < grid()->rowCount(); ++row) {
            if (grid()->rows()[row].value("NAME").toString() == name)
                return row;
        }
        return -1;
    }
    QStringList listedNames()
    {
        QStringList names;
        for (int row = 0; row < grid()->rowCount(); ++row)
            names.append(grid()->displayedRow(row).at(0));
        return names;
    }
    // Clicks the "Bloque" box of a user's row with the mouse, as the user would.
    void clickBlocked(const QString &name)
    {
        QTableView *view = grid()->view();
        const QStringList names = listedNames();
        const QRect cell = view->visualRect(view->model()->index(int(names.indexOf(name)), 2));
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = cell;
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    }
    void click(const char *button) { window->findChild<QPushButton *>(button)->click(); }
    // Fills and saves the entry dialog the next button opens.
    void enterUser(const char *button, const QStringList &typed)
    {
        WhenModalShown entering([&](QWidget *modal) {
            const char *boxes[] = { "MaskEdit1", "MaskEdit2", "MaskEdit3", "MaskEdit4" };
            for (int i = 0; i < typed.size(); ++i) {
                auto *box = modal->findChild<QLineEdit *>(boxes[i]);
                if (box->isEnabled()) {
                    box->clear();
                    QTest::keyClicks(box, typed[i]);
                }
            }
            modal->findChild<QPushButton *>("cxButton1")->click();
            if (modal->isVisible())
                modal->close();
        });
        click(button);
    }

private slots:
    void initTestCase() { MessageBoxes::recordInsteadOfShowing(); }
    void init()
    {
        test = std::make_unique<TestDatabase>();
        addUser(1, "admin", "1234");
        addUser(2, "caissier", "0000");
        TestDatabase::actAs(1);
    }
    void cleanup()
    {
        delete window;
        test.reset();
        MessageBoxes::takeRecorded();
    }

    // Added in the dialog: listed by name, unblocked, password, "Poste" and "Info"
    // in capitals; typed with Enter from box to box. The new user's row is the
    // current one, whatever row was before and wherever the name sorts.
    void addAndLogIn()
    {
        open();
        QCOMPARE(listedNames(), (QStringList { "admin", "caissier" }));
        grid()->focusRow(rowOf("caissier"));
        WhenModalShown typing([](QWidget *modal) {
            for (const char *text : { "Nadia", "secret", "caisse 2", "matin" }) {
                QTest::keyClicks(modal->focusWidget(), text);
                QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
            }
        });
        click("cxButton1");
        QCOMPARE(listedNames(), (QStringList { "Nadia", "admin", "caissier" }));
        QCOMPARE(grid()->focusedRow(), rowOf("Nadia"));
        const Rows rows = test->db().select("select * from UTILISA where NAME = 'Nadia'");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("PASS").toString(), QStringLiteral("SECRET"));
        QCOMPARE(rows[0].value("POSTE").toString(), QStringLiteral("CAISSE 2"));
        QCOMPARE(rows[0].value("INFO").toString(), QStringLiteral("MATIN"));
        QCOMPARE(rows[0].value("BLOQUE").toString(), QStringLiteral("False"));
        QVERIFY(logInUser("Nadia", "SECRET").has_value());
    }

    void boxLimits_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("limit");
        QTest::newRow("name") << "MaskEdit1" << 40;
        QTest::newRow("password") << "MaskEdit2" << 20;
        QTest::newRow("Poste") << "MaskEdit3" << 50;
        QTest::newRow("Info") << "MaskEdit4" << 100;
    }

    void boxLimits()
    {
        QFETCH(QString, box);
        QFETCH(int, limit);
        TF_sasis_utilisateur dialog;
        auto *edit = dialog.findChild<QLineEdit *>(box);
        QTest::keyClicks(edit, QString(limit + 5, 'a'));
        QCOMPARE(edit->text().size(), limit);
    }

    // The "admin" rules go by the exact name.
    void adminRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("protectedUser");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("Admin") << "Admin" << false;
        QTest::newRow("ADMIN") << "ADMIN" << false;
    }

    void adminRules()
    {
        QFETCH(QString, name);
        QFETCH(bool, protectedUser);
        if (name != "admin")
            addUser(3, name, "9");
        open();
        clickBlocked(name);
        click("cxButton8");
        QCOMPARE(MessageBoxes::takeRecorded().first().text, QStringLiteral("L'enregistrement des données est terminé"));
        QCOMPARE(blockedOf(name), protectedUser ? QStringLiteral("False") : QStringLiteral("True"));
        QCOMPARE(grid()->displayedRow(grid()->view()->currentIndex().row()).at(2),
            protectedUser ? QStringLiteral("[ ]") : QStringLiteral("[x]"));

        grid()->focusRow(rowOf(name));
        MessageBoxes::queueAnswer(QMessageBox::Ok);
        click("cxButton2");
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.first().text,
            protectedUser ? QStringLiteral("L'Utilisateur Selectionné ne peut pas être Supprimé")
                          : QStringLiteral("Voulez-vous supprimer l'utilisateur « %1 » ?").arg(name));
        QCOMPARE(rowOf(name) >= 0, protectedUser);

        if (protectedUser) {
            grid()->focusRow(rowOf(name));
            QString nameBoxEnabled = "?";
            WhenModalShown changing([&](QWidget *modal) {
                nameBoxEnabled = modal->findChild<QLineEdit *>("MaskEdit1")->isEnabled() ? "yes" : "no";
                modal->close();
            });
            click("cxButton4");
            QCOMPARE(nameBoxEnabled, QStringLiteral("no"));
        }
    }

    // The entry dialog opens in the middle of the users window, not at the screen's corner.
    void entryDialogCentred()
    {
        open();
        window->move(40, 30);
        TF_sasis_utilisateur entry(window);
        const QPoint offCentre = entry.geometry().center() - window->geometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 4, qPrintable(QString("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    }

    // Blocked from the list when the row is left, or on "Retour": no longer offered
    // at the login, refused.
    void blockedUserCannotLogIn()
    {
        addUser(3, "nadia", "3");
        open();
        clickBlocked("caissier");
        QCOMPARE(blockedOf("caissier"), QStringLiteral("False")); // not written while the row is in focus
        clickBlocked("admin"); // another row: the change is written, "admin" stays clear
        QCOMPARE(blockedOf("caissier"), QStringLiteral("True"));
        clickBlocked("nadia");
        click("cxButton7");
        QCOMPARE(blockedOf("nadia"), QStringLiteral("True"));
        QCOMPARE(blockedOf("admin"), QStringLiteral("False"));
        QCOMPARE(activeUserNames(), QStringList { "admin" });
        QVERIFY(!logInUser("caissier", "0000").has_value());
    }

    // The server checks that the administrator is the one logged in on every
    // write: with another user, the window says so and nothing is written.
    void administratorRequired()
    {
        open(2);
        clickBlocked("caissier");
        click("cxButton8");
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.first().text,
            QStringLiteral("La base refuse : seul l'administrateur connecté à ce poste modifie les utilisateurs ; rien "
                           "n'a été enregistré."));
        QCOMPARE(blockedOf("caissier"), QStringLiteral("False"));
        enterUser("cxButton1", { "Nadia", "secret" });
        QCOMPARE(TestDatabase::scalar("select count(*) from UTILISA where NAME = 'Nadia'").toInt(), 0);
    }

    // Changing a blocked user's password keeps him blocked.
    void changeKeepsTheBlocking()
    {
        addUser(3, "ancien", "OLD", "True");
        open();
        grid()->focusRow(rowOf("ancien"));
        enterUser("cxButton4", { "ancien", "new" });
        QCOMPARE(TestDatabase::scalar("select PASS from UTILISA where CLE_USER = 3").toString(), QStringLiteral("NEW"));
        QCOMPARE(blockedOf("ancien"), QStringLiteral("True"));
    }

    // A name borne by another user is refused, the dialog kept open with what was typed.
    void secondUserWithTheSameNameRefused()
    {
        open();
        QString kept;
        int shown = 0;
        // Refused, the dialog comes back with what was typed.
        WhenModalShown entering(
            [&](QWidget *modal) {
                if (++shown == 1) {
                    QTest::keyClicks(modal->findChild<QLineEdit *>("MaskEdit1"), "caissier");
                    QTest::keyClicks(modal->findChild<QLineEdit *>("MaskEdit2"), "1111");
                    modal->findChild<QPushButton *>("cxButton1")->click();
                    return;
                }
                kept = modal->findChild<QLineEdit *>("MaskEdit2")->text();
                modal->close();
            },
            2);
        click("cxButton1");
        QCOMPARE(shown, 2);
        QCOMPARE(kept, QStringLiteral("1111"));
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains("« caissier »"), qPrintable(boxes[0].text));
        QCOMPARE(TestDatabase::scalar("select count(*) from UTILISA").toInt(), 2);
    }

    // Another administrator renames a user to "Nadia" at another station while
    // this one adds a "Nadia": the second save waits for the first, sees its
    // name, and is refused.
    void twoStationsNeverGiveOneName()
    {
        std::thread otherStation([path = test->path()] {
            Database &db = Database::instance(); // this thread's own connection
            db.setDatabaseName(path);
            db.inTransaction([&] {
                db.execute("update TALVO_NUMEROTATION set VALIDATIONS = VALIDATIONS where CLE = 1");
                db.execute("update UTILISA set NAME = 'Nadia' where CLE_USER = 2");
                QThread::msleep(400);
            });
            db.close();
        });
        const auto joined = qScopeGuard([&] { otherStation.join(); });
        QThread::msleep(150);
        QVERIFY_THROWS_EXCEPTION(
            AppError, saveUser({ std::nullopt, "Nadia", QString("secret"), QString(), QString() }));
        QCOMPARE(TestDatabase::scalar("select count(*) from UTILISA where NAME = 'Nadia'").toInt(), 1);
    }

    // Opened, the list has a current row: "Changer" changes the first user
    // without a click first.
    void firstUserCurrentOnOpening()
    {
        open();
        QCOMPARE(grid()->focusedRow(), 0);
        QString changed;
        WhenModalShown changing([&](QWidget *modal) {
            changed = modal->findChild<QLineEdit *>("MaskEdit1")->text();
            modal->close();
        });
        click("cxButton4");
        QCOMPARE(changed, grid()->rows().at(0).value("NAME").toString());
    }

    // The administrator's account is kept by the rules themselves, whichever
    // window asks: not renamed, not blocked, not deleted.
    void administratorIsProtected()
    {
        try {
            saveUser({ 1, "patron", QString("1234"), "", "CAISSE" });
            QFAIL("renamed");
        } catch (const AppError &error) {
            QCOMPARE(error.kind(), Said::Kind::UserCannotBeRenamed);
        }
        try {
            setUserBlocked(1, true);
            QFAIL("blocked");
        } catch (const AppError &error) {
            QCOMPARE(error.kind(), Said::Kind::UserCannotBeBlocked);
        }
        QVERIFY(deleteUser(1) == UserDeletion::Protected);
        saveUser({ 1, "admin", QString("4321"), "", "CAISSE" }); // its password may change
        QCOMPARE(TestDatabase::scalar("select NAME || PASS || BLOQUE from UTILISA where CLE_USER = 1").toString(),
            QStringLiteral("admin4321False"));
    }

    void deletion_data()
    {
        QTest::addColumn<bool>("validatedASale");
        QTest::newRow("validated one sale long ago: refused") << true;
        QTest::newRow("never validated: deleted") << false;
    }

    void deletion()
    {
        QFETCH(bool, validatedASale);
        addUser(3, "parti", "3");
        if (validatedASale) {
            TestDatabase::addCounterSale(1, 1, "2000000000015", 10, QDateTime(QDate(2019, 3, 1), QTime(9, 0)), "True");
            test->db().execute("update VENT_COMTPOI_CODEBARRE set CLE_USER_VALIDE = 3, NUM_GLOBAL = 1");
        }
        open();
        grid()->focusRow(rowOf("parti"));
        MessageBoxes::queueAnswer(QMessageBox::Ok);
        click("cxButton2");
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), validatedASale ? 2 : 1);
        if (validatedASale) {
            QCOMPARE(boxes[1].text,
                QStringLiteral("Vous ne pouvez pas supprimer cet utilisateur parce qu'il est entré "
                               "dans le processus d'achat et de vente"));
            QCOMPARE(boxes[1].icon, QMessageBox::Critical);
        }
        QCOMPARE(
            TestDatabase::scalar("select count(*) from UTILISA where CLE_USER = 3").toInt(), validatedASale ? 1 : 0);
        QCOMPARE(rowOf("parti") >= 0, validatedASale);
    }
};

QTEST_MAIN(TestUsers)
#include "test_users.moc"
