/*
 * Tests the database layer and the shared schema against real database files. Most slots make a
 * fresh TestDatabase and go through the singleton Database::instance(). They check that named
 * parameters are bound by name, that procedures run in committed-reading transactions with
 * rollback and re-preparing, that server faults become kinds with the server's text, and that a
 * shop database is upgraded to TALVO's objects. The rest cover padded CHAR columns, open sales,
 * exact amounts, required columns, generated keys and the option store. Slots that point the
 * singleton at their own file call close() before setDatabaseName() and close it again when done.
 */
#include "tests/support/test_database.h"
#include "core/checkout/checkout_sql.h"
#include "core/checkout/validation.h"
#include "core/data/database_creation.h"
#include "core/data/option_store.h"
#include "core/data/talvo_objects.h"
#include "core/record/money_record.h"
#include "core/users/login_check.h"
#include "core/users/users_sql.h"
#include "gui/texts/outcome_text.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {
// Raw insert that sets VALIDE, MONTANT and DATE_VENTE directly. It lets a test store NULL, "False"
// or "True" and exact amounts, which addCounterSale does not expose.
const QString insertSale = QStringLiteral(
    "insert into VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, N_VENT, CODE_BRRE, MONTANT, VALIDE, DATE_VENTE)"
    " values (:K, :N, :C, :M, :V, :D)");
} // namespace

// The shared database as the program and the counter stations use it.
class TestDatabaseSchema : public QObject
{
    Q_OBJECT

private slots:
    // Values go to the parameters of their names, in any order; a value
    // missing, or one for no parameter, is refused before anything runs.
    void parametersAreBoundByName()
    {
        TestDatabase test;
        // One sale with key 1 gives the update a row to reach.
        TestDatabase::addCounterSale(1, 1, "2000000000015", 10, QDateTime::currentDateTime());
        const QString update = "update VENT_COMTPOI_CODEBARRE set OBS = :OBS where CLE_AUTO_VENT = :K";
        // Three wrong sets: OBS is missing, N matches no parameter, and two empty names match
        // none. Each must be refused with the statement's own parameters named in their order of
        // appearance, "OBS, K".
        for (const Params &wrong : { Params { { "K", 1 } }, Params { { "OBS", "x" }, { "K", 1 }, { "N", 2 } },
                 Params { { "", "x" }, { "", 1 } } }) {
            try {
                test.db().execute(update, wrong);
                QFAIL("ran");
            } catch (const DbError &error) {
                QCOMPARE(error.kind(), Said::Kind::DbParametersMismatch);
                QCOMPARE(error.outcome().args.value(0).toString(), "OBS, K");
            }
        }
        // OBS is still NULL, so none of the refused sets ran even partly.
        QVERIFY(TestDatabase::scalar("select OBS from VENT_COMTPOI_CODEBARRE").isNull());
        // Given as K then OBS, the reverse of their order in the text, the values still reach
        // their own parameters; execute returns the one row changed.
        QCOMPARE(test.db().execute(update, { { "K", 1 }, { "OBS", "vu" } }), 1);
        QCOMPARE(TestDatabase::scalar("select OBS from VENT_COMTPOI_CODEBARRE").toString(), QStringLiteral("vu"));
    }

