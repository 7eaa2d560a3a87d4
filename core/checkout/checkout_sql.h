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

// A basket's validation, in one statement (the procedure, in
// core/data/talvo_objects.sql): the turn for the number, the still-open check of
// every sale, the new number and the updates below. VENTES lists the basket's
// sales, each as "N_VENT@DATE_VENTE;".
// The validation procedure, then, in the same exchange, the last link of the
// record of money events and the ticket's sales as validated (each
// "CLE_AUTO_VENT:MONTANT", separated by commas), for the validation's own link.
// Inputs are markers, in the procedure's order; the block's variables are
// written :"NAME", which Qt does not take for parameters.
inline const QString validation = QStringLiteral(R"(
EXECUTE BLOCK (VENTES VARCHAR(8000) = ?, REMIS NUMERIC(18, 2) = ?, VERSMENT NUMERIC(18, 2) = ?,
               CLE_USER_VALIDE INTEGER = ?)
RETURNS (NUM INTEGER, OUVERTES INTEGER, CHANGEES INTEGER, FERMEES VARCHAR(8000), NUMERO BIGINT,
         EMPREINTE VARCHAR(64), VALIDEES VARCHAR(8000))
AS
BEGIN
  EXECUTE PROCEDURE TALVO_VALIDER_PANIER(:"VENTES", :"REMIS", :"VERSMENT", :"CLE_USER_VALIDE")
    RETURNING_VALUES :"NUM", :"OUVERTES", :"CHANGEES", :"FERMEES";
  SELECT FIRST 1 NUMERO, EMPREINTE FROM TALVO_REGISTRE ORDER BY NUMERO DESC INTO :"NUMERO", :"EMPREINTE";
  IF ("NUM" > 0 AND "FERMEES" = '') THEN
    SELECT LIST(CLE_AUTO_VENT || ':' || COALESCE(CAST(MONTANT AS VARCHAR(30)), ''), ',')
      FROM VENT_COMTPOI_CODEBARRE WHERE NUM_GLOBAL = :"NUM" AND VALIDE || '' = 'True' INTO :"VALIDEES";
  SUSPEND;
END)");

// A busy station's place in the queue for the turn (rolled back once its
// validation is over, see core/data/talvo_objects.sql).
inline const QString joinQueue = QStringLiteral("execute procedure TALVO_ENTRER_FILE");

} // namespace CheckoutSql
