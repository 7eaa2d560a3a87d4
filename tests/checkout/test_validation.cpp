#include "checkout/checkout.h"
#include "checkout/validation.h"
#include "data/session.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <QTest>
#include <atomic>
#include <cmath>
#include <thread>

namespace {
const QDateTime morning(QDate(2026, 12, 11), QTime(9, 30));

void addSale(int key, const QString &code, double amount)
{
    TestDatabase::addCounterSale(key, key, code, amount, morning);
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
    // The discount window's path: the whole discount and net on every sale, the
    // number kept by the session, the basket emptied.
    void validatesWithADiscount()
    {
        TestDatabase test;
        addSale(1, "2000000000015", 100);
        addSale(2, "2000000000022", 50);
        Session session;
        session.userKey = "5";
        Checkout checkout(session);
        QCOMPARE(checkout.addByBarcode("2000000000015"), Checkout::Lookup::Added);
        QCOMPARE(checkout.addBySaleNumber(2), Checkout::Lookup::Added);
        QCOMPARE(checkout.total(), 150.0);
        QCOMPARE(checkout.validate(15, 135), 1);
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
        addSale(1, "2000000000015", 100);
        test.db().execute("delete from TALVO_NUMEROTATION");
        Session session;
        session.userKey = "2";
        Checkout checkout(session);
        checkout.addByBarcode("2000000000015");
        try {
            checkout.validate(0, 100);
            QFAIL("validated without a numbering row");
        } catch (const AppError &error) {
            QVERIFY2(error.message().contains("TALVO_NUMEROTATION"), qPrintable(error.message()));
        }
        QCOMPARE(validatedCount(), 0);
        QCOMPARE(checkout.basket().size(), 1);
        QCOMPARE(session.lastTicketNumber, 0);
    }

    // Amounts the columns cannot hold are refused before anything is written:
    // the server would have stored another amount.
    void absurdAmountsAreRefused_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("named");
        QTest::newRow("discount") << 99999999999999999999.0 << 100.0 << "La remise";
        QTest::newRow("paid") << 0.0 << 1e300 << "Le montant versé";
        QTest::newRow("not a number") << std::nan("") << 100.0 << "La remise";
    }

    void absurdAmountsAreRefused()
    {
        QFETCH(double, discount);
        QFETCH(double, paid);
        QFETCH(QString, named);
        TestDatabase test;
        addSale(1, "2000000000015", 100);
        Session session;
        session.userKey = "2";
        Checkout checkout(session);
        checkout.addByBarcode("2000000000015");
        try {
            checkout.validate(discount, paid);
            QFAIL("validated");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), named + " est trop grand pour être enregistré : rien n'a été enregistré.");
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
        TestDatabase::addCounterSale(1, 5, "2000000000015", 10, morning);
        TestDatabase::addCounterSale(2, 5, "2000000000022", 20, morning, "True");
        test.db().execute("update VENT_COMTPOI_CODEBARRE set NUM_GLOBAL = 7, VERSMENT = 20, CLE_USER_VALIDE = 3 "
                          "where CLE_AUTO_VENT = 2");
        Session session;
        session.userKey = "4";
        Checkout checkout(session);
        QCOMPARE(checkout.addByBarcode("2000000000015"), Checkout::Lookup::Added);
        QCOMPARE(checkout.validate(0, 10), 8);
        const Rows rows = test.db().select(
            "select NUM_GLOBAL, VERSMENT, CLE_USER_VALIDE from VENT_COMTPOI_CODEBARRE order by CLE_AUTO_VENT");
        QCOMPARE(rows[0].value(0).toInt(), 8);
        QCOMPARE(rows[0].value(2).toInt(), 4);
        QCOMPARE(rows[1].value(0).toInt(), 7);
        QCOMPARE(rows[1].value(1).toDouble(), 20.0);
        QCOMPARE(rows[1].value(2).toInt(), 3);
    }

    void attemptsRunningOut_data()
    {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("number");
        QTest::newRow("one attempt: refused") << 1 << 0;
        QTest::newRow("two attempts: the second one numbers") << 2 << 1;
    }

    // Another connection holds the numbering row and commits while this
    // validation waits: the validation meets an update conflict and starts again,
    // as long as it has attempts left.
    void attemptsRunningOut()
    {
        QFETCH(int, attempts);
        QFETCH(int, number);
        TestDatabase test;
        addSale(1, "2000000000015", 100);
        Basket basket;
        basket.add(test.db().select("select * from VENT_COMTPOI_CODEBARRE").first(), "2000000000015");

        std::atomic<bool> holding = false;
        std::thread otherStation([&] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "otherStation");
                db.setDatabaseName(test.path());
                db.setUserName("SYSDBA");
                if (db.open() && db.transaction()) {
                    QSqlQuery query(db);
                    query.exec("update TALVO_NUMEROTATION set VALIDATIONS = VALIDATIONS + 1 where CLE = 1");
                    holding = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    query.clear();
                    db.commit();
                }
                holding = true;
                db.close();
            }
            QSqlDatabase::removeDatabase("otherStation");
        });
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QString refusal;
        int validated = 0;
        try {
            validated = validateBasket(basket.rows(), 0, 100, "2", attempts);
        } catch (const AppError &error) {
            refusal = error.message();
        }
        otherStation.join();
        QCOMPARE(validated, number);
        if (number == 0) {
            QVERIFY2(refusal.contains("rien n'a été enregistré") && refusal.contains("update conflicts"),
                qPrintable(refusal));
            QCOMPARE(validatedCount(), 0);
        } else {
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
            QCOMPARE(validatedCount(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestValidation)
#include "test_validation.moc"
