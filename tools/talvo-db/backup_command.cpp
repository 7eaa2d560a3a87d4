/*
 * Implements the backup and restore commands. Backup locks the folder, dumps the database under a
 * ".en-cours" name, restores that dump into a scratch folder and checks it, then renames it to its
 * stamped name and prunes older backups by the retention rules. Restore checks that the target is
 * on this machine and unused, restores into a fresh stamped file and verifies it, compares it with
 * what the current database holds, then moves the old file aside and renames the fresh one into
 * place. Database::instance() is one shared connection, opened and closed around each step, and
 * UnfinishedFile removes a half-made file on any throw.
 */
#include "tools/talvo-db/backup_command.h"

#include "core/base/app_error.h"
#include "core/data/database.h"
#include "gui/texts/outcome_text.h"
#include "tools/talvo-db/backup_retention.h"
#include "tools/talvo-db/backup_sql.h"
#include "tools/talvo-db/firebird_service.h"
#include "tools/talvo-db/restore_losses.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Result of parse: the arguments not starting with "--" in order, the known flags seen, the value
// after --password-file, and valid turned false by any unknown "--" argument.
struct CommandLine
{
    QStringList positional;
    QSet<QString> flags;
    QString passwordFile;
    bool valid = true;
};

CommandLine parse(const QStringList &args, const QStringList &knownFlags)
{
    CommandLine line;
    for (int i = 0; i < args.size(); ++i) {
        // --password-file takes the next argument only when one follows. As the last argument it
        // falls through to the checks below and, not being a known flag, makes the line invalid. A
        // repeated flag is stored once, and a repeated --password-file keeps the last value.
        if (args[i] == QLatin1String("--password-file") && i + 1 < args.size())
            line.passwordFile = args[++i];
        else if (knownFlags.contains(args[i]))
            line.flags.insert(args[i]);
        else if (args[i].startsWith(QLatin1String("--")))
            line.valid = false;
        else
            line.positional.append(args[i]);
    }
    return line;
}

