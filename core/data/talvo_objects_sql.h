#pragma once

#include <QString>

// What the database's catalogue says of the objects TALVO adds.
namespace TalvoObjectsSql {

inline const QString tableCount = QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :NAME");
inline const QString indexCount = QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = :NAME");
inline const QString procedureCount
    = QStringLiteral("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :NAME");
inline const QString procedureSource
    = QStringLiteral("select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :NAME");
inline const QString functionCount
    = QStringLiteral("select count(*) from RDB$FUNCTIONS where RDB$FUNCTION_NAME = :NAME");
inline const QString functionSource
    = QStringLiteral("select RDB$FUNCTION_SOURCE from RDB$FUNCTIONS where RDB$FUNCTION_NAME = :NAME");
inline const QString exceptionCount
    = QStringLiteral("select count(*) from RDB$EXCEPTIONS where RDB$EXCEPTION_NAME = :NAME");
inline const QString columnCount = QStringLiteral(
    "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :TABLE_NAME and RDB$FIELD_NAME = :NAME");
// A right on the users' table given to a procedure (the GRANT objects).
inline const QString usersGrantCount = QStringLiteral("select count(*) from RDB$USER_PRIVILEGES where RDB$USER = :NAME "
                                                      "and RDB$RELATION_NAME = 'UTILISA' and RDB$USER_TYPE = 5");
// The version of what TALVO adds (see talvoVersion); no row before the first.
inline const QString version = QStringLiteral("select VERSION from TALVO_VERSION where CLE = 1");
inline const QString writeVersion
    = QStringLiteral("update or insert into TALVO_VERSION (CLE, VERSION) values (1, %1) matching (CLE)");
inline const QString numberingRowCount = QStringLiteral("select count(*) from TALVO_NUMEROTATION where CLE = 1");

} // namespace TalvoObjectsSql
