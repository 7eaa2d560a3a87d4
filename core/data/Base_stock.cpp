#include "core/data/Base_stock.h"

#include "core/base/event_log.h"
#include "core/base/text_lines.h"
#include "core/data/database.h"
#include "core/data/database_password.h"
#include "core/data/talvo_objects.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const QString settingsFile = QStringLiteral("Ch.txt");

AppError missingLine(int lineNumber, Said::Kind what, qsizetype lineCount)
{
    return AppError(Said::Kind::SettingsLineMissing, { settingsFile, qlonglong(lineCount), lineNumber, word(what) });
}
} // namespace

bool TDataModule1::settingsFileFound()
{
    return QFileInfo::exists(settingsFile);
}

void TDataModule1::writeSettingsFile(const QString &workingFolderName, const QString &database)
{
    for (const QString &line : { workingFolderName, database }) {
        // A line break in either value would shift the later lines, so the file would read wrong.
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            throw AppError(Said::Kind::SettingsTextOnOneLine, { settingsFile });
    }
    // QSaveFile replaces Ch.txt only on commit, so a failed write leaves the old file whole.
    QSaveFile file(settingsFile);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(Said::Kind::FileUnwritable, { QDir::current().filePath(settingsFile) }, file.errorString());
    file.write(QStringLiteral("TALVO\r\n%1\r\n\r\n%2\r\n").arg(workingFolderName, database).toUtf8());
    if (!file.commit())
        throw AppError(Said::Kind::FileUnwritable, { QDir::current().filePath(settingsFile) }, file.errorString());
}

TDataModule1::TDataModule1(std::function<void(const QString &)> showWorkingFolder)
    : m_showWorkingFolder(std::move(showWorkingFolder))
{
}

void TDataModule1::DataModuleCreate()
{
    Database &db = Database::instance();
    db.close();
    // Cleared first, so a failure further on leaves no earlier database named.
    db.setDatabaseName(QString());

    const QStringList lines = readTextLines(settingsFile);
    if (lines.size() < 2)
        throw missingLine(2, Said::Kind::SettingsLineWorkingFolder, lines.size());
    // Shown in the status bar and the login: a line of a file gone wrong would
    // take the window minutes to lay out.
    const qsizetype longest = 100;
    m_notices.clear();
    if (lines[1].size() > longest) {
        m_notices.append({ Said::Kind::WorkingFolderTooLong, { qlonglong(lines[1].size()), qlonglong(longest) } });
        // Cut to 100 characters with an ellipsis appended; the notice keeps the real length.
        m_showWorkingFolder(lines[1].left(longest) + QChar(0x2026));
    } else {
        m_showWorkingFolder(lines[1]);
    }
    if (lines.size() < 4)
        throw missingLine(4, Said::Kind::SettingsLineDatabase, lines.size());
    // Given as it stands: a local path for the embedded engine, or host:path.
    db.setDatabaseName(lines[3]);
    try {
        db.setCredentials(databaseCredentialsFor(lines[3]));
    } catch (const AppError &error) {
        db.refuseOpening(error.outcome()); // said again by whatever tries, not the server's refusal
        throw;
    }
    if (isServerDatabase(lines[3])) {
        if (const std::optional<Outcome> warning = databasePasswordFileWarning())
            m_notices.append(*warning);
    }
    db.open();
    qCInfo(talvoEvents).noquote() << "database" << lines[3] << "opened";
    requireTalvoObjects();
}
