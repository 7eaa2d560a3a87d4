#pragma once

#include <QString>

// The printer assignments' statements (table ETAT_IMPRIMTION).
namespace PrinterSql {

inline const QString everyRow = QStringLiteral("Select * from ETAT_IMPRIMTION ");
inline const QString rowsOfUser = QStringLiteral("Select * from ETAT_IMPRIMTION WHERE CLS_UTILSATEUR=:CLS_UTILSATEUR");
// The table has no key of its own: a row is found by all its values; rows that
// are equal in every value are one and the same to the user.
inline const QString updateRow
    = QStringLiteral("update ETAT_IMPRIMTION set ETAT = :ETAT, IMPRITION = :IMPRITION, ID_POSTE = :ID_POSTE,\n"
                     "  CLS_UTILSATEUR = :CLS_UTILSATEUR\n"
                     "where ETAT = :OLD_ETAT and IMPRITION = :OLD_IMPRITION and ID_POSTE = :OLD_ID_POSTE\n"
                     "  and CLS_UTILSATEUR = :OLD_CLS_UTILSATEUR\n"
                     "rows 1");
inline const QString insertRow
    = QStringLiteral("insert into ETAT_IMPRIMTION (ETAT, IMPRITION, ID_POSTE, CLS_UTILSATEUR)\n"
                     "values (:ETAT, :IMPRITION, :ID_POSTE, :CLS_UTILSATEUR)");
inline const QString deleteRow = QStringLiteral(
    "delete from ETAT_IMPRIMTION\n"
    "where ETAT = :ETAT and IMPRITION = :IMPRITION and ID_POSTE = :ID_POSTE and CLS_UTILSATEUR = :CLS_UTILSATEUR\n"
    "rows 1");

} // namespace PrinterSql
