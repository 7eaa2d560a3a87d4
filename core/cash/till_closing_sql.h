#pragma once

#include <QString>

// The closings of the till, in one place for the code and the query-plan test.
namespace TillClosingSql {

// Where a station's next Z starts: after the link of its own last Z, or of the
// last closing made by days (no NUMERO_DE), which covered every drawer.
inline const QString stationLastClosing
    = QStringLiteral("select first 1 NUMERO, NUMERO_A, MOMENT from TALVO_CLOTURE\n"
                     "where ID_POSTE is not distinct from :ID_POSTE or NUMERO_DE is null order by NUMERO desc");
inline const QString lastNumber = QStringLiteral("select first 1 NUMERO from TALVO_CLOTURE order by NUMERO desc");
inline const QString serverNow = QStringLiteral("select cast('NOW' as timestamp) from RDB$DATABASE");

inline const QString closingByNumber
    = QStringLiteral("select C.*, (select NAME from UTILISA U where U.CLE_USER = C.CLE_USER) as NAME,\n"
                     "  (select EMPREINTE from TALVO_REGISTRE R where R.NUMERO = C.NUMERO_A) as EMPREINTE\n"
                     "from TALVO_CLOTURE C where C.NUMERO = :NUMERO");
inline const QString everyClosing = QStringLiteral(
    "select NUMERO, MOMENT, ID_POSTE, (select NAME from UTILISA where UTILISA.CLE_USER = TALVO_CLOTURE.CLE_USER) as "
    "NAME, NUMERO_DE, NUMERO_A, TICKETS, NET, ATTENDU, COMPTE, ECART from TALVO_CLOTURE order by NUMERO desc");
// The Zs of a day of the server's clock, every drawer.
inline const QString closingsOfDay
    = QStringLiteral("select C.*, (select NAME from UTILISA U where U.CLE_USER = C.CLE_USER) as NAME,\n"
                     "  (select EMPREINTE from TALVO_REGISTRE R where R.NUMERO = C.NUMERO_A) as EMPREINTE\n"
                     "from TALVO_CLOTURE C where cast(C.MOMENT as date) = :JOUR order by C.NUMERO");

// A drawer's links in a range of the record, by kind: how many, their amounts,
// and for the validations their discounts (each validation's detail starts
// "remise=AMOUNT;"); the first moment, as recorded.
inline const QString drawerTotals = QStringLiteral(
    "select GENRE, count(*) as NOMBRE, coalesce(sum(MONTANT), 0) as MONTANT,\n"
    "  coalesce(sum(iif(GENRE = 'VALIDATION' and DETAIL starting with 'remise=',\n"
    "    cast(substring(DETAIL from 8 for position(';' in DETAIL) - 8) as numeric(18, 2)), null)), 0) as REMISE,\n"
    "  min(MOMENT) as PREMIER\n"
    "from TALVO_REGISTRE where NUMERO between :DE and :A and ID_POSTE is not distinct from :ID_POSTE\n"
    "group by GENRE");
// Its un-validations and deletions of movements, each on its own.
inline const QString drawerCorrections
    = QStringLiteral("select NUMERO, GENRE, NUM_GLOBAL, MONTANT, DETAIL from TALVO_REGISTRE\n"
                     "where NUMERO between :DE and :A and ID_POSTE is not distinct from :ID_POSTE\n"
                     "  and GENRE in ('DEVALIDATION', 'SUPPRESSION')");
// A ticket's validation, going back from one of its links; then its
// un-validations from there.
inline const QString ticketValidation = QStringLiteral(
    "select first 1 NUMERO, DETAIL from TALVO_REGISTRE\n"
    "where NUMERO < :NUMERO and NUM_GLOBAL = :NUM_GLOBAL and GENRE = 'VALIDATION' order by NUMERO desc");
inline const QString ticketUnvalidations
    = QStringLiteral("select DETAIL from TALVO_REGISTRE\n"
                     "where NUMERO between :DE and :A and NUM_GLOBAL = :NUM_GLOBAL and GENRE = 'DEVALIDATION'");

inline const QString recordClosing = QStringLiteral(
    "insert into TALVO_CLOTURE (NUMERO, MOMENT, ID_POSTE, CLE_USER, DU, AU, TICKETS, VENTES, REMISES, NET,\n"
    "  ALIMENTATIONS, RETRAITS, ATTENDU, COMPTE, ECART, COMPTAGE, OBSERVATION, DEVALIDATIONS, MONTANT_DEVALIDE,\n"
    "  REIMPRESSIONS, NUMERO_DE, NUMERO_A, COUPURES) values (:NUMERO, :MOMENT, :ID_POSTE, :CLE_USER, :DU, :AU,\n"
    "  :TICKETS, :VENTES, :REMISES, :NET, :ALIMENTATIONS, :RETRAITS, :ATTENDU, :COMPTE, :ECART, :COMPTAGE,\n"
    "  :OBSERVATION, :DEVALIDATIONS, :MONTANT_DEVALIDE, :REIMPRESSIONS, :NUMERO_DE, :NUMERO_A, :COUPURES)");

} // namespace TillClosingSql
