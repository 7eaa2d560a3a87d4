#include "core/cash/cash_movements.h"
#include "core/checkout/sales_list.h"
#include "core/checkout/validation.h"
#include "core/data/session.h"
#include "core/record/money_record.h"
#include "core/record/record_check.h"
#include "tests/support/test_database.h"
#include "tools/talvo-db/verify_report.h"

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
    TestDatabase::actAs(1);
    TestDatabase::addCashier(1);
    validateBasket({ openSale(1, 40), openSale(2, 60) }, 10, 90);
    validateBasket({ openSale(3, 25.5) }, 0, 25.5);
    Session session;
    session.userKey = "1";
    TestDatabase::actAs(1);
    session.stationIdentifier = "CAISSE-1";
    unvalidateSale(
        Database::instance().select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 2").first(), session);
    recordTicketShown(1, session);
    recordCashMovement(CashMovementTable::feedings(), { morning.date(), Amount(50000), "fond", 0 });
    recordCashMovement(CashMovementTable::withdrawals(), { morning.date(), Amount(30000), "banque", 0 });
    deleteCashMovement(
        CashMovementTable::withdrawals(), TestDatabase::scalar("select max(CLE_RETRAIE) from RETRIAE_CASSE").toInt());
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
            "remise=10.00;net=90.00;ventes=1:40.00,2:60.00;jours=1:2026-12-01,2:2026-12-01");
        QCOMPARE(TestDatabase::scalar("select DETAIL from TALVO_REGISTRE where NUMERO = 2").toString(),
            "remise=0.00;net=25.50;ventes=3:25.50;jours=3:2026-12-01");
        const RecordCheck check = checkMoneyRecord();
        QVERIFY2(check.intact(), qPrintable(verifyReport(check).join('\n')));
        QCOMPARE(check.events, 7);
    }
};

QTEST_GUILESS_MAIN(TestMoneyRecord)
#include "test_money_record.moc"
