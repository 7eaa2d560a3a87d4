/*
 * Drives the cash drawer's windows through their widgets, found by object name, with message boxes
 * recorded instead of shown, so a test queues answers before a click and reads back every text
 * that was said. Each test opens a fresh TestDatabase, seeds users, sales, validated tickets or
 * movements, then clicks, types and compares what the windows show or write with figures worked
 * out by hand. The recorder is switched on once for the whole run and emptied after each test. Its
 * order matters: an answer must be queued before the click that asks, because the question is put
 * and answered inside that click.
 */
#include "core/base/display_format.h"
#include "core/cash/cash_movements.h"
#include "core/cash/closing_ticket.h"
#include "core/checkout/validation.h"
#include "core/data/session.h"
#include "core/record/money_record.h"
#include "gui/cash/UAlimontation_Caisse.h"
#include "gui/cash/URetr_Caisse.h"
#include "gui/cash/U_Caisse_Total.h"
#include "gui/cash/U_Caisse_Total_Caisse.h"
#include "gui/cash/till_closing_window.h"
#include "gui/report/report_output.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/date_box.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/money_box.h"
#include "gui/widgets/translator.h"
#include "tests/support/modal.h"
#include "tests/support/test_database.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

namespace {
// Read once when the test program starts, not per test, and compared with the dates the windows
// write.
const QDate today = QDate::currentDate();

template<typename T> T *child(QWidget *window, const char *name)
{
    // Searches the whole subtree by object name, so a widget nested in tabs or grids is found too.
    T *found = window->findChild<T *>(name);
    // Ends the run with "no <name>" rather than leaving a null pointer to crash later, so a
    // renamed widget is reported by its name.
    if (!found)
        qFatal("no %s", name);
    return found;
}

void click(QWidget *window, const char *button)
{
    // click() emits clicked synchronously, so everything the button does, questions included, is
    // over when this returns.
    child<QPushButton>(window, button)->click();
}

// Types an amount over what the box shows, as the user would.
void typeAmount(QWidget *window, const QString &text)
{
    // Selecting all first makes the keystrokes replace the box's text: after "500", typing "20"
    // leaves "20", not "50020".
    auto *box = child<MoneyBox>(window, "cxCurrencyEdit1");
    box->selectAll();
    QTest::keyClicks(box, text);
}

void setPeriod(QWidget *window, const QDate &from, const QDate &to)
{
    // cxDateEdit2 is the start and cxDateEdit3 the end; the list is read again only when cxButton5
    // is clicked.
    child<DateBox>(window, "cxDateEdit2")->setDate(from);
    child<DateBox>(window, "cxDateEdit3")->setDate(to);
}

QStringList said()
{
    // takeRecorded empties the recorder, so each call returns only what was said since the
    // previous one; tests also call it just to discard.
    QStringList texts;
    for (const MessageBoxes::Box &box : MessageBoxes::takeRecorded())
        texts.append(box.text);
    return texts;
}

using WindowMaker = std::function<QWidget *(const Session &)>;

// User 1 (admin) validated this morning a ticket of two sales, 100 and 50,
// with a discount of 15: paid 135.
void addTodaysTicket()
{
    // User 1 must exist for the collections to name the validating user "admin".
    Database::instance().execute(
        "insert into UTILISA (CLE_USER, NAME, PASS, BLOQUE) values (1, 'admin', 'a', 'False')");
    const QDateTime morning(today, QTime(9, 0));
    TestDatabase::addCounterSale(1, 1, "2000000000015", 100, morning);
    TestDatabase::addCounterSale(2, 2, "2000000000022", 50, morning);
    // Two sales of 100 and 50 validated as one ticket with a discount of 15: 150 - 15 = 135 paid.
    validateBasket({ { "", "", 1, "", 100, morning, "", 1 }, { "", "", 2, "", 50, morning, "", 2 } }, 15, 135);
}
} // namespace

