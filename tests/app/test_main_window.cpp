/*
 * Drives the running station's main sales window through Qt Test. The tests cover start-up and
 * login, which buttons each role may use, function keys and focus, the settings panel and what it
 * stores, the quit question, texts that follow the interface language, the status notice,
 * placement, the basket grid and the splash picture. Each test builds its own RunningStation with
 * start(), and cleanup destroys it and drains the recorded message boxes, so nothing carries over
 * to the next test. From initTestCase on, boxes are recorded instead of shown, which lets tests
 * read their text and queue answers.
 */
#include "core/base/app_title.h"
#include "gui/checkout/UListe_vente_codebarre_enattent.h"
#include "gui/main/SplashScreen.h"
#include "gui/main/UFliste_vent_comptoir_codebarre.h"
#include "gui/report/receipt_report.h"
#include "gui/users/password.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/translator.h"
#include "tests/support/modal.h"
#include "tests/support/running_station.h"
#include "tools/talvo-db/demo_seed.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Owned here and reset after each test. window() and child() are only usable once start() has
    // run.
    std::unique_ptr<RunningStation> station;

    void start() { station = std::make_unique<RunningStation>(); }
    TFliste_vent_comptoir_codebarre &window() { return station->window(); }
    template<typename T = QWidget> T *child(const char *name) { return station->child<T>(name); }
    void logIn(const QString &name, const QString &password) { QVERIFY(station->logIn(name, password)); }
    static TPassw *loginWindow() { return RunningStation::loginWindow(); }

    // The buttons that only an administrator gets enabled; they are checked as disabled before
    // login and for a cashier.
    QStringList administratorButtons() const
    {
        return { "cxButton6", "cxButton9", "cxButton10", "cxButton11", "cxButton12" };
    }

