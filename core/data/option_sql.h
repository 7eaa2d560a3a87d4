#pragma once

#include <QString>

// The stored options' statements (table OPTION_CAISSE): read whole, written
// one by one for the cashier logged in at this station (TALVO_OPTION).
namespace OptionSql {

inline const QString selectAll = QStringLiteral("Select *\nfrom OPTION_CAISSE");
inline const QString writeOption = QStringLiteral("execute procedure TALVO_OPTION(:P_OPTI, :P_PARAM)");

} // namespace OptionSql
