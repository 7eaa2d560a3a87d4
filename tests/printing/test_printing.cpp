/*
 * Drives printing end to end against a private CUPS scheduler whose queue "ticket" forwards each
 * raw job to a local QTcpServer, so a test reads back exactly the bytes a printer would get.
 * initTestCase must run first: it starts the scheduler, then creates the queue pointing at the
 * port it just opened. Later tests share that scheduler and port, and noPrinterIsSaid stops the
 * scheduler, so it has to stay the last slot. Message boxes are recorded rather than shown, and
 * cleanup drains them after each test. The assignment tests each use a fresh TestDatabase and
 * check rows of ETAT_IMPRIMTION, both through savePrinterAssignment and through the
 * TETAT_IMPRIMENT window.
 */
#include "core/data/session.h"
#include "core/receipt/printer_assignments.h"
#include "core/receipt/receipt.h"
#include "core/record/money_record.h"
#include "gui/cash/U_Caisse_Total.h"
#include "gui/printing/choix_etat_impriment.h"
#include "gui/report/report_output.h"
#include "gui/texts/outcome_text.h"
#include "gui/widgets/message_box.h"
#include "tests/support/private_cups.h"
#include "tests/support/test_database.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>
#include <cups/cups.h>

#include "gui/widgets/data_grid.h"

// Printing through a private CUPS whose one queue, "ticket", sends each job
// raw to a socket of this test; and the window that binds reports to printers.
class TestPrinting : public QObject
{
    Q_OBJECT

private:
    // Scheduler shared by every test; started in initTestCase and stopped by cleanupTestCase, and
    // earlier by noPrinterIsSaid.
    PrivateCups cups;
    QTcpServer printerPort;

    void lpadmin(const QStringList &arguments)
    {
        // The helper returns an empty string on success; otherwise its message fails the current
        // test. QVERIFY2 returns only from this helper, so the caller goes on after a failure.
        const QString failure = cups.lpadmin(arguments);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Uses the built-in layout with no rows, which is enough to produce a print job without a
    // database.
    static PreparedReport sampleReceipt() { return prepareReport(builtInReceiptLayout(), {}); }

    // Gives the highest id among the printer's still-active jobs, or 0 when the query returns no
    // job. Used to wait until a cancelled job has left the queue.
    static int newestActiveJob(const char *printer)
    {
        cups_job_t *jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer, 0, CUPS_WHICHJOBS_ACTIVE);
        int newest = 0;
        for (int i = 0; i < count; ++i)
            newest = std::max(newest, jobs[i].id);
        cupsFreeJobs(count, jobs);
        return newest;
    }

    // What the queue sent to the printer's socket for the next job.
    QByteArray receiveJob()
    {
        // Waits up to 20 s for the queue to connect. Without a connection an empty array comes
        // back, and the callers' startsWith("%PDF") checks reject it.
        if (!QTest::qWaitFor([this] { return printerPort.hasPendingConnections(); }, 20000))
            return {};
        QTcpSocket *job = printerPort.nextPendingConnection();
        QByteArray data;
        // Reads until the queue drops the connection or stays silent for 3 s. The final readAll
        // picks up bytes that arrived with the disconnect, so a job split over many packets comes
        // back whole.
        do
            data += job->readAll();
        while (job->state() == QAbstractSocket::ConnectedState && job->waitForReadyRead(3000));
        return data + job->readAll();
    }

private slots:
    void initTestCase()
    {
        // Code under test stores its boxes instead of showing them, so no test blocks on a modal
        // dialog.
        MessageBoxes::recordInsteadOfShowing();
        // Listens on any free local port. The port is known only after listen, so the queue is
        // created afterwards.
        QVERIFY(printerPort.listen(QHostAddress::LocalHost));
        const QString failure = cups.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // -E enables the queue and lets it accept jobs. -m raw passes the PDF through untouched,
        // so the socket's bytes begin with %PDF.
        lpadmin({ "-p", "ticket", "-E", "-v", QStringLiteral("socket://127.0.0.1:%1").arg(printerPort.serverPort()),
            "-m", "raw" });
    }

    void cleanupTestCase() { cups.stop(); }

    // Drains the recorded boxes so that one test's messages never count in the next.
    void cleanup() { MessageBoxes::takeRecorded(); }

    void printsWithoutDialogToTheQueue()
    {
        // Naming the printer means no print dialog, so the job must reach the socket with no user
        // action.
        printReport(sampleReceipt(), "ticket");
        const QByteArray data = receiveJob();
        QVERIFY2(data.startsWith("%PDF"), data.left(40).constData());
    }