// The cash drawer's windows, driven as the administrator would.
class TestCashWindows : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, so no window ever blocks on a real dialog.
    void initTestCase() { MessageBoxes::recordInsteadOfShowing(); }
    // Runs after every test, so boxes left by one test never reach the next test's said().
    void cleanup() { MessageBoxes::takeRecorded(); }

    void movementWindow_data()
    {
        // Both windows go through the same script; only the constructor, the table it writes and
        // the amount as the grid shows it differ.
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("amountShown");
        QTest::newRow("feedings") << WindowMaker([](const Session &s) { return new TAlimontation_Caisse(s); })
                                  << "ALIMONTATION_CASEE"
                                  << "500,00";
        QTest::newRow("withdrawals") << WindowMaker([](const Session &s) { return new TRetr_Caisse(s); })
                                     << "RETRIAE_CASSE"
                                     << "500,00";
    }

    // A movement recorded for the logged-in user against the register picked,
    // the entry made ready for the next one, the list narrowed to a period
    // that stays, and a deletion.
    void movementWindow()
    {
        QFETCH(WindowMaker, make);
        QFETCH(QString, table);
        QFETCH(QString, amountShown);
        TestDatabase test;
        Database &db = Database::instance();
        db.execute("insert into UTILISA (CLE_USER, NAME, PASS, BLOQUE) values (1, 'admin', 'a', 'False')");
        db.execute("insert into CAISSE (CLE_CAISSE, CAISSE) values (1, 'Caisse 1')");
        db.execute("insert into CAISSE (CLE_CAISSE, CAISSE) values (2, 'Caisse 2')");
        // User 7 is not in UTILISA (only 1 is), so finding 7 in CLE_USER shows the movement takes
        // the session's user as it stands.
        Session session;
        session.userKey = "7";
        TestDatabase::actAs(7);
        std::unique_ptr<QWidget> window(make(session));
        window->show();
        auto *pages = child<QTabWidget>(window.get(), "cxPageControl1");
        auto *grid = child<DataGrid>(window.get(), "cxGridDBTableView1");
        // The window opens on the list page with the entry tab hidden; SpeedButton2 swaps them.
        QCOMPARE(pages->currentWidget()->objectName(), "cxTabSheet2");
        QVERIFY(!pages->isTabVisible(0));

        // With an empty grid the deletion puts no question at all.
        click(window.get(), "cxButton3"); // nothing to delete: no question
        QVERIFY(said().isEmpty());

        click(window.get(), "SpeedButton2");
        QCOMPARE(pages->currentWidget()->objectName(), "cxTabSheet1");
        QVERIFY(!pages->isTabVisible(1));
        // This station's drawer, the one its Z counts: no other to choose.
        auto *registers = child<QComboBox>(window.get(), "cxLookupComboBox1");
        // Two registers exist in CAISSE, yet neither is offered: the only choice is this station's
        // drawer, and the box is disabled.
        QCOMPARE(registers->count(), 1);
        QCOMPARE(registers->currentText(), "Le tiroir de ce poste");
        QVERIFY(!registers->isEnabled());
        typeAmount(window.get(), "500");
        child<QLineEdit>(window.get(), "cxTextEdit2")->setText("monnaie du matin");
        // Queued before the click, since the confirmation is asked and answered inside it.
        MessageBoxes::queueAnswer(QMessageBox::Yes);
        click(window.get(), "cxButton1");
        QCOMPARE(said(), QStringList { "Voulez vous Sauvgarder les données" });
        const QString columns = table == "RETRIAE_CASSE" ? "MONTANT_RETARIAE, DATE_RETRIAE, TYPE_RETRIE"
                                                         : "MONTANT_ALIMONTATION, DATE_ALIMONTATION, TYPE_ALIMENTATION";
        const Rows recorded
            = db.select(QStringLiteral("select %1, OBSERVATION, CLE_USER, CLE_CAISSE from %2").arg(columns, table));
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded[0].value(0).toDouble(), 500.0);
        QCOMPARE(recorded[0].value(1).toDate(), today);
        // The type column is left null; the observation and user follow it in the select's order.
        QVERIFY(recorded[0].value(2).isNull());
        QCOMPARE(recorded[0].value(3).toString(), "monnaie du matin");
        QCOMPARE(recorded[0].value(4).toInt(), 7); // the user who made it
        // Register 0 is written even though registers 1 and 2 exist.
        QCOMPARE(recorded[0].value(5).toInt(), 0);
        // Ready for the next movement, on the same page.
        QCOMPARE(pages->currentWidget()->objectName(), "cxTabSheet1");
        QVERIFY(child<QLineEdit>(window.get(), "cxTextEdit2")->text().isEmpty());

        // Amounts that are none or cannot be saved, said before any question:
        // nothing written, what was typed kept.
        const QList<QPair<QString, QString>> refusals {
            { "99999999999999999999", "Le montant « 99999999999999999999 » dépasse ce que la colonne peut garder" },
            { "1,005", "Le montant « 1,005 » a plus de deux décimales" },
            { ",,,", "Le montant « ,,, » n'est pas un nombre" },
            { "-0", "Le montant doit être supérieur à zéro" },
            { "-5", "Le montant doit être supérieur à zéro" },
        };
        // Each refusal is one box, said before any confirmation; the table still holds only the
        // first row and the typed text stays in the box.
        for (const auto &[typed, refusal] : refusals) {
            typeAmount(window.get(), typed);
            click(window.get(), "cxButton1");
            const QStringList boxes = said();
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes.first().startsWith(refusal), qPrintable(typed));
            QCOMPARE(TestDatabase::scalar("select count(*) from " + table).toInt(), 1);
            QCOMPARE(child<MoneyBox>(window.get(), "cxCurrencyEdit1")->text(), typed);
        }

        // cxButton4 returns to the list page, which is read again and shows the single 500.
        click(window.get(), "cxButton4");
        QCOMPARE(pages->currentWidget()->objectName(), "cxTabSheet2");
        QCOMPARE(grid->rowCount(), 1);
        // The first two columns are skipped; the footer's first summary is the count, the second
        // the sum.
        QCOMPARE(grid->displayedRow(0).mid(2), (QStringList { amountShown, "monnaie du matin", "" }));
        QCOMPARE(grid->summaryText(0), "1");
        QCOMPARE(grid->summaryText(1), "500,00");

        // Both days of the period included; the period stays for later readings.
        setPeriod(window.get(), today, today);
        click(window.get(), "cxButton5");
        QCOMPARE(grid->rowCount(), 1);
        setPeriod(window.get(), today.addDays(-2), today.addDays(-1));
        click(window.get(), "cxButton5");
        QCOMPARE(grid->rowCount(), 0);
        // The 20 is saved today, but the list keeps the period of yesterday and the day before, so
        // it still shows nothing until the period is set to today.
        click(window.get(), "SpeedButton2");
        typeAmount(window.get(), "20");
        MessageBoxes::queueAnswer(QMessageBox::Yes);
        click(window.get(), "cxButton1");
        click(window.get(), "cxButton4");
        QCOMPARE(grid->rowCount(), 0);
        setPeriod(window.get(), today, today);
        click(window.get(), "cxButton5");
        QCOMPARE(grid->rowCount(), 2);
        // The footer follows the filter row.
        child<QLineEdit>(grid, "cxGridDBTableView1Column3Filter")->setText("20");
        QCOMPARE(grid->summaryText(0), "1");
        QCOMPARE(grid->summaryText(1), "20,00");
        child<QLineEdit>(grid, "cxGridDBTableView1Column3Filter")->clear();

        // An empty period box: said, the list unchanged.
        child<DateBox>(window.get(), "cxDateEdit2")->clear();
        click(window.get(), "cxButton5");
        QCOMPARE(said().last(), Localizer::fixedFrench().phrase({ Said::Kind::PeriodIncomplete }));
        QCOMPARE(grid->rowCount(), 2);

        grid->focusRow(0);
        // Cancel leaves both rows; said() then discards the question.
        MessageBoxes::queueAnswer(QMessageBox::Cancel);
        click(window.get(), "cxButton3");
        QCOMPARE(TestDatabase::scalar("select count(*) from " + table).toInt(), 2);
        said();
        // The movement in focus hidden by the search row: "Supprimer" acts on
        // the first one shown.
        grid->focusRow(0); // the 500
        // The filter hides the focused 500, so the deletion falls on the 20 shown; the row left is
        // the 500.
        child<QLineEdit>(grid, "cxGridDBTableView1Column3Filter")->setText("20");
        MessageBoxes::queueAnswer(QMessageBox::Ok);
        click(window.get(), "cxButton3");
        QCOMPARE(said().size(), 1);
        QCOMPARE(TestDatabase::scalar("select count(*) from " + table).toInt(), 1);
        QCOMPARE(TestDatabase::scalar("select count(*) from " + table + " where "
                     + (table == "RETRIAE_CASSE" ? "MONTANT_RETARIAE" : "MONTANT_ALIMONTATION") + " = 500")
                     .toInt(),
            1);
        QCOMPARE(grid->rowCount(), 1);
    }

    // With no register in the table, a movement is recorded against register 0.
    void noRegister()
    {
        // Neither a register nor any user exists here; the movement is still written, against
        // register 0.
        TestDatabase test;
        Session session;
        session.userKey = "1";
        TestDatabase::actAs(1);
        TAlimontation_Caisse window(session);
        window.show();
        click(&window, "SpeedButton2");
        typeAmount(&window, "10");
        MessageBoxes::queueAnswer(QMessageBox::Yes);
        click(&window, "cxButton1");
        QCOMPARE(TestDatabase::scalar("select CLE_CAISSE from ALIMONTATION_CASEE").toInt(), 0);
    }

    // The journal's boxes for one day and for two, and the collections it opens.
    void journalAndCollections()
    {
        // Today: the ticket of 150 validated for 135, a feeding of 500 and a withdrawal of 300
        // written directly; yesterday: an open sale of 30.
        TestDatabase test;
        Database &db = Database::instance();
        addTodaysTicket();
        TestDatabase::addCounterSale(3, 3, "2000000000039", 30, QDateTime(today.addDays(-1), QTime(9, 0)));
        db.execute(
            "insert into ALIMONTATION_CASEE (DATE_ALIMONTATION, MONTANT_ALIMONTATION) values (CURRENT_DATE, 500)");
        db.execute("insert into RETRIAE_CASSE (DATE_RETRIAE, MONTANT_RETARIAE) values (CURRENT_DATE, 300)");

        TF_Caisse_Total journal;
        journal.show();
        const auto box = [&](const char *name) { return child<QLineEdit>(&journal, name)->text(); };
        // Before the first reading the balance shows 0,00 and the sales count is empty.
        QCOMPARE(box("cxCurrencyEdit2"), "0,00");
        QVERIFY(box("cxDBCurrencyEdit1").isEmpty());
        click(&journal, "cxButton4");
        // Feedings 500, 2 sales, 2 validated, 0 not, 150 in sales and validated, nothing
        // unvalidated, discount 15, 135 after discount, withdrawals 300, and a balance of 135 +
        // 500 - 300 = 335.
        QCOMPARE(
            (QStringList { box("cxDBCurrencyEdit9"), box("cxDBCurrencyEdit1"), box("cxDBCurrencyEdit2"),
                box("cxDBCurrencyEdit3"), box("cxDBCurrencyEdit4"), box("cxDBCurrencyEdit5"), box("cxDBCurrencyEdit6"),
                box("cxDBCurrencyEdit7"), box("cxCurrencyEdit1"), box("cxDBCurrencyEdit11"), box("cxCurrencyEdit2") }),
            (QStringList { "500,00", "2", "2", "0", "150,00", "150,00", "", "15,00", "135,00", "300,00", "335,00" }));
        // The label and the balance box are shown for a single day and hidden once the period
        // spans two.
        QVERIFY(child<QLabel>(&journal, "Label15")->isVisible());
        child<DateBox>(&journal, "cxDateEdit2")->setDate(today.addDays(-1));
        click(&journal, "cxButton4");
        QVERIFY(!child<QLabel>(&journal, "Label15")->isVisible());
        QVERIFY(!child<QLineEdit>(&journal, "cxCurrencyEdit2")->isVisible());
        // Yesterday's open sale makes 3 over the two days.
        QCOMPARE(box("cxDBCurrencyEdit1"), "3");

        TF_Caisse_Total_Caisse *collections = nullptr;
        QStringList shown;
        {
            // The collections window is modal, so it is driven from this callback while the click
            // on cxButton3 is still running; cxButton2 closes it so that click can return.
            WhenModalShown watch([&](QWidget *modal) {
                collections = qobject_cast<TF_Caisse_Total_Caisse *>(modal);
                // Any other modal is left alone.
                if (!collections)
                    return;
                // The collections window has its own period, set here to yesterday and today.
                child<DateBox>(modal, "cxDateEdit2")->setDate(today.addDays(-1));
                click(modal, "cxButton4");
                auto *grid = child<DataGrid>(modal, "cxGridDBTableView3");
                for (int row = 0; row < grid->rowCount(); ++row)
                    shown << grid->displayedRow(row).join('|');
                // The footer: the sales count, then the sums of the sales and of the payments.
                shown << grid->summaryText(0) + '|' + grid->summaryText(1) + '|' + grid->summaryText(2);
                click(modal, "cxButton2");
            });
            click(&journal, "cxButton3");
        }
        QVERIFY(collections);
        shown.sort();
        // The payment of the two-sale ticket once; the open sale in a group with no name.
        QCOMPARE(shown, (QStringList { "3|  180,00|  135,00", "admin|  150,00|  135,00|2", "|  30,00||1" }));
    }

    // A station whose clock is a day off proposes the server's date (the
    // record's clock) in its date boxes. (Was: its own, and a feeding typed
    // as proposed landed in another day's journal.)
    void windowsProposeTheServersDate()
    {
        QTemporaryDir folder;
        // A database on a server, so its current_date is the server's and not the station's.
        TestDatabase::openOnServer(folder);
        const QDate server = TestDatabase::scalar("select current_date from RDB$DATABASE").toDate();
        // Kept to restore the zone at the end, unset if it was never set.
        const QByteArray zone = qgetenv("TZ");
        // 26 hours apart: one of them is never the server's day.
        for (const char *offDay : { "Pacific/Kiritimati", "Etc/GMT+12" }) {
            qputenv("TZ", offDay);
            // tzset makes the C library read TZ again, so QDate::currentDate follows the new zone.
            tzset();
            if (QDate::currentDate() != server)
                break;
        }
        // Fails if neither zone moved the local date, rather than passing without testing
        // anything.
        QVERIFY(QDate::currentDate() != server);
        Session session;
        session.userKey = "1";
        TAlimontation_Caisse movements(session);
        movements.show();
        QCOMPARE(child<DateBox>(&movements, "cxDateEdit1")->date(), server);
        TF_Caisse_Total journal;
        journal.show();
        QCOMPARE(child<DateBox>(&journal, "cxDateEdit2")->date(), server);
        QCOMPARE(child<DateBox>(&journal, "cxDateEdit3")->date(), server);
        zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
        tzset();
        // This test opened the database itself, with no TestDatabase object to close it.
        Database::instance().close();
    }

    // The drawer's closing: counted by denomination, recorded, and its Z
    // ticket (no printer here: said, the closing kept), read back from a PDF
    // in French and in Arabic. Leaving with counts typed asks first, and so
    // does a Z that counts nothing.
    void tillClosingWindow()
    {
        TestDatabase test;
        // The station name is shown in the period label and kept with the closing.
        MoneyRecord::setStation("CAISSE-1");
        TestDatabase::actAs(1);
        addTodaysTicket();
        // 50000 cents is 500,00; with the ticket's 135 the drawer should hold 635,00.
        recordCashMovement(CashMovementTable::feedings(), { today, Amount(50000), "fond", 0 });
        Session session;
        session.userKey = "1";
        TestDatabase::actAs(1);
        session.userName = "admin";
        session.workingFolder = "Supérette du port";

        TF_Cloture_Caisse window(session);
        window.prepare();
        window.show();
        const auto box = [&](const char *name) { return child<QLineEdit>(&window, name)->text(); };
        QCOMPARE(child<QLabel>(&window, "LabelPeriode")->text(),
            "Z n° 1, poste CAISSE-1 : les événements depuis le début du registre");
        // The difference is counted less expected: 0 - 635 before any count.
        QCOMPARE(box("cxEditAttendu"), "635,00");
        QCOMPARE(box("cxEditEcart"), "-635,00");
        // 500 + 100 + 20 + 10 + 5, in the default list of notes and coins.
        for (const char *count :
            { "cxSpinCoupure3", "cxSpinCoupure6", "cxSpinCoupure8", "cxSpinCoupure9", "cxSpinCoupure10" })
            child<QSpinBox>(&window, count)->setValue(1);
        // Counting 500 + 100 + 20 + 10 + 5 = 635 brings the difference to 0,00.
        QCOMPARE(box("cxEditCompte"), "635,00");
        QCOMPARE(box("cxEditEcart"), "0,00");
        // Enter moves from count to count, the last to the observation.
        child<QSpinBox>(&window, "cxSpinCoupure1")->setFocus();
        QTest::keyClick(child<QSpinBox>(&window, "cxSpinCoupure1"), Qt::Key_Return);
        QCOMPARE(window.focusWidget(), child<QSpinBox>(&window, "cxSpinCoupure2"));
        child<QSpinBox>(&window, "cxSpinCoupure10")->setFocus();
        QTest::keyClick(child<QSpinBox>(&window, "cxSpinCoupure10"), Qt::Key_Return);
        QCOMPARE(window.focusWidget(), child<QLineEdit>(&window, "cxEditObservation"));
        QVERIFY(window.isVisible());
        MessageBoxes::takeRecorded();
        // Escape with counts typed asks first; Cancel keeps the window open.
        MessageBoxes::queueAnswer(QMessageBox::Cancel);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        QVERIFY(MessageBoxes::takeRecorded().value(0).text.startsWith("Les nombres comptés seront perdus"));
        // The first box is the confirmation answered Ok, the second the notice that Z n° 1 is
        // recorded.
        MessageBoxes::queueAnswer(QMessageBox::Ok);
        click(&window, "cxButton1");
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes[1].text.startsWith("La clôture Z n° 1 est enregistrée"), qPrintable(boxes[1].text));

        const TillClosing closed = readClosing(1);
        // 63500 cents, the 635,00 counted.
        QCOMPARE(closed.counted, Cents(63500));
        QCOMPARE(closed.difference, Cents(0));
        QCOMPARE(closed.userName, "admin");
        // The next Z starts after this one; nothing typed, leaving asks nothing.
        TF_Cloture_Caisse again(session);
        again.prepare();
        again.show();
        // The button stays enabled even when there is nothing to count; the question comes on the
        // click.
        QVERIFY(child<QPushButton>(&again, "cxButton1")->isEnabled());
        QVERIFY(child<QLabel>(&again, "LabelPeriode")->text().contains("depuis le Z n° 1 du"));
        QCOMPARE(child<QLineEdit>(&again, "cxEditAttendu")->text(), "0,00");
        // Nothing since that Z: it asks first, and No (the default) records none.
        click(&again, "cxButton1");
        QVERIFY(MessageBoxes::takeRecorded().value(0).text.startsWith("Ce Z ne compte rien"));
        QCOMPARE(TestDatabase::scalar("select count(*) from TALVO_CLOTURE").toInt(), 1);
        // With nothing typed, Escape closes at once and says nothing.
        QTest::keyClick(&again, Qt::Key_Escape);
        QVERIFY(!again.isVisible());
        QVERIFY(MessageBoxes::takeRecorded().isEmpty());

        QTemporaryDir folder;
        // The ticket names the record by its last link and the first 16 characters of its head
        // hash.
        const QString anchor = QStringLiteral("%1, empreinte %2").arg(closed.lastLink).arg(closed.headHash.left(16));
        // Grouped the way the ticket prints it, so the two thousand note's line matches whatever
        // separator the formatting uses.
        const QString twoThousand = formatNumber(2000, ",0");
        for (TicketLanguage language : { TicketLanguage::French, TicketLanguage::Arabic }) {
            const QString pdf = folder.filePath(language == TicketLanguage::French ? "z-fr.pdf" : "z-ar.pdf");
            writeReportPdf(
                prepareReport(builtInClosingLayout(language), closingTicketRows(closed, "Supérette du port", "admin")),
                pdf);
            // Kept where asked, to be looked at.
            if (!qEnvironmentVariableIsEmpty("TALVO_KEEP_Z_PDF"))
                QFile::copy(pdf, qEnvironmentVariable("TALVO_KEEP_Z_PDF") + QFileInfo(pdf).fileName());
            QProcess pdftotext;
            // -layout keeps each ticket line on one line of text; "-" sends it to standard output,
            // and pdftotext must be installed.
            pdftotext.start("pdftotext", { "-layout", pdf, "-" });
            QVERIFY(pdftotext.waitForFinished(60000));
            // pdftotext writes the narrow no-break space between thousands as a space.
            const QString text
                = QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
            // Lines both languages print: the shop, the user, the total, the hash and the
            // denominations, counted or not.
            QStringList expected { "Supérette du port", "admin", "635,00", closed.headHash.left(16),
                "Billet 500 × 1 = 500,00", "Billet " + twoThousand + " × 0 = 0,00", "Pièce 200 × 0 = 0,00" };
            expected += language == TicketLanguage::French
                ? QStringList { "Clôture de caisse Z n° 1", "Attendu en caisse", "Écart", "Comptage",
                      "Registre : n° " + anchor }
                : QStringList { "إقفال الصندوق", "المنتظر في الصندوق", "الفارق", "السجل", "البصمة" };
            for (const QString &line : expected)
                QVERIFY2(text.contains(line.normalized(QString::NormalizationForm_KC)), qPrintable(line + "\n" + text));
        }
    }
};

// QTEST_MAIN creates a QApplication, which the windows need, unlike the GUI-less journal tests.
QTEST_MAIN(TestCashWindows)
#include "test_cash_windows.moc"
