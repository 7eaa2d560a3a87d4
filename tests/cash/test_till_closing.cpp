/*
 * Checks the till closing (the Z) of each station in the money record: the record links a Z
 * covers, its sales, discounts, movements, expected and counted cash, and the difference. It also
 * checks that anything done after a Z, or un-validated at another station, shows up in the right
 * drawer's next Z. Helpers create counter sales, read them back as basket rows, un-validate them
 * as user 2, and close a drawer with nothing counted. Further tests cover upgrading a database
 * whose closings were by days, the Z ticket layouts, parsing of denomination lists, the cashier
 * named on a Z, and the largest count that can be recorded.
 */
#include "core/base/display_format.h"
#include "core/cash/cash_movements.h"
#include "core/cash/closing_ticket.h"
#include "core/cash/till_closing.h"
#include "core/checkout/sales_list.h"
#include "core/checkout/validation.h"
#include "core/data/session.h"
#include "core/data/talvo_objects.h"
#include "core/record/money_record.h"
#include "core/record/money_record_sql.h"
#include "core/record/record_check.h"
#include "tests/support/test_database.h"
#include "tools/talvo-db/verify_report.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {
// The day of the sales and movements. A Z's own moment comes from the server's clock, not from
// these values.
const QDate day(2026, 12, 1);
const QDateTime morning(day, QTime(9, 0));

BasketRow openSale(int key, double amount, const QDateTime &when)
{
    // Records an open counter sale whose key is also its number. The barcode is "21" followed by
    // the key padded to 11 digits. The returned row can go straight into a basket.
    TestDatabase::addCounterSale(key, key, QStringLiteral("21%1").arg(key, 11, 10, QChar('0')), amount, when);
    BasketRow row;
    row.N_vent = key;
    row.Montant = amount;
    row.Date_Vente = when;
    row.saleKey = key;
    return row;
}

// A sale already in the database (left open, or un-validated), as a basket row.
BasketRow saleAgain(int key)
{
    // The row is read back, so the new basket carries the number, amount and date as stored.
    const QSqlRecord sale
        = Database::instance()
              .select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = :K", { { "K", key } })
              .first();
    BasketRow row;
    row.N_vent = sale.value("N_VENT").toInt();
    row.Montant = sale.value("MONTANT").toDouble();
    row.Date_Vente = sale.value("DATE_VENTE").toDateTime();
    row.saleKey = key;
    return row;
}

Session cashier()
{
    // Acts as user 2 at whatever station MoneyRecord was last set to, so an un-validation is
    // recorded at that station.
    Session session;
    session.userKey = "2";
    TestDatabase::actAs(2);
    session.userName = "karim";
    session.stationIdentifier = MoneyRecord::station();
    return session;
}

// A day at CAISSE-1: a ticket of 40 + 60 with a discount of 10, one of 25.50
// whose sale was made the day before, a sale left open, a feeding of 500 and a
// withdrawal of 300. The drawer should hold 90 + 25.50 + 500 - 300 = 315.50.
void playTheDay()
{
    MoneyRecord::setStation("CAISSE-1");
    TestDatabase::actAs(2);
    // A ticket of 40 + 60 with a discount of 10, paid 90.
    validateBasket({ openSale(1, 40, morning), openSale(2, 60, morning.addSecs(60)) }, 10, 90);
    // A sale of the day before and one of zero, paid 25.50 together. The zero sale adds nothing to
    // the sales total.
    validateBasket({ openSale(3, 25.5, morning.addDays(-1)), openSale(4, 0, morning.addSecs(120)) }, 0, 25.5);
    openSale(5, 70, morning.addSecs(180));
    // Amounts are in cents: 50000 is 500.00.
    recordCashMovement(CashMovementTable::feedings(), { day, Amount(50000), "fond", 0 });
    recordCashMovement(CashMovementTable::withdrawals(), { day, Amount(30000), "banque", 0 });
}

void unvalidate(int key)
{
    // Un-validates the sale with this key as user 2, at the current station.
    unvalidateSale(Database::instance()
                       .select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = :K", { { "K", key } })
                       .first(),
        cashier());
}

// The station's Z, recorded with nothing counted.
TillClosing closeDrawer(const QString &station)
{
    MoneyRecord::setStation(station);
    TestDatabase::actAs(2);
    // Prepares and records at once, so the Z covers everything up to this call.
    return recordClosing(prepareClosing(station), defaultDenominations(), {}, QString());
}

