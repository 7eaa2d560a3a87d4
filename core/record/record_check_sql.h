#pragma once

#include "core/cash/cash_sql.h"

#include <QString>

// What the check of the record reads, in one place for the code and the
// query-plan test. Amounts come as text, to the cent.
namespace RecordCheckSql {

// Every link, in order: read along the ascending index, with no sort.
inline const QString everyLink = QStringLiteral(
    "select NUMERO, MOMENT, GENRE, ID_POSTE, CLE_USER, NUM_GLOBAL, cast(MONTANT as varchar(24)), DETAIL, PRECEDENT,\n"
    "  EMPREINTE from TALVO_REGISTRE order by NUMERO");

// The sales that carry a ticket number or that the cash journal reads as
// validated (its own condition, JOURNAL 1), as they are now.
inline const QString salesAsStored = QStringLiteral(
    "select CLE_AUTO_VENT, N_VENT, cast(MONTANT as varchar(24)), cast(REMIS as varchar(24)),\n"
    "  cast(VERSMENT as varchar(24)), iif(%1, 1, 0) as JOURNAL, NUM_GLOBAL, cast(DATE_VENTE as date),\n"
    "  CLE_USER_VALIDE from VENT_COMTPOI_CODEBARRE\n"
    "where NUM_GLOBAL is not null or %1")
                                         .arg(CashSql::validatedSale);

inline const QString closings = QStringLiteral(
    "select NUMERO, ID_POSTE, CLE_USER, DU, AU, TICKETS, cast(VENTES as varchar(24)), cast(REMISES as varchar(24)),\n"
    "  cast(NET as varchar(24)), cast(ALIMENTATIONS as varchar(24)), cast(RETRAITS as varchar(24)),\n"
    "  cast(ATTENDU as varchar(24)), cast(COMPTE as varchar(24)), cast(ECART as varchar(24)), DEVALIDATIONS,\n"
    "  cast(MONTANT_DEVALIDE as varchar(24)), REIMPRESSIONS, NUMERO_DE, NUMERO_A from TALVO_CLOTURE");

inline const QString feedings
    = QStringLiteral("select CLE_ALMIANTATION, DATE_ALIMONTATION, cast(MONTANT_ALIMONTATION as varchar(24)), "
                     "CLE_USER, CLE_CAISSE from ALIMONTATION_CASEE");
inline const QString withdrawals = QStringLiteral(
    "select CLE_RETRAIE, DATE_RETRIAE, cast(MONTANT_RETARIAE as varchar(24)), CLE_USER, CLE_CAISSE from RETRIAE_CASSE");

inline const QString traces = QStringLiteral(
    "select CLE, QUAND, ACTION, CLE_USER, CLE_AUTO_VENT, N_VENT, NUM_GLOBAL,\n"
    "  cast(ANCIEN_REMIS as varchar(24)), cast(ANCIEN_VERSMENT as varchar(24)), cast(PART as varchar(24))\n"
    "from TALVO_TRACE_VENTE");

} // namespace RecordCheckSql