    // A job is followed after it is handed over: one that comes out is done; a
    // queue whose printer cannot be reached keeps it, retrying: said with the
    // printer's message, and the job cancelled.
    void jobsAreFollowed()
    {
        PrintJob job = printReport(sampleReceipt(), "ticket");
        QVERIFY(job.id > 0);
        QCOMPARE(job.printer, QStringLiteral("ticket"));
        // The watch is parented to the test object, so it lives as long as the test object does.
        auto *watch = new PrintJobWatch(job, 10, this);
        QSignalSpy completed(watch, &PrintJobWatch::completed);
        // The job is read from the socket before completed is expected.
        QVERIFY(receiveJob().startsWith("%PDF"));
        QVERIFY(completed.wait(10000));

        // Binding and then closing picks a local port that was free a moment ago, so connections
        // to it are refused.
        QTcpServer closed; // a port nobody answers on
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        // A second queue aimed at that refused port, made only for this test.
        lpadmin({ "-p", "unreachable", "-E", "-v", QStringLiteral("socket://127.0.0.1:%1").arg(port), "-m", "raw" });
        job = printReport(sampleReceipt(), "unreachable");
        QVERIFY(job.id > 0);
        watch = new PrintJobWatch(job, 3, this);
        QSignalSpy failed(watch, &PrintJobWatch::failed);
        QVERIFY(failed.wait(10000));
        // The first argument of failed carries the printer's message, and it must not be empty.
        QVERIFY2(!failed.first().first().toString().isEmpty(), "the printer's message");
        // After the failure the job must be cancelled: within 5 s the queue has no active job
        // left.
        QTRY_COMPARE_WITH_TIMEOUT(newestActiveJob("unreachable"), 0, 5000);
    }

    // A queue that refuses jobs: said, not lost in silence.
    void refusingQueueIsSaid()
    {
        QProcess reject;
        // cupsreject makes "ticket" refuse new jobs. The scope guard runs cupsaccept even when
        // QFAIL returns early, so later tests can still print there.
        reject.start("cupsreject", { "ticket" });
        QVERIFY(reject.waitForFinished());
        const auto accept = qScopeGuard([] { QProcess::execute("cupsaccept", { "ticket" }); });
        try {
            // Must throw an AppError whose text names the queue, rather than return as if printed.
            printReport(sampleReceipt(), "ticket");
            QFAIL("printed");
        } catch (const AppError &error) {
            QVERIFY2(outcomeText(error.outcome()).contains(QStringLiteral("ticket")),
                qPrintable(outcomeText(error.outcome())));
        }
    }

    void unknownPrinterIsSaid()
    {
        try {
            // The scheduler knows no queue of this name; the message must contain "introuvable".
            printReport(sampleReceipt(), "caisse-absente");
            QFAIL("printed");
        } catch (const AppError &error) {
            QVERIFY2(outcomeText(error.outcome()).contains(QStringLiteral("introuvable")),
                qPrintable(outcomeText(error.outcome())));
        }
    }

    void assignments()
    {
        TestDatabase test;
        const QString fr = printableReports().at(0);
        const QString ar = printableReports().at(1);
        // The second report's name ends with a blank, and later saves under that name must still
        // match its row.
        QVERIFY(ar.endsWith(' '));
        // Each row carries the station and the cashier logged in.
        const auto loggedIn = [](const QString &station, int user) {
            MoneyRecord::setStation(station);
            TestDatabase::actAs(user);
        };
        loggedIn("DISK-A", 2);
        // User 2 assigns the first report from station DISK-A.
        savePrinterAssignment(printerAssignments("2"), fr, "ticket");
        loggedIn("DISK-B", 2);
        // Same user and report from another station: the existing row's station becomes DISK-B, as
        // checked below.
        savePrinterAssignment(printerAssignments("2"), fr, "bureau"); // updated, not added
        loggedIn("DISK-A", 2);
        // User 2's row for the second report, which the next save must update, leaving user 2 with
        // two rows.
        savePrinterAssignment(printerAssignments("2"), ar, "ticket");
        savePrinterAssignment(printerAssignments("2"), ar, "bureau"); // found with its blank
        loggedIn("DISK-C", 3);
        // User 3 gets his own row for the first report, making three rows in all.
        savePrinterAssignment(printerAssignments("3"), fr, "ticket");
        // Another cashier's row is not his to change, nor to delete.
        loggedIn("DISK-A", 2);
        // User 2 handing over user 3's rows must get a DbError for both update and delete.
        QVERIFY_THROWS_EXCEPTION(DbError, savePrinterAssignment(printerAssignments("3"), fr, "bureau"));
        QVERIFY_THROWS_EXCEPTION(DbError, deletePrinterAssignment(printerAssignments("3").first()));
        QCOMPARE(printerAssignments("2").size(), 2);
        // The administrator's list sees all three rows: two from user 2 and one from user 3.
        QCOMPARE(printerAssignments("1").size(), 3); // the administrator sees every row
        // The blank-ended report keeps its last printer, bureau.
        QCOMPARE(TestDatabase::scalar(
                     "select IMPRITION from ETAT_IMPRIMTION where ETAT = :E and CLS_UTILSATEUR = 2", { { "E", ar } })
                     .toString(),
            QStringLiteral("bureau"));
        QCOMPARE(TestDatabase::scalar(
                     "select ID_POSTE from ETAT_IMPRIMTION where ETAT = :E and CLS_UTILSATEUR = 2", { { "E", fr } })
                     .toString(),
            QStringLiteral("DISK-B"));

        // The administrator takes over the first shown row of that report.
        const Rows shown = printerAssignments("1");
        // The administrator's save takes over a shown row instead of adding one. The total stays
        // three, while users 2 and 3 together drop from three rows to two.
        loggedIn("DISK-ADMIN", 1);
        savePrinterAssignment(shown, fr, "ticket");
        QCOMPARE(printerAssignments("1").size(), 3);
        QCOMPARE(printerAssignments("2").size() + printerAssignments("3").size(), 2);

        // A missing printer or a missing report name is refused with AppError.
        QVERIFY_THROWS_EXCEPTION(AppError, savePrinterAssignment({}, fr, QString()));
        QVERIFY_THROWS_EXCEPTION(AppError, savePrinterAssignment({}, QString(), "ticket"));
    }

