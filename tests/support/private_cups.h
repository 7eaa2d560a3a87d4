#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS scheduler of this process's own, in a temporary folder, to which the
// process's printing goes (CUPS_SERVER is set to it): real queues and jobs,
// without touching the machine's printers. Stopped when destroyed.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();

    // Starts the scheduler and waits for its socket; empty, or what failed.
    QString start();
    void stop();
    // lpadmin with these arguments (-p NAME -E -v URI -m raw, -d NAME, …);
    // empty, or what it said.
    QString lpadmin(const QStringList &arguments);

private:
    QTemporaryDir m_dir;
    QProcess m_scheduler;
};