    // A statement in a transaction that reads what is committed, through the
    // client library: values go as text and NULL as Qt's driver sends them, a
    // text too long is refused before anything starts, an answer refused
    // rolls back, and a statement that failed is prepared anew.
    void readingCommitted()
    {
        TestDatabase test;
        const QString echo = "execute procedure TEST_ECHO(:A, :D, :N)";
        // Each parameter comes back as text, or '-' when NULL, joined by '|'. E is fixed at 5.
        // Each call inserts one trace row, so a commit or a rollback can be counted.
        test.db().define("create procedure TEST_ECHO (A varchar(10), D timestamp, N numeric(18, 2)) returns (R "
                         "varchar(80), E integer) as begin R = coalesce(A, '-') || '|' || coalesce(D, '-') || '|' || "
                         "coalesce(N, '-'); E = 5; insert into TALVO_TRACE_VENTE (ACTION) values ('ECHO'); end");
        // The milliseconds matter: 123 ms comes back as ".1230", the timestamp's four fractional
        // digits.
        const QDateTime moment(QDate(2026, 12, 11), QTime(9, 30, 0, 123));
        const struct
        {
            Params params;
            QString answer;
        } cases[] = {
            { { { "A", "àé" }, { "D", moment }, { "N", "12.50" } }, "àé|2026-12-11 09:30:00.1230|12.50" },
            { { { "A", QString() }, { "D", QDateTime() }, { "N", QVariant() } }, "-|-|-" },
            { { { "A", "" }, { "D", QVariant() }, { "N", -3 } }, "|-|-3.00" },
        };
        for (const auto &each : cases) {
            QSqlRecord answer;
            test.db().runReadingCommitted(echo, each.params, [&](const QSqlRecord &row) { answer = row; });
            QCOMPARE(answer.value("R").toString(), each.answer);
            QCOMPARE(answer.value("E").toInt(), 5);
        }
        const auto traces = [] { return TestDatabase::scalar("select count(*) from TALVO_TRACE_VENTE").toInt(); };
        // Three calls above, each committed with its trace row.
        QCOMPARE(traces(), 3);
        // A 40000-character text for A is refused with a DbError; the trace count below shows
        // nothing of it was committed.
        QVERIFY_THROWS_EXCEPTION(DbError,
            test.db().runReadingCommitted(
                echo, { { "A", QString(40000, 'x') }, { "D", QVariant() }, { "N", QVariant() } }, [](auto &) {}));
        // The callback's own AppError comes out unchanged rather than as a DbError, and the
        // procedure's insert is rolled back.
        QVERIFY_THROWS_EXCEPTION(AppError,
            test.db().runReadingCommitted(echo, { { "A", "x" }, { "D", QVariant() }, { "N", QVariant() } },
                [](auto &) { throw AppError("refused"); }));
        // Still 3 after both refused calls.
        QCOMPARE(traces(), 3);
        // Prepared once: the procedure changed meanwhile runs as it was
        // prepared until a call fails, then as it is.
        test.db().define("alter procedure TEST_ECHO (A varchar(10), D timestamp, N numeric(18, 2)) returns (R "
                         "varchar(80), E integer) as begin R = 'new'; E = 6; end");
        // Runs the echo with A set and returns E, which tells the old procedure body (5) from the
        // altered one (6).
        const auto answerTo = [&](const QString &a) {
            QSqlRecord answer;
            test.db().runReadingCommitted(echo, { { "A", a }, { "D", QVariant() }, { "N", QVariant() } },
                [&](const QSqlRecord &row) { answer = row; });
            return answer.value("E").toInt();
        };
        // The statement prepared before the alter still runs the old body.
        QCOMPARE(answerTo("x"), 5);
        // "longer than ten" has 15 characters, more than varchar(10) holds, so the call fails and
        // the prepared statement is dropped.
        QVERIFY_THROWS_EXCEPTION(DbError, answerTo("longer than ten"));
        // Prepared again after the failure, it now runs the altered body.
        QCOMPARE(answerTo("x"), 6);
    }

    // A shop's database made by the other programs, without what TALVO adds:
    // said at start-up, then upgraded once, data untouched, and it validates.
    // A shop whose database keeps users and options in fixed-width (CHAR)
    // columns: they come back padded with blanks. The login and the stored
    // options still find them; a password typed with a blank added is refused.
    void fixedWidthTextColumns()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("shop.fdb");
        Database &db = Database::instance();
        db.close();
        QString schema = schemaScript() + talvoObjectsScript();
        // Captures the column name and the blanks after it, so the replacement keeps the spacing:
        // "PASS VARCHAR(" becomes "PASS CHAR(".
        const QRegularExpression textColumn("\\b(NAME|PASS|BLOQUE|OPTI|PARAM|ID_POSTE)(\\s+)VARCHAR\\(");
        // At least six matches are required, so renamed columns cannot leave the scripts unchanged
        // and the test passing without CHAR columns.
        QVERIFY(schema.count(textColumn) >= 6);
        schema.replace(textColumn, "\\1\\2CHAR(");
        // The file is built from the altered script, with no password.
        createDatabaseWithScript(path, QString(), schema);
        db.setDatabaseName(path);
        db.setPassword(QString());
        db.execute(UsersSql::UTILISA_IU,
            { { "CLE_USER", 1 }, { "NAME", "admin" }, { "PASS", "1234" }, { "INFO", "" }, { "BLOQUE", "False" },
                { "POSTE", "" } });
        // "1234" is stored in a CHAR column and comes back longer than its four characters.
        QVERIFY(TestDatabase::scalar("select PASS from UTILISA").toString().size() > 4); // padded indeed

