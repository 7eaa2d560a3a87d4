/*
 * Qt Test cases that run a whole station, log in and validate a ticket, then check what F9, F5 and
 * the preview and design buttons lead to, and how receipt layout files under Etat are read, saved,
 * backed up and reported when damaged or missing. WhenModalShown callbacks read each modal window
 * and close it so that every click returns, and message boxes are recorded instead of shown so
 * helpers can read them afterwards. Each test builds its own station through start(); cleanup
 * drops it and empties the recorded boxes, so one test's messages never reach the next.
 */
#include "core/receipt/receipt.h"
#include "gui/report/report_designer.h"
#include "gui/report/report_preview.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/translator.h"
#include "tests/support/modal.h"
#include "tests/support/private_cups.h"
#include "tests/support/running_station.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

// The receipt as the checkout prints and previews it, through a CUPS of the
// test's own with no printer, whatever printers the machine has: a print
// shows up as the message that says so.
class TestCheckoutReceipt : public QObject
{
    Q_OBJECT

private:
    // Started in initTestCase and stopped in cleanupTestCase, so one print server serves every
    // test.
    PrivateCups cups;
    // Made fresh by start() in each test and reset in cleanup.
    std::unique_ptr<RunningStation> station;

    // Each test calls this first: it builds a new station, logs in and validates one ticket.
    void start()
    {
        station = std::make_unique<RunningStation>();
        QVERIFY(station->logIn("admin", "1234"));
        station->scanAndValidate("2000000000114"); // a ticket of this run, nothing printed
        // Later checks count from 6, such as the ticket number 7 shown after the next validation.
        QCOMPARE(station->window().session().lastTicketNumber, 6);
    }

    // What F9 (or a button) led to: "preview", "print" or "nothing".
    QString outcome(const std::function<void()> &trigger)
    {
        // The watcher runs for each modal the trigger opens and closes it, so trigger() returns.
        QString seen = "nothing";
        WhenModalShown watch([&](QWidget *modal) {
            if (qobject_cast<ReportPreview *>(modal))
                seen = "preview";
            modal->close();
        });
        trigger();
        const QList<MessageBoxes::Box> boxes = MessageBoxes::takeRecorded();
        // A print is known only from the first recorded box naming the printer; this check runs
        // after the watcher, so print outranks preview.
        if (!boxes.isEmpty() && boxes.first().text.contains("imprimante"))
            seen = "print";
        return seen;
    }

    // "Apercu" (the preview of the last ticket): the texts it shows.
    QStringList previewTexts()
    {
        QStringList texts;
        WhenModalShown previewing([&](QWidget *modal) {
            if (auto *preview = qobject_cast<ReportPreview *>(modal)) {
                // Copies the text of every item of the prepared report before the preview is
                // closed.
                for (const PreparedReport::Item &item : preview->report().items)
                    texts.append(item.text);
            }
            modal->close();
        });
        station->child<QPushButton>("cxButton13")->click();
        return texts;
    }

private slots:
    void initTestCase()
    {
        // Recording must be on before any station is built, so no box ever waits for a click.
        MessageBoxes::recordInsteadOfShowing();
        const QString failure = cups.start();
        // A non-empty failure text says why the server did not start.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    void cleanupTestCase() { cups.stop(); }
    void cleanup()
    {
        station.reset();
        // Drains the boxes the test left, so outcome() in the next test sees only its own.
        MessageBoxes::takeRecorded();
    }

    void f9FollowsTheOptions_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<QString>("expected");
        QTest::newRow("preview on") << true << true << "preview";
        QTest::newRow("preview on, direct off") << true << false << "preview";
        QTest::newRow("both off: a copy") << false << false << "print";
        QTest::newRow("direct on: nothing") << false << true << "nothing";
    }

    void f9FollowsTheOptions()
    {
        QFETCH(bool, preview);
        QFETCH(bool, direct);
        QFETCH(QString, expected);
        start();
        // cxCheckBox2 takes the preview column and cxCheckBox3 the direct column.
        station->child<QCheckBox>("cxCheckBox2")->setChecked(preview);
        station->child<QCheckBox>("cxCheckBox3")->setChecked(direct);
        // F9 is sent to whichever widget has focus.
        QCOMPARE(outcome([&] { QTest::keyClick(station->window().focusWidget(), Qt::Key_F9); }), expected);
        // "Apercu" previews whatever the options say.
        QCOMPARE(outcome([&] { station->child<QPushButton>("cxButton13")->click(); }), QStringLiteral("preview"));
    }

