#include "core/cash/cash_journal.h"
#include "core/cash/cash_movements.h"
#include "core/cash/till_closing.h"
#include "core/checkout/sales_list.h"
#include "core/checkout/validation.h"
#include "core/data/session.h"
#include "core/receipt/receipt.h"
#include "core/record/money_record.h"
#include "core/record/record_check.h"
#include "tests/support/test_database.h"
#include "tools/talvo-db/verify_report.h"

#include <QTest>

namespace {
const QDate day(2026, 3, 10);
const QDate nextDay = day.addDays(1);

QDateTime at(const QDate &date, int hour, int minute, int second = 0)
{
    return QDateTime(date, QTime(hour, minute, second));
}

BasketRow basketRow(int number, double amount, const QDateTime &when, int key = 0)
{
    BasketRow row;
    row.saleKey = key ? key : number;
    row.N_vent = number;
    row.Montant = amount;
    row.Date_Vente = when;
    return row;
}

void addMovement(const CashMovementTable &table, const QDate &date, double amount)
{
    recordCashMovement(table, { date, Amount(std::llround(amount * 100)), QString(), 0 });
}

// A day of 1000.00 of counter sales, of which 800.00 validated in one ticket of
// two sales with a discount of 20.00 (paid 780.00 by user 1); 150.00 refused
// ("False"), 50.00 never looked at (no VALIDE) at 23:59:59; feedings 500.00 and
// withdrawals 300.00. The next day: 100.00 validated by a user deleted since,
// and a feeding of 40.00.
void fillShop()
{
    TestDatabase::addCounterSale(1, 1, "2000000000015", 500, at(day, 9, 0));
    TestDatabase::addCounterSale(2, 2, "2000000000022", 300, at(day, 9, 1));
    TestDatabase::addCounterSale(3, 3, "2000000000039", 150, at(day, 10, 0), "False");
    TestDatabase::addCounterSale(4, 4, "2000000000046", 50, at(day, 23, 59, 59));
    TestDatabase::addCounterSale(5, 1, "2000000000053", 100, at(nextDay, 9, 0));
    Database::instance().execute(
        "insert into UTILISA (CLE_USER, NAME, PASS, BLOQUE) values (1, 'admin', 'a', 'False')");
    TestDatabase::actAs(1);
    validateBasket({ basketRow(1, 500, at(day, 9, 0)), basketRow(2, 300, at(day, 9, 1)) }, 20, 780);
    TestDatabase::addCashier(99); // deleted since
    validateBasket({ basketRow(1, 100, at(nextDay, 9, 0), 5) }, 0, 100);
    Database::instance().execute("delete from UTILISA where CLE_USER = 99");
    TestDatabase::actAs(1);
    addMovement(CashMovementTable::feedings(), day, 500);
    addMovement(CashMovementTable::withdrawals(), day, 300);
    addMovement(CashMovementTable::feedings(), nextDay, 40);
}

using Sum = std::optional<double>;

QDate november(int dayOfMonth)
{
    return QDate(2026, 11, dayOfMonth);
}

// A counter sale written as a counter station does, keyed and numbered `key`,
// as the checkout's basket holds it.
BasketRow openSale(int key, double amount, const QDateTime &when)
{
    TestDatabase::addCounterSale(key, key, QStringLiteral("20000000%1").arg(key, 5, 10, QChar('0')), amount, when);
    return basketRow(key, amount, when);
}

void unvalidate(int key)
{
    Session cashier;
    cashier.userKey = "1";
    TestDatabase::actAs(1);
    cashier.stationIdentifier = "CAISSE-1";
    unvalidateSale(Database::instance()
                       .select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = :K", { { "K", key } })
                       .first(),
        cashier);
}
} // namespace

Q_DECLARE_METATYPE(Sum)