    void assignmentWindow()
    {
        TestDatabase test;
        // The window reads station and user from the session. MoneyRecord and the database act for
        // the same station and user, so saved rows carry them.
        Session state;
        state.stationIdentifier = "DISK-TEST";
        state.userKey = "2";
        MoneyRecord::setStation(state.stationIdentifier);
        TestDatabase::actAs(2);
        auto *window = new TETAT_IMPRIMENT(state);
        window->show();
        // Focus and key handling need an active window.
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *printers = window->findChild<QComboBox *>("cxComboBox1");
        // The printer list must offer the scheduler's queue.
        QVERIFY(printers->findText("ticket") >= 0);
        // Index 1 selects the second printable report, which the grid check below expects.
        window->findChild<QComboBox *>("cxComboBox2")->setCurrentIndex(1);
        printers->setCurrentIndex(printers->findText("ticket"));
        // SpeedButton2 saves; the grid then shows a single row with that report and the session's
        // station.
        window->findChild<QPushButton *>("SpeedButton2")->click();
        auto *grid = window->findChild<DataGrid *>("CRDBGrid1");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->rows().first().value("ETAT").toString(), printableReports().at(1));
        QCOMPARE(grid->rows().first().value("ID_POSTE").toString(), QStringLiteral("DISK-TEST"));

        // A name typed in that is not among the listed printers is not saved, and one message is
        // shown.
        printers->setEditText("pas une imprimante");
        window->findChild<QPushButton *>("SpeedButton2")->click();
        QCOMPARE(MessageBoxes::takeRecorded().size(), 1); // refused: not a listed printer