    void printedAfterValidationWhenAsked()
    {
        start();
        station->child<QCheckBox>("cxCheckBox1")->setChecked(false);
        station->child<QCheckBox>("cxCheckBox3")->setChecked(true);
        auto *barcode = station->child<QLineEdit>("cxTextEdit1");
        QTest::keyClicks(barcode, "2000000000107");
        QTest::keyClick(barcode, Qt::Key_Return);
        // With the direct option on, validating with F5 prints.
        QCOMPARE(outcome([&] { station->pressF5(); }), QStringLiteral("print"));
        // start() left the last ticket number at 6, so 7 is this ticket.
        QCOMPARE(station->child<QLabel>("Label3")->text(), QStringLiteral("7")); // validated all the same
    }

    // The designer saves the layout file; the next receipt follows it.
    void designerChangesTheNextReceipt()
    {
        start();
        // The test needs no layout file before the designer saves one.
        QVERIFY(!QFile::exists("Etat/Ticket_FR.fr3"));
        QString saved;
        // Any other modal is closed as it is; in the designer the shop name is replaced and saved,
        // and saved records that the save ran.
        WhenModalShown designing([&](QWidget *modal) {
            auto *designer = qobject_cast<ReportDesigner *>(modal);
            if (!designer) {
                modal->close();
                return;
            }
            QString text = designer->editor()->toPlainText();
            text.replace("Voderez Market", "Chez Nadia");
            designer->editor()->setPlainText(text);
            designer->findChild<QPushButton *>("saveButton")->click();
            saved = "yes";
        });
        station->child<QPushButton>("cxButton12")->click();
        QCOMPARE(saved, QStringLiteral("yes"));
        QVERIFY(QFile::exists("Etat/Ticket_FR.fr3"));

        const QStringList texts = previewTexts();
        QVERIFY2(texts.contains("Chez Nadia"), qPrintable(texts.join('|')));
        // An empty notice shows the receipt was built from the saved file without complaint.
        QVERIFY(station->window().notice().isEmpty()); // the file was there
    }

