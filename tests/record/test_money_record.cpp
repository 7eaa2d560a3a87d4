/*
 * Checks the money record's chain of hashed links in two ways. First, a table of links with hashes
 * computed beforehand must come out of both the C++ hasher (linkHash over content) and the
 * database function TALVO_EMPREINTE. Second, a played day of checkout and cash events must leave
 * one link per event, numbered in order. The record check must then find that chain intact. The
 * helpers assume the caller has already opened a TestDatabase, since they write sales and events
 * straight into it.
 */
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
// A fixed day, so the days that validations write into their details are known in advance and can
// be compared as text.
const QDateTime morning(QDate(2026, 12, 1), QTime(9, 0));

// Inserts an open counter sale whose key and sale number are both `key`, and returns the basket
// row the checkout would hold for it. The barcode is "21" followed by the key padded to 11 digits,
// so key 3 gives "2100000000003".
BasketRow openSale(int key, double amount)
{
    // Sales are `key` seconds apart, so each has its own time but all fall on the same morning.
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
    // Set before any event, since every link carries the station.
    MoneyRecord::setStation("CAISSE-1");
    TestDatabase::actAs(1);
    TestDatabase::addCashier(1);
    // Sales 1 and 2 total 100, less a discount of 10, gives a net of 90. This becomes link 1, with
    // detail "remise=10.00;net=90.00;…".
    validateBasket({ openSale(1, 40), openSale(2, 60) }, 10, 90);
    // No discount, so the detail reads remise=0.00 and net=25.50.
    validateBasket({ openSale(3, 25.5) }, 0, 25.5);
    Session session;
    session.userKey = "1";
    TestDatabase::actAs(1);
    session.stationIdentifier = "CAISSE-1";
    // The sale row is read back from the table after validation, so it is handed over in its
    // validated state; this gives the DEVALIDATION link.
    unvalidateSale(
        Database::instance().select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 2").first(), session);
    // Ticket 1 shown again gives the TICKET link.
    recordTicketShown(1, session);
    // Amounts are in hundredths: 50000 is a feeding of 500,00, and the withdrawal below is 300,00.
    recordCashMovement(CashMovementTable::feedings(), { morning.date(), Amount(50000), "fond", 0 });
    recordCashMovement(CashMovementTable::withdrawals(), { morning.date(), Amount(30000), "banque", 0 });
    // Deletes the newest withdrawal (the highest key), which gives the SUPPRESSION link.
    deleteCashMovement(
        CashMovementTable::withdrawals(), TestDatabase::scalar("select max(CLE_RETRAIE) from RETRIAE_CASSE").toInt());
}
} // namespace

