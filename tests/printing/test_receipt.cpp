/*
 * Checks the built-in receipt layout end to end. receiptRows fetches the rows of a ticket number,
 * writeReportPdf renders them to a PDF, and pdftotext, pdftoppm and zbarimg read the text and
 * barcode back. Each test builds its own database; addTicket fills it with one ticket of two
 * validated sales and one un-validated sale. Other tests check that numbers and dates keep their
 * order in a right-to-left receipt, and that an empty ticket prints without a barcode. They also
 * check that layout XML with out-of-range sizes or a broken structure is refused with an error
 * that gives its place.
 */
#include "core/receipt/receipt.h"
#include "gui/report/report_output.h"
#include "gui/texts/outcome_text.h"
#include "tests/support/test_database.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text of a PDF, or the code of its barcodes, read back by poppler and zbar.
QString run(const QString &program, const QStringList &arguments)
{
    // Returns standard output decoded as UTF-8; standard error is not read.
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start or runs past 60 s yields text naming it, so the caller's content
    // check fails and shows why.
    if (!process.waitForFinished(60000))
        return QStringLiteral("%1 did not finish").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Arabic comes back from the PDF in its joined forms, wrapped in direction marks:
// back to plain letters.
QString plainText(QString text)
{
    // NFKC folds Arabic presentation forms back to plain letters, so a search for a plain word
    // matches the joined glyphs that pdftotext returns.
    text = text.normalized(QString::NormalizationForm_KC);
    // Removes LRM, RLM and the embedding and override controls U+202A to U+202E, which would
    // otherwise split the words being searched for.
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
    return text;
}

} // namespace

