/*
 * Holds the SQL that seed and the benchmarks use, along with the queries seed_guard runs to
 * recognise a shop's database. Most statements take named parameters. fillBatch is a Firebird
 * EXECUTE BLOCK with five positional parameters that generates a whole range of sales and their
 * lines inside the server.
 */
#pragma once

#include <QString>

// The statements that fill a database with demo or benchmark data.
namespace SeedSql {

// The cashier of the benchmarks' validations (key 1), unless there is one.
inline const QString benchCashier = QStringLiteral(
    "insert into UTILISA (CLE_USER, NAME, PASS, INFO, BLOQUE) select 1, 'caissier-bench', 'bench', 'Benchmarks', "
    "'False' from RDB$DATABASE where not exists (select 1 from UTILISA where CLE_USER = 1)");

// What makes a database a shop's, which seed leaves alone: sales that were
// validated (a ticket number, even if un-validated since), closings, users
// other than seed's own.
inline const QString ticketedSales
    = QStringLiteral("select count(*) from VENT_COMTPOI_CODEBARRE where VALIDE = 'True' or NUM_GLOBAL is not null");
// The table is looked up in the system catalogue so that the closings count below only runs where
// it exists.
inline const QString closingsTable
    = QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TALVO_CLOTURE'");
inline const QString closings = QStringLiteral("select count(*) from TALVO_CLOTURE");
// The explicit "is null" test is needed: under SQL's "not in", a null NAME gives unknown and would
// never be returned.
inline const QString otherUsers = QStringLiteral(
    "select NAME from UTILISA where NAME is null or NAME not in (:ADMIN, :CASHIER, :BLOCKED, 'caissier-bench') "
    "order by CLE_USER");
// A demo user is added only where neither its key nor its name is taken: a
// password already there is never changed.
inline const QString userTaken
    = QStringLiteral("select count(*) from UTILISA where CLE_USER = :CLE_USER or NAME = :NAME");

inline const QString insertRegister
    = QStringLiteral("insert into CAISSE (CLE_CAISSE, CAISSE, OBS) values (:CLE, :CAISSE, :OBS)");
// CLE_TIERS is always inserted as NULL.
inline const QString insertSale = QStringLiteral(
    "insert into VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, N_VENT, CODE_BRRE, MONTANT, REMIS, VERSMENT, VALIDE, OBS,\n"
    "  POSTE_ID, NUM_GLOBAL, CLE_TIERS, DATE_VENTE, CLE_UTILSA, CLE_USER_VALIDE)\n"
    "values (:CLE, :N_VENT, :CODE, :MONTANT, :REMIS, :VERSMENT, :VALIDE, :OBS, :POSTE, :NUM_GLOBAL, NULL, :DATE,\n"
    "  :UTILSA, :CLE_USER_VALIDE)");
inline const QString insertLine = QStringLiteral(
    "insert into ARTICLE_VENT_COMPTOIR (CLE_COMPTOIR_AUTO, NUM_VENT, DAT_TIME_VENT, QTT, PRIX, CLE_PRODUIT, DES,\n"
    "  COLISAGE, CARTON, CODE_BRRE_VENTE, CLE_VENT_AUTO, MONTANT_ARTICLE_APRE_RESTOURNE)\n"
    "values (:CLE, :NUM_VENT, :DATE, :QTT, :PRIX, :CLE_PRODUIT, :DES, :COLISAGE, :CARTON, :CODE, :CLE_VENTE, "
    ":MONTANT)");
// A ticket's amount paid is the whole basket's, repeated on each of its sales.
inline const QString ticketPaidOnEachSale
    = QStringLiteral("update VENT_COMTPOI_CODEBARRE v set VERSMENT = (select sum(MONTANT) from "
                     "VENT_COMTPOI_CODEBARRE t where t.NUM_GLOBAL = v.NUM_GLOBAL) where NUM_GLOBAL is not null");
// Only VALIDE is reset and NUM_GLOBAL is kept, so ticketedSales still counts a reopened sale.
inline const QString reopenSale
    = QStringLiteral("update VENT_COMTPOI_CODEBARRE set VALIDE = 'False' where CLE_AUTO_VENT = :CLE");

// Generates one sale per key K from FIRST_KEY to LAST_KEY, each with five lines keyed (K-1)*5+L
// (so K=2 gives 6 to 10). The code is '21' plus K padded to ten digits, then an EAN-13 style check
// digit with weights 1 and 3. Example: K=1 gives S=2+3+3=8, check 2, code 2100000000012. With
// AGE=TOTAL-K, there are 400 sales a day, 90 s apart, ending 60 s before TODAY_END. Example: TOTAL
// 1000, K 599 gives AGE 401, N 399, sold 1 day and 150 s earlier. Keys below OPEN_FROM are
// validated with ticket K; the rest stay open.
inline const QString fillBatch = QStringLiteral(R"(
EXECUTE BLOCK (FIRST_KEY INTEGER = ?, LAST_KEY INTEGER = ?, OPEN_FROM INTEGER = ?, TOTAL INTEGER = ?,
               TODAY_END TIMESTAMP = ?)
AS
DECLARE K INTEGER;
DECLARE J INTEGER;
DECLARE S INTEGER;
DECLARE L INTEGER;
DECLARE AGE INTEGER;
DECLARE N INTEGER;
DECLARE CODE VARCHAR(13);
DECLARE WHEN_SOLD TIMESTAMP;
DECLARE AMOUNT NUMERIC(18, 2);
DECLARE QTY NUMERIC(18, 3);
DECLARE PRICE NUMERIC(18, 4);
BEGIN
  K = FIRST_KEY;
  WHILE (K <= LAST_KEY) DO
  BEGIN
    CODE = '21' || LPAD(K, 10, '0');
    S = 0;
    J = 1;
    WHILE (J <= 12) DO
    BEGIN
      S = S + CAST(SUBSTRING(CODE FROM J FOR 1) AS INTEGER) * IIF(MOD(J, 2) = 0, 3, 1);
      J = J + 1;
    END
    CODE = CODE || MOD(10 - MOD(S, 10), 10);
    AGE = TOTAL - K;
    N = 400 - MOD(AGE, 400);
    WHEN_SOLD = DATEADD(SECOND, -(MOD(AGE, 400) * 90) - 60, DATEADD(DAY, -(AGE / 400), TODAY_END));
    AMOUNT = 0;
    L = 1;
    WHILE (L <= 5) DO
    BEGIN
      QTY = 1 + MOD(K + L, 3);
      PRICE = 10 + MOD(K * 7 + L * 13, 500) + 0.25;
      INSERT INTO ARTICLE_VENT_COMPTOIR (CLE_COMPTOIR_AUTO, NUM_VENT, DAT_TIME_VENT, QTT, PRIX, CLE_PRODUIT, DES,
        COLISAGE, CARTON, CODE_BRRE_VENTE, CLE_VENT_AUTO, MONTANT_ARTICLE_APRE_RESTOURNE)
      VALUES ((:"K" - 1) * 5 + :"L", :"N", :"WHEN_SOLD", :"QTY", :"PRICE", 1000 + MOD(:"K" + :"L" * 31, 2000),
        'Article ' || (1000 + MOD(:"K" + :"L" * 31, 2000)), 1, 0, :"CODE", :"K", :"QTY" * :"PRICE");
      AMOUNT = AMOUNT + QTY * PRICE;
      L = L + 1;
    END
    IF (K < OPEN_FROM) THEN
      INSERT INTO VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, N_VENT, CODE_BRRE, MONTANT, REMIS, VERSMENT, VALIDE,
        POSTE_ID, NUM_GLOBAL, DATE_VENTE, CLE_UTILSA, CLE_USER_VALIDE)
      VALUES (:"K", :"N", :"CODE", :"AMOUNT", 0, :"AMOUNT", 'True', 'COMPTOIR-01', :"K", :"WHEN_SOLD", 'vendeur', 2);
    ELSE
      INSERT INTO VENT_COMTPOI_CODEBARRE (CLE_AUTO_VENT, N_VENT, CODE_BRRE, MONTANT, POSTE_ID, DATE_VENTE, CLE_UTILSA)
      VALUES (:"K", :"N", :"CODE", :"AMOUNT", 'COMPTOIR-01', :"WHEN_SOLD", 'vendeur');
    K = K + 1;
  END
END)");

} // namespace SeedSql
