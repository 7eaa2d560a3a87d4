/*
 * Qt Test suite that drives a running station's checkout window the way a cashier would. Each test
 * logs a cashier in, inserts counter sales straight into the test database, then scans barcodes or
 * types sale numbers through simulated key presses. It checks the basket grid, the lines grid, the
 * total field, the validate button and the ticket label. Message boxes are recorded instead of
 * shown, so tests read them back and can queue answers to them. The validation tests also read the
 * rows written to VENT_COMTPOI_CODEBARRE and one log line caught by a temporary message handler.
 */
#include "core/base/app_title.h"
#include "core/users/users_sql.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/money_box.h"
#include "tests/support/running_station.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
// Default time of every added sale, so sales compare as equal in time; tests shift it with addSecs
// or addDays when two sales must differ.
const QDateTime morning(QDate(2026, 12, 11), QTime(9, 30));
// Kept as a string because CLE_USER_VALIDE is read back with toString; it matches the key 7 given
// to the cashier in start.
const QString cashierKey = QStringLiteral("7");

// What the program logs for a support person, caught on its way out.
QStringList logged;
// While installed, this handler keeps only the "talvo.events" category and drops every other
// message without printing it.
void catchLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "talvo.events") == 0)
        logged.append(message);
}
} // namespace

// The checkout: scanning and typing counter sales into the basket, and validating it.
class TestCheckout : public QObject
{
    Q_OBJECT

private:
    // Built anew by start in each test and destroyed in cleanup, so no basket or database state
    // carries over between tests.
    std::unique_ptr<RunningStation> station;

    // A cashier (key 7) logged in at a station whose database holds no sale yet.
    void start()
    {
        station = std::make_unique<RunningStation>(false);
        // The cashier row must exist before logIn, which the next line requires to succeed with
        // the same name and password.
        Database::instance().execute(UsersSql::UTILISA_IU,
            { { "CLE_USER", 7 }, { "NAME", "nadia" }, { "PASS", "77" }, { "INFO", "" }, { "BLOQUE", "False" },
                { "POSTE", "" } });
        QVERIFY(station->logIn("nadia", "77"));
        station->child<QCheckBox>("cxCheckBox1")->setChecked(false); // the discount window has its own tests
        station->child<QCheckBox>("cxCheckBox3")->setChecked(false); // and so has printing
    }

    // By default a sale is open (null valide), dated morning and has two lines; tests override
    // these only where a case needs it.
    static void addSale(int key, int number, const QString &code, double amount, const QDateTime &when = morning,
        const QVariant &valide = QVariant(), int lines = 2)
    {
        TestDatabase::addCounterSale(key, number, code, amount, when, valide, lines);
    }

    // The barcode box gets focus first so the typed keys and the Return that starts the lookup
    // land in it.
    void scan(const QString &typed)
    {
        auto *box = station->child<QLineEdit>("cxTextEdit1");
        box->setFocus();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // F2 goes to whatever widget holds focus in the station window; the digits and Return are then
    // sent to the number box directly.
    void typeNumber(int number)
    {
        QTest::keyClick(station->window().focusWidget(), Qt::Key_F2);
        auto *box = station->child<QLineEdit>("cxCurrencyEdit2");
        QTest::keyClicks(box, QString::number(number));
        QTest::keyClick(box, Qt::Key_Return);
    }

    DataGrid *basket() { return station->child<DataGrid>("cxGridDBTableView3"); }
    DataGrid *lines() { return station->child<DataGrid>("cxGridDBTableView5"); }
    QString total() { return station->child<QLineEdit>("cxCurrencyEdit8")->text(); }
    bool validateShown() { return station->child<QPushButton>("cxButton1")->isVisible(); }
    QString lastTicket() { return station->child<QLabel>("Label3")->text(); }
    // Reads column 3 of each row's displayed text, in the order the grid shows the rows.
    QStringList shownNumbers()
    {
        QStringList numbers;
        for (int row = 0; row < basket()->rowCount(); ++row)
            numbers.append(basket()->displayedRow(row).at(3));
        return numbers;
    }
    // Each call returns the boxes recorded since the previous call, so a test counts only what its
    // latest steps showed (e.g. exactly one box after the second removal).
    static QList<MessageBoxes::Box> boxes() { return MessageBoxes::takeRecorded(); }

private slots:
    void initTestCase()
    {
        // Done once for the whole run, before any test opens a station.
        MessageBoxes::recordInsteadOfShowing();
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); // as the program runs
    }
    void cleanup()
    {
        station.reset();
        // Drops boxes a failed test left behind, so the next test's counts start at zero.
        MessageBoxes::takeRecorded();
    }