class TestMoneyRecord : public QObject
{
    Q_OBJECT

private slots:
    // One table of links, each with the hash it must have, computed apart:
    // both hashers, the check's (C++) and the database's (TALVO_EMPREINTE,
    // which TALVO_LIEN writes with), give exactly these, to the millisecond
    // and the byte (an accented station, missing values).
    void bothHashersGiveTheTable_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QVariant>("user");
        QTest::addColumn<QVariant>("ticket");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("hash");
        // The rows form a chain: each row's previous is the hash of the row above, and the first
        // starts from MoneyRecord::firstPrevious.
        const QString first = "b9faefb99fd9d7722299bd912a138ce73ca0b112f76d0b56b74a8ce212836e89";
        const QString second = "db6abceaa64997addc0084dea1b013dc21cf5f285d1287d43769d5b47f196a7a";
        const QString third = "1fbaeb55fdcfce48ec0eeabc36f984b8686473855252b6869aca0919b93b42a0";
        const auto at = [](const char *text) { return QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss.zzz"); };
        const QVariant none(QMetaType(QMetaType::Int)); // a NULL integer, as the driver binds it
        QTest::newRow("the first link") << QString(MoneyRecord::firstPrevious) << qint64(1)
                                        << at("2026-12-14 09:00:00.000") << "VALIDATION"
                                        << "CAISSE-1" << QVariant(2) << QVariant(1) << "90.00"
                                        << "remise=10.00;net=90.00;ventes=1:40.00,2:60.00;jours=1:2026-12-14,"
                                           "2:2026-12-14"
                                        << first;
        // The moment's milliseconds (.234) must enter the hash, so a link differing only by them
        // would not match.
        QTest::newRow("milliseconds") << first << qint64(2) << at("2026-12-14 09:00:01.234") << "RETRAIT"
                                      << "CAISSE-1" << QVariant(1) << none << "300.00"
                                      << "date=2026-12-14;caisse=1" << second;
        // No station, user, ticket, amount or detail: both hashers must encode each missing value
        // in the same way.
        QTest::newRow("missing values") << second << qint64(3) << at("2026-01-02 03:04:05.006") << "CLOTURE"
                                        << QString() << none << none << QString() << QString() << third;
        // A non-ASCII station checks that both sides hash the same bytes for it.
        QTest::newRow("an accented station")
            << third << qint64(4) << at("2026-12-31 23:59:59.999") << "TICKET" << QString::fromUtf8("Caisse-é")
            << QVariant(7) << QVariant(123456) << "0.05"
            << "vente=5;n_vent=1"
            << "fcca5318b6bb8f1dabc2086f8a09b38263543639396a0efb38bca8918e0a01fe";
    }
    void bothHashersGiveTheTable()
    {
        QFETCH(QString, previous);
        QFETCH(qint64, number);
        QFETCH(QDateTime, moment);
        QFETCH(QString, kind);
        QFETCH(QString, station);
        QFETCH(QVariant, user);
        QFETCH(QVariant, ticket);
        QFETCH(QString, amount);
        QFETCH(QString, detail);
        QFETCH(QString, hash);
        // An empty amount text stands for no amount; any other text is parsed as an amount.
        const std::optional<Amount> money
            = amount.isEmpty() ? std::nullopt : std::optional(Amount::fromText(amount, Said::Kind::TheAmount));
        // The previous hash is hex text, given as Latin-1 bytes.
        QCOMPARE(QString(MoneyRecord::linkHash(previous.toLatin1(),
                     MoneyRecord::content(number, moment, kind, station, user, ticket, money, detail))),
            hash);
        // A function's arguments are described to the driver as never NULL: the
        // casts let a NULL through.
        TestDatabase test;
        // An empty amount is bound as a null string, so its numeric cast gives NULL. Otherwise the
        // text (for example "90.00") is cast to numeric(18, 2).
        QCOMPARE(TestDatabase::scalar(
                     "select TALVO_EMPREINTE(:PRE, :N, :M, :G, cast(:P as varchar(60)), cast(:U as integer), "
                     "cast(:T as integer), cast(:A as numeric(18, 2)), :D) from RDB$DATABASE",
                     { { "PRE", previous }, { "N", number }, { "M", moment }, { "G", kind }, { "P", station },
                         { "U", user }, { "T", ticket },
                         { "A", amount.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(amount) },
                         { "D", detail } })
                     .toString(),
            hash);
    }

    void everyEventIsALink()
    {
        TestDatabase test;
        playADay();
        QStringList kinds;
        // Links are read in number order, so the list follows the order in which events were
        // recorded.
        for (const QSqlRecord &link : test.db().select("select GENRE from TALVO_REGISTRE order by NUMERO"))
            kinds << link.value(0).toString();
        // Seven kinds, one for each event that playADay records.
        QCOMPARE(kinds,
            (QStringList {
                "VALIDATION", "VALIDATION", "DEVALIDATION", "TICKET", "ALIMENTATION", "RETRAIT", "SUPPRESSION" }));
        // The first validation's link written after the block, the second's
        // foreseen and written by it: the same form.
        QCOMPARE(TestDatabase::scalar("select DETAIL from TALVO_REGISTRE where NUMERO = 1").toString(),
            "remise=10.00;net=90.00;ventes=1:40.00,2:60.00;jours=1:2026-12-01,2:2026-12-01");
        // The second validation's detail has the same form as the first: one sale, its amount and
        // its day.
        QCOMPARE(TestDatabase::scalar("select DETAIL from TALVO_REGISTRE where NUMERO = 2").toString(),
            "remise=0.00;net=25.50;ventes=3:25.50;jours=3:2026-12-01");
        // On failure, the verify report's lines are printed as the message.
        const RecordCheck check = checkMoneyRecord();
        QVERIFY2(check.intact(), qPrintable(verifyReport(check).join('\n')));
        // The check counts each link, so seven events give 7.
        QCOMPARE(check.events, 7);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestMoneyRecord)
#include "test_money_record.moc"