// The drawer counted in the default list: 200 + 100 + 10 + 5, 0.50 short.
const QList<int> countOf315_50 { 0, 0, 0, 1, 0, 1, 0, 0, 1, 1 }; // 200 + 100 + 10 + 5 = 315

qint64 lastLink()
{
    // The highest link number in the record, that is, the newest event.
    return TestDatabase::scalar("select max(NUMERO) from TALVO_REGISTRE").toLongLong();
}
} // namespace

class TestTillClosing : public QObject
{
    Q_OBJECT

private slots:
    // A Z: the station's events up to its own link, the drawer as counted, the
    // difference; the next Z starts after that link.
    void zCoversTheDrawersEvents()
    {
        TestDatabase test;
        TestDatabase::addCashier(2, "karim");
        playTheDay();
        // Prepared, not yet recorded. Its lastLink is one beyond the record's end, the link the Z
        // itself will take.
        const TillClosing prepared = prepareClosing("CAISSE-1");
        QCOMPARE(prepared.number, 1);
        QCOMPARE(prepared.previousNumber, 0);
        QCOMPARE(prepared.firstLink, 1);
        QCOMPARE(prepared.lastLink, lastLink() + 1);
        // 9000 + 2550 + 50000 - 30000 = 31550. The open sale of 70 is not in any ticket.
        QCOMPARE(prepared.expected, Cents(31550));
        // Sales of 4000 + 6000 + 2550 + 0 = 12550, less the discount of 1000.
        QCOMPARE(prepared.net, Cents(11550));
        QCOMPARE(prepared.discounts, Cents(1000));
        QCOMPARE(prepared.sales, Cents(12550));
        QCOMPARE(prepared.tickets, 2);
        QCOMPARE(prepared.feedings, Cents(50000));
        QCOMPARE(prepared.withdrawals, Cents(30000));

        // The counts go by position in the default list: positions 3, 5, 8 and 9.
        const TillClosing closed = recordClosing(prepared, defaultDenominations(), countOf315_50, "fin de journée");
        QCOMPARE(closed.number, 1);
        QCOMPARE(closed.station, "CAISSE-1");
        QCOMPARE(closed.counted, Cents(31500));
        // Counted less expected: 31500 - 31550 = -50.
        QCOMPARE(closed.difference, Cents(-50));
        QCOMPARE(closed.expected, prepared.expected);
        // Once recorded, the Z's last link is the newest link of the record, its own.
        QCOMPARE(closed.lastLink, lastLink());
        // The Z keeps the hash written on its own closing link.
        QCOMPARE(closed.headHash,
            TestDatabase::scalar("select EMPREINTE from TALVO_REGISTRE where GENRE = 'CLOTURE'").toString());
        // One value=count pair per default denomination, in list order. 200.00 appears twice, as
        // positions 3 and 4.
        QCOMPARE(
            closed.counts, "2000.00=0;1000.00=0;500.00=0;200.00=1;200.00=0;100.00=1;50.00=0;20.00=0;10.00=1;5.00=1");
        // The labels keep the list order, so position 4 is the second 200.00.
        QCOMPARE(closed.labels.split(';').value(4), QStringLiteral("Pièce 200"));
        QCOMPARE(closed.moment.date(), QDate::currentDate()); // the server's clock
        // The record must still check as intact after a Z; otherwise the report is printed.
        const RecordCheck check = checkMoneyRecord();
        QVERIFY2(check.intact(), qPrintable(verifyReport(check).join('\n')));

        // Nothing since: an empty Z, after this one.
        const TillClosing next = prepareClosing("CAISSE-1");
        QCOMPARE(next.number, 2);
        QCOMPARE(next.previousNumber, 1);
        QCOMPARE(next.firstLink, closed.lastLink + 1);
        QCOMPARE(next.tickets, 0);
        QCOMPARE(next.expected, Cents(0));
        // The same Z twice (the station closed meanwhile) is refused.
        QVERIFY_THROWS_EXCEPTION(AppError, recordClosing(prepared, defaultDenominations(), countOf315_50, QString()));
    }

