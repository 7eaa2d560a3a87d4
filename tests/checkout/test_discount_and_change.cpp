/*
 * Drives a RunningStation whose logged-in cashier has scanned two sales, of 100 and 50, then
 * presses F5 for the discount window or clicks the change button. A WhenModalShown callback
 * answers each modal while it is open, because opening the modal blocks the press. Message boxes
 * are recorded instead of shown, so each slot reads what would have been said, and cleanup empties
 * the record. Data-driven slots cover accepted and refused discounts, closing without validating,
 * printing once, and the change difference.
 */
#include "core/users/users_sql.h"
#include "gui/checkout/clacul_comptoir.h"
#include "gui/checkout/uF_remise_comptoir_codebarre.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/money_box.h"
#include "tests/support/modal.h"
#include "tests/support/running_station.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The discount window opened by validation, and the change calculator.
class TestDiscountAndChange : public QObject
{
    Q_OBJECT

private:
    // Created afresh by start() in each slot and dropped in cleanup, so no slot sees another's
    // basket.
    std::unique_ptr<RunningStation> station;

    // Sales of 100.00 and 50.00 in the basket of a logged-in cashier.
    void start(bool printAfterValidation)
    {
        station = std::make_unique<RunningStation>(false);
        Database &db = Database::instance();
        // Cashier key 5 with password 55; the validated rows must carry this key in
        // CLE_USER_VALIDE.
        db.execute(UsersSql::UTILISA_IU,
            { { "CLE_USER", 5 }, { "NAME", "samir" }, { "PASS", "55" }, { "INFO", "" }, { "BLOQUE", "False" },
                { "POSTE", "" } });
        const QDateTime when(QDate(2026, 12, 11), QTime(11, 0));
        db.execute("insert into VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, N_VENT, CODE_BRRE, MONTANT, DATE_VENTE) values "
                   "(1, 1, '2000000000015', 100, :D)",
            { { "D", when } });
        db.execute("insert into VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, N_VENT, CODE_BRRE, MONTANT, DATE_VENTE) values "
                   "(2, 2, '2000000000022', 50, :D)",
            { { "D", when } });
        QVERIFY(station->logIn("samir", "55"));
        station->child<QCheckBox>("cxCheckBox1")->setChecked(true);
        // The direct-printing option follows the argument; printedOnceAfterValidation turns it on.
        station->child<QCheckBox>("cxCheckBox3")->setChecked(printAfterValidation);
        auto *barcode = station->child<QLineEdit>("cxTextEdit1");
        // Each barcode is typed then confirmed with Return, leaving two basket rows, as the slots
        // below expect.
        for (const char *code : { "2000000000015", "2000000000022" }) {
            QTest::keyClicks(barcode, code);
            QTest::keyClick(barcode, Qt::Key_Return);
        }
    }

    // F5 opens the discount window: the discount typed, then Enter; what it
    // showed, and whether it stayed open (closed then).
    struct Discounting
    {
        QString total;
        QString net;
        bool stayedOpen = false;
        QString typedAfter; // the discount box once left and entered again
    };
    // The callback is registered before F5 is pressed, because the window runs modally; its
    // findings reach the caller through shown, captured by reference.
    Discounting discountWith(const QString &typed)
    {
        Discounting shown;
        WhenModalShown discounting([&](QWidget *modal) {
            auto *window = qobject_cast<TF_remise_comptoir_codebarre *>(modal);
            // Any other modal is closed, so pressF5 can return.
            if (!window) {
                modal->close();
                return;
            }
            auto *box = window->findChild<MoneyBox *>("cxCurrencyEdit1");
            shown.total = window->findChild<MoneyBox *>("cxCurrencyEdit2")->text();
            QTest::keyClicks(box, typed); // the box was selected: typing replaces its 0
            // The net is read after typing but before Enter, so it shows what the window computed
            // from the typed text.
            shown.net = window->findChild<MoneyBox *>("cxCurrencyEdit3")->text();
            QTest::keyClick(box, Qt::Key_Return);
            // The window still being visible after Enter is how a refused discount is recognised.
            shown.stayedOpen = window->isVisible();
            if (shown.stayedOpen) {
                // Focus is moved away and back so typedAfter reports what the box holds once it is
                // re-entered.
                window->findChild<QWidget *>("cxButton1")->setFocus(); // as the refusal's box takes it
                box->setFocus();
                shown.typedAfter = box->text();
                window->close();
            }
        });
        station->pressF5();
        return shown;
    }

private slots:
    void initTestCase()
    {
        MessageBoxes::recordInsteadOfShowing(); // the window shows amounts in French, as the program does
    }
    void cleanup()
    {
        // The station is reset before the record is emptied, so boxes raised while it closes are
        // cleared too.
        station.reset();
        MessageBoxes::takeRecorded();
    }