    // The designer opens the shop's own file, never overwrites it without a save
    // on purpose, keeps the previous one as a backup, and asks before losing edits.
    void designerKeepsTheShopLayout()
    {
        start();
        QDir().mkpath("Etat");
        QFile shop("Etat/Ticket_FR.fr3");
        QVERIFY(shop.open(QIODevice::WriteOnly));
        // The shop's file is the built-in layout with its name changed, so opening it can be told
        // apart from opening the built-in one.
        shop.write(builtInReceiptLayout().toXml().replace("Voderez Market", "Chez Nadia"));
        shop.close();
        const auto fileText = [] {
            QFile file("Etat/Ticket_FR.fr3");
            // Gives an empty string when the file cannot be opened, so the contains checks fail
            // cleanly.
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // Designs with `act` on the designer, then closes it if it is still open.
        const auto design = [&](const std::function<void(ReportDesigner *)> &act) {
            WhenModalShown designing([&](QWidget *modal) {
                if (auto *designer = qobject_cast<ReportDesigner *>(modal))
                    act(designer);
                // A queued Ok answers the question about unsaved edits, if one is asked, when the
                // designer is closed here.
                if (modal->isVisible()) {
                    MessageBoxes::queueAnswer(QMessageBox::Ok);
                    modal->findChild<QPushButton *>("closeButton")->click();
                }
            });
            station->child<QPushButton>("cxButton12")->click();
        };

        QString opened;
        bool stayedOpen = false;
        design([&](ReportDesigner *designer) {
            opened = designer->editor()->toPlainText();
            designer->editor()->appendPlainText("<!-- essai -->");
            // Cancel to the close question keeps the designer open with the edit unsaved.
            MessageBoxes::queueAnswer(QMessageBox::Cancel);
            designer->findChild<QPushButton *>("closeButton")->click(); // asked, and it stays
            stayedOpen = designer->isVisible();
        });
        QVERIFY2(opened.contains("Chez Nadia"), "the designer did not open the shop's file");
        QVERIFY(stayedOpen);
        // After the designer is finally closed with Ok, the file still holds the shop's text and
        // not the appended comment, and no backup exists because nothing was saved.
        QVERIFY(fileText().contains("Chez Nadia"));
        QVERIFY(!fileText().contains("essai"));
        QVERIFY(!QFile::exists("Etat/Ticket_FR.fr3.bak"));
        const QList<MessageBoxes::Box> asked = MessageBoxes::takeRecorded();
        // At least one question was asked, and the first one is about unsaved changes.
        QVERIFY(asked.size() >= 1 && asked.first().text.contains("pas enregistrées"));

        design([&](ReportDesigner *designer) {
            // Restore brings back the built-in text, which still has the default name, so the
            // replace gives Chez Samir.
            designer->findChild<QPushButton *>("restoreButton")->click();
            QString text = designer->editor()->toPlainText();
            designer->editor()->setPlainText(text.replace("Voderez Market", "Chez Samir"));
            designer->findChild<QPushButton *>("saveButton")->click();
        });
        QVERIFY(fileText().contains("Chez Samir"));
        QFile backup("Etat/Ticket_FR.fr3.bak");
        QVERIFY(backup.open(QIODevice::ReadOnly));
        // The save kept the previous file, with Chez Nadia, as the .bak file.
        QVERIFY(QString::fromUtf8(backup.readAll()).contains("Chez Nadia"));
    }

    // A picture of the layout that is not there: the receipt goes without it,
    // and the window says so once.
    void missingPictureIsSaidOnce()
    {
        start();
        ReportLayout layout = builtInReceiptLayout();
        // A picture object pointing to a file that does not exist, added to the first band of the
        // built-in layout.
        ReportObject picture;
        picture.kind = ReportObject::Picture;
        picture.text = "Etat/logo-absent.png";
        picture.width = 20;
        picture.height = 10;
        layout.bands.first().objects.append(picture);
        QDir().mkpath("Etat");
        // Written at defaultReceiptLayoutPath so the station reads it for the next receipt.
        QFile file(defaultReceiptLayoutPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(layout.toXml());
        file.close();
        // Two previews: the notice must name the missing picture after the first one and stay
        // empty after the second.
        for (int i = 0; i < 2; ++i) {
            WhenModalShown closing([](QWidget *modal) { modal->close(); });
            station->child<QPushButton>("cxButton13")->click();
            if (i == 0) {
                QVERIFY2(
                    station->window().notice().contains("logo-absent.png"), qPrintable(station->window().notice()));
                // Cleared by hand so that a second notice would show.
                station->child<QLabel>("notice")->clear();
            }
        }
        QVERIFY(station->window().notice().isEmpty());
    }

    // A damaged layout file does not lock the shop out of its receipts: they
    // print with the program's layout, said once; the designer opens on the
    // damaged text with its fault, and "Modèle d'origine" then a save mend it.
    void damagedLayoutIsSaidThenMended()
    {
        start();
        QDir().mkpath("Etat");
        // The memo tag is never closed and report has no end tag, so reading this as XML fails.
        const QByteArray damaged = "<report>\n  <band kind=\"title\" height=\"20\"><memo text=\"x\"</band>\n";
        {
            QFile file("Etat/Ticket_FR.fr3");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        QStringList texts;
        // The same two-pass check as for the missing picture, but through previewTexts so the
        // receipt's texts are kept.
        for (int i = 0; i < 2; ++i) {
            texts += previewTexts();
            if (i == 0) {
                QVERIFY2(station->window().notice().contains("illisible")
                        && station->window().notice().contains("Modifier Etat"),
                    qPrintable(station->window().notice()));
                station->child<QLabel>("notice")->clear();
            }
        }
        // The built-in name shows the receipt fell back to the program's layout.
        QVERIFY2(texts.contains("Voderez Market"), qPrintable(texts.join('|')));
        QVERIFY(station->window().notice().isEmpty()); // said once
        // The damage is reported in the notice only, never in a message box.
        QVERIFY(MessageBoxes::takeRecorded().isEmpty());

        QString shown;
        QString problem;
        WhenModalShown designing([&](QWidget *modal) {
            auto *designer = qobject_cast<ReportDesigner *>(modal);
            if (!designer) {
                modal->close();
                return;
            }
            shown = designer->editor()->toPlainText();
            // QTRY_VERIFY waits for the problem label, which may be filled after the designer
            // shows.
            QTRY_VERIFY(!designer->findChild<QLabel *>("problem")->text().isEmpty());
            problem = designer->findChild<QLabel *>("problem")->text();
            // Restoring and then saving overwrites the damaged file with the built-in layout.
            designer->restoreDefaultClick();
            designer->findChild<QPushButton *>("saveButton")->click();
        });
        station->child<QPushButton>("cxButton12")->click();
        // The designer shows the damaged bytes unchanged rather than the built-in text.
        QCOMPARE(shown.toUtf8(), damaged);
        try {
            ReportLayout::fromXml(damaged);
            QFAIL("the damaged layout was read");
        } catch (const AppError &error) {
            // The label must say the same as the error the XML reader throws for these bytes.
            QCOMPARE(problem, phrase(error.outcome()));
        }
        // After the save, the layout loads with no damage.
        QVERIFY(!loadReceiptLayout().damage);
    }

    void missingLayoutIsSaidOnce()
    {
        start();
        // No layout file was written, so both previews use the program's layout; only the first
        // must name the missing file.
        for (int i = 0; i < 2; ++i) {
            WhenModalShown closing([](QWidget *modal) { modal->close(); });
            station->child<QPushButton>("cxButton13")->click();
            if (i == 0) {
                QVERIFY(station->window().notice().contains("Ticket_FR.fr3"));
                QVERIFY(station->window().statusPanel(1)->isVisible()); // the panels stay in view
                station->child<QLabel>("notice")->clear();
            }
        }
        QVERIFY(station->window().notice().isEmpty());
    }
};

QTEST_MAIN(TestCheckoutReceipt)
#include "test_checkout_receipt.moc"