    void scanning()
    {
        start();
        addSale(1, 11, "2000000000015", 100.00);
        // Valide "False" still counts as open, like a null valide; this sale has three lines
        // instead of two.
        addSale(2, 12, "200000000002A", 30.00, morning, "False", 3);
        addSale(3, 13, "200000000002A", 20.00, morning.addSecs(60)); // one barcode, two open sales
        addSale(4, 14, "2000000000039", 50.00, morning, "True");

        scan("2000000000015");
        // The second scan of the same barcode must add no row.
        scan("2000000000015"); // once only
        QCOMPARE(basket()->rowCount(), 1);
        QCOMPARE(station->child<QLineEdit>("cxTextEdit1")->text(), QString());
        QVERIFY(validateShown());

        scan("200000000002a"); // typed in lower case, looked up in capitals: both sales
        QCOMPARE(basket()->rowCount(), 3);
        QCOMPARE(shownNumbers(), (QStringList { "13", "12", "11" })); // sorted by sale number, descending
        // 100 + 30 + 20 = 150, shown with a comma under the French locale.
        QCOMPARE(total(), QString::fromUtf8("150,00"));
        // The lines grid follows the focused basket row: sale 12 was given three lines, the others
        // two.
        QCOMPARE(lines()->rowCount(), basket()->rows()[basket()->focusedRow()].value("N_vent").toInt() == 12 ? 3 : 2);
        QVERIFY(boxes().isEmpty());

        // A validated sale is not found.
        scan("2000000000039");
        QList<MessageBoxes::Box> shown = boxes();
        QCOMPARE(shown.size(), 1);
        // Compared exactly, including the double space before "n'existe".
        QCOMPARE(shown[0].text, QStringLiteral("Ce code barre  n'existe pas"));
        QCOMPARE(shown[0].icon, QMessageBox::Warning);
        QCOMPARE(shown[0].title, applicationTitle());
        QCOMPARE(basket()->rowCount(), 3);
        QVERIFY(validateShown());

        // At most thirteen characters.
        auto *box = station->child<QLineEdit>("cxTextEdit1");
        // Fourteen digits typed; the box keeps only the first thirteen.
        QTest::keyClicks(box, "12345678901234");
        QCOMPARE(box->text(), QStringLiteral("1234567890123"));
    }

    void unknownBarcodeIntoAnEmptyBasketKeepsValidationHidden()
    {
        start();
        scan("9999999999999");
        QCOMPARE(boxes().size(), 1);
        QVERIFY(!validateShown());
    }

