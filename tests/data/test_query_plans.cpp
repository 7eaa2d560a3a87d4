#include "core/cash/cash_sql.h"
#include "core/checkout/checkout_sql.h"
#include "core/checkout/sales_list_sql.h"
#include "core/data/talvo_objects.h"
#include "core/receipt/receipt_sql.h"
#include "core/record/record_check_sql.h"
#include "tests/support/test_database.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The statements of the checkout, the lists and the cash journal use the
// indexes of the schema, so that they cost the same whatever the tables hold.
class TestQueryPlans : public QObject
{
    Q_OBJECT

    // A statement of one of the procedures TALVO adds, as the database keeps it.
    static QString procedureStatement(const QString &name, const QString &pattern)
    {
        QString procedure;
        for (const TalvoObject &object : talvoObjects()) {
            if (object.kind == "PROCEDURE" && object.name == name)
                procedure = object.statements.join('\n');
        }
        const QRegularExpressionMatch found
            = QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(procedure);
        if (!found.hasMatch())
            qFatal("%s has no statement like %s", qPrintable(name), qPrintable(pattern));
        return found.captured(1);
    }
    static QString validationStatement(const QString &pattern)
    {
        return procedureStatement("TALVO_VALIDER_PANIER", pattern);
    }
    static QString closingStatement(const QString &pattern) { return procedureStatement("TALVO_CHIFFRES_Z", pattern); }

