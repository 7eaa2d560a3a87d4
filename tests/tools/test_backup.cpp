// talvo-db backup and restore, and seed, run as the programs they are, on real
// databases (embedded and on the local Firebird server) and a real full disk.

#include "core/cash/cash_movements.h"
#include "core/cash/till_closing.h"
#include "core/checkout/validation.h"
#include "core/data/database_password.h"
#include "core/data/session.h"
#include "core/data/station_user.h"
#include "core/record/money_record.h"
#include "tests/support/program_run.h"
#include "tests/support/test_database.h"
#include "tools/talvo-db/bulk_seed.h"
#include "tools/talvo-db/demo_seed.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using Run = ProgramRun;

// Runs the built talvo-db program as a separate process; the tests check the code, out and err of
// the ProgramRun it returns.
Run talvoDb(const QStringList &args)
{
    return runProgram(talvoDbProgram(), args);
}

// Formats a run for failure messages: the exit code first, then standard output followed by
// standard error, so a failed QVERIFY2 shows everything the program printed.
QString said(const Run &run)
{
    return QStringLiteral("exit %1\n%2%3").arg(run.code).arg(run.out, run.err);
}

// SYSDBA's password in a file of the test's own, as root gives it: its first
// line, or written as Debian's /etc/firebird/3.0/SYSDBA.password is.
QString passwordFile(QTemporaryDir &folder, bool asDebian = false)
{
    // Written inside the test's own folder. If the open fails, an empty path comes back and is
    // passed after --password-file as it is.
    const QString path = folder.filePath(QStringLiteral("sysdba.password"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    const QByteArray password = loadDatabasePassword().toUtf8();
    // The password is loadDatabasePassword(), the one the tests' own server connections use. The
    // Debian form puts it in double quotes after ISC_PASSWORD=, following a comment line and an
    // ISC_USER line.
    file.write(asDebian ? "# Password for firebird SYSDBA user\nISC_USER=sysdba\nISC_PASSWORD=\"" + password + "\"\n"
                        : password + '\n');
    return path;
}

// A day of a shop: the demo data, a feeding in the record of money events.
void shopDay()
{
    seedDemoData();
    // The station is set before actAs, because actAs acts at MoneyRecord::station(), so the order
    // matters.
    MoneyRecord::setStation(QStringLiteral("CAISSE-1"));
    TestDatabase::actAs(1);
    // After shopDay, servedBackupRestoresWhole expects the backup to report a record chain of one
    // event.
    recordCashMovement(CashMovementTable::feedings(),
        { QDate::currentDate(), Amount::fromText(QStringLiteral("1500.00"), Said::Kind::TheAmount),
            QStringLiteral("fond"), 1 });
}

// A Z of CAISSE-1 as the closing window records it, dated `moment`.
void addClosing(const QDateTime &moment)
{
    MoneyRecord::setStation(QStringLiteral("CAISSE-1"));
    TestDatabase::actAs(1);
    // Recorded as the window would record it; the MOMENT is then overwritten so that
    // backupAfterClosing can place closings before or after a backup.
    const TillClosing closing
        = recordClosing(prepareClosing(MoneyRecord::station()), defaultDenominations(), {}, QString());
    // NUMERO identifies the closing just made, so only its time changes.
    Database::instance().execute(
        "update TALVO_CLOTURE set MOMENT = :M where NUMERO = :N", { { "M", moment }, { "N", closing.number } });
}

// What a restore must bring back whole.
QStringList contents()
{
    QStringList found;
    // Four aggregates, one string each: the sale count with its amount sum, the article line
    // count, every user's name=password, and the record's event count with its highest EMPREINTE.
    // Equal lists mean those tables came back alike. coalesce turns an empty table's sum into 0,
    // giving "0 0".
    for (const char *sql : { "select count(*) || ' ' || coalesce(sum(MONTANT), 0) from VENT_COMTPOI_CODEBARRE",
             "select count(*) from ARTICLE_VENT_COMPTOIR", "select list(NAME || '=' || PASS) from UTILISA",
             "select count(*) || ' ' || max(EMPREINTE) from TALVO_REGISTRE" })
        found << TestDatabase::scalar(QString::fromLatin1(sql)).toString();
    return found;
}

// Reopens the singleton on another database with credentials from databaseCredentialsFor, reads
// it, and closes it again. Afterwards no connection is open, and callers reopen one if they need
// it.
QStringList contentsOf(const QString &name)
{
    Database &db = Database::instance();
    db.close();
    db.setDatabaseName(name);
    db.setCredentials(databaseCredentialsFor(name));
    db.open();
    const QStringList found = contents();
    db.close();
    return found;
}

QStringList filesIn(const QString &folder)
{
    // Lists hidden entries too, sorted by name: the lock file .talvo-sauvegarde.verrou starts with
    // a dot and must appear, and tests compare against sorted lists.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // An unreadable file gives an empty hash, which never equals a real SHA-256.
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A small disk of its own, for a backup that does not fit.
class SmallDisk
{
public:
    // Mounts a tmpfs of the given size, such as 1m, over its own temporary folder. This needs
    // root; a failed mount is recorded rather than thrown, so the test can report mount's stderr.
    explicit SmallDisk(const QString &size)
    {
        QProcess mount;
        mount.start(QStringLiteral("mount"),
            { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=") + size,
                QStringLiteral("tmpfs"), m_folder.path() });
        mount.waitForFinished();
        m_mounted = mount.exitCode() == 0;
        m_error = QString::fromLocal8Bit(mount.readAllStandardError());
    }
    ~SmallDisk()
    {
        // Unmounts only what was mounted; the folder itself is removed afterwards, when m_folder
        // is destroyed.
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), { m_folder.path() });
    }
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_error;
};

} // namespace

