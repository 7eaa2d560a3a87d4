/*
 * Plays a shop's day once, closes it with a Z, and keeps a copy of the database file. Each
 * tampering row gets a fresh copy: its statements and optional action run as the cashier, the
 * database is closed, and the separate talvo-db verify program is run on the file, with or without
 * the day's anchor. Each case checks that the report's first line names the finding and checks the
 * exit code (0 when nothing is found, 1 on findings, 2 for an unreadable anchor). It also checks
 * that the last line gives the count. One more case does a tampering through a served database,
 * and one passes an anchor that cannot be read.
 */
#include "core/cash/cash_movements.h"
#include "core/cash/till_closing.h"
#include "core/checkout/sales_list.h"
#include "core/checkout/validation.h"
#include "core/data/database_password.h"
#include "core/data/session.h"
#include "core/record/money_record.h"
#include "tests/support/program_run.h"
#include "tests/support/test_database.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

// What a dishonest insider with isql could do to a shop's database, and what
// "talvo-db verify" then says, run as the auditor runs it.
namespace {
// Sales, movements and the closing fall on the current day.
const QDateTime morning(QDate::currentDate(), QTime(9, 0));

// A session for cashier `key` on station CAISSE-1, the same station the record is set to.
Session cashier(const QString &key = "1")
{
    Session session;
    session.userKey = key;
    session.stationIdentifier = "CAISSE-1";
    return session;
}

// Inserts open sale `key` (key, number and barcode "21"+11 digits, `key` seconds after the
// morning) and returns its basket row.
BasketRow openSale(int key, double amount)
{
    const QDateTime when = morning.addSecs(key);
    TestDatabase::addCounterSale(key, key, QStringLiteral("21%1").arg(key, 11, 10, QChar('0')), amount, when);
    BasketRow row;
    row.N_vent = key;
    row.Montant = amount;
    row.Date_Vente = when;
    row.saleKey = key;
    return row;
}

// A shop's day, its events numbered 1 to 8: ticket 1 (sales 1 and 2, 10,00
// off), ticket 2 (sale 3), sale 2 un-validated, ticket 1 shown again, a
// feeding of 500,00, a withdrawal of 300,00, ticket 3 (sale 4, 500,00) and
// the Z. Sale 5 stays open. Returns the Z's anchor.
QString playADay()
{
    MoneyRecord::setStation("CAISSE-1");
    // Cashier 2 exists so the "another cashier" row can hand ticket 2 to user 2.
    TestDatabase::addCashier(2);
    TestDatabase::addCashier(1);
    validateBasket({ openSale(1, 40), openSale(2, 60) }, 10, 90);
    validateBasket({ openSale(3, 25.5) }, 0, 25.5);
    unvalidateSale(
        Database::instance().select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 2").first(), cashier());
    recordTicketShown(1, cashier());
    recordCashMovement(CashMovementTable::feedings(), { morning.date(), Amount(50000), "fond", 0 });
    recordCashMovement(CashMovementTable::withdrawals(), { morning.date(), Amount(30000), "banque", 0 });
    // Ticket 3 is event 7; the "newest links cut" rows remove links 7 and 8 and then reopen or
    // delete sale 4.
    validateBasket({ openSale(4, 500) }, 0, 500);
    // Sale 5 is inserted but never validated: it is the open sale of 70,00 that one row validates
    // by hand.
    openSale(5, 70);
    // The Z is event 8.
    const TillClosing z = recordClosing(prepareClosing("CAISSE-1"), defaultDenominations(), {}, QString());
    // The anchor is "last link number:first 16 characters of the head hash", so it starts with
    // "8:"; the form "8:nothex" is refused as unreadable.
    return QStringLiteral("%1:%2").arg(z.lastLink).arg(z.headHash.left(16));
}

// Link `from` edited (a feeding of 5,00 instead of 500,00, and its row too),
// then every hash from there computed again, as anyone with SHA-256 can.
void rehashFrom(qint64 from)
{
    // Both the link and the feeding row are edited, so the feeding's row and its link still agree.
    // Only the rewritten chain remains to be noticed.
    Database &db = Database::instance();
    db.execute("update TALVO_REGISTRE set MONTANT = 5 where NUMERO = :N", { { "N", from } });
    db.execute("update ALIMONTATION_CASEE set MONTANT_ALIMONTATION = 5");
    // The hash of link `from` − 1 is left untouched, so the rewritten links join the older part of
    // the chain without a break.
    QByteArray previous
        = TestDatabase::scalar("select EMPREINTE from TALVO_REGISTRE where NUMERO = :N", { { "N", from - 1 } })
              .toString()
              .toLatin1();
    // The amount is read as text and turned into an Amount by fromColumn, the same way the content
    // is hashed again below.
    for (const QSqlRecord &link : db.select("select NUMERO, MOMENT, GENRE, ID_POSTE, CLE_USER, NUM_GLOBAL, "
                                            "cast(MONTANT as varchar(24)), DETAIL from TALVO_REGISTRE where NUMERO >= "
                                            ":N order by NUMERO",
             { { "N", from } })) {
        const std::optional<Amount> amount
            = link.value(6).isNull() ? std::nullopt : std::optional(Amount::fromColumn(link.value(6)));
        // Each link is hashed again from its stored fields and the previous hash, exactly as the
        // record computes it. The new hash then becomes the next link's previous.
        const QByteArray hash = MoneyRecord::linkHash(previous,
            MoneyRecord::content(link.value(0).toLongLong(), link.value(1).toDateTime(), link.value(2).toString(),
                link.value(3).toString(), link.value(4), link.value(5), amount, link.value(7).toString()));
        // Both PRECEDENT and EMPREINTE are rewritten, so every link matches the one before it.
        // Without an anchor, verify exits 0 on such a chain.
        db.execute("update TALVO_REGISTRE set PRECEDENT = :P, EMPREINTE = :E where NUMERO = :N",
            { { "P", QString::fromLatin1(previous) }, { "E", QString::fromLatin1(hash) }, { "N", link.value(0) } });
        previous = hash;
    }
}

// What is done to the database besides its statements.
enum class Action { None, RedoClosing, Rehash };

// The program's exit code (−1 until set, and also for a crash or timeout) and its non-empty output
// lines.
struct Verdict
{
    int exitCode = -1;
    QStringList lines;
};

// Runs talvo-db verify on `database`, adding --anchor only when one is given, with a two-minute
// limit (120000 ms). Standard output and error are joined, then split into lines.
Verdict verify(const QString &database, const QString &anchor)
{
    QStringList args { "verify", database };
    if (!anchor.isEmpty())
        args << "--anchor" << anchor;
    const ProgramRun run = runProgram(talvoDbProgram(), args, {}, 120000);
    return { run.code, run.said().split('\n', Qt::SkipEmptyParts) };
}
} // namespace

// Lets Action be a QTest data column.
Q_DECLARE_METATYPE(Action)

class TestVerify : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_day; // the played day, closed, copied for each case
    // The played day's anchor, passed only to the anchored rows.
    QString m_anchor;

private slots:
    // The database is closed before the copy, so the file is copied whole and no longer held by
    // this process.
    void initTestCase()
    {
        TestDatabase test;
        m_anchor = playADay();
        test.db().close();
        m_day = m_folder.filePath("day.fdb");
        QVERIFY(QFile::copy(test.path(), m_day));
    }

