#include "core/cash/cash_movements.h"
#include "core/cash/till_closing.h"
#include "core/checkout/sales_list.h"
#include "core/checkout/validation.h"
#include "core/data/database_password.h"
#include "core/data/session.h"
#include "core/data/station_user.h"
#include "core/data/talvo_objects.h"
#include "core/data/turn_lease.h"
#include "core/record/money_record.h"
#include "core/record/record_check.h"
#include "core/users/login_check.h"
#include "core/users/user_admin.h"
#include "tests/support/program_run.h"
#include "tests/support/test_database.h"
#include "tools/talvo-db/verify_report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <grp.h>
#include <unistd.h>

namespace {
const QString adminPassword = QStringLiteral("patron1");
const QString account = QStringLiteral("talvo-test-poste");
const QString secondAccount = QStringLiteral("talvo-test-poste2");
const QDateTime morning(QDate(2026, 12, 1), QTime(9, 0));

QPair<int, QString> run(const QStringList &command, const QByteArray &input)
{
    const ProgramRun done = runProgram(command.first(), command.mid(1), input, 120000);
    return { done.code, done.said() };
}

QString talvoDb()
{
    return talvoDbProgram();
}
} // namespace

// A shop's database made on the local server by "talvo-db create" as root,
// then used with the stations' user's own credentials, from the key file
// that create wrote: what the server refuses it, what TALVO does with it, and
// what a cashier's account can do with talvo-db.
class TestStationUser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_database;
    QString m_sysdbaFile;
    DatabaseCredentials m_owner;
    DatabaseCredentials m_station;
    bool m_madeGroup = false;

    void connectAs(const DatabaseCredentials &credentials)
    {
        Database &db = Database::instance();
        db.close();
        db.setDatabaseName(m_database);
        db.setCredentials(credentials);
        db.open();
    }

    // isql as the stations' user, on the shop's database.
    void startAsStation(QProcess &isql)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ISC_USER", m_station.user);
        environment.insert("ISC_PASSWORD", m_station.password);
        isql.setProcessEnvironment(environment);
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start("isql-fb", { "-q", m_database });
    }

    QString asStation(const QString &script)
    {
        QProcess isql;
        startAsStation(isql);
        isql.write(script.toUtf8());
        isql.closeWriteChannel();
        isql.waitForFinished(30000);
        return QString::fromUtf8(isql.readAll());
    }

    BasketRow openSale(int key, double amount)
    {
        connectAs(m_owner); // the counter stations write the sales
        const QDateTime when = morning.addSecs(key);
        TestDatabase::addCounterSale(key, key, QStringLiteral("21%1").arg(key, 11, 10, QChar('0')), amount, when);
        connectAs(m_station);
        BasketRow row;
        row.N_vent = key;
        row.Montant = amount;
        row.Date_Vente = when;
        row.saleKey = key;
        return row;
    }

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("making users and accounts needs root");
        // SYSDBA's password, as the tests' own key file keeps it.
        m_owner = loadDatabaseCredentials();
        QCOMPARE(m_owner.user, QStringLiteral("SYSDBA"));
        if (!getgrnam("talvo")) {
            QCOMPARE(QProcess::execute("groupadd", { "--system", "talvo" }), 0);
            m_madeGroup = true;
        }
        for (const QString &name : { account, secondAccount }) {
            QProcess::execute("userdel", { "-r", name });
            QCOMPARE(QProcess::execute("useradd", { "-m", "-G", "talvo", name }), 0);
        }

        // Open to the server's account (it writes the file) and to the cashier.
        QVERIFY(QFile::setPermissions(m_folder.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::WriteOther
                | QFile::ExeOther));
        m_sysdbaFile = m_folder.filePath("sysdba");
        QFile sysdba(m_sysdbaFile);
        QVERIFY(sysdba.open(QIODevice::WriteOnly));
        sysdba.write(m_owner.password.toUtf8() + '\n');
        sysdba.close();
        QVERIFY(QFile::setPermissions(m_sysdbaFile, QFile::ReadOwner | QFile::WriteOwner));

        qputenv("TALVO_KEY_FILE", m_folder.filePath("TALVO.key").toLocal8Bit());
        m_database = "localhost:" + m_folder.filePath("shop.fdb");
        const QString stationUser = QStringLiteral("TVU_POSTE_%1").arg(getpid());
        const auto [status, said]
            = run({ talvoDb(), "create", m_database, "--sysdba-file", m_sysdbaFile, "--station-user", stationUser },
                adminPassword.toUtf8() + '\n');
        QVERIFY2(status == 0, qPrintable(said));

        // The key file holds the stations' user, never SYSDBA's password.
        m_station = loadDatabaseCredentials();
        QCOMPARE(m_station.user, stationUser);
        QVERIFY(m_station.password != m_owner.password && m_station.password.size() == 24);
        const QFileInfo key(databasePasswordFile());
        QCOMPARE(key.group(), QStringLiteral("talvo"));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(key.permissions() & others, QFile::Permissions(QFile::ReadGroup));
        QCOMPARE(QFileInfo(m_folder.filePath("shop.fdb")).owner(), QStringLiteral("firebird"));
        connectAs(m_station);
    }

    void cleanupTestCase()
    {
        if (geteuid() != 0)
            return;
        QProcess::execute("userdel", { "-r", account });
        QProcess::execute("userdel", { "-r", secondAccount });
        if (m_madeGroup)
            QProcess::execute("groupdel", { "talvo" });
        if (!m_station.user.isEmpty()) {
            connectAs(m_owner);
            dropStationUser(m_station.user);
        }
        Database::instance().close();
    }

    // Each statement as the stations' user: the server refuses it.
    void refusedByTheServer_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("delete the record") << "delete from TALVO_REGISTRE";
        QTest::newRow("update the record") << "update TALVO_REGISTRE set MONTANT = MONTANT - 1000";
        QTest::newRow("delete the closings") << "delete from TALVO_CLOTURE";
        QTest::newRow("update a closing") << "update TALVO_CLOTURE set NET = 0";
        QTest::newRow("trigger on the record")
            << "create trigger TVU_T for TALVO_REGISTRE before insert as begin new.MONTANT = 0; end";
        QTest::newRow("drop a procedure") << "drop procedure TALVO_LIEN";
        QTest::newRow("alter a procedure")
            << "alter procedure TALVO_CONNEXION (P_NAME varchar(40), P_PASS varchar(100)) returns (CLE_USER "
               "integer) as begin CLE_USER = 1; suspend; end";
        QTest::newRow("drop the record") << "drop table TALVO_REGISTRE";
        QTest::newRow("alter the record") << "alter table TALVO_REGISTRE drop EMPREINTE";
        QTest::newRow("drop an index") << "drop index IX_VENTE_JOUR";
        QTest::newRow("create user") << "create user TVU_INTRUS password 'x'";
        QTest::newRow("grant admin role") << "grant RDB$ADMIN to TVU_INTRUS";
        QTest::newRow("select PASS") << "select PASS from UTILISA";
        QTest::newRow("select users") << "select * from UTILISA";
        QTest::newRow("write a password") << "update UTILISA set PASS = 'moi' where CLE_USER = 1";
        QTest::newRow("add a user") << "insert into UTILISA (CLE_USER, NAME, PASS, BLOQUE) values (9, 'x', 'x', "
                                       "'False')";
        QTest::newRow("delete a user") << "delete from UTILISA";
        QTest::newRow("write a user unchecked") << "execute procedure UTILISA_IU(1, 'admin', 'moi', '', 'False', '')";
        QTest::newRow("delete the sales") << "delete from VENT_COMTPOI_CODEBARRE";
        QTest::newRow("delete sale lines") << "delete from ARTICLE_VENT_COMPTOIR";
        // Money written outside TALVO's procedures, each with a link of its
        // own making, or the turn held by a plain transaction.
        QTest::newRow("forge a link") << "insert into TALVO_REGISTRE (NUMERO, MOMENT, GENRE, DETAIL, PRECEDENT, "
                                         "EMPREINTE) values (999, current_timestamp, 'RETRAIT', '', '', '')";
        QTest::newRow("link through the database's writer")
            << "execute procedure TALVO_LIEN('RETRAIT', 'CAISSE-1', 1, null, 500, 'date=2026-12-01;caisse=1')";
        QTest::newRow("forge a withdrawal") << "insert into RETRIAE_CASSE (CLE_RETRAIE, DATE_RETRIAE, "
                                               "MONTANT_RETARIAE, CLE_USER) values (999, current_date, 500, 1)";
        QTest::newRow("delete a withdrawal") << "delete from RETRIAE_CASSE";
        QTest::newRow("delete a feeding") << "delete from ALIMONTATION_CASEE";
        QTest::newRow("validate under a chosen ticket")
            << "update VENT_COMTPOI_CODEBARRE set VALIDE = 'True', NUM_GLOBAL = 1, REMIS = MONTANT, VERSMENT = 0";
        QTest::newRow("cut a validated sale") << "update VENT_COMTPOI_CODEBARRE set MONTANT = 16.06";
        QTest::newRow("validate without the link") << "execute procedure TALVO_VALIDER_PANIER('1;', 0, 10, 1)";
        QTest::newRow("forge a closing by days")
            << "insert into TALVO_CLOTURE (NUMERO, MOMENT, DU, AU, TICKETS, VENTES, REMISES, NET, ALIMENTATIONS, "
               "RETRAITS, ATTENDU, COMPTE, ECART, DEVALIDATIONS, MONTANT_DEVALIDE, REIMPRESSIONS) values (99, "
               "current_timestamp, current_date, current_date, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)";
        QTest::newRow("hold the turn") << "update TALVO_NUMEROTATION set VALIDATIONS = VALIDATIONS where CLE = 1";
        QTest::newRow("take the turn") << "execute procedure TALVO_TOUR(0)";
        // Acting as another cashier, or guessing without the server's count.
        QTest::newRow("log in without a password") << "execute procedure TALVO_LIER(1, 'CAISSE-1')";
        QTest::newRow("read the logins") << "select JETON from TALVO_SESSION";
        QTest::newRow("write a login") << "insert into TALVO_SESSION (ATTACHEMENT, JETON, CLE_USER, MOMENT) "
                                          "values (current_connection, 'x', 1, current_timestamp)";
        QTest::newRow("forget the wrong passwords") << "delete from TALVO_ESSAIS";
        // Options and printers are each cashier's own, through their procedures.
        QTest::newRow("write another's option") << "insert into OPTION_CAISSE (OPTI, PARAM, ID_POSTE, "
                                                   "CLE_UTILSATEUR) values ('Apercu l''impression', 'False', 'X', 2)";
        QTest::newRow("move every printer") << "update ETAT_IMPRIMTION set IMPRITION = 'ailleurs'";
        QTest::newRow("hold the order") << "update TALVO_FILE set PLACE = PLACE";
        QTest::newRow("push a movement sequence")
            << "select gen_id(GEN_RETRIAE_CASSE_ID, 2147483000) from RDB$DATABASE";
        QTest::newRow("push the order's sequence") << "select gen_id(TALVO_PLACES, 1000000) from RDB$DATABASE";
        QTest::newRow("write the trace") << "insert into TALVO_TRACE_VENTE (ACTION) values ('TICKET')";
    }
    void refusedByTheServer()
    {
        QFETCH(QString, statement);
        try {
            Database::instance().define(statement);
            QFAIL("the server allowed it");
        } catch (const DbError &error) {
            QVERIFY2(error.serverText().contains("no permission") || error.serverText().contains("is not a member"),
                qPrintable(error.serverText()));
        }
    }

    // What a day of a till needs, through TALVO's own code, as that user.
    void aDayOfTheTill()
    {
        connectAs(m_station);
        // The start-up's check reads the catalogue as this user.
        QVERIFY(missingTalvoObjects().isEmpty());
        QCOMPARE(activeUserNames(), QStringList { "admin" });
        MoneyRecord::setStation("CAISSE-1");
        // No money without a login on the connection.
        try {
            recordCashMovement(CashMovementTable::feedings(), { morning.date(), Amount(100), "sans caissier", 0 });
            QFAIL("recorded without a login");
        } catch (const DbError &error) {
            QCOMPARE(error.explanation().kind, Said::Kind::NotLoggedIn);
        }
        QCOMPARE(logInUser("admin", adminPassword + " "), std::nullopt);
        QCOMPARE(logInUser("admin", "moi"), std::nullopt);
        QCOMPARE(logInUser("admin", adminPassword), std::optional<int>(1));

        const BasketRow first = openSale(1, 40);
        const BasketRow second = openSale(2, 60);
        const BasketRow third = openSale(3, 25.5);
        QCOMPARE(validateBasket({ first, second }, 10, 90), 1);
        QCOMPARE(validateBasket({ third }, 0, 25.5), 2);
        Session session;
        session.userKey = "1";
        session.stationIdentifier = "CAISSE-1";
        unvalidateSale(
            Database::instance().select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 2").first(),
            session);
        recordTicketShown(1, session);
        recordCashMovement(CashMovementTable::feedings(), { morning.date(), Amount(50000), "fond", 0 });
        recordCashMovement(CashMovementTable::withdrawals(), { morning.date(), Amount(30000), "banque", 0 });
        QVERIFY(deleteCashMovement(CashMovementTable::withdrawals(),
            TestDatabase::scalar("select max(CLE_RETRAIE) from RETRIAE_CASSE").toInt()));
        const TillClosing prepared = prepareClosing("CAISSE-1");
        const QList<Denomination> notes = defaultDenominations();
        QList<int> counts(notes.size(), 0);
        const TillClosing closing = recordClosing(prepared, notes, counts, "fin");
        QCOMPARE(closing.number, 1);
        const RecordCheck check = checkMoneyRecord();
        QVERIFY2(check.intact(), qPrintable(verifyReport(check).join('\n')));
        QCOMPARE(check.events, 8);

        // The users' writes, by the administrator logged in, and not by
        // another user logged in at the same station.
        QCOMPARE(saveUser({ std::nullopt, "nadia", QString("n1"), "", "Caisse" }), UserWrite::Done);
        const std::optional<int> nadia = logInUser("nadia", "n1");
        QVERIFY(nadia.has_value());
        QCOMPARE(saveUser({ *nadia, "nadia", QString("moi"), "", "Caisse" }), UserWrite::AdministratorRefused);
        QCOMPARE(setUserBlocked(*nadia, true), UserWrite::AdministratorRefused);
        QCOMPARE(deleteUser(*nadia), UserDeletion::AdministratorRefused);
        QCOMPARE(logInUser("admin", adminPassword), std::optional<int>(1));
        // A change that leaves the password box empty keeps the password.
        QCOMPARE(saveUser({ *nadia, "nadia", std::nullopt, "", "Caisse 2" }), UserWrite::Done);
        QVERIFY(logInUser("nadia", "n1").has_value());
        QCOMPARE(logInUser("admin", adminPassword), std::optional<int>(1));
        QCOMPARE(setUserBlocked(*nadia, true), UserWrite::Done);
        QCOMPARE(logInUser("nadia", "n1"), std::nullopt);
        QCOMPARE(deleteUser(*nadia), UserDeletion::Deleted);
    }

    // Guessing a password through the login: three wrong ones for a name,
    // then each attempt waits a delay that doubles, up to 15 minutes, the
    // right password included; once the delay is over it is compared again.
    void guessesAreThrottledOnTheServer()
    {
        connectAs(m_owner);
        Database::instance().execute("insert into UTILISA (CLE_USER, NAME, PASS, BLOQUE) values (7, 'cible', "
                                     "'4821', 'False')");
        connectAs(m_station);
        QElapsedTimer clock;
        clock.start();
        int compared = 0;
        int lastWait = 0;
        for (int guess = 0; guess < 1000; ++guess) {
            const ServerLogin login = logInOnServer("cible", QString::number(guess));
            QVERIFY(!login.userKey);
            compared += login.waitSeconds == 0 ? 1 : 0;
            lastWait = login.waitSeconds;
        }
        const qint64 elapsed = clock.elapsed();
        qInfo("1000 guesses in %lld ms: %d compared, the next in %d s", elapsed, compared, lastWait);
        // 3 free, then 1 s, 2 s, 4 s… apart: a few in the loop's seconds.
        QVERIFY2(compared <= 3 + 1 + int(std::log2(1 + elapsed / 1000.0)), qPrintable(QString::number(compared)));
        QVERIFY(lastWait >= 1);
        QCOMPARE(logInOnServer("cible", "4821").userKey, std::nullopt); // the right one waits too

        // Many wrong ones later the delay stays at 15 minutes: no lock-out for good.
        connectAs(m_owner);
        Database::instance().execute("update TALVO_ESSAIS set ECHECS = 40, PROCHAIN = null where NAME = 'cible'");
        connectAs(m_station);
        const ServerLogin wrong = logInOnServer("cible", "0000");
        QCOMPARE(wrong.userKey, std::nullopt);
        QCOMPARE(logInOnServer("cible", "4821").waitSeconds, 900);
        QCOMPARE(wrong.waitSeconds, 0); // it was compared, then the delay began
        connectAs(m_owner);
        Database::instance().execute("update TALVO_ESSAIS set PROCHAIN = null where NAME = 'cible'");
        connectAs(m_station);
        QCOMPARE(logInOnServer("cible", "4821").userKey, std::optional<int>(7));
        QCOMPARE(TestDatabase::scalar("select count(*) from TALVO_UTILISATEURS where CLE_USER = 7").toInt(), 1);
        connectAs(m_owner);
        QCOMPARE(TestDatabase::scalar("select ECHECS from TALVO_ESSAIS where NAME = 'cible'").toInt(), 0);
        connectAs(m_station);
    }

    // Two databases on one server share the stations' user: creating the
    // second never changes its password. With a key file that does not hold
    // it, create refuses and says what to do; with the stations' key file,
    // it gives the user its rights and both databases open with that key.
    // (Was: a new random password, every other database's tills locked out.)
    void createKeepsAnExistingUsersPassword()
    {
        const QString keyFile = databasePasswordFile();
        QTemporaryDir elsewhere;
        qputenv("TALVO_KEY_FILE", elsewhere.filePath("TALVO.key").toLocal8Bit());
        const QString second = "localhost:" + m_folder.filePath("second.fdb");
        const auto [refused, refusal]
            = run({ talvoDb(), "create", second, "--sysdba-file", m_sysdbaFile, "--station-user", m_station.user },
                adminPassword.toUtf8() + '\n');
        qputenv("TALVO_KEY_FILE", keyFile.toLocal8Bit());
        QVERIFY2(refused != 0 && refusal.contains("talvo-db upgrade " + second), qPrintable(refusal));
        connectAs(m_station); // the first database's tills still open

        const QString third = "localhost:" + m_folder.filePath("third.fdb");
        const auto [made, said]
            = run({ talvoDb(), "create", third, "--sysdba-file", m_sysdbaFile, "--station-user", m_station.user },
                adminPassword.toUtf8() + '\n');
        QVERIFY2(made == 0, qPrintable(said));
        QCOMPARE(loadDatabaseCredentials().password, m_station.password);
        for (const QString &database : { m_database, third }) {
            Database &db = Database::instance();
            db.close();
            db.setDatabaseName(database);
            db.setCredentials(m_station);
            db.open();
            QVERIFY(missingTalvoObjects().isEmpty());
        }
        connectAs(m_station);
    }

    // A newcomer's new shop gets something to scan: root seeds a database
    // made by create on the server, and a till reads its open sales. (Was:
    // "no permission for SELECT access to TABLE UTILISA".)
    void seedFillsANewServedShop()
    {
        const QString shop = "localhost:" + m_folder.filePath("seeded.fdb");
        const auto [made, said]
            = run({ talvoDb(), "create", shop, "--sysdba-file", m_sysdbaFile, "--station-user", m_station.user },
                adminPassword.toUtf8() + '\n');
        QVERIFY2(made == 0, qPrintable(said));
        const auto [seeded, seedSaid] = run({ talvoDb(), "seed", shop, "--sysdba-file", m_sysdbaFile }, {});
        QVERIFY2(seeded == 0, qPrintable(seedSaid));
        Database &db = Database::instance();
        db.close();
        db.setDatabaseName(shop);
        db.setCredentials(m_station);
        db.open();
        QVERIFY(TestDatabase::scalar("select count(*) from VENT_COMTPOI_CODEBARRE where VALIDE is null").toInt() > 0);
        QVERIFY(logInUser("admin", adminPassword).has_value()); // its administrator kept
        connectAs(m_station);
    }

    // What the key still opens, tried rather than believed: each lever as
    // the stations' user, and what it does to a till. The README's
    // paragraph on the key holder says the same.
    void whatTheKeyStillOpens()
    {
        connectAs(m_station);
        QCOMPARE(logInUser("admin", adminPassword), std::optional<int>(1));
        MoneyRecord::setStation("CAISSE-1");

        // Its own password: Firebird 3 lets any user change it, and no right
        // takes that away. Put back at once, or every till is locked out.
        const QString changed = asStation(QStringLiteral("ALTER CURRENT USER SET PASSWORD 'Autre1';\n"
                                                         "CONNECT '%1' USER '%2' PASSWORD 'Autre1';\n"
                                                         "ALTER CURRENT USER SET PASSWORD '%3';\n"
                                                         "SELECT 'CHANGED' FROM RDB$DATABASE;\n")
                                              .arg(m_database, m_station.user, m_station.password));
        QVERIFY2(changed.contains("CHANGED") && !changed.contains("Statement failed"), qPrintable(changed));

        // Connections: only the same user's are seen, so another program's
        // (here the owner's) cannot be ended.
        connectAs(m_owner);
        const QString ownerConnection = TestDatabase::scalar("select current_connection from RDB$DATABASE").toString();
        const QString ended = asStation(
            QStringLiteral("SET LIST ON;\nSELECT COUNT(*) AS SEEN FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1;\n"
                           "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1;\nCOMMIT;\n")
                .arg(ownerConnection));
        QVERIFY2(ended.contains(QRegularExpression("SEEN\\s+0")), qPrintable(ended));
        QCOMPARE(TestDatabase::scalar("select current_connection from RDB$DATABASE").toString(), ownerConnection);
        connectAs(m_station);
        QCOMPARE(logInUser("admin", adminPassword), std::optional<int>(1));

        // A table it reads, reserved for protected read by a plain
        // transaction: a feeding waits until that transaction ends, and the
        // lease, which ends only holders of the turn, does not end it.
        QProcess holder;
        startAsStation(holder);
        holder.write("SET TRANSACTION RESERVING ALIMONTATION_CASEE FOR PROTECTED READ;\n"
                     "SELECT 'HELD' FROM RDB$DATABASE;\nSHELL sleep 5;\nCOMMIT;\nSELECT 'FREE' FROM RDB$DATABASE;\n");
        holder.closeWriteChannel();
        QByteArray said;
        for (int i = 0; i < 100 && !said.contains("HELD"); ++i) {
            holder.waitForReadyRead(100);
            said += holder.readAll();
        }
        QVERIFY2(said.contains("HELD"), said.constData());
        QElapsedTimer clock;
        clock.start();
        recordCashMovement(CashMovementTable::feedings(), { morning.date(), Amount(100), "réservée", 0 });
        const qint64 waited = clock.elapsed();
        holder.waitForFinished(10000);
        said += holder.readAll();
        qInfo("a feeding waited %lld ms behind a reserved table", waited);
        QVERIFY2(waited >= 3000, qPrintable(QString::number(waited)));
        QVERIFY2(said.contains("FREE") && !said.contains("shutdown"), said.constData());
    }

    // The lease works under the stations' user: another till of the same
    // user, frozen while it holds the numbering turn, is seen and ended.
    void frozenTillOfTheSameUserIsEnded()
    {
        connectAs(m_station);
        QProcess frozen;
        startAsStation(frozen);
        frozen.write(QStringLiteral("SET LIST ON;\nEXECUTE PROCEDURE TALVO_CONNEXION('admin', '%1', 'GEL');\n"
                                    "EXECUTE PROCEDURE TALVO_MOUVEMENT('ALIMENTATION', CURRENT_DATE, 1, NULL, NULL);\n"
                                    "SELECT 'HELD' FROM RDB$DATABASE;\n")
                         .arg(adminPassword)
                         .toUtf8());
        QByteArray said;
        for (int i = 0; i < 100 && !said.contains("HELD"); ++i) {
            frozen.waitForReadyRead(100);
            said += frozen.readAll();
        }
        QVERIFY2(said.contains("HELD"), said.constData());
        ::kill(pid_t(frozen.processId()), SIGSTOP);
        QTest::qWait(400);
        QStringList ended;
        try {
            ended = TurnLease::endFrozenHolders(200);
        } catch (const AppError &error) {
            ended << error.outcome().technical();
        }
        ::kill(pid_t(frozen.processId()), SIGCONT);
        frozen.write("COMMIT;\n");
        frozen.closeWriteChannel();
        frozen.waitForFinished(10000);
        said += frozen.readAll();
        QVERIFY2(ended.size() == 1 && ended.first().contains("pid"), qPrintable(ended.join('\n')));
        QVERIFY2(said.contains("connection shutdown") || said.contains("Error writing data"), said.constData());
    }

    // One station, two cashiers' accounts of the group "talvo" (in no group
    // "firebird"), one served database, root running talvo-db on it between
    // their turns: each validates with the key file alone.
    void twoCashierAccountsShareTheStation()
    {
        for (int key = 101; key <= 112; ++key)
            openSale(key, 10 + key % 7);
        for (const QString &name : { account, secondAccount }) {
            const auto [status, groups] = run({ "id", "-nG", name }, {});
            QVERIFY2(status == 0 && groups.trimmed().split(' ').contains("talvo") && !groups.contains("firebird"),
                qPrintable(groups));
        }
        QStringList tickets;
        const auto validateAs = [&](const QString &name) {
            const auto [status, said]
                = run({ "runuser", "-u", name, "--", "env", "TALVO_KEY_FILE=" + databasePasswordFile(),
                          "TALVO_CASHIER_PASSWORD=" + adminPassword,
                          QCoreApplication::applicationDirPath() + "/validation_worker", m_database, "1", "2",
                          QString::number(getpid()) },
                    {});
            QVERIFY2(status == 0 && said.contains("OK "), qPrintable(name + ": " + said));
            for (const QString &line : said.split('\n'))
                if (line.startsWith("OK "))
                    tickets.append(line.section(' ', 1, 1));
        };
        validateAs(account);
        // Root in between, as the README's steps do: the embedded engine
        // used (its lock files become root's and the server's), an upgrade
        // (which writes the key file again) and a check of the record.
        const auto [made, madeSaid] = run({ talvoDb(), "create", m_folder.filePath("demo.fdb") }, "demo\n");
        QVERIFY2(made == 0, qPrintable(madeSaid));
        const auto [upgraded, upgradeSaid] = run(
            { talvoDb(), "upgrade", m_database, "--sysdba-file", m_sysdbaFile, "--station-user", m_station.user }, {});
        QVERIFY2(upgraded == 0, qPrintable(upgradeSaid));
        m_station = loadDatabaseCredentials();
        const auto [verified, verifySaid] = run({ talvoDb(), "verify", m_database }, {});
        QVERIFY2(verified == 0, qPrintable(verifySaid));
        validateAs(secondAccount);
        validateAs(account);
        QCOMPARE(QSet<QString>(tickets.cbegin(), tickets.cend()).size(), tickets.size());
        connectAs(m_station);
        const RecordCheck check = checkMoneyRecord();
        QVERIFY2(check.intact(), qPrintable(verifyReport(check).join('\n')));
    }

    // talvo-db's user commands, run by a cashier's account of the group
    // "talvo" (which reads the key file): the key alone changes nobody.
    void cashierAccountNeedsTheAdministrator_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("user"); // who logs in afterwards
        QTest::addColumn<QString>("password");
        const QByteArray admin = adminPassword.toUtf8();
        QTest::newRow("admin's password, key alone")
            << QStringList { "set-user-password", "admin" } << QByteArray("moi\n") << false << "admin" << adminPassword;
        QTest::newRow("admin's password, wrong one") << QStringList { "set-user-password", "admin" }
                                                     << QByteArray("faux\nmoi\n") << false << "admin" << adminPassword;
        QTest::newRow("SYSDBA's file, unreadable")
            << QStringList { "set-user-password", "admin", "--sysdba-file", "SYSDBA" } << QByteArray("moi\nmoi\n")
            << false << "admin" << adminPassword;
        QTest::newRow("add a user, wrong one")
            << QStringList { "add-user", "karim" } << QByteArray("faux\nk1\n") << false << "admin" << adminPassword;
        QTest::newRow("add a user") << QStringList { "add-user", "karim" } << QByteArray(admin + "\nk1\n") << true
                                    << "karim"
                                    << "k1";
        QTest::newRow("a user's password")
            << QStringList { "set-user-password", "karim" } << QByteArray(admin + "\nk2\n") << true << "karim"
            << "k2";
    }
    void cashierAccountNeedsTheAdministrator()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(bool, done);
        QFETCH(QString, user);
        QFETCH(QString, password);
        args.insert(1, m_database);
        args.replaceInStrings(QRegularExpression("^SYSDBA$"), m_sysdbaFile);
        const auto [status, said] = run(
            QStringList { "runuser", "-u", account, "--", "env", "TALVO_KEY_FILE=" + databasePasswordFile(), talvoDb() }
                + args,
            input);
        QVERIFY2((status == 0) == done, qPrintable(said));
        if (!done)
            QVERIFY2(said.contains("rien n'a été écrit"), qPrintable(said));
        connectAs(m_station);
        QVERIFY(logInUser(user, password).has_value());
        QCOMPARE(logInUser("admin", "moi"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestStationUser)
#include "test_station_user.moc"