class TestReceipt : public QObject
{
    Q_OBJECT

private:
    // Ticket 8: counter sales 5 (two lines) and 6 (three lines), and sale 7
    // validated under the ticket then un-validated.
    static void addTicket()
    {
        // All three sales share NUM_GLOBAL 8 and the payment 1530.75. Sales 5 and 6 are validated
        // while sale 7 is "False", so receiptRows(8) must leave out its line.
        Database &db = Database::instance();
        const QDateTime when(QDate(2026, 12, 11), QTime(10, 15));
        const QString insertSale = "insert into VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, N_VENT, CODE_BRRE, MONTANT, "
                                   "REMIS, VERSMENT, VALIDE, POSTE_ID, NUM_GLOBAL, DATE_VENTE, CLE_USER_VALIDE) values "
                                   "(:K, :N, :C, :M, 0, 1530.75, :V, 'COMPTOIR-1', 8, :D, 1)";
        // The two validated totals add up to the payment: 330.75 + 1200.00 = 1530.75.
        db.execute(insertSale,
            { { "K", 1 }, { "N", 5 }, { "C", "2000000000015" }, { "M", 330.75 }, { "V", "True" }, { "D", when } });
        db.execute(insertSale,
            { { "K", 2 }, { "N", 6 }, { "C", "2000000000022" }, { "M", 1200.00 }, { "V", "True" },
                { "D", when.addSecs(300) } });
        db.execute(insertSale,
            { { "K", 3 }, { "N", 7 }, { "C", "2000000000039" }, { "M", 99.00 }, { "V", "False" },
                { "D", when.addSecs(600) } });
        const QString insertLine
            = "insert into ARTICLE_VENT_COMPTOIR (CLE_COMPTOIR_AUTO, NUM_VENT, DAT_TIME_VENT, QTT, "
              "PRIX, CLE_PRODUIT, DES, CODE_BRRE_VENTE, CLE_VENT_AUTO, "
              "MONTANT_ARTICLE_APRE_RESTOURNE) values (:K, :N, :D, :Q, :P, :A, :DES, :C, :S, :M)";
        // Sale 5's lines: 2 × 150.00 = 300.00, plus 30.75, summing to its total of 330.75.
        db.execute(insertLine,
            { { "K", 1 }, { "N", 5 }, { "D", when }, { "Q", 2 }, { "P", 150.00 }, { "A", 101 },
                { "DES", "Lait demi-écrémé 1L" }, { "C", "2000000000015" }, { "S", 1 }, { "M", 300.00 } });
        db.execute(insertLine,
            { { "K", 2 }, { "N", 5 }, { "D", when }, { "Q", 1 }, { "P", 30.75 }, { "A", 102 }, { "DES", "Pain" },
                { "C", "2000000000015" }, { "S", 1 }, { "M", 30.75 } });
        // Sale 6's lines: 650.00 + 2 × 140.00 + 270.00 = 1200.00. One line has an Arabic
        // designation and one a long French one.
        db.execute(insertLine,
            { { "K", 3 }, { "N", 6 }, { "D", when.addSecs(300) }, { "Q", 1 }, { "P", 650.00 }, { "A", 103 },
                { "DES", "Huile de tournesol 5L" }, { "C", "2000000000022" }, { "S", 2 }, { "M", 650.00 } });
        db.execute(insertLine,
            { { "K", 4 }, { "N", 6 }, { "D", when.addSecs(300) }, { "Q", 2 }, { "P", 140.00 }, { "A", 104 },
                { "DES", "تمر دقلة نور" }, { "C", "2000000000022" }, { "S", 2 }, { "M", 280.00 } });
        db.execute(insertLine,
            { { "K", 5 }, { "N", 6 }, { "D", when.addSecs(300) }, { "Q", 1 }, { "P", 270.00 }, { "A", 105 },
                { "DES", "Lessive en poudre 4kg, format familial avec doseur, parfum fraîcheur du matin" },
                { "C", "2000000000022" }, { "S", 2 }, { "M", 270.00 } });
        // The only line of the un-validated sale, which the receipt of ticket 8 must not show.
        db.execute(insertLine,
            { { "K", 6 }, { "N", 7 }, { "D", when.addSecs(600) }, { "Q", 1 }, { "P", 99.00 }, { "A", 106 },
                { "DES", "Sucre" }, { "C", "2000000000039" }, { "S", 3 }, { "M", 99.00 } });
    }

private slots:
    // The expected amounts below, such as 1 200,00, are written in French number format.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void ticketOfTwoSales()
    {
        TestDatabase test;
        addTicket();
        // Five lines: two from sale 5, then three from sale 6.
        const Rows rows = receiptRows(8);
        QCOMPARE(rows.size(), 5); // the un-validated sale drops out
        QCOMPARE(rows.first().value("NUM_VENT").toInt(), 5);

        QTemporaryDir folder;
        const QString pdf = folder.filePath("ticket.pdf");
        writeReportPdf(prepareReport(builtInReceiptLayout(), rows), pdf);
        const QString text = plainText(run("pdftotext", { "-layout", pdf, "-" }));
        // The first Arabic phrase appears once for the ticket and the second twice, once per
        // validated sale. The count 2 may stand on either side of its label in a right-to-left
        // line.
        QCOMPARE(text.count(QStringLiteral("وصل رقم")), 1);
        QVERIFY2(text.contains(QStringLiteral("8")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("المجموع")), 2);
        QVERIFY2(text.contains(QStringLiteral("عدد المواد 2")) || text.contains(QStringLiteral("2 عدد المواد")),
            qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("330,75")), qPrintable(text)); // the first sale's total
        QVERIFY2(text.contains(QStringLiteral("1 200,00")), qPrintable(text)); // the second's
        QVERIFY2(text.contains(QStringLiteral("1 530,75")), qPrintable(text)); // paid for the ticket
        QVERIFY2(text.contains(QStringLiteral("Lessive")), qPrintable(text));
        // Sucre belongs to the un-validated sale and must not print.
        QVERIFY(!text.contains(QStringLiteral("Sucre")));

