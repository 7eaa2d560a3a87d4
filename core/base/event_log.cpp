/*
 * Sends Qt's log messages to the system log and still passes them to the handler installed before.
 * It can also write single lines under a fixed name.
 */
#include "core/base/event_log.h"

#include <syslog.h>

Q_LOGGING_CATEGORY(talvoEvents, "talvo.events", QtInfoMsg)

namespace {

QtMessageHandler standardError = nullptr;

int priorityOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return LOG_DEBUG;
    case QtInfoMsg:
        return LOG_INFO;
    case QtWarningMsg:
        return LOG_WARNING;
    case QtCriticalMsg:
        return LOG_ERR;
    case QtFatalMsg:
        return LOG_CRIT;
    }
    // Reached only for a type outside the listed ones.
    return LOG_INFO;
}

void toSystemLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    syslog(priorityOf(type), "%s", message.toUtf8().constData());
    if (standardError)
        standardError(type, context, message);
}

} // namespace

void startEventLog(const char *programName)
{
    openlog(programName, LOG_PID, LOG_USER);
    // Keeps the previous handler, so each message still reaches it after its syslog write.
    standardError = qInstallMessageHandler(toSystemLog);
}

void writeAnchorToSystemLog(const QString &line)
{
    openlog("TALVO", LOG_PID, LOG_USER);
    syslog(LOG_NOTICE, "%s", line.toUtf8().constData());
}
