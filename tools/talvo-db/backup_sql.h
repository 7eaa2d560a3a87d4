#pragma once

#include <QString>

// The statements of talvo-db backup and restore.
namespace BackupSql {

// When the last closing of the till was recorded (none: NULL).
inline const QString lastClosing = QStringLiteral("select max(MOMENT) from TALVO_CLOTURE");

// The other programs connected to the database: a database in use is not replaced.
inline const QString otherConnections
    = QStringLiteral("select MON$USER, MON$REMOTE_ADDRESS, MON$REMOTE_PROCESS from MON$ATTACHMENTS "
                     "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0");

} // namespace BackupSql
