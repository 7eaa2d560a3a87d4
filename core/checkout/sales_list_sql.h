#pragma once

#include <QString>

// The sales list's statements, in one place for the code and the query-plan test.
namespace SalesListSql {

// The counter sales of a period (both days included), of a sale barcode, of a sale number.
inline const QString period
    = QStringLiteral("Select * from VENT_COMTPOI_CODEBARRE Where ( CAST(DATE_VENTE as date ) between :d and :d1)");
inline const QString byBarcode = QStringLiteral("Select * from VENT_COMTPOI_CODEBARRE Where  CODE_BRRE =:T ");
// "+ 0" makes the search take its own expression index: a plain index on N_VENT
// would be taken by the checkout's statements too, and read every day's sales of
// the number there.
inline const QString byNumber = QStringLiteral("Select * from VENT_COMTPOI_CODEBARRE Where  (n_vent + 0 = :num_vent) ");

// Un-validation: one counter sale, by its key, read first for the check and the trace.
inline const QString saleForUnvalidation
    = QStringLiteral("select N_VENT, MONTANT, VALIDE, NUM_GLOBAL, REMIS, VERSMENT from VENT_COMTPOI_CODEBARRE "
                     "where CLE_AUTO_VENT = :CLE_AUTO_VENT");
inline const QString DEVALIDE_VENT_COMTPO = QStringLiteral("Update VENT_COMTPOI_CODEBARRE\n"
                                                           "Set REMIS=0,\n"
                                                           "    VERSMENT=0,\n"
                                                           "    VALIDE='False' \n"
                                                           "WHere CLE_AUTO_VENT=:CLE_AUTO_VENT");

inline const QString traceUnvalidation = QStringLiteral(
    "insert into TALVO_TRACE_VENTE (ACTION, ID_POSTE, CLE_USER, CLE_AUTO_VENT, N_VENT, NUM_GLOBAL, ANCIEN_REMIS,\n"
    "  ANCIEN_VERSMENT) values ('DEVALIDATION', :ID_POSTE, :CLE_USER, :CLE_AUTO_VENT, :N_VENT, :NUM_GLOBAL,\n"
    "  :ANCIEN_REMIS, :ANCIEN_VERSMENT)");
inline const QString traceTicketShown
    = QStringLiteral("insert into TALVO_TRACE_VENTE (ACTION, ID_POSTE, CLE_USER, NUM_GLOBAL)\n"
                     "values ('TICKET', :ID_POSTE, :CLE_USER, :NUM_GLOBAL)");

} // namespace SalesListSql