    // What escaped the closings by days: each event is in the next Z of its
    // station, whatever its sale's day.
    void escapesLandInTheNextZ()
    {
        // One history around a Z: `before` runs, then a Z is recorded, then `after` runs, which
        // the next Z must hold in full.
        struct Case
        {
            const char *name;
            std::function<void()> before; // then a Z
            std::function<void()> after; // in the next Z
            int tickets;
            Cents net;
            int unvalidations;
        };
        // In the last case the ticket's 90 goes into the first Z. The two un-validations fall
        // after it, so the next Z has no ticket, 2 un-validations and a net of -9000.
        const Case cases[] = {
            { "a sale validated after a Z of the same day", [] { validateBasket({ openSale(1, 40, morning) }, 0, 40); },
                [] { validateBasket({ openSale(2, 25, morning.addSecs(6 * 3600)) }, 0, 25); }, 1, 2500, 0 },
            { "a sale of a closed day paid the day after",
                [] {
                    // A sale of the day before left open, with another sale of that day validated.
                    // The open one is only paid after the Z.
                    openSale(1, 30, morning.addDays(-1));
                    validateBasket({ openSale(2, 10, morning.addDays(-1)) }, 0, 10);
                },
                [] { validateBasket({ saleAgain(1) }, 0, 30); }, 1, 3000, 0 },
            { "a sale un-validated, then validated again",
                [] {
                    validateBasket({ openSale(1, 50, morning) }, 0, 50);
                    // A Z, then an un-validation. The un-validation goes into the Z recorded by
                    // the loop, so the next one holds only the ticket that validates the sale
                    // again.
                    closeDrawer("CAISSE-1");
                    unvalidate(1);
                },
                [] { validateBasket({ saleAgain(1) }, 0, 50); }, 1, 5000, 0 },
            { "a ticket's sales un-validated: its last one takes the discount back",
                [] {
                    validateBasket({ openSale(1, 40, morning), openSale(2, 60, morning) }, 10, 90);
                },
                [] {
                    unvalidate(2);
                    unvalidate(1);
                },
                0, -9000, 2 },
        };
        for (const Case &c : cases) {
            // A fresh database for each case, so no case's sales reach another's Zs.
            TestDatabase test;
            TestDatabase::addCashier(2, "karim");
            MoneyRecord::setStation("CAISSE-1");
            TestDatabase::actAs(2);
            c.before();
            const TillClosing closed = closeDrawer("CAISSE-1");
            c.after();
            const TillClosing next = closeDrawer("CAISSE-1");
            QVERIFY2(next.firstLink == closed.lastLink + 1, c.name);
            QVERIFY2(
                next.tickets == c.tickets, qPrintable(QStringLiteral("%1: %2 tickets").arg(c.name).arg(next.tickets)));
            QVERIFY2(next.net == c.net, qPrintable(QStringLiteral("%1: net %2").arg(c.name).arg(next.net)));
            // No movements in these histories, so the expected cash equals the net.
            QVERIFY2(next.expected == c.net, c.name);
            QVERIFY2(next.unvalidations == c.unvalidations, c.name);
            // Every Z together: what the tickets bring now.
            Cents zs = 0;
            for (const QSqlRecord &row : listClosings())
                zs += toCents(row.value("NET"));
            // What each ticket brings now: its validated amounts less its discount, taken as
            // max(REMIS) over its rows. Tickets with no validated sale left drop out.
            const Cents tickets = toCents(TestDatabase::scalar("select coalesce(sum(NET), 0) from (select sum(MONTANT) "
                                                               "- max(REMIS) as NET from VENT_COMTPOI_CODEBARRE "
                                                               "where VALIDE = 'True' group by NUM_GLOBAL)"));
            QVERIFY2(
                zs == tickets, qPrintable(QStringLiteral("%1: Zs %2, tickets %3").arg(c.name).arg(zs).arg(tickets)));
        }
    }

