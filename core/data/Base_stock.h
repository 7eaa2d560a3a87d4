#pragma once

#include "core/base/outcome.h"

#include <QList>
#include <QString>
#include <functional>

// The data module: reads the connection settings file "Ch.txt" of the current
// folder, shows its working-folder line and opens the one connection.
class TDataModule1
{
public:
    // showWorkingFolder receives line 2 of "Ch.txt" for the status bar.
    explicit TDataModule1(std::function<void(const QString &)> showWorkingFolder);

    // The start-up steps, stopping at the first failure (thrown as AppError or
    // DbError); the settings applied before the failure stay applied.
    void DataModuleCreate();
    // What the window should say about the settings read (empty: nothing).
    const QList<Outcome> &notices() const { return m_notices; }

    // Whether the current folder has its "Ch.txt" (a station's first start
    // has none).
    static bool settingsFileFound();
    // Writes "Ch.txt" in the current folder: line 1 "TALVO", line 2 the
    // working folder's name, line 3 empty, line 4 the database; CR LF. Throws
    // AppError.
    static void writeSettingsFile(const QString &workingFolderName, const QString &database);

private:
    std::function<void(const QString &)> m_showWorkingFolder;
    QList<Outcome> m_notices;
};