        // Rendered at 300 dpi for zbarimg. Only page 1 is scanned, and it must yield exactly one
        // code: sale 6's, the last validated sale.
        run("pdftoppm", { "-r", "300", "-png", pdf, folder.filePath("page") });
        const QString codes = run("zbarimg", { "-q", folder.filePath("page-1.png") });
        QCOMPARE(codes.trimmed(), QStringLiteral("EAN-13:2000000000022")); // the last sale's barcode
    }

    void numbersKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("scrambled"); // as the paper showed it before
        // Each row pairs text the PDF must contain with a wrong ordering it must not contain; an
        // empty scrambled value skips the second check.
        QTest::newRow("price 1 234,50") << "1 234,50"
                                        << "";
        QTest::newRow("price 1 250,00") << "1 250,00"
                                        << "";
        QTest::newRow("negative net") << "-543,50"
                                      << "543,50-";
        QTest::newRow("wide amount") << "1 851 851,00"
                                     << "1 851 851,\n";
        QTest::newRow("quantity of 1500") << "1500"
                                          << "L500";
        QTest::newRow("Arabic designation") << "تمر دقلة نور"
                                            << "";
        QTest::newRow("date-time") << "11/12/2026 10:15:00"
                                   << "10:15:00 11/12/2026";
    }

    // Numbers and dates read in their own order, whole, on a receipt written
    // right to left; an Arabic designation reads right to left.
    void numbersKeepTheirOrder()
    {
        QFETCH(QString, expected);
        QFETCH(QString, scrambled);
        TestDatabase test;
        Database &db = Database::instance();
        const QDateTime when(QDate(2026, 12, 11), QTime(10, 15));
        // Ticket 9 has one sale whose payment is -543.50, the source of the negative value in the
        // data.
        db.execute("insert into VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, N_VENT, CODE_BRRE, MONTANT, REMIS, VERSMENT, "
                   "VALIDE, NUM_GLOBAL, DATE_VENTE) values (1, 5, '2000000000015', 1853101, 0, -543.50, 'True', 9, :D)",
            { { "D", when } });
        const QString insertLine
            = "insert into ARTICLE_VENT_COMPTOIR (CLE_COMPTOIR_AUTO, NUM_VENT, DAT_TIME_VENT, QTT, PRIX, CLE_PRODUIT, "
              "DES, CODE_BRRE_VENTE, CLE_VENT_AUTO, MONTANT_ARTICLE_APRE_RESTOURNE) values (:K, 5, :D, :Q, :P, :A, "
              ":DES, '2000000000015', 1, :M)";
        // The quantity 1500 and the line amount 1851851.00 are the values the data rows expect as
        // "1500" and "1 851 851,00".
        db.execute(insertLine,
            { { "K", 1 }, { "D", when }, { "Q", 1500 }, { "P", 1234.50 }, { "A", 101 }, { "DES", "Eau" },
                { "M", 1851851.00 } });
        // Second line: price 1250.00, with the Arabic designation.
        db.execute(insertLine,
            { { "K", 2 }, { "D", when }, { "Q", 1 }, { "P", 1250.00 }, { "A", 102 }, { "DES", "تمر دقلة نور" },
                { "M", 1250.00 } });
        QTemporaryDir folder;
        const QString pdf = folder.filePath("ticket.pdf");
        writeReportPdf(prepareReport(builtInReceiptLayout(), receiptRows(9)), pdf);
        const QString text = plainText(run("pdftotext", { "-layout", pdf, "-" }));
        QVERIFY2(text.contains(expected), qPrintable(text));
        if (!scrambled.isEmpty())
            QVERIFY2(!text.contains(scrambled.replace("\\n", "\n")), qPrintable(text));
    }

    // Before the first validation the receipt has no sale: no barcode, no error on the paper.
    void emptyReceiptHasNoBarcode()
    {
        TestDatabase test;
        QTemporaryDir folder;
        const QString pdf = folder.filePath("ticket.pdf");
        // Ticket 0 in a fresh database has no rows, yet the PDF must still be written with no
        // barcode message.
        writeReportPdf(prepareReport(builtInReceiptLayout(), receiptRows(0)), pdf);
        QVERIFY(!run("pdftotext", { pdf, "-" }).contains("code-barre"));
    }

    // Sizes out of what a ticket can be are refused, said with the size.
    void layoutSizesAreBounded_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("said");
        // Each malformed layout is paired with what its error must quote: the offending value, or
        // the attribute's name when the value is not a number. The band height is quoted as 1e+09,
        // the number formatted back rather than the source text.
        QTest::newRow("page of 3000 mm") << QByteArray("<report><page width=\"3000\"/></report>") << "3000";
        QTest::newRow("negative height") << QByteArray("<report><page height=\"-5\"/></report>") << "-5";
        QTest::newRow("huge band") << QByteArray("<report><band type=\"DetailData\" height=\"1e9\"/></report>")
                                   << "1e+09";
        QTest::newRow("not a number") << QByteArray("<report><page width=\"large\"/></report>") << "width";
    }

    void layoutSizesAreBounded()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, said);
        try {
            ReportLayout::fromXml(xml);
            QFAIL("accepted");
        } catch (const AppError &error) {
            // The outer error is LayoutUnreadableAt; its third argument holds the inner Outcome
            // that names the size problem.
            const Outcome why = error.outcome().args.value(2).value<Outcome>();
            QCOMPARE(error.kind(), Said::Kind::LayoutUnreadableAt);
            QCOMPARE(why.kind, Said::Kind::LayoutSizeOutOfRange);
            QVERIFY2(why.args.contains(said), qPrintable(why.technical()));
        }
    }

    void layoutFileRoundTrip()
    {
        const ReportLayout layout = builtInReceiptLayout();
        // Writing, reading and writing again must give identical XML, so the file format neither
        // loses nor alters anything in the built-in layout.
        const ReportLayout again = ReportLayout::fromXml(layout.toXml());
        QCOMPARE(again.toXml(), layout.toXml());
        // An unknown band type is refused.
        QVERIFY_THROWS_EXCEPTION(AppError, ReportLayout::fromXml("<report><band type=\"Nowhere\"/></report>"));
        // Two truncated documents: one stops inside an open band, the other closes report while
        // the band is still open. Either may be reported as ending early or as malformed.
        for (const char *broken :
            { "<report><band type=\"DetailData\">", "<report><band type=\"DetailData\"></report>" }) {
            try {
                ReportLayout::fromXml(broken);
                QFAIL(broken);
            } catch (const AppError &error) { // said by kind, with the place
                QCOMPARE(error.kind(), Said::Kind::LayoutUnreadableAt);
                // The first argument is the place of the error, 1 for these one-line documents.
                QCOMPARE(error.outcome().args.value(0).toInt(), 1);
                const Said::Kind why = error.outcome().args.value(2).value<Outcome>().kind;
                QVERIFY(why == Said::Kind::LayoutEndsEarly || why == Said::Kind::LayoutMalformed);
            }
        }
    }

    void invalidBarcodeIsShownNotDropped()
    {
        TestDatabase test;
        addTicket();
        // Changes only the last digit of sale 6's barcode, which zbarimg decoded above, so the
        // check digit no longer matches. The receipt must print the code with "code-barre
        // invalide" rather than drop it.
        Database::instance().execute(
            "update VENT_COMTPOI_CODEBARRE set CODE_BRRE = '2000000000023' where CLE_AUTO_VENT = 2");
        QTemporaryDir folder;
        const QString pdf = folder.filePath("ticket.pdf");
        writeReportPdf(prepareReport(builtInReceiptLayout(), receiptRows(8)), pdf);
        const QString text = run("pdftotext", { pdf, "-" });
        QVERIFY2(text.contains(QStringLiteral("code-barre invalide")) && text.contains(QStringLiteral("2000000000023")),
            qPrintable(text));
    }
};

// Runs the private slots in declaration order, initTestCase first, so the French locale applies to
// every test.
QTEST_MAIN(TestReceipt)
#include "test_receipt.moc"
