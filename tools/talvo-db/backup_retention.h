#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The backups of one database in a folder: "BASE-YYYY-MM-DD-HHMMSS.fbk",
// BASE being the database file's name without its extension, the moment being
// when the backup began (this machine's clock). A backup of a database whose
// record had findings is "BASE-YYYY-MM-DD-HHMMSS-constats.fbk", with verify's
// report beside it in the same name ending ".txt"; they are kept as the others.
struct BackupFile
{
    QString path;
    QDateTime stamp;
};

QString backupFileName(const QString &base, const QDateTime &stamp, bool withFindings = false);
// The file of a backup's findings, beside it.
QString findingsFileOf(const QString &backupPath);
// The moment a backup's name gives, when the name is one of BASE's backups.
std::optional<QDateTime> backupStamp(const QString &base, const QString &fileName);
// BASE's backups in the folder, newest first.
QList<BackupFile> backupsIn(const QString &folder, const QString &base);

inline constexpr int keptDays = 14;
inline constexpr int keptMonths = 12;

// The backups past what is kept: the newest backup of each of the 14 most
// recent days that have one, and the newest of each of the 12 most recent
// months. Counting days that have a backup, not calendar days, so a machine
// left off for weeks still keeps two weeks of its backups.
QList<BackupFile> backupsBeyondRetention(QList<BackupFile> backups);