private slots:
    // Set once before any station starts, so every box a test triggers is recorded rather than
    // waiting for a click.
    void initTestCase() { MessageBoxes::recordInsteadOfShowing(); }
    void cleanup()
    {
        station.reset();
        // Drains what a test left behind, so the box counts in the next test start from zero.
        MessageBoxes::takeRecorded();
    }

    void startsThenOpensTheLogin()
    {
        start();
        QCOMPARE(window().statusPanel(1)->text(), QStringLiteral("Utilisateur"));
        // The trailing space is part of the expected caption.
        QCOMPARE(window().statusPanel(3)->text(), QStringLiteral("Poste de Travail "));
        QCOMPARE(window().statusPanel(4)->text(), QStringLiteral("SERVEUR"));
        QCOMPARE(window().statusPanel(6)->text(), QStringLiteral("Magasin test"));
        QCOMPARE(window().statusPanel(7)->text(), QStringLiteral("Adrese IP"));
        QVERIFY(window().windowTitle().startsWith("<TALVO>"));
        QVERIFY(child("cxButton1")->isHidden());
        QCOMPARE(child<QLabel>("Label3")->text(), QStringLiteral("0"));
        for (const QString &name : administratorButtons())
            QVERIFY(!child(qPrintable(name))->isEnabled());

        // The login window opens some time after the main window, so the test polls for it.
        QTRY_VERIFY(loginWindow());
        QCOMPARE(loginWindow()->findChild<QLabel *>("Label7")->text(), QStringLiteral("SERVEUR"));
        QCOMPARE(loginWindow()->findChild<QLabel *>("Label9")->text(), QStringLiteral("Magasin test"));
        logIn(DemoUsers::adminName, DemoUsers::adminPassword);
        // The demo administrator's key is 1, and Label1 shows the key of whoever is logged in.
        QCOMPARE(window().session().userKey, QStringLiteral("1"));
        QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("1"));
        QCOMPARE(window().statusPanel(2)->text(), QStringLiteral("admin"));
        for (const QString &name : administratorButtons())
            QVERIFY2(child(qPrintable(name))->isEnabled(), qPrintable(name));
        QVERIFY(child<QCheckBox>("cxCheckBox1")->isChecked());
        // A normal start and login report nothing.
        QVERIFY(MessageBoxes::takeRecorded().isEmpty());
    }

    void cashierGetsNoAdministratorButtons()
    {
        start();
        logIn(DemoUsers::cashierName, DemoUsers::cashierPassword);
        for (const QString &name : administratorButtons())
            QVERIFY(!child(qPrintable(name))->isEnabled());
        for (const char *name : { "cxButton5", "cxButton7", "cxCheckBox1", "cxCheckBox2", "cxCheckBox3" })
            QVERIFY(child(name)->isEnabled());
    }

    // The cashier, blocked at another station since logging in here, cannot
    // validate: said, nothing written, the basket kept, the login back.
    void blockedCashierGoesBackToTheLogin()
    {
        start();
        logIn(DemoUsers::cashierName, DemoUsers::cashierPassword);
        QTRY_VERIFY(!loginWindow());
        // The block is written straight to the table after login, so only the check made at
        // validation can catch it.
        Database::instance().execute("update UTILISA set BLOQUE = 'True' where CLE_USER = 2");
        station->scanAndValidate("2000000000138");
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains("supprimé ou bloqué"), qPrintable(boxes[0].text));
        // The scanned line is still in the basket after the refusal.
        QCOMPARE(station->basketRows(), 1);
        QTRY_VERIFY(loginWindow());
    }

    // The function keys still work once a modal window over the main one
    // closes: the main window takes the keyboard back (on a screen without a
    // window manager nothing else gives it back).
    void functionKeysAfterAModalWindow()
    {
        start();
        logIn(DemoUsers::cashierName, DemoUsers::cashierPassword);
        QDialog over(&window());
        // Closes the dialog as soon as it shows, so exec() returns without a user.
        WhenModalShown closing([](QWidget *modal) { modal->close(); });
        over.exec();
        // Activation comes back through the event loop, hence the polling compare.
        QTRY_COMPARE(QApplication::activeWindow(), &window());
        QTest::keyClick(window().focusWidget(), Qt::Key_F2);
        QCOMPARE(window().focusWidget(), child<QLineEdit>("cxCurrencyEdit2"));
    }

    void functionKeysMoveTheFocus()
    {
        start();
        logIn(DemoUsers::cashierName, DemoUsers::cashierPassword);
        auto *barcode = child<QLineEdit>("cxTextEdit1");
        auto *number = child<QLineEdit>("cxCurrencyEdit2");
        barcode->setText("123");
        // Shift+F2 moves the focus to the number box; the later F3 goes back to the barcode box
        // with its text selected.
        QTest::keyClick(window().focusWidget(), Qt::Key_F2, Qt::ShiftModifier);
        QCOMPARE(window().focusWidget(), number);
        // The selection follows the focus change, so it is polled.
        QTRY_COMPARE(number->selectedText(), number->text());
        QTest::keyClick(window().focusWidget(), Qt::Key_F3);
        QCOMPARE(window().focusWidget(), barcode);
        QCOMPARE(barcode->selectedText(), QStringLiteral("123"));
    }

    // "Ok" stores the three options for this station and user; the toggle only hides.
    void settingsPanel()
    {
        start();
        logIn(DemoUsers::cashierName, DemoUsers::cashierPassword);
        auto *panel = child("Panel4");
        auto *toggle = child<QToolButton>("cxButton300");
        QVERIFY(panel->isHidden());
        toggle->click();
        QVERIFY(panel->isVisible());
        child<QCheckBox>("cxCheckBox2")->setChecked(false);
        toggle->click();
        QVERIFY(panel->isHidden());
        // Hiding the panel with the toggle writes nothing.
        QCOMPARE(TestDatabase::scalar("select count(*) from OPTION_CAISSE").toInt(), 0);

        toggle->click();
        child<QPushButton>("cxButton7")->click();
        QVERIFY(panel->isHidden());
        const Rows rows
            = Database::instance().select("select OPTI, PARAM from OPTION_CAISSE where ID_POSTE = 'DISK-TEST' "
                                          "and CLE_UTILSATEUR = 2 order by OPTI");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].value("PARAM").toString(), QStringLiteral("True")); // Afficher la fenetre…
        QCOMPARE(rows[1].value("PARAM").toString(), QStringLiteral("False")); // Apercu l'impression
        QCOMPARE(rows[2].value("OPTI").toString(), QStringLiteral("Imprimer directement apres la Validation"));
        toggle->click();
        child<QPushButton>("cxButton7")->click();
        // A second Ok still leaves three rows: the options are replaced, not added.
        QCOMPARE(TestDatabase::scalar("select count(*) from OPTION_CAISSE").toInt(), 3);
    }

    // A failed store is reported, and the panel stays shown.
    void failedStoreKeepsThePanel()
    {
        start();
        logIn(DemoUsers::cashierName, DemoUsers::cashierPassword);
        child<QToolButton>("cxButton300")->click();
        // Closing the connection and pointing it at a missing file makes the next store fail.
        Database::instance().close();
        Database::instance().setDatabaseName("/nonexistent/talvo.fdb");
        child<QPushButton>("cxButton7")->click();
        QCOMPARE(MessageBoxes::takeRecorded().size(), 1);
        QVERIFY(child("Panel4")->isVisible());
    }

    void quitQuestion()
    {
        start();
        logIn(DemoUsers::cashierName, DemoUsers::cashierPassword);
        // Cancel is queued before the click, so the question is answered without a user and the
        // window stays open.
        MessageBoxes::queueAnswer(QMessageBox::Cancel);
        child<QPushButton>("cxButton4")->click();
        QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Voulez vous Quitte le programme Orvane <Voderez az Orezirized>"));
        QCOMPARE(boxes[0].title, applicationTitle()); // one title for every box
        QCOMPARE(boxes[0].icon, QMessageBox::Question);
        QVERIFY(window().isVisible());

        // With Ok queued, the close goes ahead; the question is asked once more.
        MessageBoxes::queueAnswer(QMessageBox::Ok);
        window().close();
        QCOMPARE(MessageBoxes::takeRecorded().size(), 1);
        QVERIFY(!window().isVisible());
    }

    // The window's listed texts follow the interface language; values set at run
    // time (the user's key and name) stay.
    void textsFollowTheLanguage()
    {
        start();
        logIn(DemoUsers::cashierName, DemoUsers::cashierPassword);
        // The shared instance that the window's Translator follows. The catalog is emptied at the
        // end so later tests see the designed texts.
        Localizer &language = Localizer::interfaceLanguage();
        const QString prefix = "TFliste_vent_comptoir_codebarre/";
        // Each key is the window class name, a slash, then the path used by the Translator.
        language.setCatalog({ { "ar-DZ",
            { { prefix + "cxButton1.Caption", "تأكيد البيع" }, { prefix + "cxGridDBTableView3NUM_VENT.Caption", "رقم" },
                { prefix + "dxStatusBar1Panel1.Text", "المستخدم" } } } });
        auto *basket = child<DataGrid>("cxGridDBTableView3");
        // Grid columns are addressed by column name, not by position.
        const auto header = [basket] { return basket->columnHeader("cxGridDBTableView3NUM_VENT"); };

        language.setCulture("ar-DZ");
        QCOMPARE(child<QPushButton>("cxButton1")->text(), QStringLiteral("تأكيد البيع"));
        QCOMPARE(header(), QStringLiteral("رقم"));
        QCOMPARE(window().statusPanel(1)->text(), QStringLiteral("المستخدم"));
        // This label has no catalog entry, so its designed caption stays.
        QCOMPARE(child<QLabel>("Label2")->text(), QStringLiteral("Code Barre")); // no translation: as designed
        // Run-time values are not among the translated paths, so a culture change leaves them
        // alone.
        QCOMPARE(window().statusPanel(2)->text(), QStringLiteral("caissier"));
        QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("2"));

        language.setCulture("fr-FR");
        QCOMPARE(child<QPushButton>("cxButton1")->text(), QStringLiteral("Valider la Vente [ F5 ]"));
        // Switching back puts every designed text back, including the column header.
        QCOMPARE(header(), QStringLiteral("Vente n°"));
        QCOMPARE(window().statusPanel(1)->text(), QStringLiteral("Utilisateur"));
        language.setCatalog({});
    }

    // "Liste des Ventes" opens the sales list afresh, for every user.
    void salesListOpensForACashier()
    {
        start();
        logIn(DemoUsers::cashierName, DemoUsers::cashierPassword);
        int opened = 0;
        for (int i = 0; i < 2; ++i) {
            WhenModalShown watch([&](QWidget *modal) {
                // Counts only the sales list window, and closes whatever opens.
                opened += qobject_cast<TF_liste_vente_codearre_enattent *>(modal) != nullptr;
                modal->close();
            });
            // Clicked twice to show the list opens each time, not just on the first click.
            child<QPushButton>("cxButton2")->click();
        }
        QCOMPARE(opened, 2);
    }

    // Every button that shows only an icon has a name a screen reader says,
    // in the interface's language. (Was: none for "≡".)
    void iconButtonsHaveANameInEachLanguage()
    {
        start();
        logIn(DemoUsers::adminName, DemoUsers::adminPassword);
        // Lists buttons with an icon, no text and no accessible name.
        const auto unnamed = [&] {
            QStringList found;
            for (QAbstractButton *button : window().findChildren<QAbstractButton *>()) {
                if (button->text().isEmpty() && !button->icon().isNull() && button->accessibleName().isEmpty())
                    found << button->objectName();
            }
            return found;
        };
        QCOMPARE(unnamed(), QStringList());
        QCOMPARE(child<QToolButton>("cxButton300")->accessibleName(), QStringLiteral("Paramètres"));
        Localizer &language = Localizer::interfaceLanguage();
        // Only the button's Hint is translated; the test expects the accessible name to follow it.
        language.setCatalog(
            { { "ar-DZ", { { "TFliste_vent_comptoir_codebarre/cxButton300.Hint", QStringLiteral("الإعدادات") } } } });
        language.setCulture("ar-DZ");
        QCOMPARE(unnamed(), QStringList());
        QCOMPARE(child<QToolButton>("cxButton300")->accessibleName(), QStringLiteral("الإعدادات"));
        language.setCulture("fr-FR");
        language.setCatalog({});
    }

    // A window opened with the mouse, then closed: the focus is back in the
    // barcode box, so the next scan's Enter enters a sale instead of opening
    // the window again. (Was: the focus stayed on "Liste des Ventes".)
    void afterAWindowTheNextScanGoesToTheBasket()
    {
        start();
        logIn(DemoUsers::cashierName, DemoUsers::cashierPassword);
        auto *button = child<QPushButton>("cxButton2");
        {
            // A real mouse click gives the button focus, which click() would not, so this is the
            // case where focus could stay on the button.
            WhenModalShown watch([](QWidget *modal) { modal->close(); });
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // The next scan's Enter must reach the barcode box rather than press the button again.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>("cxTextEdit1"));
    }

    // A window opened from the settings panel closes the panel first: the
    // basket is seen behind the window, not the panel.
    void panelClosesBehindItsWindows()
    {
        start();
        logIn(DemoUsers::adminName, DemoUsers::adminPassword);
        auto *panel = child<QFrame>("Panel4");
        child<QToolButton>("cxButton300")->click();
        QVERIFY(panel->isVisible());
        bool panelShownBehind = true;
        {
            WhenModalShown users([&](QWidget *modal) {
                // Read while the users window is shown; the panel must already be hidden by then.
                panelShownBehind = panel->isVisible();
                // Closes the users window through its own button.
                modal->findChild<QPushButton *>("cxButton7")->click(); // "Retour"
            });
            child<QPushButton>("cxButton6")->click();
        }
        QVERIFY(!panelShownBehind);
    }

    // A long notice keeps the status bar to one line over the grids: elided,
    // whole on hover and for whoever asks.
    void noticeOnOneLine()
    {
        start();
        // The height is taken before the notice, so any growth from a long text would show up.
        const int barHeight = window().statusBar()->sizeHint().height();
        QString text;
        // Twelve repeats give a text much wider than the status bar.
        for (int i = 1; i <= 12; ++i)
            text += QStringLiteral("Le ticket n° %1 n'a pas été imprimé : l'imprimante ne répond pas. ").arg(i);
        emit window().findChild<ReceiptReport *>()->notice(text);
        auto *label = child<QLabel>("notice");
        QCOMPARE(window().notice(), text);
        QCOMPARE(label->toolTip(), text);
        // U+2026 is the ellipsis that marks elided text.
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        QCOMPARE(window().statusBar()->sizeHint().height(), barHeight);
    }

    // Maximised at start; restored, centred at its designed size as far as the screen allows.
    void restoredCentred()
    {
        start();
        window().showAtStart();
        QVERIFY(window().isMaximized());
        // The expected size is 1200x760, shrunk to the available area less titleBarAllowance and
        // grown to the minimum size hint. For example, on a 1920x1040 area with an allowance of
        // 40, the free area is 1920x1000 and 1200x760 stays as it is.
        const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(0, titleBarAllowance);
        QCOMPARE(
            window().normalGeometry().size(), QSize(1200, 760).boundedTo(free).expandedTo(window().minimumSizeHint()));
        const QPoint offCentre
            = window().normalGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
        // Rounding may shift the centre, so up to 4 pixels in x plus y are allowed.
        QVERIFY2(offCentre.manhattanLength() <= 4, qPrintable(QString("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    }

    // The basket's columns stay in view with a long counter user name, and
    // "N°  poste" never takes the focus.
    void basketColumns()
    {
        start();
        logIn(DemoUsers::cashierName, DemoUsers::cashierPassword);
        window().showNormal();
        window().resize(1200, 760);
        // A 30-character user name widens its column, which is the case where the basket could
        // overflow.
        Database::instance().execute(
            "update VENT_COMTPOI_CODEBARRE set CLE_UTILSA = :U where CODE_BRRE = '2000000000107'",
            { { "U", QString(30, 'W') } });
        auto *barcode = child<QLineEdit>("cxTextEdit1");
        QTest::keyClicks(barcode, "2000000000107");
        QTest::keyClick(barcode, Qt::Key_Return);
        auto *grid = child<DataGrid>("cxGridDBTableView3");
        QTableView *view = grid->view();
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        // The right edge of the last column must lie within the viewport, with one pixel to spare.
        const int last = view->model()->columnCount() - 1; // "Montant"
        const auto right = [view, last] {
            return view->horizontalHeader()->sectionViewportPosition(last)
                + view->horizontalHeader()->sectionSize(last);
        };
        QTRY_VERIFY2(right() <= view->viewport()->width() + 1,
            qPrintable(QString("%1 > %2").arg(right()).arg(view->viewport()->width())));
        // A click on column 2 must leave the current cell in another column.
        const QRect poste = view->visualRect(view->model()->index(0, 2));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, poste.center());
        QVERIFY(view->currentIndex().isValid());
        QVERIFY(view->currentIndex().column() != 2);
    }

    void splashBitmap_data()
    {
        // Pixels are given as 0xAARRGGBB.
        QTest::addColumn<uint>("pixel"); // ARGB
        QTest::addColumn<uint>("drawn");
        QTest::newRow("opaque keeps its colour") << 0xff123456u << 0xff123456u;
        QTest::newRow("transparent becomes 0") << 0x00ffffffu << 0x00000000u;
        // Each colour channel is multiplied by alpha and divided by 255, with the result
        // truncated. Here 255·128/255 = 128 (0x80), 100·128/255 = 50 (0x32) and 50·128/255 = 25
        // (0x19).
        QTest::newRow("half") << 0x80ff6432u << 0x80803219u; // 255, 100, 50 times 128/255
        // 1·254/255 truncates to 0, where rounding would give 1.
        QTest::newRow("truncated, not rounded") << 0xfe010101u << 0xfe000000u; // 1 times 254/255
    }

    void splashBitmap()
    {
        QFETCH(uint, pixel);
        QFETCH(uint, drawn);
        QImage picture(1, 1, QImage::Format_ARGB32);
        picture.setPixel(0, 0, pixel);
        const QImage bitmap = premultipliedBitmap(picture);
        QCOMPARE(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
        // The raw scanline value is compared as hex text, so a mismatch prints readable channels.
        QCOMPARE(QString::number(reinterpret_cast<const QRgb *>(bitmap.constScanLine(0))[0], 16),
            QString::number(drawn, 16));
    }

    void splashShowsThePicture()
    {
        const QImage caisse(":/talvo/CAISSE.png");
        QCOMPARE(caisse.size(), QSize(600, 400));
        QVERIFY(caisse.hasAlphaChannel());
        TSplash splash(caisse);
        QCOMPARE(splash.Image(), caisse); // a copy
        splash.Show(false);
        // Picks the visible 600x400 top-level window as the splash, falling back to the last
        // top-level window.
        QWidget *window = QApplication::topLevelWidgets().last();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->size() == QSize(600, 400))
                window = widget;
        }
        QCOMPARE(window->size(), QSize(600, 400));
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Centred on the whole screen geometry, not on the available area.
        QCOMPARE(window->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
        splash.Close();
        QVERIFY(!window->isVisible());
    }

    // A start without Ch.txt says so once, and still opens the login.
    void missingSettingsStillOpenTheLogin()
    {
        QTemporaryDir folder;
        // An empty working folder, so Ch.txt cannot be found.
        QDir::setCurrent(folder.path());
        TFliste_vent_comptoir_codebarre window;
        window.FormCreate({ 0, QStringLiteral("DISK-TEST") });
        window.show();
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains("Ch.txt"), qPrintable(boxes[0].text));
        QTRY_VERIFY(loginWindow());
        // The second box comes from the login window, which cannot read its user list either.
        QCOMPARE(MessageBoxes::takeRecorded().size(), 1); // the user list cannot be read either
        // Deleted here because no RunningStation owns this login window.
        delete loginWindow();
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
