#pragma once

#include <QStringList>
#include <QTextStream>

// talvo-db backup DATABASE [FOLDER] [--after-closing] [--password-file FILE]
// talvo-db restore BACKUP DATABASE [--replace] [--password-file FILE]
// What each did is written to OUT, in French; a refusal throws AppError and
// leaves every earlier backup, and the database, as they were.
inline constexpr const char *defaultBackupFolder = "/var/backups/talvo";
int backupCommand(const QStringList &args, QTextStream &out);
int restoreCommand(const QStringList &args, QTextStream &out);
