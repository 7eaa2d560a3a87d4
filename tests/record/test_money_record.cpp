#include "core/cash/cash_movements.h"
#include "core/checkout/sales_list.h"
#include "core/checkout/validation.h"
#include "core/data/session.h"
#include "core/record/money_record.h"
#include "core/record/record_check.h"
#include "tests/support/test_database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace {
const QDateTime morning(QDate(2026, 12, 1), QTime(9, 0));

BasketRow openSale(int key, double amount)
{
    const QDateTime when = morning.addSecs(key);
    TestDatabase::addCounterSale(key, key, QStringLiteral("21%1").arg(key, 11, 10, QChar('0')), amount, when);
    BasketRow row;
    row.N_vent = key;
    row.Montant = amount;
    row.Date_Vente = when;
    row.saleKey = key; // the checkout's basket knows it: the validation's link is foreseen
    return row;
}

// A day of a shop: two tickets, an un-validation, a ticket shown again, a
// feeding, a withdrawal and its deletion.
void playADay()
{
    MoneyRecord::setStation("CAISSE-1");
    TestDatabase::addCashier(1);
    validateBasket({ openSale(1, 40), openSale(2, 60) }, 10, 90, "1");
    validateBasket({ openSale(3, 25.5) }, 0, 25.5, "1");
    Session session;
    session.userKey = "1";
    session.stationIdentifier = "CAISSE-1";
    unvalidateSale(
        Database::instance().select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 2").first(), session);
    recordTicketShown(1, session);
    recordCashMovement(CashMovementTable::feedings(), { morning.date(), Amount(50000), "fond", 1, 0 });
    recordCashMovement(CashMovementTable::withdrawals(), { morning.date(), Amount(30000), "banque", 1, 0 });
    deleteCashMovement(CashMovementTable::withdrawals(),
        TestDatabase::scalar("select max(CLE_RETRAIE) from RETRIAE_CASSE").toInt(), 1);
}
} // namespace

class TestMoneyRecord : public QObject
{
    Q_OBJECT

private slots:
    void everyEventIsALink()
    {
        TestDatabase test;
        playADay();
        QStringList kinds;
        for (const QSqlRecord &link : test.db().select("select GENRE from TALVO_REGISTRE order by NUMERO"))
            kinds << link.value(0).toString();
        QCOMPARE(kinds,
            (QStringList {
                "VALIDATION", "VALIDATION", "DEVALIDATION", "TICKET", "ALIMENTATION", "RETRAIT", "SUPPRESSION" }));
        // The first validation's link written after the block, the second's
        // foreseen and written by it: the same form.
        QCOMPARE(TestDatabase::scalar("select DETAIL from TALVO_REGISTRE where NUMERO = 1").toString(),
            "remise=10.00;net=90.00;ventes=1:40.00,2:60.00");
        QCOMPARE(TestDatabase::scalar("select DETAIL from TALVO_REGISTRE where NUMERO = 2").toString(),
            "remise=0.00;net=25.50;ventes=3:25.50");
        const RecordCheck check = checkMoneyRecord();
        QVERIFY2(check.intact(), qPrintable(check.report()));
        QVERIFY2(check.report().startsWith("chaîne intacte : 7 événements du "), qPrintable(check.report()));
    }

    // What an isql user could do to the database, and what the check then says;
    // "talvo-db verify" says the same, with its exit status.
    void tamperingShows_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("finding");
        QTest::newRow("intact") << QStringList() << "chaîne intacte : 7 événements";
        QTest::newRow("a validated sale's amount")
            << QStringList { "update VENT_COMTPOI_CODEBARRE set MONTANT = 45 where CLE_AUTO_VENT = 1" }
            << "ticket n° 1 : vente n° 1 (clé 1) : montant 40.00 → 45.00";
        QTest::newRow("an open sale validated by hand")
            << QStringList { "update VENT_COMTPOI_CODEBARRE set VALIDE = 'True' where CLE_AUTO_VENT = 2" }
            << "ticket n° 1 : vente n° 2 (clé 2) : validée sans validation enregistrée";
        QTest::newRow("a deleted event") << QStringList { "delete from TALVO_REGISTRE where NUMERO = 3" }
                                         << "chaîne rompue : il manque l'événement n° 3, avant l'événement n° 4 du";
        QTest::newRow("an event's amount") << QStringList { "update TALVO_REGISTRE set MONTANT = 5 where NUMERO = 5" }
                                           << "chaîne rompue : l'événement n° 5 du";
        QTest::newRow("a hash taken from the next event")
            << QStringList { "update TALVO_REGISTRE set EMPREINTE = (select EMPREINTE from TALVO_REGISTRE where "
                             "NUMERO = 6) where NUMERO = 5" }
            << "a été modifié après son enregistrement";
    }

    void tamperingShows()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, finding);
        TestDatabase test;
        playADay();
        for (const QString &statement : statements)
            test.db().execute(statement);
        const RecordCheck check = checkMoneyRecord();
        QVERIFY2(check.report().contains(finding), qPrintable(check.report()));
        QCOMPARE(check.intact(), statements.isEmpty());

        test.db().close(); // the embedded engine serves one process per file
        QProcess verify;
        verify.start(QCoreApplication::applicationDirPath() + "/talvo-db", { "verify", test.path() });
        QVERIFY(verify.waitForFinished(60000));
        QCOMPARE(verify.exitCode(), statements.isEmpty() ? 0 : 1);
        QVERIFY(QString::fromUtf8(verify.readAllStandardOutput()).contains(finding));
    }
};

QTEST_GUILESS_MAIN(TestMoneyRecord)
#include "test_money_record.moc"
