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
    = QStringLiteral("select C.*, (select NAME from TALVO_UTILISATEURS U where U.CLE_USER = C.CLE_USER) as NAME,\n"
                     "  (select EMPREINTE from TALVO_REGISTRE R where R.NUMERO = C.NUMERO_A) as EMPREINTE\n"
                     "from TALVO_CLOTURE C where C.NUMERO = :NUMERO");
inline const QString everyClosing = QStringLiteral(
    "select NUMERO, MOMENT, ID_POSTE, (select NAME from TALVO_UTILISATEURS U where U.CLE_USER = "
    "TALVO_CLOTURE.CLE_USER) as "
    "NAME, NUMERO_DE, NUMERO_A, TICKETS, NET, ATTENDU, COMPTE, ECART from TALVO_CLOTURE order by NUMERO desc");
// The Zs of a day of the server's clock, every drawer.
inline const QString closingsOfDay
    = QStringLiteral("select C.*, (select NAME from TALVO_UTILISATEURS U where U.CLE_USER = C.CLE_USER) as NAME,\n"
                     "  (select EMPREINTE from TALVO_REGISTRE R where R.NUMERO = C.NUMERO_A) as EMPREINTE\n"
                     "from TALVO_CLOTURE C where cast(C.MOMENT as date) = :JOUR order by C.NUMERO");

// A drawer's links in a range of the record: how many validations, their
// nets and discounts (each validation's detail starts "remise=AMOUNT;"), how
// many un-validations, the feedings, the withdrawals, how many tickets shown
// again, and the first moment, as recorded. One pass, no grouping: a sort
// would carry each link's detail.
inline const QString drawerTotals = QStringLiteral(
    "select count(iif(GENRE = 'VALIDATION', 1, null)) as VALIDATIONS,\n"
    "  coalesce(sum(iif(GENRE = 'VALIDATION', MONTANT, null)), 0) as NETS,\n"
    "  coalesce(sum(iif(GENRE = 'VALIDATION' and DETAIL starting with 'remise=',\n"
    "    cast(substring(DETAIL from 8 for position(';' in DETAIL) - 8) as numeric(18, 2)), null)), 0) as REMISES,\n"
    "  count(iif(GENRE = 'DEVALIDATION', 1, null)) as DEVALIDATIONS,\n"
    "  coalesce(sum(iif(GENRE = 'ALIMENTATION', MONTANT, null)), 0) as ALIMENTATIONS,\n"
    "  coalesce(sum(iif(GENRE = 'RETRAIT', MONTANT, null)), 0) as RETRAITS,\n"
    "  count(iif(GENRE = 'TICKET', 1, null)) as REIMPRESSIONS, min(MOMENT) as PREMIER\n"
    "from TALVO_REGISTRE where NUMERO between :DE and :A and ID_POSTE is not distinct from :ID_POSTE");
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
