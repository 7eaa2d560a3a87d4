#include "core/checkout/checkout.h"
#include "core/checkout/sales_list_sql.h"
#include "core/checkout/validation.h"
#include "core/data/money_column.h"
#include "core/data/session.h"
#include "core/record/money_record.h"
#include "tests/support/test_database.h"
#include "tests/support/validation_wait.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <thread>

namespace {
const QDateTime morning(QDate(2026, 12, 11), QTime(9, 30));

void addSale(int key, const QString &code, double amount)
{
    TestDatabase::addCounterSale(key, key, code, amount, morning);
}

const QString numberingRow = "update TALVO_NUMEROTATION set VALIDATIONS = VALIDATIONS + 1 where CLE = 1";

// Another station validating: it holds the numbering row for a while (or
// until `release` is set), then commits. Returns once it is held.
std::thread holdNumbering(const QString &database, int milliseconds, const QString &statement = numberingRow,
    const std::shared_ptr<std::atomic<bool>> &release = std::make_shared<std::atomic<bool>>(false))
{
    const auto holding = std::make_shared<std::atomic<bool>>(false); // outlives this function
    std::thread otherStation([holding, database, milliseconds, statement, release] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "otherStation");
            db.setDatabaseName(database);
            db.setUserName("SYSDBA");
            if (db.open() && db.transaction()) {
                QSqlQuery query(db);
                query.exec(statement);
                *holding = true;
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
                while (!*release && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                query.clear();
                db.commit();
            }
            *holding = true;
            db.close();
        }
        QSqlDatabase::removeDatabase("otherStation");
    });
    while (!*holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return otherStation;
}

// The cashiers the cases validate as.
void addCashiers()
{
    for (const int key : { 2, 4, 5 })
        TestDatabase::addCashier(key);
}

int validatedCount()
{
    return TestDatabase::scalar("select count(*) from VENT_COMTPOI_CODEBARRE where VALIDE = 'True'").toInt();
}
} // namespace

// The checkout's validation without a window: its basket, the discount path,
// and what happens when the numbering cannot be had.
class TestValidation : public QObject
{
    Q_OBJECT

private slots:
    // An un-validation is of the sale as the list showed it: once the sale
    // was un-validated and validated again under another ticket, the list's
    // old view (its first ticket) un-validates nothing, even sent straight
    // to the procedure.
    void unvalidationOfTheSaleAsShownOnly()
    {
        TestDatabase test;
        addCashiers();
        addSale(1, "2000000000015", 10);
        const auto openSale = [&] {
            Basket basket;
            basket.add(test.db().select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 1").first(),
                "2000000000015");
            return basket.rows();
        };
        QCOMPARE(validateBasket(openSale(), 0, 10), 1);
        const auto unvalidate = [](int ticket) {
            return MoneyRecord::run(SalesListSql::unvalidation,
                { { "P_CLE_AUTO_VENT", 1 }, { "P_NUM_GLOBAL", ticket }, { "P_REMIS", "0.00" },
                    { "P_VERSMENT", "10.00" } })
                .value("FAIT")
                .toInt();
        };
        QCOMPARE(unvalidate(1), 1);
        QCOMPARE(validateBasket(openSale(), 0, 10), 2);
        QCOMPARE(unvalidate(1), -1);
        QCOMPARE(TestDatabase::scalar("select VALIDE || NUM_GLOBAL from VENT_COMTPOI_CODEBARRE").toString(),
            QStringLiteral("True2"));
    }

