/*
 * Opens the sales list window on a fresh TestDatabase in each slot, with a session for cashier 2
 * on station "DISK-TEST", and drives it through its widgets by object name. Sales are seeded with
 * addCounterSale or validated through a Checkout. The slots then check what the grids show, which
 * message boxes were recorded, and what the sale table and TALVO_TRACE_VENTE hold. Un-validation
 * is tested when declined, when accepted, when another station changed the sale after the list was
 * read, and while another connection holds the row; a background thread with its own QIBASE
 * connection plays that other station. Further slots check column fit, Arabic label order and date
 * entry.
 */
#include "core/base/app_title.h"
#include "core/checkout/checkout.h"
#include "core/data/session.h"
#include "core/receipt/receipt.h"
#include "core/record/money_record.h"
#include "gui/checkout/UListe_vente_codebarre_enattent.h"
#include "gui/report/report_preview.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/date_box.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/translator.h"
#include "tests/support/modal.h"
#include "tests/support/test_database.h"
#include "tests/support/validation_wait.h"

#include <QBoxLayout>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {
// Computed once at load; every seeded date is relative to it, so the expected lists do not depend
// on the day the tests run.
const QDate today = QDate::currentDate();
// at(-1, 23, 59, 59) is the last second of yesterday, which tests the inclusive end of a period.
QDateTime at(int dayOffset, int hour, int minute = 0, int second = 0)
{
    return QDateTime(today.addDays(dayOffset), QTime(hour, minute, second));
}
} // namespace

// The sales list: listings, searches, un-validation with its trace, and the
// receipt of a ticket shown again.
class TestSalesList : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> test;
    Session session;
    // A QPointer becomes null when its window is deleted, and deleting null does nothing, so
    // cleanup also works for slots that never opened the window.
    QPointer<TF_liste_vente_codearre_enattent> window;

    void open()
    {
        window = new TF_liste_vente_codearre_enattent(session);
        window->show();
        // The window must be active before the focus checks mean anything.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    template<typename T = QWidget> T *child(const char *name) { return window->findChild<T *>(name); }
    DataGrid *sales() { return child<DataGrid>("cxGridDBTableView3"); }
    DataGrid *lines() { return child<DataGrid>("cxGridDBTableView5"); }
    // The sale numbers as the list shows them, and one row's Valide and Remis.
    QStringList shownNumbers()
    {
        QStringList numbers;
        for (int row = 0; row < sales()->rowCount(); ++row)
            numbers.append(sales()->displayedRow(row).at(1));
        return numbers;
    }
    // Scans the rows for the key and focuses the matching row; with no match the focus is left
    // unchanged, and with duplicates the last match wins.
    void focusSale(int key)
    {
        const Rows &rows = sales()->rows();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows[row].value("CLE_AUTO_VENT").toInt() == key)
                sales()->focusRow(row);
        }
    }
    void listPeriod(int fromOffset, int toOffset)
    {
        child<DateBox>("cxDateEdit2")->setDate(today.addDays(fromOffset));
        child<DateBox>("cxDateEdit3")->setDate(today.addDays(toOffset));
        // cxButton9 is the "Filter" button, which reads the list for the dates set.
        child<QPushButton>("cxButton9")->click();
    }
    static int traceRows() { return TestDatabase::scalar("select count(*) from TALVO_TRACE_VENTE").toInt(); }
    // Three of today's sales validated together at the checkout, ticket 1.
    void validateThreeTogether()
    {
        // Barcodes "2000000000001" to "03", amounts 10, 20 and 30, made today at 09:01 to 09:03.
        for (int key = 1; key <= 3; ++key)
            TestDatabase::addCounterSale(
                key, key, QStringLiteral("20000000000%1").arg(key, 2, 10, QLatin1Char('0')), key * 10.0, at(0, 9, key));
        Checkout checkout(session);
        for (int key = 1; key <= 3; ++key)
            checkout.addBySaleNumber(key);
        // A discount of 5 and 55 paid on the 60 total must come back as ticket 1; the
        // un-validation test relies on REMIS 5 and VERSMENT 55 on each row.
        QCOMPARE(validateAndWait(checkout, 5, 55), 1);
    }

