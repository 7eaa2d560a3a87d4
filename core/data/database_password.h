#pragma once

#include "core/base/outcome.h"

#include <QString>
#include <optional>

// The stations' database user and its password are kept, the password encoded,
// in the file /etc/talvo/TALVO.key (or the file $TALVO_KEY_FILE names), written
// by "talvo-db create" or "upgrade" (or "set-password" on the other stations):
// readable by root and the group "talvo", to which the cashiers' accounts
// belong. It names TALVO's own user (a line "user=NAME" after the password),
// never SYSDBA, whose password stays with root; a file of an earlier TALVO,
// without that line, stands for SYSDBA. Only a database on a server needs it.
// The encoding keeps it out of plain sight; it is not encryption.
QString databasePasswordFile();
// A database named "host:path" is on a server; a path alone is opened by the
// embedded engine, which needs no password.
bool isServerDatabase(const QString &name);
QString encodeDatabasePassword(const QString &password);
QString decodeDatabasePassword(const QString &encoded); // throws AppError on a damaged text

struct DatabaseCredentials
{
    QString user = QStringLiteral("SYSDBA");
    QString password;
};

// The stored user and password, or SYSDBA with an empty password when no file
// was written (enough for a local database opened by the embedded engine).
// Throws AppError when the file cannot be read.
DatabaseCredentials loadDatabaseCredentials();
QString loadDatabasePassword();
// What to tell about the stored password's file, nothing when all is well: a
// file that every account of the machine can read (logged as a warning too).
std::optional<Outcome> databasePasswordFileWarning();
// What a connection to this database needs: the stored user and password for
// a server database, nothing (and no file read) for a local one.
DatabaseCredentials databaseCredentialsFor(const QString &databaseName);
void saveDatabaseCredentials(const DatabaseCredentials &credentials); // throws AppError

// The account the program runs under, by name.
QString accountName();

// The embedded engine's lock folder that the package makes for the group
// "talvo" (/var/lib/talvo/firebird-lock), so that a cashier's account opens
// a local database without being in the group "firebird": the line
// "FIREBIRD_LOCK=FOLDER" of /etc/talvo/talvo.conf (the package's), or that
// folder when it exists. Used, unless the environment's FIREBIRD_LOCK says
// otherwise, by every TALVO program of the machine: called first thing,
// before the engine is loaded. Two programs opening one local database must
// share a lock folder.
inline constexpr const char *talvoLockFolder = "/var/lib/talvo/firebird-lock";
inline constexpr const char *talvoConfigFile = "/etc/talvo/talvo.conf";
void useTalvoLockFolder();