    void discount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("net");
        QTest::addColumn<double>("remis");
        QTest::addColumn<double>("versment");
        // Net = 150 − discount, REMIS takes the discount and VERSMENT takes the net: "15,50" gives
        // 134,50, 15.5 and 134.5.
        QTest::newRow("15.00 off") << "15"
                                   << "135,00" << 15.0 << 135.0;
        QTest::newRow("typed with a comma") << "15,50"
                                            << "134,50" << 15.5 << 134.5;
        QTest::newRow("none") << "0"
                              << "150,00" << 0.0 << 150.0;
        // Shown as typed, then refused: a discount lies between 0 and the total.
        QTest::newRow("above the total") << "200"
                                         << "-50,00" << 0.0 << 0.0;
    }

    // Typed, then Enter: "Net à Payer" follows, and the basket is validated with them.
    void discount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, net);
        QFETCH(double, remis);
        QFETCH(double, versment);
        start(false);
        const Discounting shown = discountWith(typed);
        QCOMPARE(shown.total, QStringLiteral("150,00"));
        QCOMPARE(shown.net, net);
        const Rows sales = Database::instance().select("select * from VENT_COMTPOI_CODEBARRE order by CLE_AUTO_VENT");
        // Only the "above the total" row has both REMIS and VERSMENT at zero with a typed value
        // other than "0", which selects the refusal branch.
        if (versment < 0.005 && remis < 0.005 && typed != "0") {
            const auto boxes = MessageBoxes::takeRecorded();
            QVERIFY(!boxes.isEmpty());
            // The refusal writes the discount with a point and two decimals, "200.00", although
            // "200" was typed.
            QVERIFY2(boxes.last().text.contains("la remise (200.00) doit être comprise entre 0 et le total"),
                qPrintable(boxes.last().text));
            for (const QSqlRecord &sale : sales)
                QVERIFY(sale.value("VALIDE").isNull());
            QCOMPARE(station->basketRows(), 2);
            return;
        }
        for (const QSqlRecord &sale : sales) {
            QCOMPARE(sale.value("VALIDE").toString(), QStringLiteral("True"));
            QCOMPARE(sale.value("REMIS").toDouble(), remis);
            QCOMPARE(sale.value("VERSMENT").toDouble(), versment);
            // The first ticket in an empty database is number 1, which Label3 also shows.
            QCOMPARE(sale.value("NUM_GLOBAL").toInt(), 1);
            QCOMPARE(sale.value("CLE_USER_VALIDE").toInt(), 5);
        }
        // The discount goes to REMIS; the sale's own amount stays as it was.
        QCOMPARE(sales[0].value("MONTANT").toDouble(), 100.0);
        QCOMPARE(station->child<QLabel>("Label3")->text(), QStringLiteral("1"));
        QCOMPARE(station->basketRows(), 0);
        QVERIFY(MessageBoxes::takeRecorded().isEmpty()); // nothing printed: the option is off
    }

    void discountRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        // Three refusals: too many decimals, a value beyond what a double keeps to the cent, and a
        // value wider than the column.
        QTest::newRow("three decimals") << "1,005"
                                        << "La remise « 1,005 » a plus de deux décimales";
        QTest::newRow("more than a double keeps to the cent")
            << "12345678901234567,89"
            << "La remise dépasse ce qui peut être gardé au centime près";
        QTest::newRow("more than the column holds")
            << "99999999999999999999"
            << "La remise « 99999999999999999999 » dépasse ce que la colonne peut garder";
    }

    // A discount that cannot be kept to the cent is said and the window
    // stays: nothing validated, nothing changed without a word.
    void discountRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, said);
        start(false);
        const Discounting shown = discountWith(typed);
        QVERIFY(shown.stayedOpen);
        // What is refused stays as typed, and no net is shown for it. (Was:
        // "1,01" in the box and a net rounded from "1,005".)
        QCOMPARE(shown.typedAfter, typed);
        // A refused discount leaves the net box empty.
        QCOMPARE(shown.net, QString());
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.startsWith(said), qPrintable(boxes[0].text));
        QCOMPARE(TestDatabase::scalar("select count(*) from VENT_COMTPOI_CODEBARRE where VALIDE = 'True'").toInt(), 0);
        QCOMPARE(station->basketRows(), 2);
    }

    // Closed without validating: nothing written, nothing printed, the basket kept.
    void closedWithoutValidating()
    {
        start(true);
        // Every modal is closed as soon as it appears, the discount window included.
        WhenModalShown closing([](QWidget *modal) { modal->close(); });
        station->pressF5();
        QCOMPARE(TestDatabase::scalar("select count(*) from VENT_COMTPOI_CODEBARRE where VALIDE = 'True'").toInt(), 0);
        QVERIFY(MessageBoxes::takeRecorded().isEmpty());
        QCOMPARE(station->basketRows(), 2);
        QCOMPARE(station->child<QLabel>("Label3")->text(), QStringLiteral("0"));
    }

    // With direct printing on, the new ticket prints once (no printer here: said once).
    void printedOnceAfterValidation()
    {
        start(true);
        // Clicking cxButton1 with the discount left at zero validates the basket, so Label3 moves
        // to 1.
        WhenModalShown discounting([](QWidget *modal) { modal->findChild<QPushButton *>("cxButton1")->click(); });
        station->pressF5();
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 1);
        // With no printer, the single print attempt produces one box that mentions "imprimante".
        QVERIFY2(boxes[0].text.contains("imprimante"), qPrintable(boxes[0].text));
        QCOMPARE(station->child<QLabel>("Label3")->text(), QStringLiteral("1"));
    }

    void change_data()
    {
        QTest::addColumn<bool>("emptyBasket");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("difference");
        // Difference = handed − total: 200 − 150 = 50,00 and 100 − 150 = −50,00; with the basket
        // emptied the total is 0,00, so 35,5 gives 35,50.
        QTest::newRow("change to give") << false << "200"
                                        << "50,00";
        QTest::newRow("not enough") << false << "100"
                                    << "-50,00";
        QTest::newRow("empty basket") << true << "35,5"
                                      << "35,50";
    }

    void change()
    {
        QFETCH(bool, emptyBasket);
        QFETCH(QString, typed);
        QFETCH(QString, difference);
        start(false);
        if (emptyBasket)
            station->child<QToolButton>("cxButton14")->click();
        QString total;
        QString shown;
        QSize size;
        WhenModalShown changing([&](QWidget *modal) {
            size = modal->size();
            total = modal->findChild<MoneyBox *>("cxCurrencyEdit2")->text();
            auto *handed = modal->findChild<MoneyBox *>("cxCurrencyEdit1");
            QTest::keyClicks(handed, typed);
            shown = modal->findChild<MoneyBox *>("cxCurrencyEdit3")->text();
            // Enter in the handed box closes the calculator, which the last check confirms.
            QTest::keyClick(handed, Qt::Key_Return); // closes
        });
        station->child<QToolButton>("cxButton23")->click();
        // The calculator opens at a fixed 358 × 240.
        QCOMPARE(size, QSize(358, 240));
        QCOMPARE(total, emptyBasket ? QStringLiteral("0,00") : QStringLiteral("150,00"));
        QCOMPARE(shown, difference);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// A full QApplication, because the slots create widgets.
QTEST_MAIN(TestDiscountAndChange)
#include "test_discount_and_change.moc"