class TestCashJournal : public QObject
{
    Q_OBJECT

private slots:
    void journal_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QList<int>>("counts"); // all, validated, not validated
        QTest::addColumn<QList<Sum>>("sums"); // all, validated, not validated, discounts, feedings, withdrawals
        QTest::addColumn<double>("afterDiscount");
        QTest::addColumn<double>("balance");
        // The discount of the two-sale ticket counts once; the sales never paid
        // bring nothing: 800 - 20, and 780 + 500 - 300 in the drawer.
        QTest::newRow("one day") << day << day << QList<int> { 4, 2, 1 }
                                 << QList<Sum> { 1000.0, 800.0, 150.0, 20.0, 500.0, 300.0 } << 780.0 << 980.0;
        QTest::newRow("two days") << day << nextDay << QList<int> { 5, 3, 1 }
                                  << QList<Sum> { 1100.0, 900.0, 150.0, 20.0, 540.0, 300.0 } << 880.0 << 1120.0;
        QTest::newRow("second day alone")
            << nextDay << nextDay << QList<int> { 1, 1, 0 }
            << QList<Sum> { 100.0, 100.0, std::nullopt, 0.0, 40.0, std::nullopt } << 100.0 << 140.0;
        QTest::newRow("Du after Au") << nextDay << day << QList<int> { 0, 0, 0 } << QList<Sum>(6, std::nullopt) << 0.0
                                     << 0.0;
    }

    void journal()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QList<int>, counts);
        QFETCH(QList<Sum>, sums);
        QFETCH(double, afterDiscount);
        QFETCH(double, balance);
        TestDatabase test;
        fillShop();
        const CashJournal journal = readCashJournal(from, to);
        QCOMPARE((QList<int> { journal.sales, journal.validated, journal.notValidated }), counts);
        QCOMPARE((QList<Sum> { journal.salesAmount, journal.validatedAmount, journal.notValidatedAmount,
                     journal.discounts, journal.feedings, journal.withdrawals }),
            sums);
        QCOMPARE(journal.afterDiscount, afterDiscount);
        QCOMPARE(journal.cashBalance(), balance);
    }

    // A ticket's money on its day, once, after partial un-validations and
    // re-validations. Each row is a history taken to a stage, and the figures
    // of a period then: discounts, amount after discount, and the collections
    // (name|sales|payments|number, sorted).
    void ticketMoney_data()
    {
        QTest::addColumn<int>("history");
        QTest::addColumn<int>("stage");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<Sum>("discounts");
        QTest::addColumn<double>("afterDiscount");
        QTest::addColumn<QStringList>("collections");
        // Sales of 40.00 (24/11 18:00) and 60.00 (25/11 09:30), discount 10,
        // paid 90: the ticket is of 25/11 (its money was split, 30 + 50, and
        // paid 90 was credited on each day).
        QTest::newRow("two days: the first")
            << 1 << 0 << november(24) << november(24) << Sum(0.0) << 0.0 << QStringList { "admin|40|0|1" };
        QTest::newRow("two days: the second")
            << 1 << 0 << november(25) << november(25) << Sum(10.0) << 90.0 << QStringList { "admin|60|90|1" };
        QTest::newRow("two days: both") << 1 << 0 << november(24) << november(25) << Sum(10.0) << 90.0
                                        << QStringList { "admin|100|90|2" };
        // 1 606,00 + 1 915,25 + 12 500,00, discount 15,25, net 16 006,00; the
        // second sale un-validated (was: 16 006,00 still credited), then
        // validated alone (was: 16 006,00 + 1 915,25 credited).
        QTest::newRow("three sales: validated") << 2 << 0 << november(24) << november(24) << Sum(15.25) << 16006.0
                                                << QStringList { "admin|16021.25|16006|3" };
        // Its share of the discount is 1,82 of 15,25 (was: the whole
        // discount kept by the two others, 14 090,75).
        QTest::newRow("three sales: one un-validated")
            << 2 << 1 << november(24) << november(24) << Sum(13.43) << 14092.57
            << QStringList { "admin|14106|14092.57|2", "|1915.25|0|1" };
        // Refunded 1 913,43, then paid 1 915,25 alone.
        QTest::newRow("three sales: validated again") << 2 << 2 << november(24) << november(24) << Sum(13.43)
                                                      << 16007.82 << QStringList { "admin|16021.25|16007.82|3" };
        QTest::newRow("three sales: all un-validated")
            << 2 << 3 << november(24) << november(24) << Sum() << 0.0 << QStringList { "|16021.25|0|3" };
        // Four sales of admin in two tickets, one of them un-validated: open
        // again, no longer admin's (was: admin, 4 sales, 100,00).
        QTest::newRow("four sales") << 3 << 0 << november(24) << november(24) << Sum(0.0) << 100.0
                                    << QStringList { "admin|100|100|4" };
        QTest::newRow("four sales: one un-validated")
            << 3 << 1 << november(24) << november(24) << Sum(0.0) << 60.0 << QStringList { "admin|60|60|3", "|40|0|1" };
    }

    void ticketMoney()
    {
        QFETCH(int, history);
        QFETCH(int, stage);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(Sum, discounts);
        QFETCH(double, afterDiscount);
        QFETCH(QStringList, collections);
        TestDatabase test;
        Database::instance().execute(
            "insert into UTILISA (CLE_USER, NAME, PASS, BLOQUE) values (1, 'admin', 'a', 'False')");
        const QDateTime morning(november(24), QTime(10, 0));
        switch (history) {
        case 1:
            validateBasket(
                { openSale(1, 40, at(november(24), 18, 0)), openSale(2, 60, at(november(25), 9, 30)) }, 10, 90);
            break;
        case 2: {
            const QList<BasketRow> sales { openSale(1, 1606, morning), openSale(2, 1915.25, morning.addSecs(60)),
                openSale(3, 12500, morning.addSecs(120)) };
            validateBasket(sales, 15.25, 16006);
            if (stage >= 1)
                unvalidate(2);
            if (stage == 2)
                validateBasket({ sales[1] }, 0, 1915.25);
            if (stage == 3) {
                unvalidate(1);
                unvalidate(3);
            }
            break;
        }
        case 3:
            validateBasket({ openSale(1, 10, morning), openSale(2, 20, morning.addSecs(60)) }, 0, 30);
            validateBasket({ openSale(3, 30, morning.addSecs(120)), openSale(4, 40, morning.addSecs(180)) }, 0, 70);
            if (stage == 1)
                unvalidate(4);
            break;
        }
        const CashJournal journal = readCashJournal(from, to);
        QCOMPARE(journal.discounts, discounts);
        QCOMPARE(journal.afterDiscount, afterDiscount);
        QStringList seen;
        for (const QSqlRecord &row : readCollections(from, to))
            seen << QStringLiteral("%1|%2|%3|%4")
                        .arg(row.value("NAME").toString())
                        .arg(row.value("MONTANTS").toDouble(), 0, 'g', 15)
                        .arg(row.value("VERSMENT").toDouble(), 0, 'g', 15)
                        .arg(row.value("NBR").toInt());
        seen.sort();
        collections.sort();
        QCOMPARE(seen, collections);
    }

    // A ticket's discount spread over its sales in proportion to their
    // amounts: each un-validation refunds its sale's amount less its share,
    // the refunds add up to what the ticket brought, and the Z, the journal
    // and a reprint count what is left. Before, the first sale refunded its
    // whole amount and the last one was told to receive the difference.
    void partialUnvalidationRefundsTheSalesShare_data()
    {
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QList<int>>("order"); // the sales un-validated, by key
        QTest::addColumn<QList<double>>("refunds");
        // Was: 100,00 refunded (the ticket at -45,00), then "-45,00".
        QTest::newRow("100 + 5, discount 50")
            << QList<double> { 100, 5 } << 50.0 << QList<int> { 1, 2 } << QList<double> { 52.38, 2.62 };
        QTest::newRow("the small sale first")
            << QList<double> { 100, 5 } << 50.0 << QList<int> { 2, 1 } << QList<double> { 2.62, 52.38 };
        // 3,33 each and a cent over: it goes to the smallest key.
        QTest::newRow("a cent left over")
            << QList<double> { 10, 10, 10 } << 0.10 << QList<int> { 3, 1, 2 } << QList<double> { 9.97, 9.96, 9.97 };
        QTest::newRow("everything given")
            << QList<double> { 33.33, 66.67 } << 100.0 << QList<int> { 2, 1 } << QList<double> { 0, 0 };
        QTest::newRow("no discount") << QList<double> { 12.5, 7.5 } << 0.0 << QList<int> { 1, 2 }
                                     << QList<double> { 12.5, 7.5 };
    }

    void partialUnvalidationRefundsTheSalesShare()
    {
        QFETCH(QList<double>, amounts);
        QFETCH(double, discount);
        QFETCH(QList<int>, order);
        QFETCH(QList<double>, refunds);
        TestDatabase test;
        TestDatabase::addCashier(1, "admin");
        const QDateTime morning(day, QTime(10, 0));
        QList<BasketRow> sales;
        qint64 total = 0;
        for (int i = 0; i < amounts.size(); ++i) {
            sales.append(openSale(i + 1, amounts[i], morning.addSecs(60 * i)));
            total += std::llround(amounts[i] * 100);
        }
        const qint64 net = total - std::llround(discount * 100);
        const int ticket = validateBasket(sales, discount, double(net) / 100);
        qint64 refunded = 0;
        for (int step = 0; step < order.size(); ++step) {
            unvalidate(order[step]);
            refunded += std::llround(refunds[step] * 100);
            const TillClosing z = prepareClosing(MoneyRecord::station());
            QCOMPARE(z.unvalidatedAmount, refunded);
            QCOMPARE(z.net, net - refunded);
            QCOMPARE(std::llround(readCashJournal(day, day).afterDiscount * 100), net - refunded);
            const Rows receipt = receiptRows(ticket);
            if (step + 1 < order.size())
                QCOMPARE(std::llround(receipt.first().value("VERSMENT").toDouble() * 100), net - refunded);
            else
                QVERIFY(receipt.isEmpty());
        }
        const RecordCheck check = checkMoneyRecord();
        QVERIFY2(check.intact(), qPrintable(verifyReport(check).join('\n')));
    }

    // One row per validating user; the sales with no validating user and those
    // of a user deleted since are two groups with an empty name.
    void collections()
    {
        TestDatabase test;
        fillShop();
        QStringList seen;
        for (const QSqlRecord &row : readCollections(day, nextDay))
            seen << QStringLiteral("%1|%2|%3|%4")
                        .arg(row.value("NAME").toString())
                        .arg(row.value("MONTANTS").toDouble())
                        .arg(row.value("VERSMENT").toDouble())
                        .arg(row.value("NBR").toInt());
        seen.sort();
        // The ticket's payment of 780.00 counts once, not once per sale.
        QCOMPARE(seen, (QStringList { "admin|800|780|2", "|100|100|1", "|200|0|2" }));
        QVERIFY(readCollections(nextDay, day).isEmpty());
    }

    // An amount is written as its decimal text: the column keeps it to the cent,
    // however large.
    void movementAmountsAreExact()
    {
        TestDatabase test;
        recordCashMovement(CashMovementTable::feedings(), { day, Amount(9223372036854775), QString(), 0 });
        recordCashMovement(CashMovementTable::feedings(), { day, Amount(777), QString(), 0 });
        QCOMPARE(TestDatabase::scalar("select list(cast(MONTANT_ALIMONTATION as varchar(30)), ';') from "
                                      "(select MONTANT_ALIMONTATION from ALIMONTATION_CASEE order by 1)")
                     .toString(),
            "7.77;92233720368547.75");
        // The record's links carry it to the cent too, as verify reads them.
        QVERIFY(checkMoneyRecord().intact());
        QVERIFY_THROWS_EXCEPTION(
            AppError, recordCashMovement(CashMovementTable::withdrawals(), { day, Amount(0), QString(), 0 }));
    }

    void emptyPeriodBoxIsRefused()
    {
        TestDatabase test;
        QVERIFY_THROWS_EXCEPTION(AppError, readCashJournal(QDate(), day));
        QVERIFY_THROWS_EXCEPTION(AppError, readCollections(day, QDate()));
    }
};

QTEST_GUILESS_MAIN(TestCashJournal)
#include "test_cash_journal.moc"