private slots:
    void initTestCase() { MessageBoxes::recordInsteadOfShowing(); }
    void init()
    {
        test = std::make_unique<TestDatabase>();
        TestDatabase::addCashier(2);
        session = Session();
        // The trace's ID_POSTE is checked against this identifier.
        session.stationIdentifier = "DISK-TEST";
        session.userKey = "2";
        MoneyRecord::setStation(session.stationIdentifier);
        TestDatabase::actAs(2);
    }
    void cleanup()
    {
        // The window is deleted before the database it reads is released.
        delete window;
        test.reset();
        MessageBoxes::takeRecorded();
    }

    void periods_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("numbers");
        // Sale 1 (open, today 09:00) and sale 2 (validated, today) are shown; 3 is yesterday
        // 23:59:59, 4 is tomorrow and 5 is three days ago at 00:00; lists come with the highest
        // number first.
        QTest::newRow("today, validated or not") << 0 << 0 << QStringList { "2", "1" };
        // From −3 to −1 the list takes sale 5 at the first day's 00:00 and sale 3 at the last
        // day's 23:59:59, and leaves out sale 4 from tomorrow.
        QTest::newRow("23:59:59 on the last day") << -3 << -1 << QStringList { "5", "3" };
        QTest::newRow("both ends included") << -3 << 0 << QStringList { "5", "3", "2", "1" };
    }

    void periods()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, numbers);
        TestDatabase::addCounterSale(1, 1, "2000000000015", 10, at(0, 9));
        TestDatabase::addCounterSale(2, 2, "2000000000022", 20, at(0, 10), "True");
        TestDatabase::addCounterSale(3, 3, "2000000000039", 30, at(-1, 23, 59, 59));
        TestDatabase::addCounterSale(4, 4, "2000000000046", 40, at(1, 0));
        TestDatabase::addCounterSale(5, 5, "2000000000053", 50, at(-3, 0));
        open();
        QCOMPARE(shownNumbers(), (QStringList { "2", "1" })); // opened on today
        QCOMPARE(window->focusWidget(), child("cxDateEdit2"));
        listPeriod(from, to);
        QCOMPARE(shownNumbers(), numbers);
        // The summary shows the count padded to two digits: 4 gives "04".
        QCOMPARE(sales()->summaryText(0), QString::number(numbers.size()).rightJustified(2, '0'));
        // A sale seeded without a line count shows two lines here, those of the sale in focus.
        QCOMPARE(lines()->rowCount(), numbers.isEmpty() ? 0 : 2);
    }

    void searches()
    {
        // The last argument is the line count, 1 and 3, which the line counts below match.
        TestDatabase::addCounterSale(1, 7, "2000000000015", 10, at(0, 9), QVariant(), 1);
        TestDatabase::addCounterSale(2, 7, "2000000000022", 20, at(-3, 9), "True", 3);
        TestDatabase::addCounterSale(3, 8, "2000000000039", 30, at(-3, 10));
        open();
        auto *number = child<QLineEdit>("cxCurrencyEdit2");
        number->setFocus();
        number->selectAll();
        // The point is refused, so "7.5" becomes "75".
        QTest::keyClicks(number, "7.5"); // whole numbers only
        QCOMPARE(number->text(), QStringLiteral("75"));
        number->setText("7");
        QTest::keyClick(number, Qt::Key_Return);
        // A sale number search ignores the period: sale 2, three days old, is shown too.
        QCOMPARE(shownNumbers(), (QStringList { "7", "7" })); // every day
        focusSale(2);
        QCOMPARE(lines()->rowCount(), 3); // the lines follow the sale in focus
        focusSale(1);
        QCOMPARE(lines()->rowCount(), 1);
        // The search row hides the sale in focus: the lines follow the first
        // sale shown, or none.
        auto *search = child<QLineEdit>("cxGridDBTableView3Column4Filter");
        QVERIFY(search);
        // "0022" matches only sale 2's barcode "2000000000022".
        search->setText("0022");
        // value() at a negative focused row gives an empty record, so no focus would read as key
        // 0.
        QCOMPARE(sales()->rows().value(sales()->focusedRow()).value("CLE_AUTO_VENT").toInt(), 2);
        QCOMPARE(lines()->rowCount(), 3);
        search->setText("0099");
        QCOMPARE(lines()->rowCount(), 0);
        search->clear();

        auto *barcode = child<QLineEdit>("cxTextEdit1");
        QTest::keyClicks(barcode, "2000000000039");
        QTest::keyClick(barcode, Qt::Key_Return);
        QCOMPARE(shownNumbers(), QStringList { "8" });
        QVERIFY(MessageBoxes::takeRecorded().isEmpty());

        QTest::keyClicks(barcode, "9999999999999"); // after the barcode found: no barcode, not a server error
        QTest::keyClick(barcode, Qt::Key_Return);
        number->setText("99");
        QTest::keyClick(number, Qt::Key_Return);
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        // The barcode warning comes first and the number warning second, and each one clears its
        // box.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].text, QStringLiteral("Cette code barre  n'existe pas"));
        QCOMPARE(boxes[1].text, QStringLiteral("Ce Numero vente n'existe pas"));
        QCOMPARE(boxes[0].title, applicationTitle());
        QCOMPARE(boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(barcode->text(), QString());
        QCOMPARE(number->text(), QString());
        QCOMPARE(sales()->rowCount(), 0);

        // F2 and F3 act in the sale number box only.
        QCOMPARE(window->focusWidget(), number);
        // F3 in the number box moves the focus to the barcode box; F2 in the barcode box does
        // nothing.
        QTest::keyClick(number, Qt::Key_F3);
        QCOMPARE(window->focusWidget(), barcode);
        QTest::keyClick(barcode, Qt::Key_F2);
        QCOMPARE(window->focusWidget(), barcode);
    }

    // Un-validating one of three sales validated together: asked first, traced,
    // the two others keep their ticket, whose receipt leaves it out; scanned
    // again, it is validated under a new number.
    void unvalidation()
    {
        validateThreeTogether();
        open();
        focusSale(2);
        auto *unvalidate = child<QPushButton>("cxButton1");
        // The first answer declines, so nothing must change.
        MessageBoxes::queueAnswer(QMessageBox::No);
        unvalidate->click();
        QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 1);
        // The question names the sale and its ticket, and defaults to No.
        QVERIFY2(boxes[0].text.contains("n° 2") && boxes[0].text.contains("ticket n° 1"), qPrintable(boxes[0].text));
        QCOMPARE(boxes[0].defaultButton, QMessageBox::No);
        QCOMPARE(TestDatabase::scalar("select count(*) from VENT_COMTPOI_CODEBARRE where VALIDE = 'True'").toInt(), 3);
        QCOMPARE(traceRows(), 0);

        MessageBoxes::queueAnswer(QMessageBox::Yes);
        unvalidate->click();
        QCOMPARE(MessageBoxes::takeRecorded().size(), 1);
        const Rows rows = test->db().select("select CLE_AUTO_VENT, VALIDE, REMIS, VERSMENT, NUM_GLOBAL from "
                                            "VENT_COMTPOI_CODEBARRE order by CLE_AUTO_VENT");
        // rows[1] is sale 2 because the rows are ordered by key; its validation and amounts are
        // cleared, but NUM_GLOBAL keeps ticket 1.
        QCOMPARE(rows[1].value("VALIDE").toString(), QStringLiteral("False"));
        QCOMPARE(rows[1].value("REMIS").toDouble(), 0.0);
        QCOMPARE(rows[1].value("VERSMENT").toDouble(), 0.0);
        QCOMPARE(rows[1].value("NUM_GLOBAL").toInt(), 1);
        for (int i : { 0, 2 }) {
            QCOMPARE(rows[i].value("VALIDE").toString(), QStringLiteral("True"));
            // The other two keep the basket's discount of 5.
            QCOMPARE(rows[i].value("REMIS").toDouble(), 5.0);
        }
        const Rows trace = test->db().select("select * from TALVO_TRACE_VENTE");
        QCOMPARE(trace.size(), 1);
        QCOMPARE(trace[0].value("ACTION").toString(), QStringLiteral("DEVALIDATION"));
        QCOMPARE(trace[0].value("ID_POSTE").toString(), QStringLiteral("DISK-TEST"));
        QCOMPARE(trace[0].value("CLE_USER").toInt(), 2);
        QCOMPARE(trace[0].value("CLE_AUTO_VENT").toInt(), 2);
        QCOMPARE(trace[0].value("NUM_GLOBAL").toInt(), 1);
        // The trace keeps the values from before the change: discount 5, paid 55.
        QCOMPARE(trace[0].value("ANCIEN_REMIS").toDouble(), 5.0);
        QCOMPARE(trace[0].value("ANCIEN_VERSMENT").toDouble(), 55.0);
        // The list is read again, the same sale in focus (was: the last one,
        // which the next click acted on); it shows unticked, no discount, its
        // old ticket.
        QCOMPARE(sales()->rows().at(sales()->focusedRow()).value("CLE_AUTO_VENT").toInt(), 2);
        // Displayed columns: 3 is the discount, 6 is the validated tick and 7 is the ticket.
        const QStringList shown = sales()->displayedRow(sales()->view()->currentIndex().row());
        QCOMPARE(shown.at(3), QStringLiteral("0,00"));
        QCOMPARE(shown.at(6), QStringLiteral("[ ]"));
        QCOMPARE(shown.at(7), QStringLiteral("1"));

        // Its receipt does nothing; another's shows the ticket without it.
        auto *ticket = child<QPushButton>("cxButton12");
        QStringList printed;
        bool previewed = false;
        {
            // The watcher covers both clicks and closes every modal; its block ends before the
            // checks, so it stops watching there.
            WhenModalShown watch([&](QWidget *modal) {
                if (auto *preview = qobject_cast<ReportPreview *>(modal)) {
                    previewed = true;
                    for (const PreparedReport::Item &item : preview->report().items)
                        printed.append(QString(item.text).remove(QChar(0x2066)).remove(QChar(0x2069)));
                }
                modal->close();
            });
            ticket->click();
            // The sale in focus is un-validated, so its receipt opens no preview.
            QVERIFY(!previewed);
            focusSale(3);
            ticket->click();
        }
        QVERIFY(previewed);
        QVERIFY2(printed.contains(QStringLiteral("رقم: 1")) && printed.contains(QStringLiteral("رقم: 3"))
                && !printed.contains(QStringLiteral("رقم: 2")),
            qPrintable(printed.join('|')));
        // Showing sale 3's receipt adds a TICKET trace row for ticket 1, the second trace row.
        QCOMPARE(TestDatabase::scalar("select NUM_GLOBAL from TALVO_TRACE_VENTE where ACTION = 'TICKET'").toInt(), 1);
        QCOMPARE(traceRows(), 2);

        Checkout checkout(session);
        QCOMPARE(checkout.addBySaleNumber(2), Checkout::Lookup::Added);
        // Validated again with no discount and 20 paid, the sale takes the next ticket, 2.
        QCOMPARE(validateAndWait(checkout, 0, 20), 2);
        QCOMPARE(
            TestDatabase::scalar("select NUM_GLOBAL from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 2").toInt(), 2);
    }

    // Two counter stations wrote the same number in the same second: only the
    // sale in focus is un-validated.
    void unvalidatesOnlyTheSaleInFocus()
    {
        // Both sales have the number 50 and the same time; focus is found by key, so sale 2 is the
        // one acted on.
        TestDatabase::addCounterSale(1, 50, "2000000000015", 10, at(0, 9), "True");
        TestDatabase::addCounterSale(2, 50, "2000000000022", 20, at(0, 9), "True");
        open();
        focusSale(2);
        MessageBoxes::queueAnswer(QMessageBox::Yes);
        child<QPushButton>("cxButton1")->click();
        QCOMPARE(TestDatabase::scalar("select VALIDE from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 1").toString(),
            QStringLiteral("True"));
        QCOMPARE(TestDatabase::scalar("select VALIDE from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 2").toString(),
            QStringLiteral("False"));
    }

    // The list was opened, then another station changed the sale: the
    // un-validation refuses, names what changed, writes nothing, and the list
    // shows the sale as it stands.
    void unvalidationOfASaleChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("otherStation");
        QTest::addColumn<QVariant>("changes");
        using K = Said::Kind;
        // Sale 1, open when the list was read, is then validated as ticket 257 with 1501.25 paid;
        // the refusal must name all three changes.
        QTest::newRow("open, then validated elsewhere")
            << "update VENT_COMTPOI_CODEBARRE set VALIDE = 'True', NUM_GLOBAL = 257, VERSMENT = 1501.25 "
               "where CLE_AUTO_VENT = 1"
            << saidList(
                   { { K::SaleNowValidated }, { K::SaleTicketNow, { "257" } }, { K::SalePaidNow, { "1501.25" } } });
        // Sale 2 was validated as ticket 9 with 5 off and 35 paid; un-validated elsewhere, its
        // discount and payment drop to 0.00.
        QTest::newRow("validated, then un-validated elsewhere")
            << "update VENT_COMTPOI_CODEBARRE set VALIDE = 'False', REMIS = 0, VERSMENT = 0 where CLE_AUTO_VENT = 2"
            << saidList(
                   { { K::SaleNowUnvalidated }, { K::SaleDiscountNow, { "0.00" } }, { K::SalePaidNow, { "0.00" } } });
    }

    void unvalidationOfASaleChangedMeanwhile()
    {
        QFETCH(QString, otherStation);
        QFETCH(QVariant, changes);
        TestDatabase::addCounterSale(1, 1501, "2000000000015", 1501.25, at(0, 9));
        TestDatabase::addCounterSale(2, 1502, "2000000000022", 40, at(0, 10), "True");
        test->db().execute("update VENT_COMTPOI_CODEBARRE set NUM_GLOBAL = 9, REMIS = 5, VERSMENT = 35 "
                           "where CLE_AUTO_VENT = 2");
        open();
        // The sale in focus is chosen by how the update's WHERE clause ends.
        focusSale(otherStation.endsWith("CLE_AUTO_VENT = 1") ? 1 : 2);
        test->db().execute(otherStation);
        // A snapshot taken after the other station's change, so the table staying equal to it
        // proves the click wrote nothing.
        const Rows before = test->db().select("select * from VENT_COMTPOI_CODEBARRE order by CLE_AUTO_VENT");
        MessageBoxes::queueAnswer(QMessageBox::Yes);
        child<QPushButton>("cxButton1")->click();
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 2); // the question, then the refusal
        const QString sale = otherStation.endsWith("CLE_AUTO_VENT = 1") ? "1501" : "1502";
        QCOMPARE(boxes[1].text, phrase({ Said::Kind::SaleChangedMeanwhile, { sale, changes } }));
        QCOMPARE(test->db().select("select * from VENT_COMTPOI_CODEBARRE order by CLE_AUTO_VENT"), before);
        QCOMPARE(traceRows(), 0);
    }

    // Another station holds the sale's row (its transaction open): the
    // un-validation waits, says so, and gives up past the bound, nothing
    // written; let go, it goes through.
    void unvalidationWaitingForAnotherStation()
    {
        TestDatabase::addCounterSale(1, 1501, "2000000000015", 40, at(0, 9), "True");
        open();
        // The test expects the attempt to give up after about the second bound, 1000 ms; the
        // elapsed time is checked between 900 and 2500 ms.
        window->setWaitBounds({ 100, 1000 });
        focusSale(1);
        std::atomic<bool> holding = false;
        std::atomic<bool> letGo = false;
        std::thread otherStation([&] {
            {
                // A separately named connection, so the default one used by the window is not
                // touched.
                QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "otherStation");
                db.setDatabaseName(test->path());
                db.setUserName("SYSDBA");
                if (db.open() && db.transaction()) {
                    // A no-op update takes the row's lock and keeps it while the transaction stays
                    // open.
                    QSqlQuery(db).exec("update VENT_COMTPOI_CODEBARRE set MONTANT = MONTANT where CLE_AUTO_VENT = 1");
                    holding = true;
                    while (!letGo)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    db.rollback();
                }
                // Also set when the connection or transaction fails, so the main thread's wait
                // ends.
                holding = true;
                db.close();
            }
            // Removed only after the inner block has destroyed the QSqlDatabase handle, as Qt
            // requires.
            QSqlDatabase::removeDatabase("otherStation");
        });
        // QTRY_VERIFY runs the event loop until the flag is set or its timeout passes.
        QTRY_VERIFY(holding);
        QString noticeSeen;
        // The timer fires only if the window runs the event loop while it waits; it samples the
        // notice every 20 ms until it has caught some text.
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (noticeSeen.isEmpty())
                noticeSeen = child<QLabel>("waitNotice")->text();
        });
        watch.start(20);
        MessageBoxes::queueAnswer(QMessageBox::Yes);
        QElapsedTimer clock;
        clock.start();
        child<QPushButton>("cxButton1")->click();
        const qint64 took = clock.elapsed();
        // The lock is released only after the abandoned attempt has returned.
        letGo = true;
        otherStation.join();
        QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 2);
        // Only the first three words of the abandonment phrase are compared, since the rest
        // depends on its argument.
        QVERIFY2(boxes[1].text.startsWith(phrase({ Said::Kind::UnvalidationAbandoned, { "" } }).section(' ', 0, 2)),
            qPrintable(boxes[1].text));
        QVERIFY2(took >= 900 && took < 2500, qPrintable(QString::number(took)));
        QCOMPARE(noticeSeen, QString("Dévalidation en attente d'un autre poste…"));
        QVERIFY(child<QLabel>("waitNotice")->text().isEmpty());
        QCOMPARE(traceRows(), 0);

        // With the lock gone, the second attempt goes through: only the question is recorded, and
        // one trace row is written.
        MessageBoxes::queueAnswer(QMessageBox::Yes);
        child<QPushButton>("cxButton1")->click();
        boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(traceRows(), 1);
    }

    // At the opening size every column of the sales is in view, whole; a long
    // designation takes the width left and wraps, the other line columns in
    // view.
    void columnsInView()
    {
        TestDatabase::addCounterSale(1, 1501, "2000000000015", 40, at(0, 9), "True", 1);
        // A six-digit ticket and a long designation widen their columns, to test the fit.
        test->db().execute("update VENT_COMTPOI_CODEBARRE set NUM_GLOBAL = 123456 where CLE_AUTO_VENT = 1");
        test->db().execute("update ARTICLE_VENT_COMPTOIR set DES = 'Lessive en poudre 4kg, format familial, "
                           "parfum fraîcheur des montagnes, recharge écologique'");
        open();
        window->resize(1100, 640);
        listPeriod(0, 0);
        // Gives the resize and the new rows time to settle the column widths.
        QTest::qWait(50);
        for (DataGrid *grid : { sales(), lines() }) {
            QHeaderView *header = grid->view()->horizontalHeader();
            for (int column = 0; column < header->count(); ++column) {
                if (header->isSectionHidden(column))
                    continue;
                const QString caption = grid->view()->model()->headerData(column, Qt::Horizontal).toString();
                // A column's right edge may pass the viewport width by one pixel at most.
                QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column)
                        <= grid->view()->viewport()->width() + 1,
                    qPrintable(caption + " out of view"));
                // Each column must be at least half as wide as its caption.
                QVERIFY2(header->sectionSize(column) >= header->fontMetrics().horizontalAdvance(caption) / 2,
                    qPrintable(caption + " squeezed"));
            }
        }
        QHeaderView *lineHeader = lines()->view()->horizontalHeader();
        const int designation = 1;
        for (int column = 0; column < lineHeader->count(); ++column) {
            if (column != designation && !lineHeader->isSectionHidden(column))
                QVERIFY(lineHeader->sectionSize(designation) > lineHeader->sectionSize(column));
        }
        // A row taller than one and a half lines of text means the designation wrapped.
        QVERIFY(lines()->view()->rowHeight(0) > lines()->view()->fontMetrics().height() * 3 / 2); // wrapped
    }

    // In Arabic each label reads next to its own box, the boxes in their
    // order; a period typed backwards is said, not listed empty.
    void arabicLabelsAndReversedPeriod()
    {
        open();
        const auto indexIn = [&](const char *layout, const char *widget) {
            // A widget's position in the named box layout, compared before and after the language
            // switch.
            return window->findChild<QBoxLayout *>(layout)->indexOf(child(widget));
        };
        QVERIFY(indexIn("periodBarLayout", "Label6") < indexIn("periodBarLayout", "cxDateEdit2"));
        Localizer::interfaceLanguage().setCulture(Localizer::arabic);
        // In Arabic each label sits right after its box in the layout, while the date boxes keep
        // their order.
        QVERIFY(indexIn("periodBarLayout", "Label6") == indexIn("periodBarLayout", "cxDateEdit2") + 1);
        QVERIFY(indexIn("periodBarLayout", "Label7") == indexIn("periodBarLayout", "cxDateEdit3") + 1);
        QVERIFY(indexIn("periodBarLayout", "cxDateEdit2") < indexIn("periodBarLayout", "cxDateEdit3"));
        QVERIFY(indexIn("topBarLayout", "Label2") == indexIn("topBarLayout", "cxTextEdit1") + 1);
        Localizer::interfaceLanguage().setCulture(Localizer::french);
        // Back in French the original order returns.
        QVERIFY(indexIn("periodBarLayout", "Label6") < indexIn("periodBarLayout", "cxDateEdit2"));

        MessageBoxes::takeRecorded();
        // From today to yesterday: the period runs backwards.
        listPeriod(0, -1);
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, "Le premier jour (Du) est après le dernier (Au) : la liste n'a pas été lue.");
    }

    void emptyListDoesNothing()
    {
        open();
        QCOMPARE(sales()->rowCount(), 0);
        // Any modal would be closed, so a stray window cannot block; none is expected.
        WhenModalShown watch([](QWidget *modal) { modal->close(); });
        child<QPushButton>("cxButton1")->click();
        child<QPushButton>("cxButton12")->click();
        QVERIFY(MessageBoxes::takeRecorded().isEmpty());
        QCOMPARE(traceRows(), 0);
    }

    void emptiedDateRefusesToList()
    {
        TestDatabase::addCounterSale(1, 1, "2000000000015", 10, at(0, 9));
        open();
        child<DateBox>("cxDateEdit3")->clear();
        child<QPushButton>("cxButton9")->click();
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains("Du et Au"), qPrintable(boxes[0].text));
        // The list read at opening is kept.
        QCOMPARE(shownNumbers(), QStringList { "1" });
        // The emptied box takes the focus, not "Filter".
        QCOMPARE(QApplication::focusWidget(), child<DateBox>("cxDateEdit3"));
    }

    // Enter moves from "Du" to "Au" to "Filter".
    void enterInTheDates()
    {
        open();
        // Return moves the focus from "Du" to "Au", and then to the Filter button.
        QTest::keyClick(child("cxDateEdit2"), Qt::Key_Return);
        QCOMPARE(window->focusWidget(), child("cxDateEdit3"));
        QTest::keyClick(child("cxDateEdit3"), Qt::Key_Return);
        QCOMPARE(window->focusWidget(), child("cxButton9"));
    }
};

QTEST_MAIN(TestSalesList)
#include "test_sales_list.moc"