    // Two stations on the server, each closing its own drawer: a sale
    // un-validated at the other station comes out of that one's drawer; the
    // shop's day holds both Zs.
    void twoDrawersOnTheServer()
    {
        // The server database lives in a temporary folder, so each run starts empty.
        QTemporaryDir folder;
        TestDatabase::openOnServer(folder);
        TestDatabase::addCashier(2, "karim");
        MoneyRecord::setStation("CAISSE-1");
        TestDatabase::actAs(2);
        // CAISSE-1: a ticket of 100 and a feeding of 500.
        validateBasket({ openSale(1, 100, morning) }, 0, 100);
        recordCashMovement(CashMovementTable::feedings(), { day, Amount(50000), "fond", 0 });
        MoneyRecord::setStation("CAISSE-2");
        TestDatabase::actAs(2);
        // CAISSE-2: a ticket of 70 + 30 with a discount of 5, a withdrawal of 20, and the
        // un-validation of CAISSE-1's sale of 100.
        validateBasket({ openSale(2, 70, morning), openSale(3, 30, morning) }, 5, 95);
        recordCashMovement(CashMovementTable::withdrawals(), { day, Amount(2000), "banque", 0 });
        unvalidate(1);

        const TillClosing first = closeDrawer("CAISSE-1");
        QCOMPARE(first.tickets, 1);
        // 10000 + 50000. The un-validation made at CAISSE-2 is not taken from this drawer.
        QCOMPARE(first.expected, Cents(60000));
        QCOMPARE(first.unvalidations, 0);
        const TillClosing second = closeDrawer("CAISSE-2");
        QCOMPARE(second.tickets, 1);
        QCOMPARE(second.sales, Cents(10000));
        QCOMPARE(second.net, Cents(9500 - 10000));
        // 9500 of its ticket, less the withdrawal of 2000, less the 10000 refunded: -2500.
        QCOMPARE(second.expected, Cents(9500 - 2000 - 10000));
        QCOMPARE(second.unvalidations, 1);
        QCOMPARE(second.firstLink, 1); // its first Z: from the record's beginning
        // Each closes again: nothing left in either drawer.
        QCOMPARE(prepareClosing("CAISSE-1").firstLink, first.lastLink + 1);
        QCOMPARE(prepareClosing("CAISSE-2").tickets, 0);

        // Both Zs were recorded today by the server's clock, and they come back in station order.
        const QList<TillClosing> shopDay = closingsOfDay(QDate::currentDate());
        QCOMPARE(shopDay.size(), 2);
        QCOMPARE(shopDay[0].station + shopDay[1].station, "CAISSE-1CAISSE-2");
        const Rows summary = daySummaryRows(shopDay, "Supérette du port", QDate::currentDate());
        QCOMPARE(summary.size(), 2);
        // 60000 from CAISSE-1 and -2500 from CAISSE-2.
        QCOMPARE(toCents(summary[0].value("ATTENDU")) + toCents(summary[1].value("ATTENDU")), Cents(60000 - 2500));
        Database::instance().close();
    }

    // A deleted movement is taken off the drawer it was counted in, whichever
    // station deletes it, even after that drawer's Z; one from before the
    // record began was in no Z, and its deletion changes none.
    void aMovementBelongsToItsDrawer_data()
    {
        // When false, the feeding is inserted straight into its table and gets no link in the
        // record.
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("closedBetween");
        QTest::addColumn<QString>("deletedAt");
        QTest::addColumn<qint64>("firstDrawer"); // CAISSE-1's next Z, expected cash
        QTest::addColumn<qint64>("secondDrawer"); // CAISSE-2's
        // Fed and deleted at CAISSE-1 with no Z between, the two cancel out in its pending Z.
        QTest::newRow("deleted where it was fed") << true << false << "CAISSE-1" << 0LL << 0LL;
        // Was: CAISSE-2 expected -266,00 and CAISSE-1 never corrected.
        QTest::newRow("deleted at another station after the Z") << true << true << "CAISSE-2" << -26600LL << 0LL;
        // Fed at CAISSE-1 and deleted at CAISSE-2 with no Z between, the two cancel out in
        // CAISSE-1's pending Z.
        QTest::newRow("deleted at another station") << true << false << "CAISSE-2" << 0LL << 0LL;
        // Was: -123,45 in the deleting drawer.
        QTest::newRow("from before the record began") << false << false << "CAISSE-1" << 0LL << 0LL;
    }

