// Scan to screen, as the cashier feels it: the real main window, a 13-digit
// barcode typed key by key and Enter (as a scanner types it), timed until the
// window has painted the basket row, the lines and the total.
//   window-bench DATABASE LABEL      (run with QT_QPA_PLATFORM=offscreen)
// On a copy of a database filled by "talvo-db seed --sales N": it adds the
// administrator (admin, 1234) to log in. Prints one line: LABEL, median and
// 99th percentile in milliseconds.

#include "app/UFliste_vent_comptoir_codebarre.h"
#include "bench/bench_support.h"
#include "users/password.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>

namespace {

TPassw *loginWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *login = qobject_cast<TPassw *>(widget); login && login->isVisible())
            return login;
    }
    return nullptr;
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
        QTextStream(stdout)
            << QStringLiteral("| %1 | %2 | %3 |\n").arg(args[2]).arg(scan.median, 0, 'f', 2).arg(scan.p99, 0, 'f', 2);
    } catch (const AppError &error) {
        QTextStream(stderr) << error.message() << "\n";
        return 1;
    }
    return 0;
}
