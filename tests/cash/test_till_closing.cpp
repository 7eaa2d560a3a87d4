#include "core/cash/cash_journal.h"
#include "core/cash/cash_movements.h"
#include "core/cash/closing_ticket.h"
#include "core/cash/till_closing.h"
#include "core/checkout/sales_list.h"
#include "core/checkout/validation.h"
#include "core/data/session.h"
#include "core/record/money_record.h"
#include "core/record/record_check.h"
#include "tests/support/test_database.h"

#include <QTest>

namespace {
const QDate day(2026, 12, 1);

BasketRow openSale(int key, double amount, const QDateTime &when)
{
    TestDatabase::addCounterSale(key, key, QStringLiteral("21%1").arg(key, 11, 10, QChar('0')), amount, when);
    BasketRow row;
    row.N_vent = key;
    row.Montant = amount;
    row.Date_Vente = when;
    row.saleKey = key;
    return row;
}

Session cashier()
{
    Session session;
    session.userKey = "2";
    session.userName = "karim";
    session.stationIdentifier = "CAISSE-1";
    return session;
}

// A day: a ticket of 40 + 60 with a discount of 10, one of 25.50 whose sale
// was made the day before, a sale left open, a feeding of 500 and a
// withdrawal of 300. The drawer should hold 90 + 25.50 + 500 - 300 = 315.50.
void playTheDay()
{
    MoneyRecord::setStation("CAISSE-1");
    const QDateTime morning(day, QTime(9, 0));
    validateBasket({ openSale(1, 40, morning), openSale(2, 60, morning.addSecs(60)) }, 10, 90, "2");
    validateBasket({ openSale(3, 25.5, morning.addDays(-1)), openSale(4, 0, morning.addSecs(120)) }, 0, 25.5, "2");
    openSale(5, 70, morning.addSecs(180));
    recordCashMovement(CashMovementTable::feedings(), { day, Amount(50000), "fond", 2, 0 });
    recordCashMovement(CashMovementTable::withdrawals(), { day, Amount(30000), "banque", 2, 0 });
}

void unvalidate(int key)
{
    unvalidateSale(Database::instance()
                       .select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = :K", { { "K", key } })
                       .first(),
        cashier());
}

// The drawer counted in the default list: 200 + 100 + 10 + 5, 0.50 short.
const QList<int> countOf315_50 { 0, 0, 0, 1, 0, 1, 0, 0, 1, 1 }; // 200 + 100 + 10 + 5 = 315
} // namespace

class TestTillClosing : public QObject
{
    Q_OBJECT

private slots:
    // The closing's figures are the journal's for its days; the drawer as
    // counted, the difference, and an event of the record.
    void closingIsTheJournalOfItsDays()
    {
        TestDatabase test;
        TestDatabase::addCashier(2, "karim");
        playTheDay();
        const TillClosing prepared = prepareClosing(day);
        const CashJournal journal = readCashJournal(day, day);
        QCOMPARE(prepared.number, 1);
        QCOMPARE(prepared.from, day);
        QCOMPARE(prepared.to, day);
        QCOMPARE(prepared.expected, toCents(journal.cashBalance()));
        QCOMPARE(prepared.expected, Cents(31550));
        QCOMPARE(prepared.net, Cents(11550));
        QCOMPARE(prepared.discounts, Cents(1000));
        QCOMPARE(prepared.sales, Cents(12550));
        QCOMPARE(prepared.tickets, 2);

        const TillClosing closed
            = recordClosing(prepared, defaultDenominations(), countOf315_50, "fin de journée", cashier());
        QCOMPARE(closed.number, 1);
        QCOMPARE(closed.counted, Cents(31500));
        QCOMPARE(closed.difference, Cents(-50));
        QCOMPARE(closed.expected, prepared.expected);
        QCOMPARE(
            closed.counts, "2000.00=0;1000.00=0;500.00=0;200.00=1;200.00=0;100.00=1;50.00=0;20.00=0;10.00=1;5.00=1");
        QCOMPARE(TestDatabase::scalar("select DETAIL from TALVO_REGISTRE where GENRE = 'CLOTURE'").toString(),
            "z=1;du=2026-12-01;au=2026-12-01;attendu=315.50;compte=315.00;ecart=-0.50");
        const RecordCheck check = checkMoneyRecord();
        QVERIFY2(check.intact(), qPrintable(check.report()));

        // Today is closed: the next closing is tomorrow's.
        QVERIFY_THROWS_EXCEPTION(AppError, prepareClosing(day));
        const TillClosing next = prepareClosing(day.addDays(1));
        QCOMPARE(next.number, 2);
        QCOMPARE(next.from, day.addDays(1));
        // The same closing twice (another station closed meanwhile) is refused.
        QVERIFY_THROWS_EXCEPTION(
            AppError, recordClosing(prepared, defaultDenominations(), countOf315_50, QString(), cashier()));
    }

    // A sale of a closed day un-validated later: the closing stays as it was
    // recorded; the journal of that day changes; the next closing shows the
    // un-validation and the ticket shown again.
    void closedDaysStayClosed()
    {
        TestDatabase test;
        TestDatabase::addCashier(2, "karim");
        playTheDay();
        const TillClosing closed
            = recordClosing(prepareClosing(day), defaultDenominations(), countOf315_50, QString(), cashier());
        unvalidate(2);
        recordTicketShown(1, cashier());
        QCOMPARE(readCashJournal(day, day).afterDiscount, 55.5);
        const TillClosing stored = readClosing(closed.number);
        QCOMPARE(stored.expected, Cents(31550));
        QCOMPARE(stored.net, Cents(11550));
        QCOMPARE(stored.unvalidations, 0);
        const TillClosing next = prepareClosing(day.addDays(1));
        QCOMPARE(next.unvalidations, 1);
        QCOMPARE(next.unvalidatedAmount, Cents(6000));
        QCOMPARE(next.reprints, 1);
        QCOMPARE(next.expected, Cents(0));
        QCOMPARE(listClosings().size(), 1);
    }

    // The Z ticket's layout as talvo-db writes it to edit reads back the same.
    void closingLayoutFile()
    {
        const ReportLayout layout = builtInClosingLayout();
        QCOMPARE(ReportLayout::fromXml(layout.toXml()).toXml(), layout.toXml());
        QCOMPARE(layout.dataset, "Z");
    }

    void denominationLists()
    {
        const QList<Denomination> list = denominationsFrom("Billet 1000;1000\n\nPièce 0,50;0,50\n");
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[1].label, "Pièce 0,50");
        QCOMPARE(list[1].value, Cents(50));
        QCOMPARE(defaultDenominations().size(), 10);
        for (const char *bad : { "Billet 1000", "Billet;zéro", ";5", "Pièce;-5" })
            QVERIFY_THROWS_EXCEPTION(AppError, denominationsFrom(bad));
    }
};

QTEST_GUILESS_MAIN(TestTillClosing)
#include "test_till_closing.moc"
