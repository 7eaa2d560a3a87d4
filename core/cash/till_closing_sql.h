#pragma once

#include <QString>

// The closings of the till, in one place for the code and the query-plan test.
namespace TillClosingSql {

// What the station's Z would say now (see TALVO_CHIFFRES_Z).
inline const QString figuresNow = QStringLiteral("execute procedure TALVO_CHIFFRES_Z(:P_ID_POSTE)");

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

// The Z recorded, with its figures read by the database under the turn (see
// TALVO_CLOTURER).
inline const QString recordClosing
    = QStringLiteral("execute procedure TALVO_CLOTURER(:P_PRECEDENT, :P_COMPTAGE, :P_COUPURES,\n"
                     "  :P_OBSERVATION)");

} // namespace TillClosingSql