        // Delete asks first: Cancel keeps the row, and Ok removes it from both the grid and
        // ETAT_IMPRIMTION.
        MessageBoxes::queueAnswer(QMessageBox::Cancel);
        window->findChild<QToolButton *>("DBNavigator1Delete")->click();
        QCOMPARE(grid->rowCount(), 1);
        MessageBoxes::queueAnswer(QMessageBox::Ok);
        window->findChild<QToolButton *>("DBNavigator1Delete")->click();
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(TestDatabase::scalar("select count(*) from ETAT_IMPRIMTION").toInt(), 0);
        window->close();
    }

    // Chosen with the keyboard: the arrow keys then Enter in the report's list
    // move on to the printer's, Enter there saves; the window stays open.
    void assignmentByKeyboard()
    {
        TestDatabase test;
        Session state;
        state.stationIdentifier = "DISK-TEST";
        state.userKey = "2";
        MoneyRecord::setStation(state.stationIdentifier);
        TestDatabase::actAs(2);
        TETAT_IMPRIMENT window(state);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *reports = window.findChild<QComboBox *>("cxComboBox2");
        auto *printers = window.findChild<QComboBox *>("cxComboBox1");
        reports->setFocus();
        // Down moves to the next report, and Return must pass focus to the printer list rather
        // than close the window.
        QTest::keyClick(reports, Qt::Key_Down);
        QTest::keyClick(reports, Qt::Key_Return);
        QVERIFY(window.isVisible());
        QCOMPARE(QApplication::focusWidget(), printers);
        printers->setCurrentIndex(printers->findText("ticket"));
        // Return in the printer list saves, and the row for DISK-TEST then names ticket.
        QTest::keyClick(printers, Qt::Key_Return);
        QVERIFY(window.isVisible());
        QCOMPARE(TestDatabase::scalar("select IMPRITION from ETAT_IMPRIMTION where ID_POSTE = 'DISK-TEST'").toString(),
            QStringLiteral("ticket"));
    }

    // The administrator sees two rows of the same report: saving changes the
    // first one in the order shown, after a sort by a column title.
    void savingFollowsTheOrderShown()
    {
        TestDatabase test;
        // Two rows of the first report for user 2. Loaded order puts zebra at DISK-A first, but an
        // ascending sort on the printer column puts avant at DISK-Z first.
        const QString insert = "insert into ETAT_IMPRIMTION (ETAT, IMPRITION, ID_POSTE, CLS_UTILSATEUR) values "
                               "(:E, :I, :S, 2)";
        test.db().execute(
            insert, { { "E", printableReports().at(0) }, { "I", "zebra" }, { "S", "DISK-A" } }); // first as loaded
        test.db().execute(
            insert, { { "E", printableReports().at(0) }, { "I", "avant" }, { "S", "DISK-Z" } }); // first once sorted
        Session state;
        state.stationIdentifier = "DISK-NEW";
        state.userKey = "1";
        MoneyRecord::setStation(state.stationIdentifier);
        // User 1 is the administrator, who sees both rows.
        TestDatabase::actAs(1);
        TETAT_IMPRIMENT window(state);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Reorders the shown rows by the printer column; the save must take the first row in this
        // order, not in loading order.
        window.findChild<DataGrid *>("CRDBGrid1")->sortBy("CRDBGrid1IMPRITION", Qt::AscendingOrder);
        window.findChild<QComboBox *>("cxComboBox2")->setCurrentIndex(0);
        auto *printers = window.findChild<QComboBox *>("cxComboBox1");
        printers->setCurrentIndex(printers->findText("ticket"));
        window.findChild<QPushButton *>("SpeedButton2")->click();
        // The avant row was the one taken over: it is gone and one row now has station DISK-NEW,
        // while zebra's row stays at DISK-A.
        QCOMPARE(TestDatabase::scalar("select ID_POSTE from ETAT_IMPRIMTION where IMPRITION = 'zebra'").toString(),
            QStringLiteral("DISK-A"));
        QCOMPARE(TestDatabase::scalar("select count(*) from ETAT_IMPRIMTION where IMPRITION = 'avant'").toInt(), 0);
        QCOMPARE(TestDatabase::scalar("select count(*) from ETAT_IMPRIMTION where ID_POSTE = 'DISK-NEW'").toInt(), 1);
    }

    // The cash journal's "Imprimer": a picture of the window, at its size on
    // screen, on the default printer; without one, a message and no job.
    void journalPicturePrintsOnTheDefaultQueue()
    {
        // No default destination is set yet, so the click must end in exactly one message and no
        // connection on the printer port.
        TF_Caisse_Total journal;
        journal.findChild<QPushButton *>("cxButton1")->click();
        const QList<MessageBoxes::Box> said = MessageBoxes::takeRecorded();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().text.contains(QStringLiteral("la fenêtre n'a pas été imprimée")),
            qPrintable(said.first().text));
        QVERIFY(!printerPort.hasPendingConnections());

        // Makes ticket the scheduler's default destination; the same click must now print without
        // any message.
        lpadmin({ "-d", "ticket" });
        journal.findChild<QPushButton *>("cxButton1")->click();
        QVERIFY(MessageBoxes::takeRecorded().isEmpty());
        const QByteArray data = receiveJob();
        QVERIFY2(data.startsWith("%PDF"), data.left(40).constData());
        // The picture in the PDF must be 880 by 511, the journal window's size on screen.
        QVERIFY2(data.contains("/Width 880") && data.contains("/Height 511"), "the window's picture, at its size");
    }

    // With the scheduler stopped there is no printer: a message, no hang.
    void noPrinterIsSaid()
    {
        // Stops the scheduler the whole file shares; with no printer named, printReport must throw
        // an AppError mentioning imprimante instead of hanging.
        cups.stop();
        try {
            printReport(sampleReceipt(), QString());
            QFAIL("printed");
        } catch (const AppError &error) {
            QVERIFY2(outcomeText(error.outcome()).contains(QStringLiteral("imprimante")),
                qPrintable(outcomeText(error.outcome())));
        }
    }
};

// Runs the private slots in declaration order, which the shared scheduler relies on.
QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
