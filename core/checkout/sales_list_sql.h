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

// Un-validation: one counter sale, by its key, read first for the check.
inline const QString saleForUnvalidation
    = QStringLiteral("select N_VENT, MONTANT, VALIDE, NUM_GLOBAL, REMIS, VERSMENT from VENT_COMTPOI_CODEBARRE "
                     "where CLE_AUTO_VENT = :CLE_AUTO_VENT");
// The un-validation of a sale as the list showed it, with its trace and its
// link (see TALVO_DEVALIDER); a ticket shown again (TALVO_REIMPRIMER).
inline const QString unvalidation
    = QStringLiteral("execute procedure TALVO_DEVALIDER(:P_CLE_AUTO_VENT, :P_NUM_GLOBAL,\n"
                     "  :P_REMIS, :P_VERSMENT)");
inline const QString ticketShown = QStringLiteral("execute procedure TALVO_REIMPRIMER(:P_NUM_GLOBAL)");

} // namespace SalesListSql
