/*
 * Runs gbak to stream a database's backup into a file and to restore a file into a new database,
 * and runs this same program's verify command as a child process. A served location gives gbak -se
 * with the server's service manager, and a local file goes to the embedded engine. SYSDBA's
 * password reaches gbak by the environment, and its user name goes on the command line. During a
 * backup, a failed write stops gbak and is reported with the disk's free space ahead of gbak's own
 * status. Failures end in an AppError carrying gbak's messages or how it ended.
 */
#include "tools/talvo-db/firebird_service.h"

#include "core/base/app_error.h"
#include "core/data/database_password.h"
#include "core/data/station_user.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Read when serverAdminPassword gets an empty file name.
const char *const debianPasswordFile = "/etc/firebird/3.0/SYSDBA.password";

// The password goes by the environment: on the command line every account
// would read it.
void prepareGbak(QProcess &gbak, const QString &password, const QString &lockFolder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The embedded gbak crashes at its end when the user comes by ISC_USER,
    // or when ISC_PASSWORD is empty: the user goes on the command line.
    if (!password.isEmpty())
        env.insert(QStringLiteral("ISC_PASSWORD"), password);
    // FIREBIRD_LOCK is set only when a folder is given: restores may pass one, while backups pass
    // an empty string.
    if (!lockFolder.isEmpty())
        env.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder);
    gbak.setProcessEnvironment(env);
    gbak.setProgram(QStringLiteral("gbak"));
}

// A served database goes through its server's backup service; a local file
// through the embedded engine itself (its service manager crashes gbak at
// its end, one run in two here).
QStringList throughService(const DatabaseLocation &database)
{
    if (!database.served())
        return {};
    // Host "srv" gives -se srv:service_mgr; an empty list leaves a local file to the embedded
    // engine.
    return { QStringLiteral("-se"), database.host + QStringLiteral(":service_mgr") };
}

void requireStarted(QProcess &process)
{
    // A launch failure is read as gbak not being installed.
    if (!process.waitForStarted())
        throw AppError(QStringLiteral("gbak est introuvable : installez firebird3.0-utils."));
}

// How gbak ended, when it said nothing.
QString gbakEnd(const QProcess &gbak)
{
    return gbak.exitStatus() == QProcess::NormalExit
        ? QStringLiteral("gbak a fini avec le code %1").arg(gbak.exitCode())
        : QStringLiteral("gbak a été interrompu (%1)").arg(gbak.errorString());
}

} // namespace

DatabaseLocation DatabaseLocation::of(const QString &databaseName)
{
    if (!isServerDatabase(databaseName))
        return { QString(), databaseName };
    // Splits at the first colon: "srv:/data/shop.fdb" gives host "srv" and path "/data/shop.fdb".
    const qsizetype colon = databaseName.indexOf(QLatin1Char(':'));
    return { databaseName.left(colon), databaseName.mid(colon + 1) };
}

bool DatabaseLocation::onThisMachine() const
{
    return !served() || host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1");
}

QString DatabaseLocation::base() const
{
    // Drops the folder and only the last extension: "/data/shop.old.fdb" gives "shop.old".
    return QFileInfo(path).completeBaseName();
}

QString serverAdminPassword(const QString &file)
{
    const QString source = file.isEmpty() ? QString::fromLatin1(debianPasswordFile) : file;
    QFile input;
    if (source == QLatin1String("-")) {
        if (!input.open(stdin, QIODevice::ReadOnly))
            throw AppError(QStringLiteral("Impossible de lire l'entrée standard."));
    } else {
        input.setFileName(source);
        if (!input.open(QIODevice::ReadOnly))
            throw AppError(QStringLiteral("Impossible de lire le mot de passe de SYSDBA dans « %1 » : %2 (en root, "
                                          "ou avec --password-file FICHIER)")
                               .arg(source, input.errorString()));
    }
    const QByteArray contents = input.readAll();
    // The shell-file parse comes first; when it gives nothing, the first line without carriage
    // returns is the password.
    QString password = passwordOfShellFile(contents).value_or(QString());
    if (password.isEmpty())
        password = QString::fromUtf8(contents.split('\n').first()).remove(QLatin1Char('\r'));
    if (password.isEmpty())
        throw AppError(QStringLiteral("Le mot de passe de SYSDBA est vide dans « %1 ».").arg(source));
    return password;
}

