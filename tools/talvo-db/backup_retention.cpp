/*
 * Names backup files from a base and a stamp in whole seconds, parses the stamp back out of such
 * names, lists a folder's backups newest first, and picks those past retention. backupFileName and
 * backupStamp mirror each other over stampFormat and the optional "-constats" suffix, so backupsIn
 * returns only names of that form.
 */
#include "tools/talvo-db/backup_retention.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {
const QString stampFormat = QStringLiteral("yyyy-MM-dd-HHmmss");
const QString extension = QStringLiteral(".fbk");
const QString findings = QStringLiteral("-constats");
} // namespace

QString backupFileName(const QString &base, const QDateTime &stamp, bool withFindings)
{
    return base + QLatin1Char('-') + stamp.toString(stampFormat) + (withFindings ? findings : QString()) + extension;
}

// Swaps the trailing ".fbk" for ".txt", so BASE-STAMP-constats.fbk gives BASE-STAMP-constats.txt.
// The last four characters are dropped whatever they are.
QString findingsFileOf(const QString &backupPath)
{
    return backupPath.chopped(extension.size()) + QStringLiteral(".txt");
}

std::optional<QDateTime> backupStamp(const QString &base, const QString &fileName)
{
    const QString prefix = base + QLatin1Char('-');
    if (!fileName.startsWith(prefix) || !fileName.endsWith(extension))
        return std::nullopt;
    // Takes the middle between the prefix and ".fbk", minus an optional "-constats".
    // BASE-YYYY-MM-DD-HHMMSS-constats.fbk leaves YYYY-MM-DD-HHMMSS.
    QString stamp = fileName.mid(prefix.size(), fileName.size() - prefix.size() - extension.size());
    if (stamp.endsWith(findings))
        stamp.chop(findings.size());
    // The shape check rejects another base that begins with this one plus a hyphen, whose middle
    // is not a bare stamp. fromString then rejects impossible values such as month 13.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{6}$"));
    if (!shape.match(stamp).hasMatch())
        return std::nullopt;
    const QDateTime when = QDateTime::fromString(stamp, stampFormat);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

QList<BackupFile> backupsIn(const QString &folder, const QString &base)
{
    QList<BackupFile> found;
    const QDir dir(folder);
    // The glob is only a first filter; backupStamp decides. ".en-cours" files never match because
    // they do not end in ".fbk".
    for (const QString &name : dir.entryList({ base + QStringLiteral("-*") + extension }, QDir::Files)) {
        if (const std::optional<QDateTime> stamp = backupStamp(base, name))
            found.append({ dir.filePath(name), *stamp });
    }
    std::sort(found.begin(), found.end(), [](const BackupFile &a, const BackupFile &b) { return a.stamp > b.stamp; });
    return found;
}

QList<BackupFile> backupsBeyondRetention(QList<BackupFile> backups)
{
    std::sort(
        backups.begin(), backups.end(), [](const BackupFile &a, const BackupFile &b) { return a.stamp > b.stamp; });
    QSet<QDate> days;
    QSet<int> months;
    QList<BackupFile> beyond;
    // Walks newest first. A backup is kept if it is the first of its day while fewer than keptDays
    // days are taken, or the first of its month while fewer than keptMonths months are. With three
    // backups on one day, the newest takes both slots and the other two are beyond.
    for (const BackupFile &backup : backups) {
        const QDate day = backup.stamp.date();
        // year*12+month gives each month a distinct integer across years.
        const int month = day.year() * 12 + day.month();
        bool kept = false;
        if (!days.contains(day) && days.size() < keptDays) {
            days.insert(day);
            kept = true;
        }
        if (!months.contains(month) && months.size() < keptMonths) {
            months.insert(month);
            kept = true;
        }
        if (!kept)
            beyond.append(backup);
    }
    return beyond;
}
