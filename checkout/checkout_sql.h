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

// The rest of a validation, once its transaction has taken its turn, in one
// statement, so that it costs one exchange with the server instead of one per
// statement: the statements above run inside it, their ":NAME" being the
// block's variables. The values are the program's own numbers and date-times,
// written as literals (see validation.cpp).
// It returns NUM (0: nothing validated), OUVERTES (the open sales found),
// CHANGEES (the sales changed) and FERMEES (the numbers of the sales no longer
// open, each followed by a comma).
struct ValidationBlockRow
{
    QString number; // N_VENT, as a literal
    QString dateTime; // DATE_VENTE, as a literal
};
inline QString validationBlock(
    const QList<ValidationBlockRow> &rows, const QString &discount, const QString &paid, const QString &userKey)
{
    QString checks;
    QString updates;
    for (const ValidationBlockRow &row : rows) {
        const QString place = QStringLiteral("  N_VENT = %1;\n  DATE_VENTE = %2;\n").arg(row.number, row.dateTime);
        checks += place
            + QStringLiteral("  %1 into :T;\n  if (T = 0) then FERMEES = FERMEES || N_VENT || ',';\n"
                             "  OUVERTES = OUVERTES + T;\n")
                  .arg(openSaleCount);
        updates
            += place + QStringLiteral("  %1;\n  CHANGEES = CHANGEES + row_count;\n").arg(Upate_VENT_COMTPOI_CODEBARRE);
    }
    return QStringLiteral("execute block returns (NUM integer, OUVERTES integer, CHANGEES integer, FERMEES "
                          "varchar(8000))\n"
                          "as\n"
                          "declare variable REMIS numeric(18, 2) = %1;\n"
                          "declare variable VERSMENT numeric(18, 2) = %2;\n"
                          "declare variable CLE_USER_VALIDE integer = %3;\n"
                          "declare variable N integer;\n"
                          "declare variable N_VENT integer;\n"
                          "declare variable DATE_VENTE timestamp;\n"
                          "declare variable T integer;\n"
                          "begin\n"
                          "  NUM = 0; OUVERTES = 0; CHANGEES = 0; FERMEES = '';\n"
                          "%4"
                          "  if (FERMEES <> '') then begin suspend; exit; end\n"
                          "  %5 into :N;\n"
                          "  N = coalesce(N, 0) + 1;\n"
                          "  NUM = N;\n"
                          "%6"
                          "  suspend;\n"
                          "end")
        .arg(discount, paid, userKey, checks, MAX_V, updates);
}

} // namespace CheckoutSql
