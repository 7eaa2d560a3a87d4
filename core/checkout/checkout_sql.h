#pragma once

#include <QString>
#include <QStringList>

// The checkout's statements, in one place for the code and the query-plan test.
namespace CheckoutSql {

// A counter sale still open: not validated (VALIDE NULL or "False"). The
// database's own statements (core/data/talvo_objects.sql) say it in their text.
inline const QString openSale = QStringLiteral("(VALIDE is  null or VALIDE ='False')");

// The open counter sales carrying a sale barcode, or a sale number.
inline const QString byBarcode
    = QStringLiteral("Select * from VENT_COMTPOI_CODEBARRE Where %1 and (CODE_BRRE=:T)").arg(openSale);
// The open condition and the number, written as the expression of the index
// IX_VENTE_NUMERO_OUVERT (core/data/talvo_objects.sql), so that it reads only the
// open sales of that number.
inline const QString byNumber = QStringLiteral(
    "Select * from VENT_COMTPOI_CODEBARRE Where (IIF(VALIDE IS NULL OR VALIDE = 'False', N_VENT, NULL)=:T)");

// The lines of one counter sale.
inline const QString Mordif_bon = QStringLiteral(
    "select  *\n"
    "From ARTICLE_VENT_COMPTOIR\n"
    "where (NUM_VENT=:NUM_VENT) and (DAT_TIME_VENT=:DAT_TIME_VENT) and (CODE_BRRE_VENTE=:CODE_BRRE_VENTE)");

// The largest global ticket number.
inline const QString MAX_V = QStringLiteral("Select MAX(NUM_GLOBAL)as nbr\nFrom VENT_COMTPOI_CODEBARRE");

// A basket's validation and its link in the record of money events, in one
// exchange (see TALVO_VALIDER): executed, its answer comes with it, where a
// select would fetch it in a second exchange.
inline const QString validation = QStringLiteral("execute procedure TALVO_VALIDER(:VENTES, :REMIS, :VERSMENT)");

// A sale of the basket validated under the ticket, after a commit whose
// answer was lost.
inline const QString validatedUnderTicket
    = QStringLiteral("select 1 from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = :CLE_AUTO_VENT and NUM_GLOBAL = "
                     ":NUM_GLOBAL and VALIDE = 'True'");

} // namespace CheckoutSql