    // A scanner types thirteen keys and Enter within milliseconds: keys that
    // arrive while a lookup runs wait for it, none is lost.
    void scannerKeysAreNotLost()
    {
        start();
        addSale(1, 11, "2000000000015", 10.00);
        addSale(2, 12, "2000000000022", 20.00);
        auto *box = station->child<QLineEdit>("cxTextEdit1");
        box->setFocus();
        // postEvent queues all 28 key presses before any is handled; QTRY_COMPARE then keeps
        // processing events until both sales appear or it times out.
        for (const QString &code : { QStringLiteral("2000000000015"), QStringLiteral("2000000000022") }) {
            for (QChar c : code)
                QCoreApplication::postEvent(
                    box, new QKeyEvent(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c)));
            QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        }
        QTRY_COMPARE(basket()->rowCount(), 2);
        QCOMPARE(total(), QStringLiteral("30,00"));
    }

    void typingSaleNumbers()
    {
        start();
        addSale(1, 21, "2000000000015", 10.00);
        addSale(2, 22, "2000000000022", 20.00);
        addSale(3, 22, "2000000000039", 30.00, morning.addDays(-1)); // 22 is open twice
        addSale(4, 23, "2000000000046", 40.00, morning, "True");
        auto *box = station->child<MoneyBox>("cxCurrencyEdit2");

        box->clear();
        // The box drops the point, so "2.1" becomes "21".
        QTest::keyClicks(box, "2.1"); // whole numbers only: the point is refused
        QCOMPARE(box->text(), QStringLiteral("21"));
        box->setValue(0);

        typeNumber(21);
        QCOMPARE(basket()->rowCount(), 1);
        QCOMPARE(basket()->displayedRow(0).at(0), QStringLiteral("2000000000015")); // the sale's barcode
        // A successful add resets the number to zero; a duplicate or an ambiguous number leaves it
        // in place, as the next steps check.
        QCOMPARE(box->value(), 0.0);
        QCOMPARE(lines()->rowCount(), 2);

        typeNumber(21); // already in the basket: nothing, the number stays
        QCOMPARE(basket()->rowCount(), 1);
        QCOMPARE(box->value(), 21.0);
        box->setValue(0);

        typeNumber(22); // ambiguous: nothing, no message, the number stays
        QCOMPARE(basket()->rowCount(), 1);
        QCOMPARE(box->value(), 22.0);
        QVERIFY(boxes().isEmpty());
        box->setValue(0);

        typeNumber(23); // validated: not found
        QList<MessageBoxes::Box> shown = boxes();
        QCOMPARE(shown.size(), 1);
        // This message differs from the scanning one ("Cette" versus "Ce"), and each is compared
        // exactly.
        QCOMPARE(shown[0].text, QStringLiteral("Cette code barre  n'existe pas"));
        QCOMPARE(box->value(), 0.0);

        scan("2000000000015"); // added by number, then scanned: still once
        QCOMPARE(basket()->rowCount(), 1);
    }

    void totalFollowsRemovalAndEmptying()
    {
        start();
        addSale(1, 1, "2000000000015", 100.00);
        addSale(2, 2, "2000000000022", 250.50);
        addSale(3, 3, "2000000000039", 49.50);
        for (const char *code : { "2000000000015", "2000000000022", "2000000000039" })
            scan(code);
        // 100.00 + 250.50 + 49.50 = 400.00.
        QCOMPARE(total(), QStringLiteral("400,00"));

        auto *remove = station->child<QToolButton>("reche_taille");
        // Rows are sorted by descending sale number (3, 2, 1), so row 1 is sale 2 at 250.50;
        // removing it leaves 149.50.
        basket()->focusRow(1);
        // The queued answer is consumed by the confirmation box; Cancel must keep all three rows.
        MessageBoxes::queueAnswer(QMessageBox::Cancel);
        remove->click();
        QList<MessageBoxes::Box> shown = boxes();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("supprimer cette vente"));
        QCOMPARE(shown[0].defaultButton, QMessageBox::Cancel);
        QCOMPARE(basket()->rowCount(), 3);

        basket()->focusRow(1);
        MessageBoxes::queueAnswer(QMessageBox::Ok);
        remove->click();
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(total(), QStringLiteral("149,50"));
        QCOMPARE(lines()->rowCount(), 2); // the lines of the row now in focus

        // Emptying asks no question: the boxes taken at the end cover this click and the removal
        // on the empty basket.
        station->child<QToolButton>("cxButton14")->click();
        QCOMPARE(basket()->rowCount(), 0);
        QCOMPARE(total(), QStringLiteral("0,00"));
        QCOMPARE(lines()->rowCount(), 0);
        QVERIFY(validateShown()); // emptying leaves the button as it was
        remove->click(); // an empty basket asks nothing
        QVERIFY(boxes().isEmpty());
    }

    void validation()
    {
        start();
        addSale(1, 1, "2000000000015", 100.00);
        addSale(2, 2, "2000000000022", 50.00);
        // Shares sale 2's number and time, so typing 2 would be ambiguous; the updates below
        // renumber it to 3 only while 2 is typed, then restore it.
        addSale(3, 2, "2000000000022", 5.00); // same number and date-time, not in the basket: left open
        addSale(9, 9, "2000000000091", 1.00, morning.addDays(-3), "True");
        // An earlier ticket numbered 41; the validation below is expected to draw 42, one above
        // it.
        Database::instance().execute("update VENT_COMTPOI_CODEBARRE set NUM_GLOBAL = 41 where CLE_AUTO_VENT = 9");
        scan("2000000000015");
        // Sale 1 is already in the basket, so the number stays in the box and is cleared by hand.
        typeNumber(1); // already there
        station->child<MoneyBox>("cxCurrencyEdit2")->setValue(0);
        Database::instance().execute("update VENT_COMTPOI_CODEBARRE set N_VENT = 3 where CLE_AUTO_VENT = 3");
        typeNumber(2);
        Database::instance().execute("update VENT_COMTPOI_CODEBARRE set N_VENT = 2 where CLE_AUTO_VENT = 3");
        QCOMPARE(total(), QString::fromUtf8("150,00"));

        logged.clear();
        // The handler is swapped in only around the click and the wait, and the previous one is
        // restored right after.
        const QtMessageHandler before = qInstallMessageHandler(catchLog);
        station->child<QPushButton>("cxButton1")->click();
        station->waitForValidation();
        qInstallMessageHandler(before);
        QVERIFY(boxes().isEmpty());
        QCOMPARE(logged.size(), 1);
        // Paid and amount are for the whole ticket: each of the two rows stores 150.00 as
        // VERSMENT, while MONTANT keeps each sale's own amount.
        QVERIFY2(logged[0].startsWith("validation: ticket 42, 2 sales, amount 150.00, discount 0.00, paid 150.00, "
                                      "cashier 7 (nadia), station "),
            qPrintable(logged[0]));
        // The cashier sees what happened, without a box, until the next scan.
        QCOMPARE(station->child<QLabel>("LabelTicket")->text(), QString::fromUtf8("Ticket n° 42 validé : 150,00"));
        // Excludes the earlier validated sale 9; ordering by key puts sales 1, 2 and 3 at indexes
        // 0, 1 and 2.
        const Rows rows = Database::instance().select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT < 9 "
                                                      "order by CLE_AUTO_VENT");
        const double amounts[] = { 100.00, 50.00 };
        // Sale 3 shared number and time with sale 2 but was never in the basket, so it stays open.
        QVERIFY(rows[2].value("VALIDE").isNull());
        QVERIFY(rows[2].value("NUM_GLOBAL").isNull());
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(rows[i].value("VALIDE").toString(), QStringLiteral("True"));
            QCOMPARE(rows[i].value("NUM_GLOBAL").toInt(), 42);
            QCOMPARE(rows[i].value("REMIS").toDouble(), 0.0);
            QCOMPARE(rows[i].value("VERSMENT").toDouble(), 150.00);
            QCOMPARE(rows[i].value("MONTANT").toDouble(), amounts[i]);
            QCOMPARE(rows[i].value("CLE_USER_VALIDE").toString(), cashierKey);
        }
        QCOMPARE(lastTicket(), QStringLiteral("42"));
        QCOMPARE(basket()->rowCount(), 0);
        QCOMPARE(total(), QStringLiteral("0,00"));
        QVERIFY(!validateShown());

        // F5 validates too, the button hidden; the next number follows.
        addSale(4, 4, "2000000000046", 10.00);
        scan("2000000000046");
        // A new scan clears the message left by the previous validation.
        QVERIFY(station->child<QLabel>("LabelTicket")->text().isEmpty());
        // Hiding the button does not stop F5 from validating.
        station->child<QPushButton>("cxButton1")->hide();
        station->pressF5();
        QCOMPARE(lastTicket(), QStringLiteral("43"));

        // An empty basket: no number drawn, nothing written, and it is said.
        station->pressF5();
        // The number stays 43, and max(NUM_GLOBAL) still being 43 shows nothing was written.
        QCOMPARE(lastTicket(), QStringLiteral("43"));
        QCOMPARE(station->window().notice(), QStringLiteral("Le panier est vide : rien à valider."));
        QCOMPARE(TestDatabase::scalar("select max(NUM_GLOBAL) from VENT_COMTPOI_CODEBARRE").toInt(), 43);
    }

    void firstTicketIsOne()
    {
        start();
        addSale(1, 1, "2000000000015", 10.00);
        scan("2000000000015");
        station->pressF5();
        // With no ticket number in the database yet, the first one drawn is 1.
        QCOMPARE(lastTicket(), QStringLiteral("1"));
    }

    // A sale validated meanwhile at another station refuses the whole basket.
    void saleNoLongerOpenRefusesTheBasket()
    {
        start();
        addSale(1, 31, "2000000000015", 10.00);
        addSale(2, 32, "2000000000022", 20.00);
        scan("2000000000015");
        scan("2000000000022");
        // Stands for another station validating sale 32 between the scan and F5.
        Database::instance().execute("update VENT_COMTPOI_CODEBARRE set VALIDE = 'True', NUM_GLOBAL = 5 "
                                     "where CLE_AUTO_VENT = 2");
        station->pressF5();
        const QList<MessageBoxes::Box> shown = boxes();
        QCOMPARE(shown.size(), 1);
        // The message names only the sale that is no longer open, not its basket neighbour 31.
        QVERIFY2(shown[0].text.contains("n° 32"), qPrintable(shown[0].text));
        QVERIFY(!shown[0].text.contains("31"));
        QVERIFY(TestDatabase::scalar("select VALIDE from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 1").isNull());
        QCOMPARE(basket()->rowCount(), 2);
        QCOMPARE(total(), QStringLiteral("30,00"));
        // The label still shows 0 because no ticket was validated in this run.
        QCOMPARE(lastTicket(), QStringLiteral("0"));
    }

    // A failure half-way writes nothing and leaves the basket as it was.
    void failedValidationWritesNothing()
    {
        start();
        addSale(1, 1, "2000000000015", 10.00);
        addSale(2, 2, "2000000000022", 20.00);
        scan("2000000000015");
        scan("2000000000022");
        // The second update fails: a trigger refuses it.
        Database::instance().execute("create exception REFUSE 'refusé par le test'");
        // The trigger refuses only key 2, so the update of sale 1 can run first and must then be
        // undone with the rest.
        Database::instance().execute("create trigger REFUSE_2 for VENT_COMTPOI_CODEBARRE before update as begin "
                                     "if (new.CLE_AUTO_VENT = 2) then exception REFUSE; end");
        station->pressF5();
        const QList<MessageBoxes::Box> shown = boxes();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QStringLiteral("refusé par le test")), qPrintable(shown[0].text));
        QCOMPARE(TestDatabase::scalar("select count(*) from VENT_COMTPOI_CODEBARRE where VALIDE = 'True'").toInt(), 0);
        // The VALIDATIONS counter must also stay at zero, so a refused basket uses no ticket
        // number.
        QCOMPARE(TestDatabase::scalar("select VALIDATIONS from TALVO_NUMEROTATION").toInt(), 0);
        QCOMPARE(basket()->rowCount(), 2);
        QCOMPARE(lastTicket(), QStringLiteral("0"));
        QVERIFY(validateShown());
    }
};

// Runs the private slots in declaration order, with initTestCase first and cleanup after each
// test; the moc include is needed because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCheckout)
#include "test_checkout.moc"