    // An answer is never the previous call's. A procedure that answers
    // through SUSPEND and is run by EXECUTE PROCEDURE leaves its caller's
    // output untouched when it ends without reaching SUSPEND: run again on
    // the same prepared statement, a caller that kept its output buffer
    // would read the previous answer. Both statement paths are tried with
    // one such procedure, called twice on one prepared statement: the
    // second call has no answer. And every procedure of TALVO that is called
    // is executable, so that each call gives its own answer.
    void staleAnswerAtItsRoot()
    {
        TestDatabase test;
        test.db().define("CREATE PROCEDURE TVU_SELECTABLE (P INTEGER) RETURNS (R INTEGER) AS BEGIN "
                         "IF (P = 1) THEN BEGIN R = 7; SUSPEND; END END");
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("UniConnection1")));
        QVERIFY(query.prepare("execute procedure TVU_SELECTABLE(?)"));
        QStringList answers;
        for (int p : { 1, 0 }) {
            query.addBindValue(p);
            QVERIFY(query.exec() && query.next());
            answers << (query.value(0).isNull() ? QStringLiteral("null") : query.value(0).toString());
        }
        query.finish();
        test.db().select("select 1 from RDB$DATABASE"); // the driver's transaction ended
        for (int p : { 1, 0, 0 })
            test.db().runReadingCommitted("execute procedure TVU_SELECTABLE(:P)", { { "P", p } },
                [&](const QSqlRecord &row) { answers << (row.value(0).isNull() ? "null" : row.value(0).toString()); });
        QCOMPARE(answers, (QStringList { "7", "null", "7", "null", "null" }));

        QStringList selectable;
        for (const QSqlRecord &row : test.db().select("select trim(RDB$PROCEDURE_NAME) from RDB$PROCEDURES "
                                                      "where RDB$PROCEDURE_NAME starting with 'TALVO_' "
                                                      "and RDB$PROCEDURE_TYPE <> 2"))
            selectable << row.value(0).toString();
        // Save the shares of a ticket's discount, which the procedures read
        // with SELECT, and no station calls.
        QCOMPARE(selectable, QStringList { "TALVO_PARTS" });
        // And on the money path: a reprint refused after one done answers
        // its own refusal, not the link of the one before.
        TestDatabase::addCashier(2);
        TestDatabase::addCounterSale(1, 1, "2000000000015", 10, QDateTime::currentDateTime(), "True");
        test.db().execute("update VENT_COMTPOI_CODEBARRE set NUM_GLOBAL = 1");
        const QString reprint = QStringLiteral("execute procedure TALVO_REIMPRIMER(:P_NUM_GLOBAL)");
        QVERIFY(!MoneyRecord::run(reprint, { { "P_NUM_GLOBAL", 1 } }).value("NUMERO").isNull());
        const QSqlRecord refused = MoneyRecord::run(reprint, { { "P_NUM_GLOBAL", 99 } });
        QCOMPARE(refused.value("FAIT").toInt(), 0);
        QVERIFY(refused.value("NUMERO").isNull());
    }

    // A basket the database refuses leaves nothing behind, even when its
    // caller commits: the sales still open are not validated on the way.
    void refusedBasketLeavesNothingEvenCommitted()
    {
        TestDatabase test;
        TestDatabase::addCashier(2);
        TestDatabase::addCounterSale(1, 1, "2000000000015", 10, morning);
        TestDatabase::addCounterSale(2, 2, "2000000000022", 20, morning, "True");
        const QSqlRecord answer = test.db().select("execute procedure TALVO_VALIDER('1;2;', 0, 30)").first();
        QCOMPARE(answer.value("FERMEES").toString(), QString("2,"));
        QVERIFY(TestDatabase::scalar("select VALIDE from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 1").isNull());
        QCOMPARE(TestDatabase::scalar("select count(*) from TALVO_REGISTRE").toInt(), 0);
    }

    // The discount window's path: the whole discount and net on every sale, the
    // number kept by the session, the basket emptied.
    void validatesWithADiscount()
    {
        TestDatabase test;
        addCashiers();
        addSale(1, "2000000000015", 100);
        addSale(2, "2000000000022", 50);
        Session session;
        session.userKey = "5";
        TestDatabase::actAs(5);
        Checkout checkout(session);
        QCOMPARE(checkout.addByBarcode("2000000000015"), Checkout::Lookup::Added);
        QCOMPARE(checkout.addBySaleNumber(2), Checkout::Lookup::Added);
        QCOMPARE(checkout.total(), 150.0);
        QCOMPARE(validateAndWait(checkout, 15, 135), 1);
        QCOMPARE(session.lastTicketNumber, 1);
        QVERIFY(checkout.basket().isEmpty());
        QVERIFY(!checkout.validationOffered());
        const Rows rows = test.db().select("select REMIS, VERSMENT, CLE_USER_VALIDE from VENT_COMTPOI_CODEBARRE");
        QCOMPARE(rows.size(), 2);
        for (const QSqlRecord &row : rows) {
            QCOMPARE(row.value("REMIS").toDouble(), 15.0);
            QCOMPARE(row.value("VERSMENT").toDouble(), 135.0);
            QCOMPARE(row.value("CLE_USER_VALIDE").toInt(), 5);
        }
    }

    // Without its numbering row the database cannot number a ticket: said, and
    // nothing written, the basket kept.
    void numberingRowMissing()
    {
        TestDatabase test;
        addCashiers();
        addSale(1, "2000000000015", 100);
        test.db().execute("delete from TALVO_NUMEROTATION");
        Session session;
        session.userKey = "2";
        TestDatabase::actAs(2);
        Checkout checkout(session);
        checkout.addByBarcode("2000000000015");
        try {
            validateAndWait(checkout, 0, 100);
            QFAIL("validated without a numbering row");
        } catch (const AppError &error) {
            QCOMPARE(error.kind(), Said::Kind::ValidationNumberingRowMissing);
        }
        QCOMPARE(validatedCount(), 0);
        QCOMPARE(checkout.basket().size(), 1);
        QCOMPARE(session.lastTicketNumber, 0);
    }

    // A total of cents whose doubles do not add up exactly (0.10 + 0.20) is
    // paid as it is shown.
    void totalInWholeCents()
    {
        TestDatabase test;
        TestDatabase::addCashier(2);
        addSale(1, "2000000000015", 0.1);
        addSale(2, "2000000000022", 0.2);
        Session session;
        session.userKey = "2";
        TestDatabase::actAs(2);
        Checkout checkout(session);
        checkout.addByBarcode("2000000000015");
        checkout.addByBarcode("2000000000022");
        QCOMPARE(checkout.total(), 0.3);
        QCOMPARE(validateAndWait(checkout, 0, checkout.total()), 1);
    }

    // Amounts the columns cannot hold to the cent are refused before anything
    // is written: the server would have stored another amount.
    void absurdAmountsAreRefused_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("paid");
        QTest::addColumn<Said::Kind>("named");
        QTest::addColumn<Said::Kind>("why");
        using K = Said::Kind;
        QTest::newRow("discount") << 99999999999999999999.0 << 100.0 << K::TheDiscount << K::ValueTooLargeForCents;
        QTest::newRow("paid") << 0.0 << 1e300 << K::ThePaidAmount << K::ValueTooLargeForCents;
        QTest::newRow("not a number") << std::nan("") << 100.0 << K::TheDiscount << K::ValueTooLargeForCents;
        QTest::newRow("more than two decimals") << 1.005 << 98.995 << K::TheDiscount << K::ValueTooPrecise;
    }

    void absurdAmountsAreRefused()
    {
        QFETCH(double, discount);
        QFETCH(double, paid);
        QFETCH(Said::Kind, named);
        QFETCH(Said::Kind, why);
        TestDatabase test;
        addCashiers();
        addSale(1, "2000000000015", 100);
        Session session;
        session.userKey = "2";
        TestDatabase::actAs(2);
        Checkout checkout(session);
        checkout.addByBarcode("2000000000015");
        try {
            validateAndWait(checkout, discount, paid);
            QFAIL("validated");
        } catch (const AppError &error) {
            QCOMPARE(error.kind(), why);
            QCOMPARE(error.outcome().args, QVariantList { word(named) });
        }
        QCOMPARE(validatedCount(), 0);
        QCOMPARE(checkout.basket().size(), 1);
    }

    // Two counter stations wrote the same number in the same second; one of the
    // two sales is already validated. Validating the open one leaves the other
    // as it was.
    void onlyTheOpenSalesChange()
    {
        TestDatabase test;
        addCashiers();
        TestDatabase::addCounterSale(1, 5, "2000000000015", 10, morning);
        TestDatabase::addCounterSale(2, 5, "2000000000022", 20, morning, "True");
        test.db().execute("update VENT_COMTPOI_CODEBARRE set NUM_GLOBAL = 7, VERSMENT = 20, CLE_USER_VALIDE = 3 "
                          "where CLE_AUTO_VENT = 2");
        Session session;
        session.userKey = "4";
        TestDatabase::actAs(4);
        Checkout checkout(session);
        QCOMPARE(checkout.addByBarcode("2000000000015"), Checkout::Lookup::Added);
        QCOMPARE(validateAndWait(checkout, 0, 10), 8);
        const Rows rows = test.db().select(
            "select NUM_GLOBAL, VERSMENT, CLE_USER_VALIDE from VENT_COMTPOI_CODEBARRE order by CLE_AUTO_VENT");
        QCOMPARE(rows[0].value(0).toInt(), 8);
        QCOMPARE(rows[0].value(2).toInt(), 4);
        QCOMPARE(rows[1].value(0).toInt(), 7);
        QCOMPARE(rows[1].value(1).toDouble(), 20.0);
        QCOMPARE(rows[1].value(2).toInt(), 3);
    }

    // Another station holds the numbering: the window stays alive meanwhile
    // (its timers run), the wait is said after a moment, and it is bounded:
    // past the bound the validation is cancelled, said in French, nothing
    // written, the basket kept; released within it, the validation goes on.
    void waitingForAnotherStation_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<int>("boundMs");
        QTest::addColumn<bool>("validates");
        QTest::newRow("released within the bound") << 1200 << 10000 << true;
        QTest::newRow("held past the bound") << 3000 << 1000 << false;
    }

    void waitingForAnotherStation()
    {
        QFETCH(int, holdMs);
        QFETCH(int, boundMs);
        QFETCH(bool, validates);
        TestDatabase test;
        addCashiers();
        addSale(1, "2000000000015", 100);
        Session session;
        session.userKey = "2";
        TestDatabase::actAs(2);
        Checkout checkout(session);
        checkout.setWaitBounds({ 200, boundMs });
        checkout.addByBarcode("2000000000015");
        QSignalSpy waiting(&checkout, &Checkout::waitingForOthers);
        int ticks = 0;
        QTimer windowClock;
        connect(&windowClock, &QTimer::timeout, [&] { ++ticks; });
        windowClock.start(50);

        std::thread otherStation = holdNumbering(test.path(), holdMs);
        QElapsedTimer clock;
        clock.start();
        std::optional<Outcome> refusal;
        try {
            validateAndWait(checkout, 0, 100);
        } catch (const AppError &error) {
            refusal = error.outcome();
        }
        const qint64 took = clock.elapsed();
        otherStation.join();

        QVERIFY2(ticks >= 10, "the window froze");
        QCOMPARE(waiting.size(), 2);
        QCOMPARE(waiting[0].first().toBool(), true);
        QCOMPARE(waiting[1].first().toBool(), false);
        if (validates) {
            QVERIFY2(!refusal, refusal ? qPrintable(refusal->technical()) : "");
            QCOMPARE(validatedCount(), 1);
        } else {
            QVERIFY(refusal);
            QCOMPARE(refusal->kind, Said::Kind::ValidationAbandoned);
            QVERIFY2(took < boundMs + 1500, qPrintable(QString::number(took)));
            QCOMPARE(validatedCount(), 0);
            QCOMPARE(checkout.basket().size(), 1);
        }
    }

    // Two counter stations may write the same number in the same second: a
    // sale is its key. Validating a basket changes exactly its own sales.
    void twinSales_data()
    {
        QTest::addColumn<int>("secondsApart");
        QTest::addColumn<bool>("bothInBasket");
        QTest::newRow("same number and time, one in the basket") << 0 << false;
        QTest::newRow("same number, other time, one in the basket") << 60 << false;
        QTest::newRow("same number and time, both in the basket") << 0 << true;
    }

    void twinSales()
    {
        QFETCH(int, secondsApart);
        QFETCH(bool, bothInBasket);
        TestDatabase test;
        addCashiers();
        TestDatabase::addCounterSale(1, 5, "2000000000015", 10, morning);
        TestDatabase::addCounterSale(2, 5, "2000000000022", 99, morning.addSecs(secondsApart));
        Session session;
        session.userKey = "2";
        TestDatabase::actAs(2);
        Checkout checkout(session);
        checkout.addByBarcode("2000000000015");
        if (bothInBasket)
            checkout.addByBarcode("2000000000022");
        const double total = bothInBasket ? 109 : 10;
        QCOMPARE(validateAndWait(checkout, 0, total), 1);
        const Rows rows = test.db().select(
            "select VALIDE, NUM_GLOBAL, VERSMENT from VENT_COMTPOI_CODEBARRE order by CLE_AUTO_VENT");
        QCOMPARE(rows[0].value("NUM_GLOBAL").toInt(), 1);
        QCOMPARE(rows[0].value("VERSMENT").toDouble(), total);
        QCOMPARE(rows[1].value("VALIDE").toString(), bothInBasket ? QString("True") : QString());
        QCOMPARE(rows[1].value("NUM_GLOBAL").isNull(), !bothInBasket);
        const QString day = morning.date().toString(Qt::ISODate);
        QCOMPARE(TestDatabase::scalar("select DETAIL from TALVO_REGISTRE").toString(),
            bothInBasket ? QString("remise=0.00;net=109.00;ventes=1:10.00,2:99.00;jours=1:%1,2:%1").arg(day)
                         : QString("remise=0.00;net=10.00;ventes=1:10.00;jours=1:%1").arg(day));
    }

    // The discount lies between nothing and the basket's total, and the net
    // is what remains: refused otherwise by the engine, and by the procedure
    // that another program may call, nothing written either way.
    void discountBounds_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("negative") << -500.0 << 650.0 << false;
        QTest::newRow("above the total") << 99999.0 << -99849.0 << false;
        QTest::newRow("a cent above the total") << 150.01 << -0.01 << false;
        QTest::newRow("net not the total less the discount") << 10.0 << 150.0 << false;
        QTest::newRow("the whole total") << 150.0 << 0.0 << true;
        QTest::newRow("none") << 0.0 << 150.0 << true;
    }

    void discountBounds()
    {
        QFETCH(double, discount);
        QFETCH(double, paid);
        QFETCH(bool, accepted);
        TestDatabase test;
        addCashiers();
        addSale(1, "2000000000015", 100);
        addSale(2, "2000000000022", 50);
        Basket basket;
        for (const QSqlRecord &sale : test.db().select("select * from VENT_COMTPOI_CODEBARRE"))
            basket.add(sale, sale.value("CODE_BRRE").toString());
        int procedureSays = 0;
        QVERIFY_THROWS_EXCEPTION(AppError, test.db().inTransaction([&] {
            procedureSays = test.db()
                                .select("execute procedure TALVO_VALIDER_PANIER('1;2;', :R, :V, 2)",
                                    { { "R", Amount::fromDouble(discount, Said::Kind::TheDiscount).text() },
                                        { "V", Amount::fromDouble(paid, Said::Kind::ThePaidAmount).text() } })
                                .first()
                                .value(0)
                                .toInt();
            throw AppError("rolled back: the engine's turn now");
        }));
        QCOMPARE(procedureSays, accepted ? 1 : -3);
        QCOMPARE(validatedCount(), 0);
        std::optional<Outcome> refusal;
        try {
            validateBasket(basket.rows(), discount, paid);
        } catch (const AppError &error) {
            refusal = error.outcome();
        }
        QCOMPARE(!refusal, accepted);
        QCOMPARE(validatedCount(), accepted ? 2 : 0);
    }

    // The link is lost while the validation's commit is under way: once
    // reconnected, the sales say whether it was recorded, never a guess.
    void commitWithItsAnswerLost()
    {
        TestDatabase test;
        addCashiers();
        addSale(1, "2000000000015", 100);
        Basket basket;
        basket.add(test.db().select("select * from VENT_COMTPOI_CODEBARRE").first(), "2000000000015");
        // The server ends the link just before the commit: nothing recorded.
        Database::beforeCommit() = [&] {
            Database::beforeCommit() = nullptr;
            const qint64 self = TestDatabase::scalar("select current_connection from RDB$DATABASE").toLongLong();
            std::thread([&] {
                Database &other = Database::instance();
                other.setDatabaseName(test.path());
                other.execute("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID", { { "ID", self } });
                other.close();
            }).join();
        };
        std::optional<Outcome> refusal;
        try {
            validateBasket(basket.rows(), 0, 100);
        } catch (const AppError &error) {
            refusal = error.outcome();
        }
        QVERIFY(refusal);
        QCOMPARE(refusal->kind, Said::Kind::ValidationLostCommitNothing);
        QCOMPARE(validatedCount(), 0);
        QCOMPARE(TestDatabase::scalar("select count(*) from TALVO_REGISTRE").toInt(), 0);
        // And validated once the link is back.
        QCOMPARE(validateBasket(basket.rows(), 0, 100), 1);
    }

    void basketSize_data()
    {
        QTest::addColumn<int>("sales");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a hundred sales") << 100 << true;
        QTest::newRow("two hundred: more than the link's detail holds") << 200 << false;
    }

    // A basket is validated whole while the validation's texts hold it, and
    // refused before anything is written beyond.
    void basketSize()
    {
        QFETCH(int, sales);
        QFETCH(bool, accepted);
        TestDatabase test;
        addCashiers();
        for (int key = 1; key <= sales; ++key)
            TestDatabase::addCounterSale(
                key, key, QStringLiteral("2%1").arg(key, 12, 10, QLatin1Char('0')), 1234.56, morning.addSecs(key));
        Basket basket;
        for (const QSqlRecord &sale : test.db().select("select * from VENT_COMTPOI_CODEBARRE order by CLE_AUTO_VENT"))
            basket.add(sale, sale.value("CODE_BRRE").toString());
        QCOMPARE(basket.size(), sales);
        std::optional<Outcome> refusal;
        try {
            QCOMPARE(validateBasket(basket.rows(), 0, basket.total()), 1);
        } catch (const AppError &error) {
            refusal = error.outcome();
        }
        QCOMPARE(!refusal, accepted);
        if (refusal)
            QCOMPARE(refusal->kind, Said::Kind::ValidationBasketTooLarge);
        QCOMPARE(validatedCount(), accepted ? sales : 0);
        QCOMPARE(TestDatabase::scalar("select count(*) from TALVO_REGISTRE").toInt(), accepted ? 1 : 0);
    }

    void cashierNoLongerAllowed_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("deleted") << "delete from UTILISA where CLE_USER = 2";
        QTest::newRow("blocked") << "update UTILISA set BLOQUE = 'True' where CLE_USER = 2";
    }

    // The cashier logged in at this station was deleted or blocked at another:
    // nothing is validated, the basket stays, and the station goes back to
    // the login.
    void cashierNoLongerAllowed()
    {
        QFETCH(QString, meanwhile);
        TestDatabase test;
        TestDatabase::addCashier(2);
        addSale(1, "2000000000015", 100);
        Session session;
        session.userKey = "2";
        TestDatabase::actAs(2);
        Checkout checkout(session);
        QSignalSpy backToLogin(&checkout, &Checkout::cashierNoLongerAllowed);
        checkout.addByBarcode("2000000000015");
        test.db().execute(meanwhile);
        std::optional<Outcome> refusal;
        try {
            validateAndWait(checkout, 0, 100);
        } catch (const AppError &error) {
            refusal = error.outcome();
        }
        QVERIFY(refusal);
        QCOMPARE(refusal->kind, Said::Kind::ValidationCashierNoLongerAllowed);
        QVERIFY(backToLogin.wait(1000) || backToLogin.size() == 1);
        QCOMPARE(validatedCount(), 0);
        QCOMPARE(checkout.basket().size(), 1);
        QCOMPARE(TestDatabase::scalar("select count(*) from TALVO_REGISTRE").toInt(), 0);
    }

    // Another connection holds the numbering row and commits while a
    // validation waits for it. This TALVO's validation reads what is committed:
    // it takes the turn once the other has committed, in its one attempt,
    // keeping what it did to its sales. An earlier TALVO's, a snapshot, cannot
    // take a row committed since it began: the procedure gives it the update
    // conflict (it would go round for ever otherwise) and it starts again.
    void turnTakenOnceTheHolderCommits()
    {
        TestDatabase test;
        addCashiers();
        addSale(1, "2000000000015", 100);
        addSale(2, "2000000000022", 50);
        Basket basket;
        basket.add(test.db().select("select * from VENT_COMTPOI_CODEBARRE where N_VENT = 1").first(), "2000000000015");

        std::thread otherStation = holdNumbering(test.path(), 500);
        QElapsedTimer clock;
        clock.start();
        std::optional<Outcome> refusal;
        int validated = 0;
        try {
            validated = validateBasket(basket.rows(), 0, 100, 1);
        } catch (const AppError &error) {
            refusal = error.outcome();
        }
        otherStation.join();
        QVERIFY2(!refusal, refusal ? qPrintable(refusal->technical()) : "");
        QVERIFY2(clock.elapsed() >= 400, "the turn was not waited for");
        QCOMPARE(validated, 1);
        QCOMPARE(validatedCount(), 1);

        otherStation = holdNumbering(test.path(), 500);
        const auto sale = test.db().select("select CLE_AUTO_VENT from VENT_COMTPOI_CODEBARRE where N_VENT = 2");
        std::optional<DbError> conflict;
        try {
            test.db().inTransaction([&] {
                test.db().select("execute procedure TALVO_VALIDER_PANIER(:VENTES, 0, 50, 2)",
                    { { "VENTES", sale.first().value(0).toString() + ";" } });
            });
        } catch (const DbError &error) {
            conflict = error;
        }
        otherStation.join();
        QVERIFY(conflict);
        QVERIFY2(conflict->isUpdateConflict(), qPrintable(conflict->outcome().technical()));
        QCOMPARE(validatedCount(), 1);
    }

    // Stations that come to the turn while another holds it take it in the
    // order they came to the server, each once the one before has ended: none
    // is overtaken again and again. Six stations behind a holder, each started
    // once the one before has drawn its place on the server (however loaded
    // the machine): the tickets follow that order (by chance, one time in 720).
    void turnTakenInTheOrderStationsCame()
    {
        TestDatabase test;
        addCashiers();
        const int stations = 6;
        QList<BasketRow> baskets;
        for (int key = 1; key <= stations; ++key) {
            addSale(key, QStringLiteral("20000000000%1").arg(key), 10);
            const Rows sale
                = test.db().select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = :K", { { "K", key } });
            Basket basket;
            basket.add(sale.first(), sale.first().value("CODE_BRRE").toString());
            baskets.append(basket.rows().first());
        }
        const auto placesDrawn
            = [&] { return TestDatabase::scalar("select gen_id(TALVO_PLACES, 0) from RDB$DATABASE").toLongLong(); };
        const qint64 before = placesDrawn();
        const auto release = std::make_shared<std::atomic<bool>>(false);
        std::thread holder = holdNumbering(test.path(), 60000, numberingRow, release);
        std::vector<int> tickets(stations, 0);
        std::vector<std::thread> tills;
        bool queued = true;
        for (int i = 0; i < stations && queued; ++i) {
            tills.emplace_back([&, i] {
                try {
                    tickets[size_t(i)] = validateBasket({ baskets[i] }, 0, 10);
                } catch (const AppError &) {
                    tickets[size_t(i)] = -1;
                }
            });
            QElapsedTimer waiting;
            waiting.start();
            while (placesDrawn() < before + i + 1 && (queued = waiting.elapsed() < 20000))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        *release = true;
        for (std::thread &till : tills)
            till.join();
        holder.join();
        QVERIFY2(queued, "a station did not reach the server's order within 20 s");
        QStringList order;
        for (const int ticket : tickets)
            order.append(QString::number(ticket));
        for (int i = 0; i < stations; ++i)
            QVERIFY2(
                tickets[size_t(i)] == tickets[0] + i, qPrintable("tickets in the stations' order: " + order.join(' ')));
    }
};

QTEST_GUILESS_MAIN(TestValidation)
#include "test_validation.moc"