    // A ticket's sales by their number, then their lines by key.
    static constexpr const char *receiptPlan = "JOIN (VENT_COMTPOI_CODEBARRE INDEX (IX_VENTE_NUM_GLOBAL), "
                                               "ARTICLE_VENT_COMPTOIR INDEX (IX_ARTICLE_CLE_VENTE))";

private slots:
    void statementsUseTheIndexes_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("index");
        QTest::newRow("scan") << CheckoutSql::byBarcode << "IX_VENTE_CODE_BRRE";
        QTest::newRow("sale number") << CheckoutSql::byNumber << "INDEX (IX_VENTE_NUMERO_OUVERT)";
        QTest::newRow("lines") << CheckoutSql::Mordif_bon << "IX_ARTICLE_VENTE";
        QTest::newRow("largest ticket") << CheckoutSql::MAX_V << "ORDER IX_VENTE_NUM_GLOBAL";
        QTest::newRow("validation: a sale by its key")
            << validationStatement("(UPDATE VENT_COMTPOI_CODEBARRE\\s+SET REMIS.*?)\\s+RETURNING")
            << "PK_VENT_COMTPOI_CODEBARRE";
        QTest::newRow("validation: the number")
            << validationStatement("(UPDATE VENT_COMTPOI_CODEBARRE SET NUM_GLOBAL.*?);") << "PK_VENT_COMTPOI_CODEBARRE";
        QTest::newRow("validation: largest ticket")
            << validationStatement("(SELECT MAX\\(NUM_GLOBAL\\).*?)\\s+INTO :NUM;") << "ORDER IX_VENTE_NUM_GLOBAL";
        // Under the turn: the record's last link, by its key's descending
        // index, whatever the record holds.
        QTest::newRow("validation: the record's last link")
            << procedureStatement("TALVO_LIEN", "(SELECT FIRST 1 NUMERO, EMPREINTE FROM TALVO_REGISTRE.*?)\\s+INTO")
            << "PLAN (TALVO_REGISTRE ORDER PK_TALVO_REGISTRE)";
        // The index statistics of a database made by "talvo-db create" stay
        // those of its empty tables: the plans must not depend on them.
        QTest::newRow("receipt") << ReceiptSql::Ticet(ReceiptOrder::LineTime) << receiptPlan;
        QTest::newRow("sales list: receipt") << ReceiptSql::Ticet(ReceiptOrder::SaleTime) << receiptPlan;
        QTest::newRow("sales list: period") << SalesListSql::period << "IX_VENTE_JOUR";
        QTest::newRow("sales list: barcode") << SalesListSql::byBarcode << "IX_VENTE_CODE_BRRE";
        QTest::newRow("sales list: number") << SalesListSql::byNumber << "IX_VENTE_NUMERO_LISTE";
        QTest::newRow("sales list: un-validation")
            << procedureStatement("TALVO_DEVALIDER", "(UPDATE VENT_COMTPOI_CODEBARRE SET REMIS.*?)\\s+RETURNING")
            << "PK_VENT_COMTPOI_CODEBARRE";
        QTest::newRow("sales list: before un-validation")
            << SalesListSql::saleForUnvalidation << "PK_VENT_COMTPOI_CODEBARRE";
        QTest::newRow("period's sales by cashier") << CashSql::periodSales(CashSql::SalesSplit::ByCashier)
                                                   << "SORT (VENT_COMTPOI_CODEBARRE INDEX (IX_VENTE_JOUR))";
        QTest::newRow("period's sales in all") << CashSql::periodSales(CashSql::SalesSplit::Totals)
                                               << "PLAN (VENT_COMTPOI_CODEBARRE INDEX (IX_VENTE_JOUR))";
        QTest::newRow("period's discounts") << CashSql::periodDiscounts << "IX_VENTE_JOUR_REMISE";
        QTest::newRow("tickets across a short range")
            << CashSql::ticketsAcrossFewNumbers << "(VENT_COMTPOI_CODEBARRE INDEX (IX_VENTE_NUM_GLOBAL))";
        QTest::newRow("tickets across a long range")
            << CashSql::ticketsAcrossManyNumbers << "INDEX (IX_VENTE_NUM_GLOBAL, IX_VENTE_JOUR, IX_VENTE_JOUR)";
        QTest::newRow("a ticket's sales") << CashSql::ticketSales << "IX_VENTE_NUM_GLOBAL";
        QTest::newRow("a station's last closing")
            << closingStatement("(SELECT FIRST 1 NUMERO, NUMERO_A, MOMENT FROM TALVO_CLOTURE.*?)\\s+INTO")
            << "ORDER PK_TALVO_CLOTURE";
        // A range of links: the ascending index on NUMERO reads just that range.
        QTest::newRow("a drawer's events") << closingStatement("(SELECT count\\(iif.*?)\\s+INTO :TICKETS")
                                           << "TALVO_REGISTRE INDEX (IX_REGISTRE_NUMERO)";
        QTest::newRow("a drawer's corrections")
            << closingStatement("(SELECT NUMERO, GENRE, NUM_GLOBAL, MONTANT, DETAIL FROM TALVO_REGISTRE.*?)\\s+INTO")
            << "TALVO_REGISTRE INDEX (IX_REGISTRE_NUMERO)";
        QTest::newRow("a ticket's validation")
            << closingStatement("(SELECT FIRST 1 NUMERO, DETAIL FROM TALVO_REGISTRE.*?)\\s+INTO")
            << "ORDER PK_TALVO_REGISTRE";
        // The check reads the whole chain in its order: along the ascending index, no sort.
        QTest::newRow("the record, from its first link")
            << RecordCheckSql::everyLink << "PLAN (TALVO_REGISTRE ORDER IX_REGISTRE_NUMERO)";
        QTest::newRow("journal: feedings") << CashSql::alim_caisse << "IX_ALIMONTATION_JOUR";
        QTest::newRow("journal: withdrawals") << CashSql::retrait_caisse << "IX_RETRIAE_JOUR";
        QTest::newRow("feedings listed for a period") << CashSql::stat_alimontationPeriod << "IX_ALIMONTATION_DATE";
        QTest::newRow("withdrawals listed for a period") << CashSql::stat_retraitPeriod << "IX_RETRIAE_DATE";
    }

    void statementsUseTheIndexes()
    {
        QFETCH(QString, statement);
        QFETCH(QString, index);
        TestDatabase test;
        Database::instance().close(); // the embedded engine serves one process per file
        QProcess isql;
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start("isql-fb", { "-q", test.path() });
        // isql takes no named parameters: they become markers, as the driver makes them.
        QString text = statement;
        text.replace(QRegularExpression(":[A-Za-z_][A-Za-z0-9_]*"), "?");
        isql.write(("set planonly on;\n" + text + ";\n").toUtf8());
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished());
        const QString plan = QString::fromUtf8(isql.readAll());
        QVERIFY2(plan.contains(index), qPrintable(plan));
    }
};

QTEST_GUILESS_MAIN(TestQueryPlans)
#include "test_query_plans.moc"
