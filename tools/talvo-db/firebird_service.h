#pragma once

#include <QString>

// Backups and restores through the Firebird server's backup service (gbak
// -se; gbak on the embedded engine for a local file), and the check of a
// database by "talvo-db verify" run as a program of its own.

// Where a database is: a file of this machine opened by the embedded engine
// (no host), or a path on a server.
struct DatabaseLocation
{
    QString host;
    QString path;

    static DatabaseLocation of(const QString &databaseName);
    bool served() const { return !host.isEmpty(); }
    bool onThisMachine() const;
    // The same server (or the embedded engine) with another file.
    DatabaseLocation withPath(const QString &otherPath) const { return { host, otherPath }; }
    QString name() const { return served() ? host + QLatin1Char(':') + path : path; }
    // The file's name without its folder nor extension: what its backups are named after.
    QString base() const;
};

// SYSDBA's password, which the backup service asks for: the first line of
// FILE ("-": standard input), else Debian's /etc/firebird/3.0/SYSDBA.password
// (its ISC_PASSWORD line, readable by root only). Throws AppError.
QString serverAdminPassword(const QString &file);

// The backup of the database, as its server's backup service makes it,
// streamed into FILE by this program, which sees every failed write (a full
// disk): the service itself would report success over a truncated stream.
// Throws AppError; FILE may then hold a part of the backup.
void backupToFile(const DatabaseLocation &database, const QString &password, const QString &file);

// A new database TARGET from the backup FILE, through TARGET's server (or the
// embedded engine, with the lock folder given when not empty). Throws AppError.
void restoreFromFile(
    const QString &file, const DatabaseLocation &target, const QString &password, const QString &lockFolder);

// What "talvo-db verify" said of a database: intact, or read to the end with
// findings (its report then closes on their count), or not read at all.
struct Verification
{
    bool intact = false;
    bool withFindings = false;
    QString report;
    bool read() const { return intact || withFindings; }
};
Verification verifyDatabase(const QString &databaseName, const QString &lockFolder);

// A size in megabytes, for what the commands say.
QString megabytes(qint64 bytes);
