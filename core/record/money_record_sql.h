#pragma once

#include <QString>

// The record of money events, in one place for the code and the query-plan test.
namespace MoneyRecordSql {

// The turn every event takes before it reads the record's last link: the
// numbering row that validations update first (its value stays), marked with
// its time for the stations waiting for it (see TurnLease). TAKEN is 0 when
// the numbering row is missing.
inline const QString takeTurn
    = QStringLiteral("execute block returns (TAKEN integer) as\n"
                     "declare variable POSE integer;\n"
                     "begin\n"
                     "  update TALVO_NUMEROTATION set VALIDATIONS = VALIDATIONS where CLE = 1;\n"
                     "  TAKEN = row_count;\n"
                     "  POSE = rdb$set_context('USER_TRANSACTION', 'TALVO_TOUR', cast('NOW' as timestamp));\n"
                     "  suspend;\n"
                     "end");

// The record's last link (no row when the record is empty).
inline const QString lastLink
    = QStringLiteral("select first 1 NUMERO, EMPREINTE from TALVO_REGISTRE order by NUMERO desc");

inline const QString append = QStringLiteral(
    "insert into TALVO_REGISTRE (NUMERO, MOMENT, GENRE, ID_POSTE, CLE_USER, NUM_GLOBAL, MONTANT, DETAIL, PRECEDENT,\n"
    "  EMPREINTE) values (:NUMERO, :MOMENT, :GENRE, :ID_POSTE, :CLE_USER, :NUM_GLOBAL, :MONTANT, :DETAIL,\n"
    "  :PRECEDENT, :EMPREINTE)");

// Every link, in order, for the check.
inline const QString everyLink = QStringLiteral(
    "select NUMERO, MOMENT, GENRE, ID_POSTE, CLE_USER, NUM_GLOBAL, MONTANT, DETAIL, PRECEDENT, EMPREINTE\n"
    "from TALVO_REGISTRE order by NUMERO");

// What the validated sales hold now, for the check.
inline const QString salesAsStored = QStringLiteral(
    "select CLE_AUTO_VENT, N_VENT, MONTANT, REMIS, VERSMENT, VALIDE, NUM_GLOBAL from VENT_COMTPOI_CODEBARRE\n"
    "where NUM_GLOBAL is not null");

} // namespace MoneyRecordSql
