// What the cashier feels, through the real main window:
// - scan to screen: a 13-digit barcode typed key by key and Enter (as a scanner
//   types it), timed until the window has painted the basket row, the lines and
//   the total;
// - F5 to receipt: F5 on a basket of one sale, timed until the validation is
//   written and the receipt (the layout "talvo-db receipt-layout" writes) has
//   been handed to CUPS, here a private scheduler whose default queue writes
//   to /dev/null.
//   window-bench DATABASE LABEL      (run with QT_QPA_PLATFORM=offscreen)
// On a copy of a database filled by "talvo-db seed --sales N": it adds the
// administrator (admin, 1234) to log in, and validates 200 of its open sales.
// Prints one line: LABEL, then median and 99th percentile in milliseconds of
// each.

#include "bench/bench_support.h"
#include "core/checkout/checkout.h"
#include "gui/main/UFliste_vent_comptoir_codebarre.h"
#include "gui/users/password.h"
#include "tests/support/private_cups.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <cups/cups.h>

namespace {

TPassw *loginWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *login = qobject_cast<TPassw *>(widget); login && login->isVisible())
            return login;
    }
    return nullptr;
}

int jobsHandedOver()
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: window-bench DATABASE LABEL\n";
        return 2;
    }
    try {
        PrivateCups cups;
        for (const QString &failure :
            { cups.start(), cups.lpadmin({ "-p", "bench", "-E", "-v", "file:///dev/null", "-m", "raw" }),
                cups.lpadmin({ "-d", "bench" }) }) {
            if (!failure.isEmpty())
                throw AppError(failure);
        }
        Database &db = openBenchDatabase(args[1]);
        db.execute("update or insert into UTILISA (CLE_USER, NAME, PASS, BLOQUE) values (1, 'admin', '1234', "
                   "'False') matching (CLE_USER)");
        const Rows open = db.select("select first 400 CODE_BRRE from VENT_COMTPOI_CODEBARRE where VALIDE is null");
        db.close();

        QTemporaryDir folder;
        QFile settings(folder.filePath("Ch.txt"));
        settings.open(QIODevice::WriteOnly);
        settings.write("TALVO\r\nBanc\r\n\r\n" + args[1].toUtf8() + "\r\n");
        settings.close();
        QDir::setCurrent(folder.path());
        QDir().mkdir("Etat");
        if (QProcess::execute(QCoreApplication::applicationDirPath() + "/talvo-db",
                { "receipt-layout", folder.filePath("Etat/Ticket_FR.fr3") })
            != 0)
            throw AppError("talvo-db receipt-layout failed");
        TFliste_vent_comptoir_codebarre window;
        window.FormCreate({ 0, QStringLiteral("BENCH") });
        window.show();
        if (!QTest::qWaitFor([] { return loginWindow() != nullptr; }, 20000))
            throw AppError("no login window");
        TPassw *login = loginWindow();
        login->findChild<QComboBox *>("cxTextEdit1")->setEditText("admin");
        login->findChild<QLineEdit *>("cxTextEdit2")->setText("1234");
        login->findChild<QPushButton *>("cButton1")->click();
        if (!QTest::qWaitFor([] { return loginWindow() == nullptr; }, 20000))
            throw AppError("the login did not close");
        // The function keys are the active window's, as at the checkout.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            throw AppError("the main window is not active");

        auto *box = window.findChild<QLineEdit *>("cxTextEdit1");
        auto *empty = window.findChild<QToolButton *>("cxButton14");
        QList<double> times;
        for (int run = 0; run < open.size(); ++run) {
            empty->click(); // one sale in the basket each time
            QCoreApplication::processEvents();
            box->setFocus();
            QElapsedTimer clock;
            clock.start();
            QTest::keyClicks(box, open[run].value(0).toString());
            QTest::keyClick(box, Qt::Key_Return);
            window.repaint(); // the basket row, the lines and the total, painted
            times.append(clock.nsecsElapsed() / 1e6);
        }
        times = times.mid(20); // the first scans read the pages from disk
        const Figures scan = figures(times);

        window.findChild<QCheckBox *>("cxCheckBox1")->setChecked(false); // no discount window
        window.findChild<QCheckBox *>("cxCheckBox2")->setChecked(false); // no preview
        window.findChild<QCheckBox *>("cxCheckBox3")->setChecked(true); // printed after validation
        // Validated on its thread: the receipt is handed over once the window
        // hears of it, before this loop does.
        QEventLoop validationEnd;
        QObject::connect(&window.checkout(), &Checkout::validated, &validationEnd, &QEventLoop::quit);
        QObject::connect(&window.checkout(), &Checkout::validationFailed, &validationEnd, &QEventLoop::quit);
        const int jobsBefore = jobsHandedOver();
        const int validations = 200;
        times.clear();
        for (int run = 0; run < validations; ++run) {
            empty->click();
            box->setFocus();
            QTest::keyClicks(box, open[run].value(0).toString());
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
            QElapsedTimer clock;
            clock.start();
            QTest::keyClick(window.focusWidget(), Qt::Key_F5); // starts the validation
            if (window.checkout().isValidating())
                validationEnd.exec();
            times.append(clock.nsecsElapsed() / 1e6);
        }
        if (jobsHandedOver() - jobsBefore != validations)
            throw AppError(QStringLiteral("%1 receipts reached CUPS for %2 validations")
                               .arg(jobsHandedOver() - jobsBefore)
                               .arg(validations));
        const Figures validation = figures(times.mid(5));
        QTextStream(stdout) << tableRow(args[2], { scan, validation });
    } catch (const AppError &error) {
        QTextStream(stderr) << error.outcome().technical() << "\n";
        return 1;
    }
    return 0;
}