void backupToFile(const DatabaseLocation &database, const QString &password, const QString &file)
{
    QFile output(file);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(QStringLiteral("Impossible d'écrire « %1 » : %2").arg(file, output.errorString()));
    output.setPermissions(QFile::ReadOwner | QFile::WriteOwner); // it holds the users' passwords

    QProcess gbak;
    prepareGbak(gbak, password, QString());
    // The backup comes on gbak's standard output, named "stdout" here.
    gbak.setArguments(QStringList { QStringLiteral("-b") } + throughService(database)
        + QStringList { database.path, QStringLiteral("stdout"), QStringLiteral("-user"), QStringLiteral("SYSDBA") });
    gbak.start();
    requireStarted(gbak);
    QString writeFailure;
    // After the first short write, chunks are still read but discarded, so the pipe keeps
    // emptying.
    const auto drain = [&] {
        const QByteArray chunk = gbak.readAllStandardOutput();
        if (writeFailure.isEmpty() && !chunk.isEmpty() && output.write(chunk) != chunk.size())
            writeFailure = output.errorString();
    };
    while (gbak.state() != QProcess::NotRunning) {
        // Waits at most a second, so the loop rechecks the state even while gbak is silent.
        gbak.waitForReadyRead(1000);
        drain();
        // Killing and waiting ends the loop at once.
        if (!writeFailure.isEmpty()) {
            gbak.kill();
            gbak.waitForFinished(-1);
        }
    }
    // Collects output that arrived between the last wait and gbak's end.
    drain();
    // flush and fsync push the bytes to disk, so a full disk shows here; errno supplies the text
    // when QFile gives none.
    if (writeFailure.isEmpty() && (!output.flush() || fsync(output.handle()) != 0))
        writeFailure = output.errorString().isEmpty() ? QString::fromLocal8Bit(strerror(errno)) : output.errorString();
    output.close();
    // Checked before gbak's status, so a gbak killed for a failed write is reported as the write
    // failure.
    if (!writeFailure.isEmpty()) {
        const QStorageInfo disk(QFileInfo(file).absolutePath());
        throw AppError(QStringLiteral("Écriture de la sauvegarde impossible dans « %1 » (%2 libres sur ce disque).\n"
                                      "Détail : %3")
                           .arg(QFileInfo(file).absolutePath(), megabytes(disk.bytesAvailable()), writeFailure));
    }
    QString messages = QString::fromLocal8Bit(gbak.readAllStandardError()).trimmed();
    if (messages.isEmpty())
        messages = gbakEnd(gbak);
    if (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0)
        throw AppError(QStringLiteral("Le service de sauvegarde de Firebird a échoué pour « %1 ».\nDétail : %2")
                           .arg(database.name(), messages));
}

void restoreFromFile(
    const QString &file, const DatabaseLocation &target, const QString &password, const QString &lockFolder)
{
    QProcess gbak;
    prepareGbak(gbak, password, lockFolder);
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    // The backup file becomes gbak's standard input, matching the "stdin" argument.
    gbak.setStandardInputFile(file);
    gbak.setArguments(QStringList { QStringLiteral("-c") } + throughService(target)
        + QStringList { QStringLiteral("stdin"), target.path, QStringLiteral("-user"), QStringLiteral("SYSDBA") });
    gbak.start();
    requireStarted(gbak);
    gbak.waitForFinished(-1);
    QString messages = QString::fromLocal8Bit(gbak.readAll()).trimmed();
    if (gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0) {
        if (messages.isEmpty())
            messages = gbakEnd(gbak);
        const QStorageInfo disk(QFileInfo(target.path).absolutePath());
        throw AppError(QStringLiteral("Restauration de « %1 » dans « %2 » impossible (%3 libres sur ce disque).\n"
                                      "Détail : %4")
                           .arg(file, target.name(), megabytes(disk.bytesAvailable()), messages));
    }
}

Verification verifyDatabase(const QString &databaseName, const QString &lockFolder)
{
    QProcess verify;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!lockFolder.isEmpty())
        env.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder);
    verify.setProcessEnvironment(env);
    verify.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this very executable with "verify" and the name.
    verify.start(QCoreApplication::applicationFilePath(), { QStringLiteral("verify"), databaseName });
    if (!verify.waitForStarted())
        throw AppError(QStringLiteral("Impossible de lancer « talvo-db verify » : %1").arg(verify.errorString()));
    verify.waitForFinished(-1);
    const bool ended = verify.exitStatus() == QProcess::NormalExit;
    const QString report = QString::fromUtf8(verify.readAll()).trimmed();
    // Intact needs exit 0. Findings need exit 1 and a last report line holding the findings
    // phrase, so exit 1 with any other last line, or a crash, leaves read() false.
    return { ended && verify.exitCode() == 0,
        ended && verify.exitCode() == 1
            && report.section(QLatin1Char('\n'), -1)
                   .contains(QLatin1String("constat(s) : le registre n'est pas intact")),
        report };
}

QString megabytes(qint64 bytes)
{
    // Binary megabytes with one decimal: 1572864 bytes gives "1.5 Mo".
    return QStringLiteral("%1 Mo").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}
