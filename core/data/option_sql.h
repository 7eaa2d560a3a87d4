#pragma once

#include <QString>

// The stored options' statements (table OPTION_CAISSE).
namespace OptionSql {

inline const QString selectAll = QStringLiteral("Select *\nfrom OPTION_CAISSE");
inline const QString updateParam
    = QStringLiteral("update OPTION_CAISSE set PARAM = :PARAM\n"
                     "where ID_POSTE = :ID_POSTE and CLE_UTILSATEUR = :CLE_UTILSATEUR and OPTI = :OPTI");
inline const QString insertOption = QStringLiteral("insert into OPTION_CAISSE (OPTI, PARAM, ID_POSTE, CLE_UTILSATEUR)\n"
                                                   "values (:OPTI, :PARAM, :ID_POSTE, :CLE_UTILSATEUR)");

} // namespace OptionSql