// Each slot prepares a database in this process and then runs talvo-db against it. The singleton
// connection is closed before each run, except in the in-use restore case, where it stays open on
// purpose.
class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    // A served shop database backed up through the server, then restored as a
    // new database of the server: the same sales, users and record, verified.
    void servedBackupRestoresWhole()
    {
        QTemporaryDir folder;
        // A server database in the test's folder, opened as the singleton connection acting as
        // user 1.
        const QString database = TestDatabase::openOnServer(folder);
        shopDay();
        const QStringList before = contents();
        // Closed before the program runs, like in the other slots here except the in-use restore
        // case.
        Database::instance().close();
        const QString backups = folder.filePath(QStringLiteral("sauvegardes"));

        // The server database needs SYSDBA's password, given in a file; the embedded runs in other
        // slots pass none.
        const Run backup = talvoDb({ "backup", database, backups, "--password-file", passwordFile(folder) });
        QVERIFY2(backup.code == 0, qPrintable(said(backup)));
        QVERIFY2(backup.out.contains("chaîne intacte : 1 événement"), qPrintable(said(backup)));
        QVERIFY2(backup.out.contains("Gardées : 1 sauvegarde ("), qPrintable(said(backup)));
        // The backup's name starts with the database file's base name: server.fdb here, and
        // talvo.fdb (talvo-*) in the embedded slots.
        const QStringList made = QDir(backups).entryList({ "server-*.fbk" }, QDir::Files);
        QCOMPARE(made.size(), 1);
        // Neither group nor others may read the backup, so the masked permissions must be empty.
        QCOMPARE(QFileInfo(QDir(backups).filePath(made[0])).permissions() & (QFile::ReadOther | QFile::ReadGroup),
            QFile::Permissions());

        // The restore creates a new server database beside the first.
        const QString restored = QStringLiteral("localhost:") + folder.filePath(QStringLiteral("restored.fdb"));
        const Run restore = talvoDb(
            { "restore", QDir(backups).filePath(made[0]), restored, "--password-file", passwordFile(folder, true) });
        QVERIFY2(restore.code == 0, qPrintable(said(restore)));
        QVERIFY2(restore.out.contains("chaîne intacte : 1 événement"), qPrintable(said(restore)));
        // The restored database must give back the four aggregates taken before the backup.
        QCOMPARE(contentsOf(restored), before);
    }

    // SYSDBA's password read from a file as root keeps it: its first line, or
    // the shell assignment of Debian's file, however quoted (Debian writes
    // double quotes, scripts/firebird-server.sh single ones); and the
    // machine's own file, as the timers read it.
    void passwordFileForms_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: the machine's own file
        const QByteArray password = loadDatabasePassword().toUtf8();
        QTest::newRow("first line") << password + "\n";
        QTest::newRow("Debian's") << "# Password for firebird SYSDBA user\nISC_USER=sysdba\nISC_PASSWORD=\"" + password
                + "\"\n";
        QTest::newRow("single quotes") << "ISC_USER=sysdba\nISC_PASSWORD='" + password + "'\n";
        QTest::newRow("bare") << "ISC_PASSWORD=" + password + "\n";
        // The password is split into a single-quoted part and a double-quoted part, which a shell
        // joins. For example, a password abcdef becomes ISC_PASSWORD='abc'"def".
        QTest::newRow("quotes joined") << "ISC_PASSWORD='" + password.left(3) + "'\"" + password.mid(3) + "\"\n";
        QTest::newRow("the machine's own") << QByteArray();
    }
    void passwordFileForms()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir folder;
        const QString database = TestDatabase::openOnServer(folder);
        Database::instance().close();
        QStringList args = { "backup", database, folder.filePath(QStringLiteral("sauvegardes")) };
        // An empty row passes no --password-file, leaving the program the machine's own
        // debianSysdbaFile. The row is skipped where this account cannot read that file.
        if (contents.isEmpty()) {
            if (!QFileInfo(QString::fromLatin1(debianSysdbaFile)).isReadable())
                QSKIP("no Debian password file this account reads");
        } else {
            QFile file(folder.filePath(QStringLiteral("sysdba.password")));
            // A short write fails the case, so the program never reads a partial file.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
            file.close();
            args << "--password-file" << file.fileName();
        }
        const Run backup = talvoDb(args);
        // The backup's success is the only check: every form must yield the password the server
        // accepts.
        QVERIFY2(backup.code == 0, qPrintable(said(backup)));
    }

    // A restore that cannot be safe leaves the database as it was; one told to
    // replace keeps the old file beside the new.
    void restoreGuardsTheDatabase_data()
    {
        QTest::addColumn<QString>("backupKind");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<QString>("finding");
        // finding is text the refusal must print on stderr; an empty finding means the restore
        // must succeed.
        QTest::newRow("existing, not told to replace") << "good" << false << false << "existe déjà";
        // inUse keeps this process's connection open on the target during the restore.
        QTest::newRow("in use, even told to replace") << "good" << true << true << "est utilisée (1 connexion";
        // truncated halves the backup file before the restore.
        QTest::newRow("a damaged backup") << "truncated" << true << false << "n'a pas été touchée";
        QTest::newRow("replaced") << "good" << true << false << "";
    }

    void restoreGuardsTheDatabase()
    {
        QFETCH(QString, backupKind);
        QFETCH(bool, replace);
        QFETCH(bool, inUse);
        QFETCH(QString, finding);
        QTemporaryDir folder;
        // The backup: a day of a shop.
        const QString source = TestDatabase::openOnServer(folder);
        shopDay();
        const QStringList shop = contents();
        Database::instance().close();
        const QString backups = folder.filePath(QStringLiteral("sauvegardes"));
        const Run backup = talvoDb({ "backup", source, backups, "--password-file", passwordFile(folder) });
        QVERIFY2(backup.code == 0, qPrintable(said(backup)));
        // The only .fbk in the folder; value(0) gives an empty name if there is none.
        QString backupFile = QDir(backups).filePath(QDir(backups).entryList({ "*.fbk" }, QDir::Files).value(0));
        if (backupKind == QLatin1String("truncated")) {
            QFile file(backupFile);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Cut to half its size, so the backup can no longer be restored whole.
            QVERIFY(file.resize(file.size() / 2));
        }
        // The database in place: another, with one sale of its own.
        QTemporaryDir targetFolder;
        // A second server database in its own folder. After a refusal, that folder must still hold
        // only server.fdb, and after a replace the kept old file is found there.
        const QString target = TestDatabase::openOnServer(targetFolder);
        TestDatabase::addCounterSale(900, 1, "2100000009007", 12.5, QDateTime::currentDateTime());
        const QStringList own = contents();
        // Left open in the in-use row; the program must count this connection and refuse.
        if (!inUse)
            Database::instance().close();

        QStringList args = { "restore", backupFile, target, "--password-file", passwordFile(folder) };
        if (replace)
            args << "--replace";
        const Run restore = talvoDb(args);
        // Also closes the in-use connection before contentsOf reopens the target.
        Database::instance().close();
        if (finding.isEmpty()) {
            QVERIFY2(restore.code == 0, qPrintable(said(restore)));
            QCOMPARE(contentsOf(target), shop);
            // A replace keeps the old database as server-avant-restauration-*.fdb in the target's
            // folder. Exactly one must exist, the output must name it, and it must still hold the
            // target's own sale.
            const QStringList kept = QDir(targetFolder.path()).entryList({ "server-avant-restauration-*.fdb" });
            QCOMPARE(kept.size(), 1);
            QVERIFY2(restore.out.contains(kept[0]), qPrintable(said(restore)));
            QCOMPARE(contentsOf(QStringLiteral("localhost:") + targetFolder.filePath(kept[0])), own);
        } else {
            QCOMPARE(restore.code, 1);
            QVERIFY2(restore.err.contains(finding), qPrintable(said(restore)));
            QCOMPARE(contentsOf(target), own);
            // A refusal leaves no kept copy and no partial file beside server.fdb.
            QCOMPARE(filesIn(targetFolder.path()), QStringList { "server.fdb" });
        }
    }

    // A restore over a database that paid a ticket since the backup: refused,
    // naming the ticket and its sales, the database untouched; told to accept
    // the loss, it restores, keeps the list beside the old database, and the
    // next ticket takes a number the lost one never had. (Was: sale 5 open
    // again, and validated a second time as ticket 8 again.)
    void restoreNeverLetsAPaidSaleBePaidAgain()
    {
        QTemporaryDir folder;
        const QString shop = TestDatabase::openOnServer(folder);
        shopDay();
        Database::instance().close();
        const QString backups = folder.filePath(QStringLiteral("sauvegardes"));
        const Run backup = talvoDb({ "backup", shop, backups, "--password-file", passwordFile(folder) });
        QVERIFY2(backup.code == 0, qPrintable(said(backup)));
        const QString backupFile = QDir(backups).filePath(QDir(backups).entryList({ "*.fbk" }, QDir::Files).value(0));

        // Reconnects to the shop as user 1 and takes the open sale (VALIDE null) with the lowest
        // key. It validates that sale through validateBasket and returns the ticket number with
        // the sale key. The connection is closed again so that talvo-db can use the database.
        const auto validateAnOpenSale = [&] {
            Database &db = Database::instance();
            db.close();
            db.setDatabaseName(shop);
            db.setCredentials(databaseCredentialsFor(shop));
            db.open();
            TestDatabase::actAs(1);
            const QSqlRecord sale
                = db.select("select first 1 * from VENT_COMTPOI_CODEBARRE where VALIDE is null order by CLE_AUTO_VENT")
                      .first();
            BasketRow row;
            row.saleKey = sale.value("CLE_AUTO_VENT").toInt();
            row.N_vent = sale.value("N_VENT").toInt();
            row.Montant = sale.value("MONTANT").toDouble();
            row.Date_Vente = sale.value("DATE_VENTE").toDateTime();
            const int ticket = validateBasket({ row }, 0, row.Montant);
            db.close();
            return std::pair { ticket, row.saleKey };
        };
        // This payment comes after the backup, so the backup still holds the sale as open.
        const auto [paid, sale] = validateAnOpenSale();

        const QStringList restore
            = { "restore", backupFile, shop, "--password-file", passwordFile(folder), "--replace" };
        const Run refused = talvoDb(restore);
        QCOMPARE(refused.code, 1);
        // The refusal must name the ticket and the sale key, and point to --accept-loss. For
        // example, ticket 8 for sale 5 gives "ticket n° 8, payé : ventes 5 (".
        QVERIFY2(refused.err.contains(QStringLiteral("ticket n° %1, payé : ventes %2 (").arg(paid).arg(sale))
                && refused.err.contains("--accept-loss"),
            qPrintable(said(refused)));
        // Still one .fdb in the folder: the refusal made no copy of the old database.
        QCOMPARE(filesIn(folder.path()).filter(".fdb").size(), 1);
        // Reads the ticket number of a validated sale by its key. It gives 0 when no row matches,
        // since scalar then returns an invalid QVariant.
        const auto ticketOf = [&](int key) {
            Database &db = Database::instance();
            db.close();
            db.setDatabaseName(shop);
            db.setCredentials(databaseCredentialsFor(shop));
            db.open();
            const int number = TestDatabase::scalar("select NUM_GLOBAL from VENT_COMTPOI_CODEBARRE where VALIDE = "
                                                    "'True' and CLE_AUTO_VENT = :K",
                { { "K", key } }).toInt();
            db.close();
            return number;
        };
        // The refused restore left the payment in place.
        QCOMPARE(ticketOf(sale), paid); // untouched

        // The same arguments plus --accept-loss. The restore now runs, reports what is lost and
        // writes one .perdu.txt list.
        const Run accepted = talvoDb(restore + QStringList { "--accept-loss" });
        QVERIFY2(accepted.code == 0 && accepted.out.contains("Perdu"), qPrintable(said(accepted)));
        QCOMPARE(filesIn(folder.path()).filter(".perdu.txt").size(), 1);
        const auto [again, sameSale] = validateAnOpenSale();
        // The sale is open again, as in the backup, and its new ticket must be paid+1, so the lost
        // ticket's number is not handed out again. For example, after a lost ticket 8 the next is
        // 9.
        QCOMPARE(sameSale, sale); // open again, as the backup had it
        QCOMPARE(again, paid + 1);
    }

    // Which backups a new one leaves; one of a record with findings is kept
    // as the others, named so, verify's report beside it.
    void retention_data()
    {
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<bool>("recordBroken");
        QTest::addColumn<QStringList>("removed");
        QStringList fifteenDays;
        // Fifteen nightly backups, 2025-03-01 to 2025-03-15 at 21:00. The zero padding gives names
        // such as talvo-2025-03-05-210000.fbk.
        for (int day = 1; day <= 15; ++day)
            fifteenDays << QStringLiteral("talvo-2025-03-%1-210000.fbk").arg(day, 2, 10, QLatin1Char('0'));
        QStringList fourteenMonths;
        // Fourteen monthly backups on the first of each month, January 2024 to February 2025,
        // built with addMonths.
        for (int month = 0; month < 14; ++month)
            fourteenMonths << QStringLiteral("talvo-%1-01-080000.fbk")
                                  .arg(QDate(2024, 1, 1).addMonths(month).toString(QStringLiteral("yyyy-MM")));
        QTest::newRow("two of one day: the earlier goes") << QStringList { "talvo-2025-03-10-080000.fbk",
            "talvo-2025-03-10-200000.fbk" } << false << QStringList { "talvo-2025-03-10-080000.fbk" };
        // Fifteen earlier backups plus today's make sixteen; keeping fourteen days with today's
        // removes the two oldest, the 1st and the 2nd.
        QTest::newRow("fifteen days of one month: fourteen days kept with today's")
            << fifteenDays << false << QStringList { "talvo-2025-03-01-210000.fbk", "talvo-2025-03-02-210000.fbk" };
        // Of the fourteen monthly files, only the oldest, January 2024, must go.
        QTest::newRow("fourteen months: twelve kept with today's, by day or month")
            << fourteenMonths << false << QStringList { "talvo-2024-01-01-080000.fbk" };
        QTest::newRow("a record with findings: kept, named so")
            << fifteenDays << true << QStringList { "talvo-2025-03-01-210000.fbk", "talvo-2025-03-02-210000.fbk" };
    }

    void retention()
    {
        QFETCH(QStringList, earlier);
        QFETCH(bool, recordBroken);
        QFETCH(QStringList, removed);
        TestDatabase test;
        shopDay();
        // Changing MONTANT in every record row makes the record fail its check, so the backup
        // reports findings.
        if (recordBroken)
            test.db().execute("update TALVO_REGISTRE set MONTANT = 5");
        // Closed so that talvo-db can open the embedded file.
        test.db().close();
        QTemporaryDir backups;
        // Files that are not this database's backups stay whatever happens.
        QStringList others = { "notes.txt", "caisse-2020-01-01-000000.fbk", "talvo-2025-03-10.fbk" };
        // The files are left empty; the program must sort them by their names alone.
        for (const QString &name : earlier + others) {
            QFile file(backups.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        const Run backup = talvoDb({ "backup", test.path(), backups.path() });
        // The backup creates the lock file in the folder, and the file stays there.
        QStringList expected = earlier + others + QStringList { ".talvo-sauvegarde.verrou" };
        for (const QString &name : removed)
            expected.removeOne(name);
        QStringList now = filesIn(backups.path());
        // Today's backups are found by the talvo-YYYY-MM-DD- prefix of the current date. With
        // findings there are two: the -constats.fbk backup and its .txt report.
        const QStringList made = now.filter(QDate::currentDate().toString("'talvo-'yyyy-MM-dd-"));
        QVERIFY2(made.size() == (recordBroken ? 2 : 1), qPrintable(said(backup)));
        expected << made;
        for (const QString &name : removed)
            QVERIFY2(backup.out.contains(name), qPrintable(said(backup)));
        if (recordBroken) {
            QCOMPARE(backup.code, 1);
            // In name order the .fbk comes before the .txt of the same stem. So made[0] is the
            // backup, and made[1] is its report, named by replacing .fbk with .txt.
            QVERIFY2(made[0].endsWith("-constats.fbk") && made[1] == made[0].chopped(4) + ".txt",
                qPrintable(made.join(' ')));
            QVERIFY2(backup.out.contains("le registre a des constats"), qPrintable(said(backup)));
            QFile report(backups.filePath(made[1]));
            QVERIFY(report.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(report.readAll()).contains("le registre n'est pas intact"));
        } else {
            QVERIFY2(backup.code == 0, qPrintable(said(backup)));
        }
        expected.sort();
        // The folder must hold exactly the earlier files minus the removed ones, the untouched
        // others, the lock file and today's files.
        QCOMPARE(now, expected);
    }

    // A disk too small for the backup, or for the restore that checks it: the
    // backup is refused, the earlier one stays as it was, nothing is left.
    void fullDiskRefused_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("finding");
        QTest::newRow("the backup does not fit") << "1m"
                                                 << "Écriture de la sauvegarde impossible";
        QTest::newRow("its check does not fit") << "4m"
                                                << "sa restauration d'essai a échoué";
    }

    void fullDiskRefused()
    {
        QFETCH(QString, size);
        QFETCH(QString, finding);
        TestDatabase test;
        // Closed so that talvo-db can open the file; it is reopened below only to add sales.
        test.db().close();
        QTemporaryDir first;
        // A first backup on the normal disk, while the database is still small, gives a real
        // earlier backup to place on the small disk.
        const Run earlier = talvoDb({ "backup", test.path(), first.path() });
        QVERIFY2(earlier.code == 0, qPrintable(said(earlier)));
        const QString earlierName = QDir(first.path()).entryList({ "talvo-*.fbk" }).value(0);

        SmallDisk disk(size);
        // Without root the mount fails, and the case fails with mount's error instead of being
        // skipped.
        QVERIFY2(disk.mounted(), qPrintable("mount -t tmpfs (needs root): " + disk.error()));
        // Copied under a dated name so that the program treats it as an earlier backup of this
        // database. Its hash is taken to show that it is left unchanged.
        const QString kept = QDir(disk.path()).filePath(QStringLiteral("talvo-2025-01-31-210000.fbk"));
        QVERIFY(QFile::copy(QDir(first.path()).filePath(earlierName), kept));
        const QByteArray keptHash = hashOf(kept);
        // Three thousand sales more: a backup of 1.7 MB, restored into 5.7 MB.
        test.db().open();
        // The progress callback does nothing. The extra sales make the backup too big for the 1m
        // disk, and its trial restore too big for the 4m one.
        seedBulkSales(3000, [](int, int) {});
        test.db().close();

        const Run backup = talvoDb({ "backup", test.path(), disk.path() });
        QCOMPARE(backup.code, 1);
        QVERIFY2(backup.err.contains(finding), qPrintable(said(backup)));
        QVERIFY2(backup.err.contains("Les 1 sauvegardes précédentes sont gardées"), qPrintable(said(backup)));
        // Only the lock file and the earlier backup remain: no partial backup and no trial restore
        // are left.
        QCOMPARE(filesIn(disk.path()), (QStringList { ".talvo-sauvegarde.verrou", "talvo-2025-01-31-210000.fbk" }));
        QCOMPARE(hashOf(kept), keptHash);
    }

    // The frequent timer's run: a backup when a closing was recorded since
    // the last one, else nothing.
    void backupAfterClosing()
    {
        TestDatabase test;
        shopDay();
        test.db().close();
        QTemporaryDir backups;
        // Counts only this database's backups.
        const auto backupCount = [&] { return QDir(backups.path()).entryList({ "talvo-*.fbk" }).size(); };
        const QStringList args = { "backup", test.path(), backups.path(), "--after-closing" };

        Run run = talvoDb(args);
        // No closing has been recorded yet, so the run does nothing and succeeds.
        QVERIFY2(run.code == 0 && run.out.contains("Aucune clôture"), qPrintable(said(run)));
        QCOMPARE(backupCount(), 0);

        test.db().open();
        // Five minutes in the past, yet later than any backup, so a backup is due.
        addClosing(QDateTime::currentDateTime().addSecs(-300));
        test.db().close();
        run = talvoDb(args);
        QVERIFY2(run.code == 0 && run.out.contains("Sauvegarde de"), qPrintable(said(run)));
        QCOMPARE(backupCount(), 1);

        // No closing since that backup, so nothing is done again.
        run = talvoDb(args);
        QVERIFY2(run.code == 0 && run.out.contains("Aucune clôture"), qPrintable(said(run)));
        QCOMPARE(backupCount(), 1);

        test.db().open();
        // Dated two seconds ahead, so it is surely later than the backup just made.
        addClosing(QDateTime::currentDateTime().addSecs(2));
        test.db().close();
        run = talvoDb(args);
        QVERIFY2(run.code == 0 && run.out.contains("Sauvegarde de"), qPrintable(said(run)));
        // The same day: the newer replaces the older.
        QCOMPARE(backupCount(), 1);
        // The output names the replaced backup among the removed ones.
        QVERIFY2(run.out.contains("Supprimées : talvo-"), qPrintable(said(run)));
    }

    // While a backup runs in a folder, another is refused there, but the run
    // after a closing just waits for the next time. A folder that exists
    // keeps its rights.
    void oneBackupAtATime()
    {
        TestDatabase test;
        test.db().close();
        QTemporaryDir backups;
        // The folder gets these rights, and they must survive the backup.
        const QFile::Permissions shared = QFile::Permissions(0x7777);
        QVERIFY(QFile::setPermissions(backups.path(), shared));
        // Takes the backup's own lock file and holds an exclusive flock on it. O_CLOEXEC keeps the
        // descriptor, and with it the lock, out of the child programs started below.
        const int held = ::open(QFile::encodeName(backups.filePath(".talvo-sauvegarde.verrou")).constData(),
            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);

        const Run refused = talvoDb({ "backup", test.path(), backups.path() });
        QVERIFY2(
            refused.code == 1 && refused.err.contains("Une autre sauvegarde est en cours"), qPrintable(said(refused)));
        // With --after-closing the held lock is not an error: the run exits with 0 and makes no
        // backup.
        const Run waits = talvoDb({ "backup", test.path(), backups.path(), "--after-closing" });
        QVERIFY2(waits.code == 0 && waits.out.contains("rien à faire maintenant"), qPrintable(said(waits)));
        QCOMPARE(QDir(backups.path()).entryList({ "*.fbk" }).size(), 0);

        ::close(held);
        // Closing the descriptor released the lock, so this backup goes ahead.
        const Run made = talvoDb({ "backup", test.path(), backups.path() });
        QVERIFY2(made.code == 0, qPrintable(said(made)));
        QCOMPARE(QDir(backups.path()).entryList({ "*.fbk" }).size(), 1);
        QCOMPARE(QFileInfo(backups.path()).permissions() & shared, shared);
    }

    // seed fills a new database and leaves a shop's alone: nothing written,
    // no password changed.
    void seedLeavesAShopAlone_data()
    {
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QStringList>("seedArgs");
        QTest::addColumn<QString>("finding");
        // No arguments gives seed's demo data; bulk asks for 50 generated sales.
        const QStringList demo;
        const QStringList bulk = { "--sales", "50" };
        QTest::newRow("a new database: filled, admin's password kept") << "new" << demo << "";
        QTest::newRow("a new database, bulk sales") << "new" << bulk << "";
        QTest::newRow("a validated sale") << "validated" << demo << "1 vente(s) validée(s)";
        QTest::newRow("an un-validated sale") << "unvalidated" << demo << "1 vente(s) validée(s)";
        QTest::newRow("a closing") << "closing" << demo << "1 clôture(s) de caisse";
        QTest::newRow("a user of the shop") << "user" << demo << "les utilisateurs karim";
        QTest::newRow("a user of the shop, bulk sales") << "user" << bulk << "les utilisateurs karim";
    }

    void seedLeavesAShopAlone()
    {
        QFETCH(QString, shop);
        QFETCH(QStringList, seedArgs);
        QFETCH(QString, finding);
        TestDatabase test;
        // As talvo-db create leaves it: the administrator, with the shop's password.
        test.db().execute("execute procedure UTILISA_IU(1, 'admin', 'secret', null, 'False', null)");
        const QDateTime when = QDateTime::currentDateTime();
        if (shop == QLatin1String("validated"))
            TestDatabase::addCounterSale(1, 1, "2100000000015", 40, when, "True");
        if (shop == QLatin1String("unvalidated")) {
            TestDatabase::addCounterSale(1, 1, "2100000000015", 40, when, "False");
            // With NUM_GLOBAL set, this sale with VALIDE 'False' must still be reported among the
            // validated sales.
            test.db().execute("update VENT_COMTPOI_CODEBARRE set NUM_GLOBAL = 7");
        }
        if (shop == QLatin1String("closing"))
            addClosing(when);
        if (shop == QLatin1String("user"))
            TestDatabase::addCashier(5, "karim");
        const QStringList before = contents();
        test.db().close();

        // The connection is closed first; seed must then either fill a new database or refuse
        // without writing.
        const Run seed = talvoDb(QStringList { "seed", test.path() } + seedArgs);
        test.db().open();
        // In every row the administrator's password must still be 'secret'.
        QCOMPARE(TestDatabase::scalar("select PASS from UTILISA where CLE_USER = 1").toString(), QString("secret"));
        if (finding.isEmpty()) {
            QVERIFY2(seed.code == 0, qPrintable(said(seed)));
            QVERIFY(TestDatabase::scalar("select count(*) from VENT_COMTPOI_CODEBARRE").toInt() > 0);
        } else {
            QCOMPARE(seed.code, 1);
            QVERIFY2(seed.err.contains(finding), qPrintable(said(seed)));
            // After a refusal, the sales, lines, users and record are as they were.
            QCOMPARE(contents(), before);
        }
    }
};

// A main without a GUI application object; these tests use only processes, files and the database.
QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