    void aMovementBelongsToItsDrawer()
    {
        QFETCH(bool, recorded);
        QFETCH(bool, closedBetween);
        QFETCH(QString, deletedAt);
        QFETCH(qint64, firstDrawer);
        QFETCH(qint64, secondDrawer);
        TestDatabase test;
        TestDatabase::addCashier(2, "karim");
        MoneyRecord::setStation("CAISSE-1");
        TestDatabase::actAs(2);
        // 12345 cents matches the 123.45 written by the direct insert below.
        const Amount amount(recorded ? 26600 : 12345);
        if (recorded)
            recordCashMovement(CashMovementTable::feedings(), { day, amount, "fond", 0 });
        else
            test.db().execute("insert into ALIMONTATION_CASEE (CLE_ALMIANTATION, DATE_ALIMONTATION, "
                              "MONTANT_ALIMONTATION, CLE_USER) values (1, :D, 123.45, 2)",
                { { "D", day } });
        if (closedBetween)
            QCOMPARE(closeDrawer("CAISSE-1").expected, Cents(26600));
        MoneyRecord::setStation(deletedAt);
        TestDatabase::actAs(2);
        // The newest feeding, the only one in this test, is deleted as user 2 at the station
        // chosen for the row.
        QVERIFY(deleteCashMovement(CashMovementTable::feedings(),
            TestDatabase::scalar("select max(CLE_ALMIANTATION) from ALIMONTATION_CASEE").toInt()));
        QCOMPARE(prepareClosing("CAISSE-1").expected, Cents(firstDrawer));
        QCOMPARE(prepareClosing("CAISSE-2").expected, Cents(secondDrawer));
        const RecordCheck check = checkMoneyRecord();
        // Integrity is required only when the feeding went through the record.
        QVERIFY2(check.intact() || !recorded, qPrintable(verifyReport(check).join('\n')));
    }

    // A database closed by days keeps its Zs; the next Z of every station
    // starts after the last of them.
    void upgradeKeepsTheClosingsByDays()
    {
        TestDatabase test;
        Database &db = Database::instance();
        TestDatabase::addCashier(2, "karim");
        // As an earlier TALVO left it: without the columns, nor the procedures that read them.
        db.define("DROP PROCEDURE TALVO_CLOTURER");
        db.define("DROP PROCEDURE TALVO_CHIFFRES_Z");
        db.define("ALTER TABLE TALVO_CLOTURE DROP NUMERO_DE, DROP NUMERO_A, DROP COUPURES");
        MoneyRecord::setStation("CAISSE-2");
        TestDatabase::actAs(2);
        // A sale validated at CAISSE-2 before the day's closing, which that closing is expected to
        // cover.
        validateBasket({ openSale(1, 40, morning) }, 0, 40);
        // The closing of the shop's day, as the earlier TALVO recorded it.
        MoneyRecord::setStation("CAISSE-1");
        TestDatabase::actAs(2);
        // The closing row and its record link are written in one transaction, as a single step of
        // the money record.
        db.inTransaction([&] {
            db.execute("insert into TALVO_CLOTURE (NUMERO, MOMENT, ID_POSTE, DU, AU, TICKETS, VENTES, REMISES, NET, "
                       "ALIMENTATIONS, RETRAITS, ATTENDU, COMPTE, ECART, DEVALIDATIONS, MONTANT_DEVALIDE, "
                       "REIMPRESSIONS) values (1, :M, 'CAISSE-1', :D, :D, 1, 40, 0, 40, 0, 0, 40, 40, 0, 0, 0, 0)",
                { { "M", morning.addSecs(3600) }, { "D", day } });
            db.select(MoneyRecordSql::link,
                { { "P_GENRE", MoneyRecord::closing }, { "P_ID_POSTE", "CAISSE-1" }, { "P_CLE_USER", QVariant() },
                    { "P_NUM_GLOBAL", QVariant() }, { "P_MONTANT", "40.00" },
                    { "P_DETAIL", "z=1;du=2026-12-01;au=2026-12-01;attendu=40.00;compte=40.00;ecart=0.00" } });
        });
        // The link of the day's closing. Every station's next Z must start after it.
        const qint64 dayClosingLink = lastLink();
        MoneyRecord::setStation("CAISSE-2");
        TestDatabase::actAs(2);
        // A sale made after the day's closing, which belongs in CAISSE-2's next Z.
        validateBasket({ openSale(2, 25, morning.addSecs(7200)) }, 0, 25);

        // The upgrade reports the three columns, then the two procedures, in this order.
        QCOMPARE(upgradeDatabase(),
            (QList<Outcome> { { Said::Kind::TalvoObjectAdded, { "COLUMN TALVO_CLOTURE.NUMERO_DE" } },
                { Said::Kind::TalvoObjectAdded, { "COLUMN TALVO_CLOTURE.NUMERO_A" } },
                { Said::Kind::TalvoObjectAdded, { "COLUMN TALVO_CLOTURE.COUPURES" } },
                { Said::Kind::TalvoObjectAdded, { "PROCEDURE TALVO_CHIFFRES_Z" } },
                { Said::Kind::TalvoObjectAdded, { "PROCEDURE TALVO_CLOTURER" } } }));
        QVERIFY(missingTalvoObjects().isEmpty());
        // The closing by days reads back with the day's closing link as its last link and 40.00
        // expected.
        const TillClosing byDays = readClosing(1);
        QCOMPARE(byDays.lastLink, dayClosingLink);
        QCOMPARE(byDays.expected, Cents(4000));
        // The numbering carries on after the closing by days. CAISSE-2's next Z holds only the
        // sale of 25, because the sale of 40 lies before the day's closing link.
        const TillClosing next = prepareClosing("CAISSE-2");
        QCOMPARE(next.number, 2);
        QCOMPARE(next.firstLink, dayClosingLink + 1);
        QCOMPARE(next.tickets, 1);
        QCOMPARE(next.net, Cents(2500));
        QCOMPARE(prepareClosing("CAISSE-1").tickets, 0);
    }

