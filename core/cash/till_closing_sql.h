#pragma once

#include <QString>

// The closings of the till, in one place for the code and the query-plan test.
namespace TillClosingSql {

inline const QString lastClosing = QStringLiteral("select first 1 * from TALVO_CLOTURE order by NUMERO desc");
inline const QString closingByNumber = QStringLiteral(
    "select C.*, (select NAME from UTILISA U where U.CLE_USER = C.CLE_USER) as NAME from TALVO_CLOTURE C\n"
    "where C.NUMERO = :NUMERO");
inline const QString everyClosing = QStringLiteral(
    "select NUMERO, MOMENT, ID_POSTE, (select NAME from UTILISA where UTILISA.CLE_USER = TALVO_CLOTURE.CLE_USER) as "
    "NAME, DU, AU, ATTENDU, COMPTE, ECART from TALVO_CLOTURE order by NUMERO desc");

// The period's tickets: those with validated sales in it (some may have their
// day after it, see PeriodMoney).
inline const QString ticketsWithSalesIn
    = QStringLiteral("select count(distinct coalesce(NUM_GLOBAL, -CLE_AUTO_VENT)) from VENT_COMTPOI_CODEBARRE\n"
                     "where CAST(DATE_VENTE as date) between :d and :d1 and VALIDE || '' = 'True'");

// The un-validations and the tickets shown again since the last closing, from
// the record of money events.
inline const QString eventsSinceLastClosing = QStringLiteral(
    "select count(iif(GENRE = 'DEVALIDATION', 1, null)), coalesce(sum(iif(GENRE = 'DEVALIDATION', MONTANT, 0)), 0),\n"
    "  count(iif(GENRE = 'TICKET', 1, null))\n"
    "from TALVO_REGISTRE where NUMERO > (select coalesce(max(NUMERO), 0) from TALVO_REGISTRE where GENRE = 'CLOTURE')");

inline const QString recordClosing = QStringLiteral(
    "insert into TALVO_CLOTURE (NUMERO, MOMENT, ID_POSTE, CLE_USER, DU, AU, TICKETS, VENTES, REMISES, NET,\n"
    "  ALIMENTATIONS, RETRAITS, ATTENDU, COMPTE, ECART, COMPTAGE, OBSERVATION, DEVALIDATIONS, MONTANT_DEVALIDE,\n"
    "  REIMPRESSIONS) values (:NUMERO, :MOMENT, :ID_POSTE, :CLE_USER, :DU, :AU, :TICKETS, :VENTES, :REMISES, :NET,\n"
    "  :ALIMENTATIONS, :RETRAITS, :ATTENDU, :COMPTE, :ECART, :COMPTAGE, :OBSERVATION, :DEVALIDATIONS,\n"
    "  :MONTANT_DEVALIDE, :REIMPRESSIONS)");

} // namespace TillClosingSql
