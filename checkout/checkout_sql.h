#pragma once

#include <QString>
#include <QStringList>

// The checkout's statements, in one place for the code and the query-plan test.
namespace CheckoutSql {

// The open counter sales (VALIDE NULL or "False") carrying a sale barcode, or a sale number.
inline const QString byBarcode = QStringLiteral(
    "Select * from VENT_COMTPOI_CODEBARRE Where (VALIDE is  null or VALIDE ='False') and (CODE_BRRE=:T)");
inline const QString byNumber
    = QStringLiteral("Select * from VENT_COMTPOI_CODEBARRE Where (VALIDE is  null or VALIDE ='False') and (N_VENT=:T)");

// The lines of one counter sale.
inline const QString Mordif_bon = QStringLiteral(
    "select  *\n"
    "From ARTICLE_VENT_COMPTOIR\n"
    "where (NUM_VENT=:NUM_VENT) and (DAT_TIME_VENT=:DAT_TIME_VENT) and (CODE_BRRE_VENTE=:CODE_BRRE_VENTE)");

// The largest global ticket number.
inline const QString MAX_V = QStringLiteral("Select MAX(NUM_GLOBAL)as nbr\nFrom VENT_COMTPOI_CODEBARRE");

// Validations of several stations take turns on this row for their number.
inline const QString takeTurn
    = QStringLiteral("update TALVO_NUMEROTATION set VALIDATIONS = VALIDATIONS + 1 where CLE = 1");

// The basket's sales that are still open, read in one statement.
inline QString stillOpenSales(qsizetype saleCount)
{
    QStringList each;
    for (qsizetype i = 0; i < saleCount; ++i)
        each.append(QStringLiteral("(N_VENT=? and DATE_VENTE=?)"));
    return QStringLiteral("select N_VENT, DATE_VENTE from VENT_COMTPOI_CODEBARRE\n"
                          "where (VALIDE is null or VALIDE='False') and (%1)")
        .arg(each.join(QStringLiteral(" or ")));
}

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
