#include "core/base/app_error.h"
#include "core/checkout/checkout_sql.h"
#include "core/checkout/validation.h"
#include "core/data/database_password.h"
#include "core/data/turn_lease.h"
#include "core/record/money_record.h"
#include "core/record/record_check.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>
#include <csignal>
#include <thread>

namespace {
const QDateTime morning(QDate(2026, 12, 11), QTime(9, 30));

// Another station that takes the turn (or a place in the queue) with the
// program's own statements, then freezes: an isql process stopped with
// SIGSTOP before its commit, as a till stopped, asleep or stalled would be.
class FrozenStation
{
public:
    FrozenStation(const QString &database, const QString &statement)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ISC_USER", "SYSDBA");
        environment.insert("ISC_PASSWORD", loadDatabasePassword());
        m_isql.setProcessEnvironment(environment);
        m_isql.setProcessChannelMode(QProcess::MergedChannels);
        m_isql.start("isql-fb", { "-q", database });
        m_isql.write(
            ("SET LIST ON;\nSET TRANSACTION WAIT;\n" + statement + ";\nSELECT 'HELD' FROM RDB$DATABASE;\n").toUtf8());
        QElapsedTimer clock;
        clock.start();
        while (!m_output.contains("HELD") && clock.elapsed() < 10000) {
            m_isql.waitForReadyRead(100);
            m_output += m_isql.readAll();
        }
        ::kill(pid_t(m_isql.processId()), SIGSTOP);
    }
    ~FrozenStation() { wake(); }

    bool holds() const { return m_output.contains("HELD"); }

    // Wakes it and lets it commit: what isql then said.
    QString wake()
    {
        if (m_isql.state() == QProcess::NotRunning)
            return QString::fromUtf8(m_output);
        ::kill(pid_t(m_isql.processId()), SIGCONT);
        m_isql.write("COMMIT;\n");
        m_isql.closeWriteChannel();
        m_isql.waitForFinished(10000);
        m_output += m_isql.readAll();
        return QString::fromUtf8(m_output);
    }

private:
    QProcess m_isql;
    QByteArray m_output;
};

QList<BasketRow> basketOf(int key)
{
    const QSqlRecord sale
        = Database::instance()
              .select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = :K", { { "K", key } })
              .first();
    BasketRow row;
    row.N_vent = sale.value("N_VENT").toInt();
    row.Date_Vente = sale.value("DATE_VENTE").toDateTime();
    row.Montant = sale.value("MONTANT").toDouble();
    row.saleKey = key;
    return { row };
}

int ticketsNumbered(int number)
{
    return TestDatabase::scalar(
        "select count(*) from VENT_COMTPOI_CODEBARRE where NUM_GLOBAL = :N", { { "N", number } })
        .toInt();
}
} // namespace

// A turn is a lease: a station frozen while it holds the ticket numbering, or
// the head of the queue for it, is ended by the one waiting behind it past
// the bound; nothing it had done is kept.
class TestTurnLease : public QObject
{
    Q_OBJECT

private slots:
    void frozenHolderIsEnded_data()
    {
        QTest::addColumn<QString>("frozenAt");
        QTest::newRow("holding the numbering row, its sale validated") << "turn";
        QTest::newRow("at the head of the queue") << "queue";
    }

    void frozenHolderIsEnded()
    {
        QFETCH(QString, frozenAt);
        QTemporaryDir folder;
        const QString database = TestDatabase::openOnServer(folder);
        TestDatabase::addCashier(1);
        for (int key = 1; key <= 3; ++key)
            TestDatabase::addCounterSale(
                key, key, QStringLiteral("200000000%1").arg(key, 4, 10, QChar('0')), 10 * key, morning);
        if (frozenAt == "queue") {
            // Validations met another station's lately: this one queues.
            std::thread other([&] {
                QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "other");
                db.setDatabaseName(database);
                db.setUserName("SYSDBA");
                db.setPassword(loadDatabasePassword());
                if (db.open() && db.transaction()) {
                    QSqlQuery(db).exec("update TALVO_NUMEROTATION set VALIDATIONS = VALIDATIONS + 1 where CLE = 1");
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    db.commit();
                }
                db.close();
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            QCOMPARE(validateBasket(basketOf(3), 0, 30, "1"), 1);
            other.join();
            QSqlDatabase::removeDatabase("other");
        }
        const QString statement = frozenAt == "turn"
            ? QStringLiteral("EXECUTE PROCEDURE TALVO_VALIDER_PANIER('1@2026-12-11 09:30:00.000;', 0, 10, 1)")
            : CheckoutSql::joinQueue;
        FrozenStation frozen(database, statement);
        QVERIFY(frozen.holds());

        QElapsedTimer clock;
        clock.start();
        const int number = validateBasket(basketOf(2), 0, 20, "1");
        const qint64 waited = clock.elapsed();
        QVERIFY2(waited >= TurnLease::boundMs - 100 && waited <= TurnLease::boundMs + 1000,
            qPrintable(QString::number(waited)));
        QCOMPARE(number, frozenAt == "turn" ? 1 : 2);

        // Woken, the frozen one finds its link cut: its commit fails, its
        // sale stays open, no number is used twice.
        const QString woke = frozen.wake();
        QVERIFY2(woke.contains("connection shutdown") || woke.contains("Error writing data"), qPrintable(woke));
        QCOMPARE(TestDatabase::scalar("select count(*) from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 1 and VALIDE "
                                      "is null")
                     .toInt(),
            1);
        QCOMPARE(ticketsNumbered(number), 1);
        QVERIFY(checkMoneyRecord().intact());
        Database::instance().close();
    }

    // The frozen station's side: its link cut while it held the turn, what it
    // was writing fails in French with the server's text, nothing of it is
    // kept, and its next action connects again.
    void endedStationFailsCleanlyThenReconnects()
    {
        QTemporaryDir folder;
        TestDatabase::openOnServer(folder);
        TestDatabase::addCounterSale(1, 1, "2000000000015", 10, morning); // a connection for the main thread
        std::atomic<bool> holding = false;
        std::atomic<bool> ended = false;
        QString failure;
        std::thread station([&] {
            try {
                MoneyRecord::record([&]() -> std::optional<MoneyEvent> {
                    holding = true;
                    while (!ended)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    return MoneyEvent { MoneyRecord::feeding, 1, QVariant(), 50.0, QStringLiteral("frozen") };
                });
            } catch (const AppError &error) {
                failure = error.message();
            }
            // Its next action.
            MoneyRecord::record([] {
                return MoneyEvent { MoneyRecord::feeding, 1, QVariant(), 60.0, QStringLiteral("after") };
            });
        });
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const QStringList endedLines = TurnLease::endStaleHolders(200);
        ended = true;
        station.join();
        QCOMPARE(endedLines.size(), 1);
        QVERIFY2(endedLines.first().contains("the ticket numbering"), qPrintable(endedLines.first()));
        QVERIFY2(
            failure.contains("coupée par le serveur") && failure.contains("connection shutdown"), qPrintable(failure));
        QCOMPARE(TestDatabase::scalar("select count(*) from TALVO_REGISTRE where DETAIL = 'frozen'").toInt(), 0);
        QCOMPARE(TestDatabase::scalar("select count(*) from TALVO_REGISTRE where DETAIL = 'after'").toInt(), 1);
        QVERIFY(checkMoneyRecord().intact());
        Database::instance().close();
    }
};

QTEST_GUILESS_MAIN(TestTurnLease)
#include "test_turn_lease.moc"