// One backup at a time in a folder (the daily timer and the one after a
// closing may meet): the lock ends with the process.
class FolderLock
{
public:
    // Opens or creates the hidden lock file with owner-only rights. Failing to open it throws,
    // while failing to get the lock only leaves held() false.
    explicit FolderLock(const QString &folder)
    {
        const QString path = QDir(folder).filePath(QStringLiteral(".talvo-sauvegarde.verrou"));
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            throw AppError(QStringLiteral("Sauvegarde refusée : impossible d'écrire dans « %1 » (%2). Rien n'a été "
                                          "supprimé.")
                               .arg(folder, QString::fromLocal8Bit(strerror(errno))));
        // LOCK_NB makes a second run return at once instead of waiting. The flock lock belongs to
        // this open file, so closing m_fd in the destructor, or the process ending, releases it.
        m_held = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    bool held() const { return m_held; }
    ~FolderLock() { ::close(m_fd); }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int m_fd = -1;
    bool m_held = false;
};

// A file that is removed unless kept: a backup or a database made halfway.
class UnfinishedFile
{
public:
    explicit UnfinishedFile(QString path)
        : m_path(std::move(path))
    {
    }
    // Any exception between construction and keep() unwinds into removal of the path. Callers call
    // keep() only after the file has its final name.
    ~UnfinishedFile()
    {
        if (!m_kept)
            QFile::remove(m_path);
    }
    UnfinishedFile(const UnfinishedFile &) = delete;
    UnfinishedFile &operator=(const UnfinishedFile &) = delete;
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

// Drops the milliseconds so this stamp compares like the stamps parsed back from file names, which
// hold whole seconds.
QDateTime nowToTheSecond()
{
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

QString dayAndTime(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Elapsed milliseconds shown as seconds with one decimal: 12345 ms gives "12.3".
QString seconds(const QElapsedTimer &clock)
{
    return QString::number(clock.elapsed() / 1000.0, 'f', 1);
}

// Appended to every backup refusal. earlier is newest first, as backupsIn returns it, so first()
// is the latest backup still in place.
QString earlierBackupsKept(const QList<BackupFile> &earlier, const QString &folder)
{
    if (earlier.isEmpty())
        return QStringLiteral("Aucune sauvegarde précédente dans « %1 ».").arg(folder);
    return QStringLiteral("Les %1 sauvegardes précédentes sont gardées (la dernière du %2).")
        .arg(earlier.size())
        .arg(dayAndTime(earlier.first().stamp));
}

// Points the shared instance at the location and opens it. Each caller here closes it before the
// next openAs, since all steps share this one connection.
void openAs(const DatabaseLocation &database, const QString &password)
{
    Database &db = Database::instance();
    db.setDatabaseName(database.name());
    db.setPassword(password);
    db.open();
}

QDateTime lastClosing(const DatabaseLocation &database, const QString &password)
{
    openAs(database, password);
    // An empty table makes max() NULL, which gives an invalid QDateTime. The caller reads that as
    // no closing at all.
    const QDateTime closing = Database::instance().select(BackupSql::lastClosing).value(0).value(0).toDateTime();
    Database::instance().close(); // the embedded engine lets one program at a time open a file
    return closing;
}

// fsync on the directory makes the renames done in it durable. A folder that cannot be opened is
// skipped without error.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Refuses a database that another program has open: replacing it would lose
// what that program writes next.
void requireUnused(const DatabaseLocation &database, const QString &password)
{
    Database &db = Database::instance();
    try {
        // Only a local file whose open fails with a lock message is refused. Every other failure,
        // including any on a served database, returns as unused.
        openAs(database, password);
    } catch (const DbError &error) {
        // An embedded file opened by another program cannot be opened here;
        // a damaged one is what a restore replaces.
        if (!database.served() && error.serverText().contains(QLatin1String("lock")))
            throw AppError(QStringLiteral("La base « %1 » est ouverte par un autre programme : rien n'a été "
                                          "restauré. Fermez TALVO sur ce poste, puis recommencez.\nDétail : %2")
                               .arg(database.name(), error.serverText()));
        return;
    }
    QStringList users;
    // Each other user attachment becomes "user from address (process)". The query leaves out this
    // connection and system attachments, so an empty list means no other program is attached.
    for (const QSqlRecord &row : db.select(BackupSql::otherConnections)) {
        users << QStringLiteral("%1 depuis %2 (%3)")
                     .arg(row.value(0).toString().trimmed(), row.value(1).toString().trimmed(),
                         row.value(2).toString().trimmed());
    }
    // Closed before any throw so the shared connection is free for the steps that follow.
    db.close();
    if (!users.isEmpty())
        throw AppError(QStringLiteral("La base « %1 » est utilisée (%2 connexion(s) : %3) : rien n'a été restauré. "
                                      "Fermez TALVO et les autres programmes sur chaque poste, puis recommencez.")
                           .arg(database.name())
                           .arg(users.size())
                           .arg(users.join(QStringLiteral(", "))));
}

} // namespace

// Returns -1 for a malformed command line and 0 on success or when there is nothing to do. It
// returns 1 when the backup was kept but some old backup could not be removed, or the check was
// not intact. Every refusal throws.
int backupCommand(const QStringList &args, QTextStream &out)
{
    const CommandLine line = parse(args, { QStringLiteral("--after-closing") });
    // Takes one or two positional arguments: the database, then an optional folder that defaults
    // to defaultBackupFolder.
    if (!line.valid || line.positional.isEmpty() || line.positional.size() > 2)
        return -1;
    const DatabaseLocation database = DatabaseLocation::of(line.positional[0]);
    const QString folder = QDir(line.positional.value(1, QString::fromLatin1(defaultBackupFolder))).absolutePath();
    // Only a served database needs the server admin password; an embedded file is opened with an
    // empty one.
    const QString password = database.served() ? serverAdminPassword(line.passwordFile) : QString();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            throw AppError(QStringLiteral("Sauvegarde refusée : impossible de créer le dossier « %1 ».").arg(folder));
        // The backups hold the users' passwords. A folder given that exists
        // keeps its rights: it may be a shared one.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Held until return, so it covers the leftover cleanup, the dump, the rename and the pruning.
    const FolderLock lock(folder);
    const bool afterClosing = line.flags.contains(QStringLiteral("--after-closing"));
    if (!lock.held()) {
        // After a closing, the next run finds the closing newer than the
        // backup under way, if that one began before it.
        if (afterClosing) {
            out << "Une autre sauvegarde est en cours dans « " << folder << " » : rien à faire maintenant.\n";
            // An overlapping run is not an error for an after-closing call, so this returns 0.
            return 0;
        }
        throw AppError(
            QStringLiteral("Une autre sauvegarde est en cours dans « %1 » : celle-ci n'a pas été faite.").arg(folder));
    }
    const QString base = database.base();
    // Read before anything is written, so it lists only the backups that existed when this run
    // began. Every refusal message quotes its size and newest stamp.
    const QList<BackupFile> earlier = backupsIn(folder, base);
    if (afterClosing) {
        // A closing committed while the last backup began may have missed it:
        // a minute of overlap costs at most one backup more.
        const QDateTime closing = lastClosing(database, password);
        // Skips when no closing is recorded, or when there is an earlier backup and the closing is
        // over a minute older than its stamp. With the last backup at 10:00:00, a closing at
        // 09:59:30 still triggers a backup and one at 09:58:59 does not. With no earlier backup,
        // any recorded closing triggers one.
        if (!closing.isValid() || (!earlier.isEmpty() && closing < earlier.first().stamp.addSecs(-60))) {
            out << "Aucune clôture depuis la dernière sauvegarde de « " << database.name() << " » : rien à faire.\n";
            return 0;
        }
    }
    // Under the folder lock no other run is writing a ".en-cours" file of this base, so any found
    // here is a leftover.
    for (const QString &leftover :
        QDir(folder).entryList({ base + QStringLiteral("-*.fbk.en-cours") }, QDir::Files | QDir::Hidden))
        QFile::remove(QDir(folder).filePath(leftover)); // from a run cut short: never a verified backup

    // Moves forward one second at a time until neither the plain name nor the findings name
    // exists. If 10:00:00 is taken, 10:00:01 is tried, so two runs in the same second never
    // overwrite each other.
    QDateTime stamp = nowToTheSecond();
    while (QFileInfo::exists(QDir(folder).filePath(backupFileName(base, stamp)))
        || QFileInfo::exists(QDir(folder).filePath(backupFileName(base, stamp, true))))
        stamp = stamp.addSecs(1);
    const QString intactPath = QDir(folder).filePath(backupFileName(base, stamp));
    // backupsIn only lists names ending in .fbk, so a file under this name is never counted or
    // pruned while it is unverified.
    const QString partial = intactPath + QStringLiteral(".en-cours");
    UnfinishedFile unfinished(partial);
    QElapsedTimer clock;
    clock.start();
    try {
        backupToFile(database, password, partial);
    } catch (const AppError &error) {
        throw AppError(QStringLiteral("Sauvegarde de « %1 » refusée : %2\n%3")
                           .arg(database.name(), outcomeText(error.outcome()), earlierBackupsKept(earlier, folder)));
    }
    // Size and duration are read now, before the clock restarts for the check, and are used in the
    // final report.
    const qint64 size = QFileInfo(partial).size();
    const QString madeIn = seconds(clock);

    // The backup is kept only once a database restored from it passes the
    // check: a backup that cannot be restored is no backup.
    clock.restart();
    Verification verification;
    {
        // Made inside the backup folder. QTemporaryDir removes it and its contents at the closing
        // brace, so the restored copy never outlives the check.
        QTemporaryDir scratch(QDir(folder).filePath(QStringLiteral(".talvo-verification-XXXXXX")));
        if (!scratch.isValid())
            throw AppError(
                QStringLiteral("Sauvegarde de « %1 » refusée : impossible de créer le dossier de "
                               "vérification dans « %2 » (%3).\n%4")
                    .arg(database.name(), folder, scratch.errorString(), earlierBackupsKept(earlier, folder)));
        // A lock folder of its own: nothing else opens this copy.
        const QString locks = scratch.filePath(QStringLiteral("verrous"));
        QDir().mkpath(locks);
        const QString copy = scratch.filePath(QStringLiteral("verification.fdb"));
        try {
            // The dump is restored into the scratch copy with an empty password and the scratch
            // lock folder, then verified there.
            restoreFromFile(partial, DatabaseLocation { QString(), copy }, QString(), locks);
            verification = verifyDatabase(copy, locks);
        } catch (const AppError &error) {
            throw AppError(
                QStringLiteral("Sauvegarde de « %1 » refusée : sa restauration d'essai a échoué. %2\n%3")
                    .arg(database.name(), outcomeText(error.outcome()), earlierBackupsKept(earlier, folder)));
        }
    }
    // A record with findings is no reason to lose the day's data: the backup
    // is kept, named so, verify's report beside it; only a database that
    // cannot be read back is not backed up.
    if (!verification.read())
        throw AppError(QStringLiteral("Sauvegarde de « %1 » refusée : la base restaurée depuis elle ne se lit pas "
                                      "(talvo-db verify) :\n%2\n%3\nVérifiez la base elle-même : talvo-db verify %1")
                           .arg(database.name(), verification.report, earlierBackupsKept(earlier, folder)));
    QString finalPath = intactPath;
    // A readable record with findings switches to the "-constats" name, and its report is written
    // before the rename. A failed write throws while the dump still has its ".en-cours" name, so
    // UnfinishedFile removes it.
    if (verification.withFindings) {
        finalPath = QDir(folder).filePath(backupFileName(base, stamp, true));
        QFile report(findingsFileOf(finalPath));
        // write returns a negative value on error. flush is checked too, so a buffered write that
        // fails is caught before the rename.
        if (!report.open(QIODevice::WriteOnly) || report.write(verification.report.toUtf8() + '\n') < 0
            || !report.flush())
            throw AppError(QStringLiteral("Sauvegarde de « %1 » refusée : impossible d'écrire ses constats dans "
                                          "« %2 ».\n%3")
                               .arg(database.name(), report.fileName(), earlierBackupsKept(earlier, folder)));
    }
    // This same-folder rename is what makes the backup visible to backupsIn. keep() follows only
    // once it succeeded, and syncFolder makes the new name durable before any old backup is
    // removed.
    if (!QFile::rename(partial, finalPath))
        throw AppError(QStringLiteral("Sauvegarde de « %1 » refusée : impossible de la nommer « %2 ».\n%3")
                           .arg(database.name(), finalPath, earlierBackupsKept(earlier, folder)));
    unfinished.keep();
    syncFolder(folder);

    // Only now may older backups go.
    QStringList removed;
    QStringList notRemoved;
    // The folder is listed again so the new backup counts toward retention. Each pruned backup
    // loses its findings report first, whether or not one exists, then the backup itself, which is
    // sorted into removed or notRemoved.
    for (const BackupFile &old : backupsBeyondRetention(backupsIn(folder, base))) {
        QFile::remove(findingsFileOf(old.path));
        (QFile::remove(old.path) ? removed : notRemoved) << QFileInfo(old.path).fileName();
    }
    out << "Sauvegarde de « " << database.name() << " » : " << finalPath << " (" << megabytes(size) << ", " << madeIn
        << " s).\n";
    if (verification.withFindings)
        out << "Restaurée à l'essai (" << seconds(clock) << " s) : le registre a des constats, la sauvegarde est "
            << "gardée sous ce nom, et les constats dans « " << findingsFileOf(finalPath) << " » :\n"
            << verification.report << "\nVérifiez la base elle-même : talvo-db verify " << database.name() << "\n";
    else
        out << "Restaurée à l'essai et vérifiée (" << seconds(clock) << " s) : " << verification.report << "\n";
    // Counted after pruning, so it includes any backup that could not be removed.
    const qsizetype kept = backupsIn(folder, base).size();
    out << "Gardées : " << kept << (kept == 1 ? " sauvegarde" : " sauvegardes") << " (la dernière de chacun des "
        << keptDays << " derniers jours, de chacun des " << keptMonths << " derniers mois).";
    if (!removed.isEmpty())
        out << " Supprimées : " << removed.join(QStringLiteral(", ")) << ".";
    out << "\n";
    if (!notRemoved.isEmpty())
        out << "Impossible de supprimer : " << notRemoved.join(QStringLiteral(", ")) << ".\n";
    // The new backup stays in place even when this returns 1.
    return notRemoved.isEmpty() && verification.intact ? 0 : 1;
}

// Returns -1 for a malformed line and 0 once done. Refusals before the old file is moved aside
// leave the target untouched.
int restoreCommand(const QStringList &args, QTextStream &out)
{
    const CommandLine line = parse(args, { QStringLiteral("--replace"), QStringLiteral("--accept-loss") });
    if (!line.valid || line.positional.size() != 2)
        return -1;
    const QString backup = line.positional[0];
    const DatabaseLocation target = DatabaseLocation::of(line.positional[1]);
    // The target and fresh files are renamed with QFile directly, so a served database is accepted
    // only when it is on this machine.
    if (!target.onThisMachine())
        throw AppError(QStringLiteral("Restauration refusée : elle se fait sur la machine de la base (un chemin, ou "
                                      "localhost:CHEMIN), pas sur « %1 ».")
                           .arg(target.host));
    // Opened and closed only to prove the backup can be read, so an unreadable one is refused
    // before any work.
    QFile backupFile(backup);
    if (!backupFile.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Sauvegarde « %1 » illisible : rien n'a été restauré.\nDétail : %2")
                           .arg(backup, backupFile.errorString()));
    backupFile.close();
    const QString password = target.served() ? serverAdminPassword(line.passwordFile) : QString();
    const QFileInfo targetFile(target.path);
    // The fresh file is made in the target's folder, so the final swap is a rename within one
    // folder.
    if (!targetFile.absoluteDir().exists())
        throw AppError(
            QStringLiteral("Restauration refusée : le dossier « %1 » n'existe pas.").arg(targetFile.absolutePath()));
    const bool exists = targetFile.exists();
    if (exists) {
        // Checked before the --replace test, so a database in use is reported even without
        // --replace.
        requireUnused(target, password);
        if (!line.flags.contains(QStringLiteral("--replace")))
            throw AppError(QStringLiteral("La base « %1 » existe déjà : rien n'a été restauré. Pour la remplacer "
                                          "(elle sera gardée à côté) : talvo-db restore %2 %1 --replace")
                               .arg(target.name(), backup));
    }

    // Restored under a name of its own and checked first: a failure leaves
    // the database as it was.
    const QString stamp = nowToTheSecond().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QDir folder = targetFile.absoluteDir();
    const DatabaseLocation fresh = target.withPath(
        folder.filePath(target.base() + QStringLiteral("-restauration-") + stamp + QStringLiteral(".fdb")));
    UnfinishedFile unfinished(fresh.path);
    QElapsedTimer clock;
    clock.start();
    try {
        restoreFromFile(backup, fresh, password, QString());
    } catch (const AppError &error) {
        throw AppError(QStringLiteral("Restauration refusée : %1\nLa base « %2 » n'a pas été touchée.")
                           .arg(outcomeText(error.outcome()), target.name()));
    }
    // Unlike backup, restore requires intact and not only readable, so a record with findings
    // refuses here.
    const Verification verification = verifyDatabase(fresh.name(), QString());
    if (!verification.intact)
        throw AppError(QStringLiteral("Restauration refusée : la base restaurée ne passe pas la vérification "
                                      "(talvo-db verify) :\n%1\nLa base « %2 » n'a pas été touchée.")
                           .arg(verification.report, target.name()));
    // What the database in place holds that the backup lacks: a ticket paid
    // since would be open again, and could be paid twice. Not lost without
    // being told so; the numbering carries on past its last ticket anyway.
    QStringList lost;
    // Reads the backup's money end from the fresh copy, then asks the live target what lies beyond
    // it. The two are opened one after the other because the shared instance holds one connection.
    if (exists) {
        openAs(fresh, password);
        const MoneyEnd backupEnd = readMoneyEnd();
        Database::instance().close();
        openAs(target, password);
        lost = moneyBeyond(backupEnd);
        // The live database's last ticket, so the restored numbering can continue past tickets
        // issued after the backup.
        const qint64 lastTicket = readMoneyEnd().lastTicket;
        Database::instance().close();
        // The refusal comes after the comparison and before the target is touched, unless
        // --accept-loss is given.
        if (!lost.isEmpty() && !line.flags.contains(QStringLiteral("--accept-loss")))
            throw AppError(QStringLiteral("Restauration refusée : la base « %1 » contient ce que la sauvegarde n'a "
                                          "pas, qui serait perdu :\n  %2\nLes ventes de ces tickets seraient "
                                          "ouvertes à nouveau, et pourraient être payées deux fois. Pour restaurer "
                                          "quand même (cette liste sera gardée à côté de l'ancienne base) : "
                                          "talvo-db restore %3 %1 --replace --accept-loss\nLa base « %1 » n'a pas "
                                          "été touchée.")
                               .arg(target.name(), lost.join(QStringLiteral("\n  ")), backup));
        openAs(fresh, password);
        // A false result leaves the restore going on with a printed warning instead of a refusal.
        const bool carried = carryNumberingPast(lastTicket);
        Database::instance().close();
        if (!carried)
            out << "Attention : la base restaurée est d'un TALVO antérieur ; lancez « talvo-db upgrade "
                << target.name()
                << " », puis de nouveau cette restauration, pour que ses tickets reprennent après le n° " << lastTicket
                << ".\n";
    }
    QString previous;
    if (exists) {
        // Checked again just before the swap, since a program may have attached during the restore
        // and the check.
        requireUnused(target, password);
        previous
            = folder.filePath(target.base() + QStringLiteral("-avant-restauration-") + stamp + QStringLiteral(".fdb"));
        // Set aside rather than deleted, under the same stamp as the fresh file.
        if (!QFile::rename(target.path, previous))
            throw AppError(QStringLiteral("Restauration refusée : impossible de mettre de côté « %1 ». Elle n'a pas "
                                          "été touchée.")
                               .arg(target.path));
    }
    if (!QFile::rename(fresh.path, target.path)) {
        // If the fresh file cannot take the target's name, the old database is renamed back before
        // the throw.
        if (!previous.isEmpty())
            QFile::rename(previous, target.path);
        throw AppError(
            QStringLiteral("Restauration refusée : impossible de nommer la base restaurée « %1 ».").arg(target.path));
    }
    // Comes only after the rename succeeded, so any throw above removed the fresh file.
    unfinished.keep();
    syncFolder(folder.absolutePath());
    out << "Base « " << target.name() << " » restaurée depuis « " << backup << " » (" << seconds(clock) << " s).\n";
    if (!previous.isEmpty())
        out << "L'ancienne base est gardée sous « " << previous << " ».\n";
    if (!lost.isEmpty()) {
        // previous is set whenever lost is non-empty, since both depend on exists, so the list
        // sits beside the old database.
        const QString list = previous + QStringLiteral(".perdu.txt");
        QFile file(list);
        // If the list file cannot be opened, the list is only printed below.
        if (file.open(QIODevice::WriteOnly))
            file.write((lost.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        out << "Perdu, que la sauvegarde n'avait pas (liste gardée sous « " << list << " ») :\n  "
            << lost.join(QStringLiteral("\n  ")) << "\n";
    }
    out << "Vérification : " << verification.report << "\n";
    return 0;
}
