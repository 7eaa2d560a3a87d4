#pragma once

#include <QString>

// The password of the database user is kept, encoded, in the file
// /etc/talvo/TALVO.key (or the file $TALVO_KEY_FILE names), written at
// installation by "talvo-db set-password": readable by root and the group
// "talvo", to which the cashiers' accounts belong. Only a database on a server
// needs it. The encoding keeps it out of plain sight; it is not encryption.
QString databasePasswordFile();
// A database named "host:path" is on a server; a path alone is opened by the
// embedded engine, which needs no password.
bool isServerDatabase(const QString &name);
QString encodeDatabasePassword(const QString &password);
QString decodeDatabasePassword(const QString &encoded); // throws AppError on a damaged text

// The stored password, or an empty one when no file was written (enough for a
// local database opened by the embedded engine). Throws AppError when the file
// cannot be read.
QString loadDatabasePassword();
// What to tell about the stored password's file, empty when nothing: a file
// that every account of the machine can read (logged as a warning too).
QString databasePasswordFileWarning();
// What a connection to this database needs: the stored password for a server
// database, nothing (and no file read) for a local one.
QString databasePasswordFor(const QString &databaseName);
void saveDatabasePassword(const QString &password); // throws AppError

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