    void tamperingIsNamed_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("anchored");
        QTest::addColumn<QString>("finding"); // on the first line
        QTest::addColumn<int>("exitCode");

        // Clears every validation field of sale 4, so it looks as if it had never been validated
        // once links 7 and 8 are gone.
        const QString reopenSale4 = "update VENT_COMTPOI_CODEBARRE set VALIDE = null, NUM_GLOBAL = null, REMIS = null, "
                                    "VERSMENT = null, CLE_USER_VALIDE = null where CLE_AUTO_VENT = 4";
        // An intact day exits 0 both ways; without an anchor, the report still says it cannot tell
        // whether the whole chain was rewritten.
        QTest::newRow("intact") << QStringList() << Action::None << false << "sans ancre, on ne peut pas savoir" << 0;
        QTest::newRow("intact, anchored") << QStringList() << Action::None << true << "la chaîne y passe" << 0;
        // With the closing row gone too, only the anchor (which names link 8) shows that the chain
        // was cut after event 6.
        QTest::newRow("newest links cut, their sale reopened")
            << QStringList { "delete from TALVO_REGISTRE where NUMERO >= 7", "delete from TALVO_CLOTURE", reopenSale4 }
            << Action::None << true << "chaîne coupée après l'événement n° 6" << 1;
        QTest::newRow("newest links cut, their sale deleted")
            << QStringList { "delete from TALVO_REGISTRE where NUMERO >= 7", "delete from TALVO_CLOTURE",
                   "delete from ARTICLE_VENT_COMPTOIR where CLE_VENT_AUTO = 4",
                   "delete from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = 4" }
            << Action::None << true << "chaîne coupée après l'événement n° 6" << 1;
        // Without an anchor, the Z row left in TALVO_CLOTURE still shows that event 8 existed.
        QTest::newRow("newest links cut, the Z row left")
            << QStringList { "delete from TALVO_REGISTRE where NUMERO >= 7", reopenSale4 } << Action::None << false
            << "chaîne coupée après l'événement n° 6 : l'événement n° 8 a existé" << 1;
        // Three validated sales remain: sales 1, 3 and 4, since sale 2 was un-validated.
        QTest::newRow("every link deleted")
            << QStringList { "delete from TALVO_REGISTRE" } << Action::None << false
            << "registre vidé : aucun événement enregistré, mais 3 vente(s) validée(s)" << 1;
        QTest::newRow("first link deleted")
            << QStringList { "delete from TALVO_REGISTRE where NUMERO = 1" } << Action::None << false
            << "premier événement supprimé : la chaîne commence à l'événement n° 2" << 1;
        QTest::newRow("a middle link deleted")
            << QStringList { "delete from TALVO_REGISTRE where NUMERO = 3" } << Action::None << false
            << "événement supprimé : il manque l'événement n° 3 (la chaîne reprend à l'événement n° 4)" << 1;
        // Event 5 is the feeding, whose amount is lowered from 500 to 5, so its content no longer
        // gives its hash.
        QTest::newRow("a link's amount edited")
            << QStringList { "update TALVO_REGISTRE set MONTANT = 5 where NUMERO = 5" } << Action::None << false
            << "événement modifié : le contenu de l'événement n° 5 ne donne plus son empreinte" << 1;
        QTest::newRow("an open sale validated by hand")
            << QStringList { "update VENT_COMTPOI_CODEBARRE set VALIDE = 'True' where CLE_AUTO_VENT = 5" }
            << Action::None << false
            << "vente validée sans validation enregistrée : vente n° 5 (clé 5) sans numéro de ticket, montant 70,00"
            << 1;
        // The value 'True ' with a trailing space is read as validated, so un-validated sale 2 is
        // reported as validated again with no event for it.
        QTest::newRow("an un-validated sale read as validated")
            << QStringList { "update VENT_COMTPOI_CODEBARRE set VALIDE = 'True ' where CLE_AUTO_VENT = 2" }
            << Action::None << false
            << "vente revalidée sans validation enregistrée : vente n° 2 (clé 2) du ticket n° 1" << 1;
        // The finding is matched with contains, so "montant 1" only checks how the amount starts.
        QTest::newRow("a validated sale inserted without a ticket")
            << QStringList { "insert into VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, N_VENT, CODE_BRRE, MONTANT, REMIS, "
                             "VERSMENT, VALIDE, DATE_VENTE, CLE_USER_VALIDE) values (9, 9, '2100000000099', 1000, 0, "
                             "1000, 'True', current_timestamp, 1)" }
            << Action::None << false
            << "vente validée sans validation enregistrée : vente n° 9 (clé 9) sans numéro de ticket, montant 1" << 1;
        QTest::newRow("a ticket number emptied")
            << QStringList { "update VENT_COMTPOI_CODEBARRE set NUM_GLOBAL = null where CLE_AUTO_VENT = 3" }
            << Action::None << false
            << "numéro de ticket effacé : vente n° 3 (clé 3) du ticket n° 2 (événement n° 2) reste validée" << 1;
        QTest::newRow("a validated sale's amount")
            << QStringList { "update VENT_COMTPOI_CODEBARRE set MONTANT = 45 where CLE_AUTO_VENT = 1" } << Action::None
            << false << "montant changé : vente n° 1 (clé 1) du ticket n° 1, 40,00 → 45,00 (événement n° 1)" << 1;
        // Ticket 2 holds only sale 3, which cashier 1 validated.
        QTest::newRow("a ticket given to another cashier")
            << QStringList { "update VENT_COMTPOI_CODEBARRE set CLE_USER_VALIDE = 2 where NUM_GLOBAL = 2" }
            << Action::None << false
            << "caissier changé : vente n° 3 (clé 3) du ticket n° 2, validée par l'utilisateur n° 1, attribuée à "
               "l'utilisateur n° 2"
            << 1;
        // Moves the sale back by one day.
        QTest::newRow("a ticket's sale moved to another day")
            << QStringList { "update VENT_COMTPOI_CODEBARRE set DATE_VENTE = DATE_VENTE - 1 where NUM_GLOBAL = 2" }
            << Action::None << false << "vente déplacée à un autre jour : vente n° 3 (clé 3)" << 1;
        // NET and ATTENDU are both lowered by 500, as if ticket 3 had not happened.
        QTest::newRow("a closing's figures edited")
            << QStringList { "update TALVO_CLOTURE set NET = NET - 500, ATTENDU = ATTENDU - 500" } << Action::None
            << false << "clôture modifiée : Z n° 1, net" << 1;
        // The closing row is deleted and a closing is recorded again, so a second Z numbered 1
        // appears as event 9.
        QTest::newRow("a closing deleted and made again")
            << QStringList { "delete from TALVO_CLOTURE" } << Action::RedoClosing << false
            << "clôture supprimée puis refaite : deux Z n° 1 dans le registre (événements n° 8 et 9)" << 1;
        QTest::newRow("a feeding's amount")
            << QStringList { "update ALIMONTATION_CASEE set MONTANT_ALIMONTATION = 50" } << Action::None << false
            << "montant d'un(e) alimentation changé : clé 1, 500,00 → 50,00 (événement n° 5)" << 1;
        // The withdrawal of 300,00 (key 1) is deleted while its link stays.
        QTest::newRow("a withdrawal deleted") << QStringList { "delete from RETRIAE_CASSE" } << Action::None << false
                                              << "retrait supprimé(e) sans événement : 300,00" << 1;
        // Key 7 is new; its 200 has no event of its own.
        QTest::newRow("a withdrawal inserted")
            << QStringList { "insert into RETRIAE_CASSE (CLE_RETRAIE, DATE_RETRIAE, MONTANT_RETARIAE, CLE_USER, "
                             "CLE_CAISSE) values (7, current_date, 200, 1, 0)" }
            << Action::None << false << "retrait ajouté(e) sans événement : 200,00" << 1;
        QTest::newRow("a withdrawal moved to another day")
            << QStringList { "update RETRIAE_CASSE set DATE_RETRIAE = DATE_RETRIAE + 1" } << Action::None << false
            << "retrait déplacé(e) à un autre jour : clé 1" << 1;
        // The anchor holds link 8's hash as it was first recorded, so a rehash from link 5 onward
        // changes it and is found.
        QTest::newRow("the chain rehashed, anchored")
            << QStringList() << Action::Rehash << true
            << "chaîne réécrite : l'événement n° 8 n'a plus l'empreinte de l'ancre" << 1;
        QTest::newRow("the chain rehashed, no anchor")
            << QStringList() << Action::Rehash << false
            << "sans ancre, on ne peut pas savoir si la chaîne a été recalculée en entier" << 0;
        // The DEVALIDATION trace row belongs to event 3; editing its old payment breaks the match
        // with what that event recorded.
        QTest::newRow("a trace row edited")
            << QStringList { "update TALVO_TRACE_VENTE set ANCIEN_VERSMENT = 0 where ACTION = 'DEVALIDATION'" }
            << Action::None << false
            << "trace modifiée : la ligne 1 de TALVO_TRACE_VENTE ne dit plus ce que "
               "l'événement n° 3 a enregistré"
            << 1;
        QTest::newRow("a trace row deleted")
            << QStringList { "delete from TALVO_TRACE_VENTE where ACTION = 'TICKET'" } << Action::None << false
            << "trace supprimée : la réimpression du ticket n° 1, événement n° 4" << 1;
    }

    // Each row works on its own copy in its own temporary folder, so the rows do not see each
    // other's changes.
    void tamperingIsNamed()
    {
        QFETCH(QStringList, statements);
        QFETCH(Action, action);
        QFETCH(bool, anchored);
        QFETCH(QString, finding);
        QFETCH(int, exitCode);
        QTemporaryDir folder;
        const QString path = folder.filePath("talvo.fdb");
        QVERIFY(QFile::copy(m_day, path));
        // The copy is made readable and writable by its owner, so the statements can change it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Database &db = Database::instance();
        db.setDatabaseName(path);
        db.setPassword(QString());
        db.open();
        TestDatabase::actAs(1);
        for (const QString &statement : statements)
            db.execute(statement);
        if (action == Action::RedoClosing)
            recordClosing(prepareClosing("CAISSE-1"), defaultDenominations(), {}, QString());
        if (action == Action::Rehash)
            rehashFrom(5);
        db.close(); // the embedded engine serves one process per file

        // Only anchored rows pass the day's anchor.
        const Verdict verdict = verify(path, anchored ? m_anchor : QString());
        const QString output = verdict.lines.join('\n');
        // The list must be non-empty before its first line is read, since a program that said
        // nothing would leave it empty.
        QVERIFY2(!verdict.lines.isEmpty() && verdict.lines.first().contains(finding), qPrintable(output));
        QCOMPARE(verdict.exitCode, exitCode);
        // The count closes the report.
        QVERIFY2(
            verdict.lines.last().contains(exitCode == 0 ? "0 constat" : "constat(s) : le registre n'est pas intact"),
            qPrintable(output));
    }

    // The same through the server, as a shop's database is served.
    void tamperingShowsThroughTheServer()
    {
        // The day is played again on the served database rather than copied from the file.
        QTemporaryDir folder;
        const QString name = TestDatabase::openOnServer(folder);
        const QString anchor = playADay();
        // One statement both revalidates sale 2 and gives it to cashier 2.
        Database::instance().execute(
            "update VENT_COMTPOI_CODEBARRE set CLE_USER_VALIDE = 2, VALIDE = 'True ' where CLE_AUTO_VENT = 2");
        const Verdict verdict = verify(name, anchor);
        const QString output = verdict.lines.join('\n');
        // The revalidation is the first finding, and the untouched chain still passes the anchor.
        QVERIFY2(verdict.lines.value(0).contains("vente revalidée sans validation enregistrée : vente n° 2 (clé 2)"),
            qPrintable(output));
        QVERIFY2(output.contains("ancre " + anchor + " : la chaîne y passe"), qPrintable(output));
        QCOMPARE(verdict.exitCode, 1);
        Database::instance().close();
    }

    // No database change is made: a malformed anchor alone makes the program stop with exit code
    // 2.
    void aMisreadAnchorIsRefused()
    {
        const Verdict verdict = verify(m_day, "8:nothex");
        QCOMPARE(verdict.exitCode, 2);
        QVERIFY2(verdict.lines.value(0).startsWith("ancre illisible"), qPrintable(verdict.lines.join('\n')));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestVerify)
#include "test_verify.moc"
