#pragma once

#include <QString>

// The record of money events, in one place for the code and the query-plan test.
namespace MoneyRecordSql {

// The turn and the event's link, in one exchange: the link foreseen, or made
// by the database when another station wrote meanwhile (see TALVO_INSCRIRE
// in core/data/talvo_objects.sql); executed, its answer comes with it.
inline const QString takeTurnAndAppend = QStringLiteral(
    "execute procedure TALVO_INSCRIRE(:P_NUMERO, :P_PRECEDENT, :P_MOMENT, :P_GENRE, :P_ID_POSTE, :P_CLE_USER,\n"
    "  :P_NUM_GLOBAL, :P_MONTANT, :P_DETAIL, :P_EMPREINTE, 1)");

// The record's last link (no row when the record is empty).
inline const QString lastLink
    = QStringLiteral("select first 1 NUMERO, EMPREINTE from TALVO_REGISTRE order by NUMERO desc");

inline const QString append = QStringLiteral(
    "insert into TALVO_REGISTRE (NUMERO, MOMENT, GENRE, ID_POSTE, CLE_USER, NUM_GLOBAL, MONTANT, DETAIL, PRECEDENT,\n"
    "  EMPREINTE) values (:NUMERO, :MOMENT, :GENRE, :ID_POSTE, :CLE_USER, :NUM_GLOBAL, :MONTANT, :DETAIL,\n"
    "  :PRECEDENT, :EMPREINTE)");

} // namespace MoneyRecordSql
