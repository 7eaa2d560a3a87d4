#include "core/base/display_format.h"
#include "core/checkout/checkout.h"
#include "core/receipt/receipt.h"
#include "gui/cash/UAlimontation_Caisse.h"
#include "gui/cash/URetr_Caisse.h"
#include "gui/cash/U_Caisse_Total.h"
#include "gui/cash/U_Caisse_Total_Caisse.h"
#include "gui/cash/till_closing_window.h"
#include "gui/checkout/UListe_vente_codebarre_enattent.h"
#include "gui/checkout/clacul_comptoir.h"
#include "gui/main/station_setup.h"
#include "gui/printing/choix_etat_impriment.h"
#include "gui/report/receipt_report.h"
#include "gui/report/report_designer.h"
#include "gui/report/report_preview.h"
#include "gui/texts/outcome_text.h"
#include "gui/users/GestionUtils.h"
#include "gui/users/password.h"
#include "gui/users/saisie_utilisateur.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/translator.h"
#include "tests/support/modal.h"
#include "tests/support/running_station.h"
#include "tools/talvo-db/demo_seed.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

// French or Arabic: the choice stored in Long.TXT, the switch, and which
// windows follow it.
class TestLanguage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RunningStation> station;

    static QByteArray languageFile()
    {
        QFile file("Long.TXT");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    // Opens the box's list, picks the item (none: Escape), and lets it close.
    void choose(const QString &item)
    {
        auto *box = station->child<QComboBox>("cxComboBox4");
        box->showPopup();
        if (!item.isEmpty())
            box->setCurrentIndex(box->findText(item));
        box->hidePopup();
        QTest::qWait(20);
        station->window().activateWindow(); // as a window manager gives it back
        QTRY_COMPARE(QApplication::activeWindow(), &station->window());
    }
    QString text(const char *name) { return station->child<QAbstractButton>(name)->text(); }

private slots:
    void initTestCase() { MessageBoxes::recordInsteadOfShowing(); }
    void cleanup()
    {
        station.reset();
        MessageBoxes::takeRecorded();
    }

    void storedChoice_data()
    {
        QTest::addColumn<QByteArray>("stored"); // "(none)": no file
        QTest::addColumn<bool>("arabic");
        QTest::newRow("no file") << QByteArray("(none)") << false;
        QTest::newRow("A") << QByteArray("A\r\n") << true;
        QTest::newRow("F") << QByteArray("F\r\n") << false;
        QTest::newRow("a") << QByteArray("a\r\n") << false;
        QTest::newRow("A and a blank") << QByteArray("A \r\n") << false;
        QTest::newRow("no line") << QByteArray("") << false;
    }

    // Read once at start-up, and never written until the box closes.
    void storedChoice()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, arabic);
        station = std::make_unique<RunningStation>(true, [&] {
            if (stored != "(none)") {
                QFile file("Long.TXT");
                file.open(QIODevice::WriteOnly);
                file.write(stored);
            }
        });
        QCOMPARE(station->child<QComboBox>("cxComboBox4")->currentText(), arabic ? "Arabe" : "Francais");
        QCOMPARE(QApplication::layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        QCOMPARE(station->window().layoutDirection(), Qt::LeftToRight); // the main window stays left to right
        QTRY_VERIFY(RunningStation::loginWindow());
        QCOMPARE(RunningStation::loginWindow()->findChild<QPushButton *>("cButton1")->text(),
            arabic ? QStringLiteral("دخول") : QStringLiteral("Entrer"));
        QCOMPARE(languageFile(), stored);
    }

    // Switched after login: the texts change, the user stays and still validates.
    void switchingKeepsTheUser()
    {
        station = std::make_unique<RunningStation>();
        QVERIFY(station->logIn(DemoUsers::cashierName, DemoUsers::cashierPassword));
        choose("Arabe");
        QCOMPARE(languageFile(), QByteArray("A\r\n"));
        QCOMPARE(text("cxButton1"), QStringLiteral("تأكيد البيع [ F5 ]"));
        QCOMPARE(station->window().statusPanel(1)->text(), QStringLiteral("المستخدم"));
        QCOMPARE(station->window().statusPanel(2)->text(), QStringLiteral("caissier"));
        QCOMPARE(station->child<QLabel>("Label1")->text(), QStringLiteral("2"));
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50")); // Algerian Arabic: Latin digits
        // Amounts read as in French all the same: one format in both languages.
        QCOMPARE(formatNumber(4635, ",0.00"), QString::fromUtf8("4\u202F635,00"));
        station->child<QLineEdit>("cxTextEdit1")->setText("2000000000107");
        QTest::keyClick(station->child<QLineEdit>("cxTextEdit1"), Qt::Key_Return);
        const QString total = station->child<QLineEdit>("cxCurrencyEdit8")->text();
        choose("Francais");
        QCOMPARE(station->child<QLineEdit>("cxCurrencyEdit8")->text(), total);
        choose("Arabe");

        QFile::remove("Long.TXT");
        choose("Arabe"); // closed without a change: written again
        QCOMPARE(languageFile(), QByteArray("A\r\n"));
        QFile::remove("Long.TXT");
        choose(QString()); // closed with Escape: written too
        QCOMPARE(languageFile(), QByteArray("A\r\n"));

        station->scanAndValidate("2000000000107");
        QCOMPARE(
            TestDatabase::scalar("select CLE_USER_VALIDE from VENT_COMTPOI_CODEBARRE where NUM_GLOBAL = 6").toInt(), 2);

        choose("Francais");
        QCOMPARE(languageFile(), QByteArray("F\r\n"));
        QCOMPARE(text("cxButton1"), QStringLiteral("Valider la Vente [ F5 ]"));
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    }

    // In Arabic the change calculator follows, the users window stays French.
    void windowsFollowTheirLocalizer()
    {
        station = std::make_unique<RunningStation>();
        QVERIFY(station->logIn(DemoUsers::adminName, DemoUsers::adminPassword));
        choose("Arabe");
        TF_Calcul_comptoir change(10);
        QCOMPARE(change.windowTitle(), QStringLiteral("الباقي "));
        QCOMPARE(change.layoutDirection(), Qt::LeftToRight);
        const Session session;
        TF_Cloture_Caisse closing(session);
        QCOMPARE(closing.windowTitle(), QStringLiteral("إقفال الصندوق"));
        QCOMPARE(closing.findChild<QPushButton *>("cxButton1")->text(), QStringLiteral("تأكيد الإقفال"));
        TF_Liste_Clotures closings(session);
        QCOMPARE(closings.windowTitle(), QStringLiteral("الإقفالات السابقة"));
        TGUtils users;
        QCOMPARE(users.windowTitle(), QStringLiteral("Gestion des Utilisateurs"));
        QCOMPARE(users.findChild<QPushButton *>("cxButton7")->text(), QStringLiteral("Retour"));
        // The preview follows the language; the printers window stays French,
        // read left to right.
        ReceiptReport receipt(ReceiptReport::Source::SalesList, &station->window());
        QStringList previewTexts;
        {
            WhenModalShown looking([&](QWidget *modal) {
                if (qobject_cast<ReportPreview *>(modal))
                    previewTexts = { modal->windowTitle(), modal->findChild<QPushButton *>("printButton")->text() };
                modal->close();
            });
            receipt.preview(1);
        }
        QCOMPARE(previewTexts, (QStringList { "معاينة التذكرة", "طباعة" }));
        Session printing;
        auto *printers = new TETAT_IMPRIMENT(printing);
        QCOMPARE(printers->layoutDirection(), Qt::LeftToRight);
        delete printers;
        choose("Francais");
    }

    // The checkout and the change calculator read left to right in both
    // languages; in Arabic each label stands on its box's right, in French on
    // its left, so that either reader takes it for that box's.
    void labelsBesideTheirBoxes()
    {
        station = std::make_unique<RunningStation>();
        // The login window comes up once the splash is gone: waited for, so
        // that it does not take the activation back in the middle.
        QVERIFY(QTest::qWaitFor([] { return RunningStation::loginWindow() != nullptr; }));
        TF_Calcul_comptoir change(10);
        change.show();
        const QList<std::pair<QWidget *, QStringList>> windows {
            { &station->window(), { "Label2:cxTextEdit1", "Label4:cxCurrencyEdit2" } },
            { &change, { "Label1:cxCurrencyEdit2", "Label2:cxCurrencyEdit1", "Label3:cxCurrencyEdit3" } },
        };
        for (const bool arabic : { true, false }) {
            choose(arabic ? "Arabe" : "Francais");
            for (const auto &[window, pairs] : windows) {
                window->layout()->activate();
                for (const QString &pair : pairs) {
                    const QWidget *label = window->findChild<QWidget *>(pair.section(':', 0, 0));
                    const QWidget *box = window->findChild<QWidget *>(pair.section(':', 1, 1));
                    const QRect labelPlace(label->mapTo(window, QPoint()), label->size());
                    const QRect boxPlace(box->mapTo(window, QPoint()), box->size());
                    QVERIFY2(arabic ? labelPlace.left() > boxPlace.right() : labelPlace.right() < boxPlace.left(),
                        qPrintable(pair + (arabic ? " in Arabic" : " in French")));
                    QVERIFY(labelPlace.top() < boxPlace.bottom() && labelPlace.bottom() > boxPlace.top()); // its line
                }
            }
        }
    }

    // Every text path a window lists names one of its parts: a path that names
    // nothing would leave its text French whatever the language. And every
    // label shows plain text.
    void everyTranslatedPathResolves()
    {
        station = std::make_unique<RunningStation>();
        Session session;
        QList<QWidget *> windows { &station->window(), new TPassw("SERVEUR", "Magasin"), new TGUtils,
            new TF_sasis_utilisateur, new TF_Calcul_comptoir(10), new TF_liste_vente_codearre_enattent(session),
            new TAlimontation_Caisse(session), new TRetr_Caisse(session), new TF_Caisse_Total,
            new TF_Caisse_Total_Caisse, new TF_Cloture_Caisse(session), new TF_Liste_Clotures(session),
            new StationSetup,
            new ReportDesigner(
                { builtInReceiptLayout(), QString(), {}, QStringLiteral("Ticet"), builtInReceiptLayout() }) };
        for (QWidget *window : windows) {
            const QList<Translator *> translators = window->findChildren<Translator *>();
            QVERIFY2(!translators.isEmpty(), window->metaObject()->className());
            for (const Translator *translator : translators)
                QVERIFY2(translator->unresolvedPaths().isEmpty(),
                    qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(window->metaObject()->className()),
                        translator->unresolvedPaths().join(QStringLiteral(", ")))));
            // What a label shows is text, never markup: a user named "<b>x" shows as typed.
            for (const QLabel *label : window->findChildren<QLabel *>()) {
                if (!label->pixmap().isNull() || label->objectName().isEmpty()
                    || label->parent()->inherits("QScrollArea"))
                    continue;
                QVERIFY2(label->textFormat() == Qt::PlainText,
                    qPrintable(QStringLiteral("%1.%2").arg(
                        QString::fromLatin1(window->metaObject()->className()), label->objectName())));
            }
            if (window != &station->window())
                delete window;
        }
    }

    // Every outcome an engine can give reads in both languages: an Arabic text
    // of its own, holding each piece of data and the server's detail.
    void everyOutcomeInBothLanguages()
    {
        const Localizer::Catalog catalog = Localizer::readCatalog(TALVO_SOURCE_DIR "/resources/TALVO.i18n");
        Localizer french(Localizer::french);
        Localizer arabic(Localizer::arabic);
        french.setCatalog(catalog);
        arabic.setCatalog(catalog);
        const QMetaEnum kinds = QMetaEnum::fromType<Said::Kind>();
        QCOMPARE(kinds.keyCount(), int(Said::Kind::KindCount) + 1);
        const QRegularExpression placeholder("%(\\d)");
        for (int k = 0; k < int(Said::Kind::KindCount); ++k) {
            const auto kind = Said::Kind(k);
            const QString name = QString::fromLatin1(kinds.valueToKey(k));
            const QString pattern = frenchTemplate(kind);
            Outcome outcome { kind, {}, "server text 4711" };
            for (auto found = placeholder.globalMatch(pattern); found.hasNext();) {
                const int index = found.next().captured(1).toInt();
                while (outcome.args.size() < index)
                    outcome.args.append(QStringLiteral("<%1>").arg(9100 + outcome.args.size()));
            }
            const QString inFrench = french.phrase(outcome);
            const QString inArabic = arabic.phrase(outcome);
            for (const QVariant &data : std::as_const(outcome.args)) {
                QVERIFY2(inFrench.contains(data.toString()), qPrintable(name + ": " + inFrench));
                QVERIFY2(inArabic.contains(data.toString()), qPrintable(name + ": " + inArabic));
            }
            QVERIFY2(inArabic.contains("server text 4711"), qPrintable(name));
            // A kind that is only its data ("%1") has no words to translate.
            if (QString(pattern).remove(placeholder).contains(QRegularExpression("\\p{L}"))) {
                QVERIFY2(inArabic.contains(QRegularExpression("\\p{Arabic}")), qPrintable(name + ": " + inArabic));
                QVERIFY2(inArabic != inFrench, qPrintable(name));
            }
        }
        // Data that is itself an outcome is phrased in the same language.
        const Outcome nested { Said::Kind::ValidationFailed, { said({ Said::Kind::DbUnreachable }) } };
        QVERIFY(arabic.phrase(nested).contains(arabic.phrase({ Said::Kind::DbUnreachable })));
        QVERIFY(french.phrase(nested).contains(outcomeText({ Said::Kind::DbUnreachable })));
    }

    void catalogFile()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("# a comment\n[TWin]\nLabel1.Caption = \"Du \\\"x\\\"\" | \"من\"\n"
                   "\"Un texte\\nsur deux lignes\" = \"Un texte\" | \"نص\"\n");
        file.close();
        const Localizer::Catalog catalog = Localizer::readCatalog(file.fileName());
        QCOMPARE(catalog["fr-FR"]["TWin/Label1.Caption"], QStringLiteral("Du \"x\""));
        QCOMPARE(catalog["ar-DZ"]["TWin/Un texte\nsur deux lignes"], QStringLiteral("نص"));

        file.open();
        file.seek(file.size());
        file.write("Label2.Caption = \"sans arabe\"\n");
        file.close();
        try {
            Localizer::readCatalog(file.fileName());
            QFAIL("a line without its Arabic text was read");
        } catch (const AppError &error) {
            QVERIFY2(outcomeText(error.outcome()).contains("ligne 5"), qPrintable(outcomeText(error.outcome())));
        }
        QVERIFY_THROWS_EXCEPTION(AppError, Localizer::readCatalog("/nonexistent/TALVO.i18n"));
    }
};

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
