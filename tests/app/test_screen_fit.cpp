/*
 * Opens each window of the program on a 1024×768 screen, once with the French and once with the
 * Arabic setting, and collects every layout fault into one list instead of stopping at the first.
 * main points the offscreen platform at a one-screen configuration before the application exists.
 * everyWindowFits then starts a running station and fills its main window. It hands that window,
 * each window from its list of factories and the receipt preview's modal window to check. check
 * measures each window against the screen and its own minimum size, then every visible grid's
 * headers, cells and horizontal scroll bar, and it can save a picture.
 */
#include "core/receipt/receipt.h"
#include "gui/cash/UAlimontation_Caisse.h"
#include "gui/cash/URetr_Caisse.h"
#include "gui/cash/U_Caisse_Total.h"
#include "gui/cash/U_Caisse_Total_Caisse.h"
#include "gui/cash/till_closing_window.h"
#include "gui/checkout/UListe_vente_codebarre_enattent.h"
#include "gui/checkout/clacul_comptoir.h"
#include "gui/checkout/uF_remise_comptoir_codebarre.h"
#include "gui/main/station_setup.h"
#include "gui/printing/choix_etat_impriment.h"
#include "gui/report/receipt_report.h"
#include "gui/report/report_designer.h"
#include "gui/users/GestionUtils.h"
#include "gui/users/password.h"
#include "gui/users/saisie_utilisateur.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/placement.h"
#include "gui/widgets/translator.h"
#include "tests/support/modal.h"
#include "tests/support/running_station.h"
#include "tools/talvo-db/demo_seed.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTemporaryFile>
#include <QTest>

// Every window on a 1024×768 screen, in French and in Arabic: the whole window
// on the screen, never smaller than its layout needs (a button cut off), and
// every grid's headers and texts whole, all its columns in view. With
// TALVO_SCREENSHOTS set to a folder, each window is saved there as a picture.
class TestScreenFit : public QObject
{
    Q_OBJECT

private:
    // The running program for the current language row; replaced at each row and reset before the
    // verdict.
    std::unique_ptr<RunningStation> station;
    // Fault lines gathered by check across one row, cleared at its start and joined into the
    // failure message, so one run names every window that does not fit.
    QStringList faults;

    void check(QWidget *window, const QString &language)
    {
        // Names the window by its class and language, as in "StationSetup-ar", for the fault lines
        // and the picture's file name.
        const QString name = QString::fromLatin1(window->metaObject()->className()) + QLatin1Char('-') + language;
        const QRect screen = window->screen()->availableGeometry();
        // The window's own height leaves out its title bar, so titleBarAllowance is kept free
        // below the screen height.
        if (window->width() > screen.width() || window->height() > screen.height() - titleBarAllowance)
            faults << QStringLiteral("%1: %2×%3 on a %4×%5 screen")
                          .arg(name)
                          .arg(window->width())
                          .arg(window->height())
                          .arg(screen.width())
                          .arg(screen.height());
        // A window shown smaller than its layout's minimum hint squeezes or clips its widgets,
        // such as a button cut off.
        const QSize least = window->minimumSizeHint();
        if (window->width() < least.width() || window->height() < least.height())
            faults << QStringLiteral("%1: %2×%3, smaller than its layout's %4×%5")
                          .arg(name)
                          .arg(window->width())
                          .arg(window->height())
                          .arg(least.width())
                          .arg(least.height());
        // Hidden grids and hidden columns are skipped: only what the user sees must fit.
        for (const DataGrid *grid : window->findChildren<DataGrid *>()) {
            if (!grid->isVisible())
                continue;
            const QTableView *view = grid->view();
            const QHeaderView *header = view->horizontalHeader();
            for (int column = 0; column < header->count(); ++column) {
                if (header->isSectionHidden(column))
                    continue;
                const QString what = QStringLiteral("%1: %2 column %3 «%4»")
                                         .arg(name, grid->objectName())
                                         .arg(column)
                                         .arg(view->model()->headerData(column, Qt::Horizontal).toString());
                // A section narrower than its size hint shows its title elided.
                if (header->sectionSize(column) < header->sectionSizeHint(column))
                    faults << what + QStringLiteral(": header cut");
                // A text wider than its cell on a one-line row is elided (a barcode "200000000…").
                const int padding = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
                for (int row = 0; row < view->model()->rowCount(); ++row) {
                    const QString text = view->model()->index(row, column).data().toString();
                    // A row at least two font lines tall is taken to wrap its text, so only
                    // shorter rows report it cut.
                    if (view->fontMetrics().horizontalAdvance(text) + padding > header->sectionSize(column)
                        && view->rowHeight(row) < 2 * view->fontMetrics().height())
                        faults << what + QStringLiteral(": «%1» cut").arg(text);
                }
            }
            // A scroll range above zero means the columns together are wider than the view, so
            // some are out of sight.
            if (view->horizontalScrollBar()->maximum() > 0)
                faults << QStringLiteral("%1: %2 scrolls sideways").arg(name, grid->objectName());
        }
        // Pictures are saved only when the variable names a folder.
        if (const QString folder = qEnvironmentVariable("TALVO_SCREENSHOTS"); !folder.isEmpty())
            window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    // Shows the window, lets the event loop run 50 ms so layouts settle, checks it and closes it;
    // the caller deletes it.
    void show(QWidget *window, const QString &language)
    {
        window->show();
        QTest::qWait(50); // laid out, its grids shared
        check(window, language);
        window->close();
    }

private slots:
    // Message boxes are recorded rather than shown, so none waits for a click during the run.
    void initTestCase() { MessageBoxes::recordInsteadOfShowing(); }

    // Runs everyWindowFits once per language.
    void everyWindowFits_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("French") << false;
        QTest::newRow("Arabic") << true;
    }

