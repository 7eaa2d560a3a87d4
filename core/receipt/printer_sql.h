#pragma once

#include <QString>

// The printer assignments' statements (table ETAT_IMPRIMTION).
namespace PrinterSql {

inline const QString everyRow = QStringLiteral("Select * from ETAT_IMPRIMTION ");
inline const QString rowsOfUser = QStringLiteral("Select * from ETAT_IMPRIMTION WHERE CLS_UTILSATEUR=:CLS_UTILSATEUR");
// The table has no key of its own: a row is found by all its values; rows that
// are equal in every value are one and the same to the user. Written for the
// cashier logged in at this station (TALVO_IMPRIMANTE).
inline const QString writeRow
    = QStringLiteral("execute procedure TALVO_IMPRIMANTE(:ETAT, :IMPRITION, :OLD_ETAT, :OLD_IMPRITION, :OLD_ID_POSTE,\n"
                     "  :OLD_CLS_UTILSATEUR)");
inline const QString deleteRow
    = QStringLiteral("execute procedure TALVO_IMPRIMANTE_SUPPRIMER(:ETAT, :IMPRITION, :ID_POSTE, :CLS_UTILSATEUR)");

} // namespace PrinterSql
