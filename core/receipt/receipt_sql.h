#pragma once

#include <QString>

// The receipt's statements, in one place for the code and the query-plan test.

// The receipt's order: by the line's date-time (the checkout), or the sale's (the sales list).
enum class ReceiptOrder { LineTime, SaleTime };

namespace ReceiptSql {

// Every line of every counter sale validated under a global ticket number (the
// dataset "Ticet"), last ordered by a date-time column: the line's for the
// checkout's receipt, the counter sale's for the sales list's. REMISE_RESTANTE
// is what remains of the ticket's discount once its un-validated sales took
// their shares back; ENTAMEE is 1 for a ticket some of whose sales were
// un-validated.
// "+0" and "||''" keep the optimizer off the key and the VALIDE index: it reads
// the ticket's sales by their number, then their lines by key, whatever the
// index statistics say (those of a new database stay those of empty tables,
// and led it to read every line of the shop: seconds a receipt at a million
// sales).
inline QString Ticet(ReceiptOrder order)
{
    return QStringLiteral(
        "select  ARTICLE_VENT_COMPTOIR.*, VENT_COMTPOI_CODEBARRE.*,\n"
        "  TALVO_REMISE_RESTANTE(NUM_GLOBAL, REMIS) as REMISE_RESTANTE,\n"
        "  iif(exists(select 1 from TALVO_TRACE_VENTE t where t.NUM_GLOBAL = VENT_COMTPOI_CODEBARRE.NUM_GLOBAL\n"
        "    and t.ACTION = 'DEVALIDATION'), 1, 0) as ENTAMEE\n"
        "From ARTICLE_VENT_COMPTOIR,VENT_COMTPOI_CODEBARRE \n"
        "Where CLE_AUTO_VENT+0=CLE_VENT_AUTO\n"
        "And (NUM_GLOBAL=:N)  and (VALIDE||''='True')\n"
        "Order by NUM_VENT,NUM_GLOBAL,%1 desc")
        .arg(order == ReceiptOrder::LineTime ? QStringLiteral("DAT_TIME_VENT") : QStringLiteral("DATE_VENTE"));
}

} // namespace ReceiptSql
