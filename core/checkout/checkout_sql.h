#pragma once

#include <QString>
#include <QStringList>

// The checkout's statements, in one place for the code and the query-plan test.
namespace CheckoutSql {

// The open counter sales (VALIDE NULL or "False") carrying a sale barcode, or a sale number.
inline const QString byBarcode = QStringLiteral(
    "Select * from VENT_COMTPOI_CODEBARRE Where (VALIDE is  null or VALIDE ='False') and (CODE_BRRE=:T)");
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

// A basket's validation, in one statement (the procedure, in
// core/data/talvo_objects.sql): the turn for the number, the still-open check of
// every sale, the new number and the updates below. VENTES lists the basket's
// sales, each as "N_VENT@DATE_VENTE;".
inline const QString validation
    = QStringLiteral("execute procedure TALVO_VALIDER_PANIER(:VENTES, :REMIS, :VERSMENT, :CLE_USER_VALIDE)");

// A busy station's place in the queue for the turn (rolled back once its
// validation is over, see core/data/talvo_objects.sql).
inline const QString joinQueue = QStringLiteral("execute procedure TALVO_ENTRER_FILE");

// What the procedure runs for each sale, written here too for the query-plan
// test (which also checks that the procedure holds these very texts).
// How many counter sales of a number and a date-time are still open.
inline const QString openSaleCount
    = QStringLiteral("select count(*) from VENT_COMTPOI_CODEBARRE\n"
                     "where (VALIDE is null or VALIDE='False') and (N_VENT=:N_VENT) and (DATE_VENTE=:DATE_VENTE)");

// One counter sale of the basket validated.
inline const QString Upate_VENT_COMTPOI_CODEBARRE
    = QStringLiteral("Update VENT_COMTPOI_CODEBARRE\n"
                     "Set REMIS=:REMIS,\n"
                     "    VERSMENT=:VERSMENT,\n"
                     "    VALIDE='True' ,\n"
                     "    NUM_GLOBAL=:N,\n"
                     " CLE_USER_VALIDE=:CLE_USER_VALIDE\n"
                     "WHere (N_VENT=:N_VENT) and (DATE_VENTE=:DATE_VENTE)\n"
                     "  and (VALIDE is null or VALIDE='False')");

} // namespace CheckoutSql