    // The Z ticket's layouts as talvo-db writes them to edit read back the same.
    void closingLayoutFiles()
    {
        for (TicketLanguage language : { TicketLanguage::French, TicketLanguage::Arabic }) {
            const ReportLayout layout = builtInClosingLayout(language);
            // Writing the layout, reading it back and writing it again must give the same XML.
            QCOMPARE(ReportLayout::fromXml(layout.toXml()).toXml(), layout.toXml());
            QCOMPARE(layout.dataset, "Z");
        }
    }

    void denominationLists_data()
    {
        QTest::addColumn<QString>("text");
        // line is the 1-based line refused, with blank lines counted. It is 0 when the list is
        // accepted.
        QTest::addColumn<int>("reason"); // -1: accepted
        QTest::addColumn<int>("line");
        using R = DenominationRefusal;
        QString fifty;
        for (int i = 1; i <= 51; ++i)
            fifty += QStringLiteral("Coupure %1;%1\n").arg(i);
        // The blank line is skipped, and a decimal comma or point both read.
        QTest::newRow("the shop's own") << "Billet 1000;1000\n\nPièce 0,50;0.5\n" << -1 << 0;
        QTest::newRow("1 000 000,00 at most") << "Lingot;1000000,00" << -1 << 0;
        QTest::newRow("not a pair") << "Billet 1000;1000\nBillet 500" << int(R::NotALine) << 2;
        QTest::newRow("no label") << ";5" << int(R::NotALine) << 1;
        QTest::newRow("nan") << "Billet;nan" << int(R::NotAnAmount) << 1;
        QTest::newRow("inf") << "Billet;inf" << int(R::NotAnAmount) << 1;
        QTest::newRow("negative") << "Pièce;-5" << int(R::NotAnAmount) << 1;
        QTest::newRow("exponent") << "Billet;1e3" << int(R::NotAnAmount) << 1;
        QTest::newRow("a thousandth") << "Pièce;0,001" << int(R::TooManyDecimals) << 1;
        QTest::newRow("zero") << "Pièce;0,00" << int(R::NotPositive) << 1;
        QTest::newRow("beyond 1 000 000,00") << "Lingot;1000000,01" << int(R::TooLarge) << 1;
        QTest::newRow("seventeen digits") << "Billet;99999999999999999" << int(R::TooLarge) << 1;
        QTest::newRow("a long label") << QString(31, 'x') + ";5" << int(R::LabelTooLong) << 1;
        QTest::newRow("a label twice") << "Billet 200;200\n\nbillet 200;200" << int(R::Duplicate) << 3;
        QTest::newRow("51 lines") << fifty << int(R::TooManyLines) << 51;
        // Was: refused as above 1 000 000,00.
        QTest::newRow("leading zeros") << "Lingot;0001000000" << -1 << 0;
        // Was: accepted, and recorded in the Z.
        QTest::newRow("a NUL in a label")
            << QStringLiteral("Bil%1let;5").arg(QChar(0)) << int(R::ControlCharacter) << 1;
        QTest::newRow("a tab in a label") << "Bil\tlet;5" << int(R::ControlCharacter) << 1;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("Billet;\u0661\u0660\u0660") << int(R::NotAnAmount) << 1;
    }

