#pragma once

#include <QString>

// The receipt's statements, in one place for the code and the query-plan test.
namespace ReceiptSql {

// Every line of every counter sale validated under a global ticket number (the dataset "Ticet").
// "+0" and "||''" keep the optimizer off the key and the VALIDE index: it reads
// the ticket's sales by their number, then their lines by key, whatever the
// index statistics say (those of a new database stay those of empty tables,
// and led it to read every line of the shop: seconds a receipt at a million
// sales).
inline const QString Ticet = QStringLiteral("select  *\n"
                                            "From ARTICLE_VENT_COMPTOIR,VENT_COMTPOI_CODEBARRE \n"
                                            "Where CLE_AUTO_VENT+0=CLE_VENT_AUTO\n"
                                            "And (NUM_GLOBAL=:N)  and (VALIDE||''='True')\n"
                                            "Order by NUM_VENT,NUM_GLOBAL,DAT_TIME_VENT desc");

// The sales list's copy, ordered by the counter sale's date-time instead of the line's.
inline const QString salesListTicet = QStringLiteral("select  *\n"
                                                     "From ARTICLE_VENT_COMPTOIR,VENT_COMTPOI_CODEBARRE \n"
                                                     "Where CLE_AUTO_VENT+0=CLE_VENT_AUTO\n"
                                                     "And (NUM_GLOBAL=:N) and (VALIDE||''='True')\n"
                                                     "Order by NUM_VENT,NUM_GLOBAL,DATE_VENTE desc");

} // namespace ReceiptSql
