#pragma once

#include <QString>

// Creates a database (a local path, or host:path on a Firebird server) holding
// the shop's schema and, unless told otherwise, the objects TALVO adds to it.
// Runs isql-fb; throws AppError with its message when the database cannot be made.
void createDatabaseFromSchema(const QString &databaseName, const QString &password, bool withTalvoObjects = true);

// The same with the definitions given (a shop's own variant of the schema).
void createDatabaseWithScript(const QString &databaseName, const QString &password, const QString &definitions);

// The scripts, as the program carries them: the shop's schema, TALVO's objects.
QString schemaScript();
QString talvoObjectsScript();