    // A list refused names its line, and the default list is counted.
    void denominationLists()
    {
        QFETCH(QString, text);
        QFETCH(int, reason);
        QFETCH(int, line);
        const DenominationList list = denominationsFrom(text);
        // An accepted list ends with its last line: 1000000.00, that is 100000000 cents, for the
        // single-line lists, and 0.50 otherwise.
        if (reason < 0) {
            QVERIFY(!list.refusal);
            QCOMPARE(list.denominations.last().value, text.startsWith("Lingot") ? Cents(100000000) : Cents(50));
            return;
        }
        QVERIFY(list.refusal);
        QCOMPARE(int(list.refusal->reason), reason);
        QCOMPARE(list.refusal->line, line);
        // A refused list falls back to the default list, so the window always has denominations to
        // count.
        QCOMPARE(list.denominations.size(), defaultDenominations().size());
    }

    // A Coupures.txt that does not read (a folder, more than 8 MiB) gives
    // the default list, refused with why; the window still opens.
    void unreadableListFallsBack()
    {
        QTemporaryDir folder;
        // A folder named Coupures.txt cannot be read as a file.
        QVERIFY(QDir(folder.path()).mkdir("Coupures.txt"));
        const DenominationList list = shopDenominations(folder.path());
        QVERIFY(list.refusal && list.refusal->reason == DenominationRefusal::Unreadable && list.refusal->cause);
        QCOMPARE(list.denominations.size(), defaultDenominations().size());
    }

    // A Z names its own cashier, once deleted too, and its counts print in
    // the number format.
    void zTicketNamesItsOwnCashier()
    {
        TestDatabase test;
        // The cashier gets key 7, so the name shown once the user is deleted must carry that key.
        TestDatabase::addCashier(7, "karim");
        MoneyRecord::setStation("CAISSE-1");
        TestDatabase::actAs(7);
        // A feeding of 2000000.00, so the drawer holds money to count.
        recordCashMovement(CashMovementTable::feedings(), { day, Amount(200000000), "fond", 0 });
        QList<int> counts(defaultDenominations().size(), 0);
        // 1000 pieces of the list's second denomination.
        counts[1] = 1000;
        const int number = recordClosing(prepareClosing("CAISSE-1"), defaultDenominations(), counts, QString()).number;
        QCOMPARE(closingCashierName(readClosing(number), TicketLanguage::French), "karim");
        // Deletes the user after the Z was recorded. The name must then come from the Z's user
        // key, not from the session reprinting it.
        test.db().execute("delete from UTILISA where CLE_USER = 7");
        const TillClosing closed = readClosing(number);
        // Was: the cashier reprinting it.
        QCOMPARE(closingCashierName(closed, TicketLanguage::French), "utilisateur n° 7, supprimé depuis");
        QVERIFY(closingCashierName(closed, TicketLanguage::Arabic).contains("7"));
        const Rows rows = closingTicketRows(closed, "Supérette", closingCashierName(closed, TicketLanguage::French));
        // The label, then the count and the amount, both in the number format. 1000 × 1000.00
        // gives 1000000.00.
        QCOMPARE(rows[1].value("LIGNE").toString(),
            defaultDenominations()[1].label + " × " + formatNumber(1000, ",0") + " = "
                + formatNumber(1000000, ",0.00"));
    }

    // The largest list, each line counted at its largest, fits the closing's columns.
    void theLargestCountIsRecorded()
    {
        TestDatabase test;
        TestDatabase::addCashier(2, "karim");
        QList<Denomination> list;
        QList<int> counts;
        // The most lines a list may have. Each label is "Coupure " (8 characters) plus a number
        // padded to fill the longest label allowed, and each value is the largest denomination.
        for (int i = 0; i < maxDenominations; ++i) {
            list.append(
                { QStringLiteral("Coupure %1").arg(i, maxDenominationLabel - 8, 10, QChar('0')), maxDenomination });
            counts.append(1000000);
        }
        MoneyRecord::setStation("CAISSE-1");
        TestDatabase::actAs(2);
        const TillClosing closed = recordClosing(prepareClosing("CAISSE-1"), list, counts, QString());
        // Every line is counted one million times, so the counted total reaches its largest value.
        QCOMPARE(closed.counted, Cents(maxDenominations) * maxDenomination * 1000000);
        QCOMPARE(closed.labels.split(';').size(), maxDenominations);
        // One ticket row per line, so no line is lost on the printed Z.
        QCOMPARE(closingTicketRows(closed, "Magasin", "karim").size(), maxDenominations);
    }
};

QTEST_GUILESS_MAIN(TestTillClosing)
#include "test_till_closing.moc"
