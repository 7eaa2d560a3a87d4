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
