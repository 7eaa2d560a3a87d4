#include "core/cash/cash_journal.h"
#include "core/cash/cash_movements.h"
#include "core/checkout/validation.h"
#include "tests/support/test_database.h"

#include <QTest>

namespace {
const QDate day(2026, 3, 10);
const QDate nextDay = day.addDays(1);

QDateTime at(const QDate &date, int hour, int minute, int second = 0)
{
    return QDateTime(date, QTime(hour, minute, second));
}

BasketRow basketRow(int number, double amount, const QDateTime &when)
{
    BasketRow row;
    row.N_vent = number;
    row.Montant = amount;
    row.Date_Vente = when;
    return row;
}

void addMovement(const CashMovementTable &table, const QDate &date, double amount)
{
    recordCashMovement(table, { date, amount, QString(), 1, 0 });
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
    validateBasket({ basketRow(1, 500, at(day, 9, 0)), basketRow(2, 300, at(day, 9, 1)) }, 20, 780, "1");
    validateBasket({ basketRow(1, 100, at(nextDay, 9, 0)) }, 0, 100, "99");
    addMovement(CashMovementTable::feedings(), day, 500);
    addMovement(CashMovementTable::withdrawals(), day, 300);
    addMovement(CashMovementTable::feedings(), nextDay, 40);
}

using Sum = std::optional<double>;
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
        // The discount of the two-sale ticket counts once; the balance leaves out
        // the sales never paid: 800 - 20 + 500 - 300.
        QTest::newRow("one day") << day << day << QList<int> { 4, 2, 1 }
                                 << QList<Sum> { 1000.0, 800.0, 150.0, 20.0, 500.0, 300.0 } << 980.0 << 980.0;
        QTest::newRow("two days") << day << nextDay << QList<int> { 5, 3, 1 }
                                  << QList<Sum> { 1100.0, 900.0, 150.0, 20.0, 540.0, 300.0 } << 1080.0 << 1120.0;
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
        QCOMPARE(journal.amountAfterDiscount(), afterDiscount);
        QCOMPARE(journal.cashBalance(), balance);
    }

    // A sale un-validated at the sales list carries no discount and is open again.
    void unvalidatedSaleLeavesItsTicket()
    {
        TestDatabase test;
        fillShop();
        Database::instance().execute(
            "update VENT_COMTPOI_CODEBARRE set VALIDE = 'False', REMIS = 0, VERSMENT = 0 where CLE_AUTO_VENT = 2");
        const CashJournal journal = readCashJournal(day, day);
        QCOMPARE(journal.validated, 1);
        QCOMPARE(journal.discounts, Sum(20.0));
        QCOMPARE(journal.cashBalance(), 500 - 20 + 500 - 300.0);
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

    void emptyPeriodBoxIsRefused()
    {
        TestDatabase test;
        QVERIFY_THROWS_EXCEPTION(AppError, readCashJournal(QDate(), day));
        QVERIFY_THROWS_EXCEPTION(AppError, readCollections(day, QDate()));
    }
};

QTEST_GUILESS_MAIN(TestCashJournal)
#include "test_cash_journal.moc"
