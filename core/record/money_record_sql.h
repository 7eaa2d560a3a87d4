#pragma once

#include <QString>

// The record of money events, in one place for the code, the benchmarks and
// the query-plan test.
namespace MoneyRecordSql {

// The record's last link (no row when the record is empty).
inline const QString lastLink
    = QStringLiteral("select first 1 NUMERO, EMPREINTE from TALVO_REGISTRE order by NUMERO desc");

// A link written by the database, as TALVO's procedures write theirs (see
// TALVO_LIEN): for the database's owner alone (the benchmarks' history).
inline const QString link = QStringLiteral(
    "execute procedure TALVO_LIEN(:P_GENRE, :P_ID_POSTE, :P_CLE_USER, :P_NUM_GLOBAL, :P_MONTANT, :P_DETAIL)");

} // namespace MoneyRecordSql