        // The listed name compares equal to the unpadded "admin".
        QCOMPARE(activeUserNames(), QStringList { "admin" });
        MoneyRecord::setStation("DISK-1");
        // Despite the padded PASS, "1234" logs user 1 in.
        QCOMPARE(logInUser("admin", "1234"), std::optional<int>(1));
        // A trailing blank typed after the password is refused, so padding is not simply ignored
        // on the typed side.
        QCOMPARE(logInUser("admin", "1234 "), std::nullopt);

        OptionStore store;
        store.open();
        store.writeString(OptionKey::discountWindow, "False", "DISK-1", "1");
        // A second store, opened after the write, has to find the padded row in the table itself.
        OptionStore again;
        again.open();
        QCOMPARE(again.ReadString(OptionKey::discountWindow, "True", "DISK-1", "1"), QStringLiteral("False"));
        // The padded row is matched, so the write changes it; the count stays 1.
        again.writeString(OptionKey::discountWindow, "True", "DISK-1", "1"); // found: changed, not added twice
        QCOMPARE(TestDatabase::scalar("select count(*) from OPTION_CAISSE").toInt(), 1);
        // Closed so the singleton does not stay attached to a file the temporary folder removes.
        db.close();
    }

    // What the server says when things go wrong reaches the cashier as a French
    // sentence, the server's text below it. Each fault made for real.
    void faultsAreSaidInFrench()
    {
        Database &db = Database::instance();
        // Points the singleton at name, opens it and runs the action. It returns "Kind | server
        // text" from the DbError, or "no failure". It closes on both paths so the next attempt
        // starts from a closed connection.
        const auto failureOf = [&](const QString &name, const std::function<void()> &action = {}) {
            db.close();
            db.setDatabaseName(name);
            db.setPassword(QString());
            try {
                db.open();
                if (action)
                    action();
            } catch (const DbError &error) {
                db.close();
                return error.explanation().technical() + " | " + error.serverText();
            }
            db.close();
            return QString("no failure");
        };
        // The failure must begin with the kind's name and " |", as "DbUnreachable | …", and
        // contain the server fragment somewhere.
        const auto says = [](const QString &failure, const char *kind, const char *server) {
            return failure.startsWith(QLatin1String(kind) + " |") && failure.contains(QLatin1String(server));
        };

        // A network-style name on localhost, port 3059, where the test expects nothing to answer.
        QString failure = failureOf("localhost/3059:/tmp/none.fdb");
        QVERIFY2(says(failure, "DbUnreachable", "Unable to complete network request"), qPrintable(failure));
        // The directory does not exist, and the server's text names the path.
        failure = failureOf("/nonexistent/talvo.fdb");
        QVERIFY2(says(failure, "DbFileMissing", "/nonexistent/talvo.fdb"), qPrintable(failure));

        TestDatabase test;
        // This process lets go of the file so that only isql-fb holds it.
        db.close();
        QProcess otherProgram; // holds the local database open
        otherProgram.start("isql-fb", { "-q", test.path() });
        otherProgram.write("select 1 from rdb$database;\n");
        // Waiting for the query's output ensures isql-fb is attached before the open is tried;
        // without it the open could win the race.
        QVERIFY(otherProgram.waitForReadyRead(10000));
        failure = failureOf(test.path());
        // Closing its input lets isql-fb end once the failure is taken.
        otherProgram.closeWriteChannel();
        otherProgram.waitForFinished();
        QVERIFY2(says(failure, "DbOpenedByAnotherProgram", "lock"), qPrintable(failure));

        // gfix must succeed (exit code 0), or the insert below would not meet a read-only file.
        QCOMPARE(QProcess::execute("gfix", { "-mode", "read_only", test.path() }), 0);
        failure = failureOf(test.path(), [&] { db.execute("insert into CAISSE (CLE_CAISSE) values (1)"); });
        QVERIFY2(says(failure, "DbReadOnly", "read-only"), qPrintable(failure));

        QTemporaryDir small;
        // Mounting needs privileges, so the slot is skipped where mounting fails.
        if (QProcess::execute("mount", { "-t", "tmpfs", "-o", "size=3m", "tmpfs", small.path() }) != 0)
            QSKIP("a small disk cannot be mounted here");
        const QString full = small.filePath("talvo.fdb");
        // Without TALVO's objects, only the schema, so the tiny disk holds the file.
        createDatabaseFromSchema(full, QString(), false);
        // Up to a million rows of about 250 characters each, far more than 3 MB, make the write
        // fail for lack of space.
        failure = failureOf(full, [&] {
            db.define("execute block as declare i integer = 0; begin while (i < 1000000) do begin "
                      "insert into CAISSE (CLE_CAISSE, CAISSE, OBS) values (:i, lpad('', 50, 'x'), "
                      "lpad('', 200, 'y')); i = i + 1; end end");
        });
        // Unmounted only after failureOf has closed the file on the small disk.
        QProcess::execute("umount", { small.path() });
        QVERIFY2(says(failure, "DbDiskFull", "No space left on device"), qPrintable(failure));
    }

    // A database made without TALVO's objects, holding two sales and an earlier TALVO's index,
    // queue table, sequence and procedure. It is refused at start-up, upgraded once with those
    // leftovers dropped, refused again when marked newer, and has an outdated procedure and a
    // dropped index brought back. Its sales are kept, and a basket then validates.
    void upgradeOfAShopDatabase()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("shop.fdb");
        Database &db = Database::instance();
        db.close();
        createDatabaseFromSchema(path, QString(), false);
        db.setDatabaseName(path);
        db.setPassword(QString());
        // The first sale is validated and, with the next line, gets ticket 41; the second stays
        // open for the basket at the end.
        TestDatabase::addCounterSale(1, 1, "2000000000015", 10, QDateTime(QDate(2026, 1, 5), QTime(9, 0)), "True");
        db.execute("update VENT_COMTPOI_CODEBARRE set NUM_GLOBAL = 41");
        TestDatabase::addCounterSale(2, 2, "2000000000022", 20, QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
        // The index an earlier TALVO made for the open sales' numbers, which
        // the upgrade replaces.
        db.define("CREATE INDEX IX_VENTE_OUVERTE_N_VENT ON VENT_COMTPOI_CODEBARRE (VALIDE, N_VENT)");
        // The stations' queue an earlier TALVO made, which the upgrade drops.
        db.define("CREATE TABLE TALVO_FILE_PLACES (PLACE BIGINT)");
        db.define("CREATE SEQUENCE TALVO_FILE_PLACES_TICKETS");
        db.define("CREATE PROCEDURE TALVO_PRENDRE_PLACE AS BEGIN END");

        const QList<Outcome> missing = missingTalvoObjects();
        // With none of TALVO's objects present, every one of them is reported missing.
        QCOMPARE(missing.size(), talvoObjects().size());
        // Keeps the first argument, the object's label such as "TABLE TALVO_NUMEROTATION", of each
        // outcome of the given kind.
        const auto named = [](Said::Kind kind, const QList<Outcome> &objects) {
            QStringList labels;
            for (const Outcome &object : objects) {
                if (object.kind == kind)
                    labels.append(object.args.value(0).toString());
            }
            return labels;
        };
        QVERIFY(named(Said::Kind::TalvoObjectMissing, missing).contains("TABLE TALVO_NUMEROTATION")
            && named(Said::Kind::TalvoObjectMissing, missing).contains("INDEX IX_VENTE_CODE_BRRE"));
        // Refused at start-up, naming both versions and the command to run.
        try {
            requireTalvoObjects();
            QFAIL("a database without TALVO's objects was accepted");
        } catch (const AppError &error) {
            // The arguments are the file, 0 as the version found, and the program's version.
            QCOMPARE(error.outcome(), (Outcome { Said::Kind::TalvoVersionMismatch, { path, 0, talvoVersion } }));
        }

        // The upgrade adds exactly the objects reported missing, in the same order.
        QCOMPARE(
            named(Said::Kind::TalvoObjectAdded, upgradeDatabase()), named(Said::Kind::TalvoObjectMissing, missing));
        QVERIFY(upgradeDatabase().isEmpty()); // once only
        QVERIFY(missingTalvoObjects().isEmpty());
        // The sum is 0 only if the old queue table, its procedure and its sequence are all gone.
        QCOMPARE(
            TestDatabase::scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TALVO_FILE_PLACES'")
                    .toInt()
                + TestDatabase::scalar("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = "
                                       "'TALVO_PRENDRE_PLACE'")
                      .toInt()
                + TestDatabase::scalar("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = "
                                       "'TALVO_FILE_PLACES_TICKETS'")
                      .toInt(),
            0);
        // A database a later TALVO upgraded is refused too, and this one's
        // upgrade leaves it as it is.
        db.execute("update TALVO_VERSION set VERSION = :V", { { "V", talvoVersion + 1 } });
        // Both start-up and upgrade refuse a version above talvoVersion with the same outcome:
        // file, version found, own version.
        for (const auto &step :
            { std::function<void()>(requireTalvoObjects), std::function<void()>([] { upgradeDatabase(); }) }) {
            try {
                step();
                QFAIL("a database of a later version was accepted");
            } catch (const AppError &error) {
                QCOMPARE(error.outcome(),
                    (Outcome { Said::Kind::TalvoVersionNewer, { path, talvoVersion + 1, talvoVersion } }));
            }
        }
        // Restored so that the remaining steps run on a database of this version.
        db.execute("update TALVO_VERSION set VERSION = :V", { { "V", talvoVersion } });
        requireTalvoObjects();
        // A procedure as an earlier TALVO made it is brought to this version.
        db.define("ALTER PROCEDURE TALVO_REIMPRIMER AS BEGIN END");
        QCOMPARE(named(Said::Kind::TalvoObjectOutdated, missingTalvoObjects()),
            QStringList { "PROCEDURE TALVO_REIMPRIMER" });
        QCOMPARE(
            named(Said::Kind::TalvoObjectUpgraded, upgradeDatabase()), QStringList { "PROCEDURE TALVO_REIMPRIMER" });
        QVERIFY(missingTalvoObjects().isEmpty());
        // A record kept before its ascending index: start-up asks for the upgrade, which adds it.
        db.define("DROP INDEX IX_REGISTRE_NUMERO");
        QCOMPARE(
            named(Said::Kind::TalvoObjectMissing, missingTalvoObjects()), QStringList { "INDEX IX_REGISTRE_NUMERO" });
        QCOMPARE(named(Said::Kind::TalvoObjectAdded, upgradeDatabase()), QStringList { "INDEX IX_REGISTRE_NUMERO" });
        requireTalvoObjects();
        // The numbering starts from the largest ticket in the existing sales, 41.
        QCOMPARE(TestDatabase::scalar("select VALIDATIONS from TALVO_NUMEROTATION where CLE = 1").toInt(), 41);
        // The lines addCounterSale wrote for both sales are still there after the upgrade.
        QCOMPARE(TestDatabase::scalar("select count(*) from ARTICLE_VENT_COMPTOIR").toInt(), 4);
        // The earlier TALVO's index has been replaced, so it no longer exists.
        QCOMPARE(TestDatabase::scalar("select count(*) from RDB$INDICES where RDB$INDEX_NAME = "
                                      "'IX_VENTE_OUVERTE_N_VENT'")
                     .toInt(),
            0);

        Basket basket;
        basket.add(db.select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 2").first(), "2000000000022");
        TestDatabase::addCashier(1);
        // The open sale validates as ticket 42, the one after the kept 41.
        QCOMPARE(validateBasket(basket.rows(), 0, 20), 42);
        db.close();
    }

    // Three sales share barcode and number 7: VALIDE NULL, "False" and "True". Only the first two
    // count as open, so byBarcode returns 2.
    void openSalesAreNullOrFalse()
    {
        TestDatabase test;
        const QDateTime when(QDate(2026, 12, 11), QTime(10, 0));
        test.db().execute(insertSale,
            { { "K", 1 }, { "N", 7 }, { "C", "2000000000015" }, { "M", 10.0 }, { "V", QVariant() }, { "D", when } });
        test.db().execute(insertSale,
            { { "K", 2 }, { "N", 7 }, { "C", "2000000000015" }, { "M", 20.0 }, { "V", "False" },
                { "D", when.addDays(-1) } });
        test.db().execute(insertSale,
            { { "K", 3 }, { "N", 7 }, { "C", "2000000000015" }, { "M", 30.0 }, { "V", "True" },
                { "D", when.addDays(-2) } });
        const Rows rows = test.db().select(CheckoutSql::byBarcode, { { "T", "2000000000015" } });
        QCOMPARE(rows.size(), 2);
        // Same sale number on two days: number and date-time tell them apart.
        QCOMPARE(TestDatabase::scalar("select CLE_AUTO_VENT from VENT_COMTPOI_CODEBARRE where N_VENT = :N and "
                                      "DATE_VENTE = :D",
                     { { "N", 7 }, { "D", when.addDays(-1) } })
                     .toInt(),
            2);
    }

    // Ten sales of 0.1 and one of 2.675, both amounts that a double cannot hold exactly.
    void amountsAddUpExactly()
    {
        TestDatabase test;
        const QDateTime when(QDate(2026, 12, 11), QTime(10, 0));
        for (int key = 1; key <= 10; ++key)
            test.db().execute(insertSale,
                { { "K", key }, { "N", key }, { "C", "2000000000015" }, { "M", 0.1 }, { "V", QVariant() },
                    { "D", when } });
        // As a double, 2.675 lies a little below 2.675, so rounding the binary value would give
        // 2.67; the stored 2.68 follows the amount as written.
        test.db().execute(insertSale,
            { { "K", 11 }, { "N", 11 }, { "C", "2000000000015" }, { "M", 2.675 }, { "V", QVariant() }, { "D", when } });
        // Summed as doubles, ten times 0.1 would come out just under 1; the column's sum is
        // exactly 1.
        QCOMPARE(TestDatabase::scalar("select sum(MONTANT) from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT <= 10")
                     .toString(),
            QStringLiteral("1"));
        // Stored to the cent, as written.
        QCOMPARE(TestDatabase::scalar("select MONTANT from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 11").toDouble(),
            2.68);
    }

    void requiredColumnsAreEnforced()
    {
        TestDatabase test;
        // Written as NULL in the text: Qt's driver would bind a NULL parameter of a
        // required column as an empty text.
        QVERIFY_THROWS_EXCEPTION(DbError,
            test.db().execute("insert into VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, "
                              "N_VENT, CODE_BRRE) values (1, 7, NULL)"));
        // PARAM is refused as NULL too, while an empty ID_POSTE is accepted.
        QVERIFY_THROWS_EXCEPTION(DbError,
            test.db().execute("insert into OPTION_CAISSE (OPTI, PARAM, ID_POSTE, "
                              "CLE_UTILSATEUR) values ('x', NULL, '', 1)"));
    }

    void userProcedureInsertsAndUpdates()
    {
        TestDatabase test;
        // Explicit keys first, as an installation does for the administrator.
        test.db().execute(UsersSql::UTILISA_IU,
            { { "CLE_USER", 1 }, { "NAME", "admin" }, { "PASS", "pw" }, { "INFO", "" }, { "BLOQUE", "False" },
                { "POSTE", "" } });
        // Given a NULL key, the procedure gives ali key 2, the one after the administrator's
        // explicit 1.
        test.db().execute(UsersSql::UTILISA_IU,
            { { "CLE_USER", QVariant() }, { "NAME", "ali" }, { "PASS", "x" }, { "INFO", "" }, { "BLOQUE", "False" },
                { "POSTE", "Caisse" } });
        QCOMPARE(TestDatabase::scalar("select CLE_USER from UTILISA where NAME = 'ali'").toInt(), 2);
        // The same key updates ali's row instead of adding one, so the table still holds two
        // users.
        test.db().execute(UsersSql::UTILISA_IU,
            { { "CLE_USER", 2 }, { "NAME", "ali" }, { "PASS", "y" }, { "INFO", "info" }, { "BLOQUE", "True" },
                { "POSTE", "Caisse" } });
        const Rows users = test.db().select("select * from UTILISA order by CLE_USER");
        QCOMPARE(users.size(), 2);
        QCOMPARE(users[1].value("PASS").toString(), QStringLiteral("y"));
        QCOMPARE(users[1].value("BLOQUE").toString(), QStringLiteral("True"));
    }

    void cashMovementsGetTheirKeys()
    {
        TestDatabase test;
        // The key columns are left out of both inserts, yet each of the two rounds gets a key of
        // its own.
        for (int i = 0; i < 2; ++i) {
            test.db().execute("insert into ALIMONTATION_CASEE(DATE_ALIMONTATION, MONTANT_ALIMONTATION, OBSERVATION,"
                              " cle_user, TYPE_ALIMENTATION, CLE_CAISSE) values (:D, :M, :O, :U, :T, :C)",
                { { "D", QDate(2026, 12, 11) }, { "M", 500.0 }, { "O", "fond" }, { "U", 1 }, { "T", QVariant() },
                    { "C", 1 } });
            test.db().execute("insert into RETRIAE_CASSE(DATE_RETRIAE, MONTANT_RETARIAE, OBSERVATION, cle_user,"
                              " TYPE_RETRIE, CLE_CAISSE) values (:D, :M, :O, :U, :T, :C)",
                { { "D", QDate(2026, 12, 11) }, { "M", 100.0 }, { "O", "banque" }, { "U", 1 }, { "T", QVariant() },
                    { "C", 1 } });
        }
        QCOMPARE(TestDatabase::scalar("select count(distinct CLE_ALMIANTATION) from ALIMONTATION_CASEE").toInt(), 2);
        QCOMPARE(TestDatabase::scalar("select count(distinct CLE_RETRAIE) from RETRIAE_CASSE").toInt(), 2);
    }

    // Options: "True" by default, one row per station, user and option.
    void optionStore()
    {
        TestDatabase test;
        OptionStore store;
        store.open();
        // Nothing is stored yet, so the given default comes back.
        QCOMPARE(store.ReadString(OptionKey::printPreview, "True", "DISK-A", "2"), QStringLiteral("True"));

        // Each written for the cashier logged in at his station.
        const auto write = [&](const QString &value, const QString &station, int user) {
            MoneyRecord::setStation(station);
            TestDatabase::actAs(user);
            store.writeString(OptionKey::printPreview, value, station, QString::number(user));
        };
        write("False", "DISK-A", 2);
        write("True", "DISK-B", 2);
        write("True", "DISK-A", 3);
        // (DISK-B, 2) already has a row, so it is changed: three rows in all.
        write("False", "DISK-B", 2); // changes, adds no row
        QCOMPARE(TestDatabase::scalar("select count(*) from OPTION_CAISSE").toInt(), 3);

        // A new store reads what the writes left in the table.
        OptionStore reread;
        reread.open();
        QCOMPARE(reread.ReadString(OptionKey::printPreview, "True", "DISK-A", "2"), QStringLiteral("False"));
        QCOMPARE(reread.ReadString(OptionKey::printPreview, "True", "DISK-B", "2"), QStringLiteral("False"));
        QCOMPARE(reread.ReadString(OptionKey::printPreview, "True", "DISK-A", "3"), QStringLiteral("True"));
        // Another option with no row falls back to its default.
        QCOMPARE(reread.ReadString(OptionKey::discountWindow, "True", "DISK-A", "2"), QStringLiteral("True"));
        // The stored key of direct printing has no accent.
        MoneyRecord::setStation(QString());
        TestDatabase::actAs(2);
        // The row is written with an empty station and user 2.
        reread.writeString(OptionKey::printAfterValidation, "False", "", "2");
        QCOMPARE(TestDatabase::scalar("select OPTI from OPTION_CAISSE where ID_POSTE = ''").toString(),
            QStringLiteral("Imprimer directement apres la Validation"));

        // Another run added the same row meanwhile: it is changed, not added twice.
        store.writeString(OptionKey::printAfterValidation, "True", "", "2");
        // The default "x" is not used because the row exists and now reads "True".
        QCOMPARE(store.ReadString(OptionKey::printAfterValidation, "x", "", "2"), QStringLiteral("True"));
        QCOMPARE(TestDatabase::scalar("select count(*) from OPTION_CAISSE where ID_POSTE = ''").toInt(), 1);
        // Only the panel's options are written.
        QVERIFY_THROWS_EXCEPTION(DbError, store.writeString("Remise", "True", "", "2"));
    }

    // After a failed start, the next statement opens the connection again.
    void nextStatementReconnects()
    {
        TestDatabase test;
        Database &db = Database::instance();
        // Closed on purpose: the next statement must open the connection by itself.
        db.close();
        QCOMPARE(TestDatabase::scalar("select count(*) from UTILISA").toInt(), 0);
        QVERIFY(db.isOpen());

        db.close();
        // A missing file makes the next statement's opening fail.
        db.setDatabaseName(test.path() + QStringLiteral(".missing"));
        QVERIFY_THROWS_EXCEPTION(DbError, db.select("select count(*) from UTILISA"));
        // Back on the real file, the statement after the failed opening connects again.
        db.setDatabaseName(test.path());
        QCOMPARE(TestDatabase::scalar("select count(*) from UTILISA").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseSchema)
#include "test_database.moc"