    void everyWindowFits()
    {
        QFETCH(bool, arabic);
        faults.clear();
        const QString language = arabic ? QStringLiteral("ar") : QStringLiteral("fr");
        // The screen must be exactly 1024×768: on any other screen the row fails here rather than
        // measuring against a different size.
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
        // The lambda given to the station writes Long.TXT with "A" for the Arabic row and "F" for
        // the French one.
        station = std::make_unique<RunningStation>(true, [arabic] {
            QFile file("Long.TXT");
            file.open(QIODevice::WriteOnly);
            file.write(arabic ? "A\r\n" : "F\r\n");
        });
        // Logs in as the demo administrator, then scans two codes into the main window so its
        // grids hold rows before it is checked.
        QVERIFY(station->logIn(DemoUsers::adminName, DemoUsers::adminPassword));
        station->scanAndValidate("2000000000138");
        station->child<QLineEdit>("cxTextEdit1")->setText("2000000000107");
        QTest::keyClick(station->child<QLineEdit>("cxTextEdit1"), Qt::Key_Return);
        QTest::qWait(50);
        check(&station->window(), language);

        // A session for the administrator with user key "1"; the factories below take it by
        // reference, and it outlives every window they make.
        Session session = Session();
        session.userKey = QStringLiteral("1");
        session.userName = DemoUsers::adminName;
        const QList<std::function<QWidget *()>> windows {
            [&] { return new TF_liste_vente_codearre_enattent(session); },
            [&] { return new TF_Calcul_comptoir(1234.5); },
            [&] { return new TF_remise_comptoir_codebarre(1234.5); },
            [&] { return new TGUtils; },
            [&] { return new TF_sasis_utilisateur; },
            [&] { return new TAlimontation_Caisse(session); },
            [&] { return new TRetr_Caisse(session); },
            [&] { return new TF_Caisse_Total; },
            [&] { return new TF_Caisse_Total_Caisse; },
            [&] { return new TF_Cloture_Caisse(session); },
            [&] { return new TF_Liste_Clotures(session); },
            [&] { return new TETAT_IMPRIMENT(session); },
            [&] { return new TPassw("SERVEUR", "Magasin"); },
            [&] { return new StationSetup; },
            [&] {
                return new ReportDesigner({ builtInReceiptLayout(), QStringLiteral("Etat/Ticket_FR.fr3"), {},
                    QStringLiteral("Ticet"), builtInReceiptLayout() });
            },
        };
        // Each window is made, checked and deleted before the next, so only one is open at a time.
        for (const auto &make : windows) {
            QWidget *window = make();
            show(window, language);
            delete window;
        }
        {
            // The preview opens a modal window that blocks until it is closed; the hook checks
            // that window and closes it, which lets preview return.
            ReceiptReport receipt(ReceiptReport::Source::SalesList, &station->window());
            WhenModalShown looking([&](QWidget *modal) {
                check(modal, language);
                modal->close();
            });
            receipt.preview(1);
        }
        // The station is torn down before the verdict, since a failing QVERIFY2 leaves the
        // function at once.
        station.reset();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

// A screen of 1024×768 for the offscreen platform; a real one (Xvfb) is taken as it is.
int main(int argc, char **argv)
{
    // The configuration file must exist while the application reads it, so it is declared before
    // QApplication and kept to the end of main.
    QTemporaryFile screens(QDir::temp().filePath(QStringLiteral("talvo-screen-XXXXXX.json")));
    // Only the offscreen platform is pointed at the file; any other platform keeps its own screen,
    // which everyWindowFits then requires to be 1024×768.
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"))) {
        screens.open();
        screens.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1024, "height": 768,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        // Rewrites the platform variable to pass the file as its configfile option; this has to
        // happen before QApplication reads the variable.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_fit.moc"
