/* The objects TALVO adds to the shop's database: its numbering row, the
   validation procedure, the sales list's trace and the indexes that keep the
   checkout fast as the tables grow, the users' view and procedures that keep
   the passwords from the stations. "talvo-db create" runs this after
   schema.sql; "talvo-db upgrade" adds, one by one, the objects an existing
   database lacks. Each object starts with a line "-- KIND NAME" (TABLE, ROW,
   PROCEDURE, VIEW, INDEX, or COLUMN TABLE.NAME); its statements end with the
   terminator in force (";", or the one "SET TERM" gives). */

/* The scan path looks sales up by barcode. */
-- INDEX IX_VENTE_CODE_BRRE
CREATE INDEX IX_VENTE_CODE_BRRE ON VENT_COMTPOI_CODEBARRE (CODE_BRRE);

/* The open sales of a number: the number of an open sale (VALIDE NULL or
   "False"), NULL once validated. The sale-number lookup reads one short range,
   however many days share the number. A validation moves its sales' entries
   together, among the NULL ones in the order of the rows, where an index on
   (VALIDE, N_VENT) took one page per sale (each number's validated sales of
   every day), each written at the commit. It replaces that index, which the
   second statement drops where an earlier TALVO made it. No index starts with
   N_VENT alone: the optimizer would take it for the validation, and read every
   day's sale of that number. */
-- INDEX IX_VENTE_NUMERO_OUVERT
CREATE INDEX IX_VENTE_NUMERO_OUVERT ON VENT_COMTPOI_CODEBARRE
    COMPUTED BY (IIF(VALIDE IS NULL OR VALIDE = 'False', N_VENT, NULL));
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_VENTE_OUVERTE_N_VENT')) THEN
    EXECUTE STATEMENT 'DROP INDEX IX_VENTE_OUVERTE_N_VENT';
END^
SET TERM ; ^

/* Validation and un-validation find a sale by its date-time and number. */
-- INDEX IX_VENTE_DATE_N_VENT
CREATE INDEX IX_VENTE_DATE_N_VENT ON VENT_COMTPOI_CODEBARRE (DATE_VENTE, N_VENT);

/* MAX(NUM_GLOBAL) for the next ticket number, and the receipt by ticket number. */
-- INDEX IX_VENTE_NUM_GLOBAL
CREATE DESCENDING INDEX IX_VENTE_NUM_GLOBAL ON VENT_COMTPOI_CODEBARRE (NUM_GLOBAL);

/* Listings by day: "CAST(DATE_VENTE as date) between :d and :d1". */
-- INDEX IX_VENTE_JOUR
CREATE INDEX IX_VENTE_JOUR ON VENT_COMTPOI_CODEBARRE COMPUTED BY (CAST(DATE_VENTE AS DATE));

/* The day of the discounted sales alone, NULL for the others: the cash
   journal reads a period's discounts without reading its other sales. */
-- INDEX IX_VENTE_JOUR_REMISE
CREATE INDEX IX_VENTE_JOUR_REMISE ON VENT_COMTPOI_CODEBARRE
    COMPUTED BY (IIF(REMIS <> 0, CAST(DATE_VENTE AS DATE), NULL));

/* The sales list's search by number, every day and state: "(n_vent + 0 = :num_vent)".
   An expression index, so that only that statement can take it (see above). */
-- INDEX IX_VENTE_NUMERO_LISTE
CREATE INDEX IX_VENTE_NUMERO_LISTE ON VENT_COMTPOI_CODEBARRE COMPUTED BY (N_VENT + 0);

/* One row that every validation of a basket updates first, in the transaction
   that draws its global ticket number: validations of all the stations take
   turns, so that two of them never draw the same number. */
-- TABLE TALVO_NUMEROTATION
CREATE TABLE TALVO_NUMEROTATION (
    CLE         INTEGER NOT NULL,
    VALIDATIONS BIGINT DEFAULT 0 NOT NULL,
    CONSTRAINT PK_TALVO_NUMEROTATION PRIMARY KEY (CLE)
);

/* Its one row, counting from the largest ticket number the database holds. */
-- ROW TALVO_NUMEROTATION
INSERT INTO TALVO_NUMEROTATION (CLE, VALIDATIONS)
    SELECT 1, COALESCE(MAX(NUM_GLOBAL), 0) FROM VENT_COMTPOI_CODEBARRE;

/* A basket's validation, in one statement, so that it costs one exchange with
   the server. VENTES lists the basket's sales by key, each as "CLE_AUTO_VENT;"
   (a station of an earlier TALVO gives "N_VENT@DATE_VENTE;" instead, which
   stands for the one open sale of that number and moment, if there is exactly
   one). First each of these sales is validated, if still open, with the
   discount, the amount paid and the cashier: a sale that another program is
   changing is waited for here, before the turn, so that no till waits behind
   it. Then the turn for the number (the numbering row), the new global ticket
   number (the largest plus one), written on exactly these sales.
   It returns NUM (0: nothing validated, -1: the numbering row is missing,
   -2: the cashier is no longer a user who may log in, -3: the discount is not
   between 0 and the basket's total, or the amount paid is not the total less
   the discount), OUVERTES (the sales found open), CHANGEES (the sales given
   the number) and FERMEES (each entry of VENTES no longer open, as given,
   followed by a comma). Whenever NUM is not positive or FERMEES not empty, the
   caller rolls back: the sales validated on the way are not kept. */
-- PROCEDURE TALVO_VALIDER_PANIER
SET TERM ^ ;
CREATE PROCEDURE TALVO_VALIDER_PANIER (
    VENTES          VARCHAR(8000),
    REMIS           NUMERIC(18, 2),
    VERSMENT        NUMERIC(18, 2),
    CLE_USER_VALIDE INTEGER)
RETURNS (
    NUM      INTEGER,
    OUVERTES INTEGER,
    CHANGEES INTEGER,
    FERMEES  VARCHAR(8000))
AS
DECLARE VARIABLE RESTE      VARCHAR(8000);
DECLARE VARIABLE VENTE      VARCHAR(60);
DECLARE VARIABLE CLES       VARCHAR(8000);
DECLARE VARIABLE CLE        INTEGER;
DECLARE VARIABLE N_VENT     INTEGER;
DECLARE VARIABLE DATE_VENTE TIMESTAMP;
DECLARE VARIABLE MONTANT    NUMERIC(18, 2);
DECLARE VARIABLE TOTAL      NUMERIC(18, 2);
DECLARE VARIABLE T          INTEGER;
BEGIN
  NUM = 0; OUVERTES = 0; CHANGEES = 0; FERMEES = ''; CLES = ''; TOTAL = 0;
  /* Only a cashier who may still log in validates: one deleted or blocked
     since logging in at this station validates nothing (NUM -2). */
  IF (NOT EXISTS (SELECT 1 FROM UTILISA WHERE CLE_USER = :CLE_USER_VALIDE AND BLOQUE = 'False')) THEN
  BEGIN
    NUM = -2;
    EXIT;
  END
  RESTE = VENTES;
  WHILE (RESTE <> '') DO
  BEGIN
    VENTE = SUBSTRING(RESTE FROM 1 FOR POSITION(';' IN RESTE) - 1);
    RESTE = SUBSTRING(RESTE FROM POSITION(';' IN RESTE) + 1);
    CLE = NULL;
    IF (POSITION('@' IN VENTE) = 0) THEN
      CLE = CAST(VENTE AS INTEGER);
    ELSE IF (POSITION('@' IN VENTE) < CHAR_LENGTH(VENTE)) THEN
    BEGIN
      N_VENT = CAST(SUBSTRING(VENTE FROM 1 FOR POSITION('@' IN VENTE) - 1) AS INTEGER);
      DATE_VENTE = CAST(SUBSTRING(VENTE FROM POSITION('@' IN VENTE) + 1) AS TIMESTAMP);
      SELECT MIN(CLE_AUTO_VENT), COUNT(*) FROM VENT_COMTPOI_CODEBARRE
        WHERE (VALIDE IS NULL OR VALIDE = 'False') AND N_VENT = :N_VENT AND DATE_VENTE = :DATE_VENTE
        INTO :CLE, :T;
      IF (T <> 1) THEN CLE = NULL;
    END
    MONTANT = NULL;
    UPDATE VENT_COMTPOI_CODEBARRE
      SET REMIS = :REMIS, VERSMENT = :VERSMENT, VALIDE = 'True', CLE_USER_VALIDE = :CLE_USER_VALIDE
      WHERE CLE_AUTO_VENT = :CLE AND (VALIDE IS NULL OR VALIDE = 'False')
      RETURNING MONTANT INTO :MONTANT;
    IF (ROW_COUNT = 1) THEN
    BEGIN
      OUVERTES = OUVERTES + 1;
      TOTAL = TOTAL + COALESCE(MONTANT, 0);
      CLES = CLES || CLE || ';';
    END
    ELSE
      FERMEES = FERMEES || IIF(POSITION('@' IN VENTE) = 0, VENTE, LEFT(VENTE, POSITION('@' IN VENTE) - 1)) || ',';
  END
  IF (FERMEES <> '' OR OUVERTES = 0) THEN EXIT;
  IF (REMIS IS NULL OR REMIS < 0 OR REMIS > TOTAL OR VERSMENT IS DISTINCT FROM TOTAL - REMIS) THEN
  BEGIN
    NUM = -3;
    EXIT;
  END
  UPDATE TALVO_NUMEROTATION SET VALIDATIONS = VALIDATIONS + 1 WHERE CLE = 1;
  IF (ROW_COUNT <> 1) THEN
  BEGIN
    NUM = -1;
    EXIT;
  END
  /* The turn is this transaction's from now on, with the time it was taken:
     a holder that stops here, idle, past the lease's bound is ended by a
     waiting station (see TurnLease). */
  T = RDB$SET_CONTEXT('USER_TRANSACTION', 'TALVO_TOUR', CAST('NOW' AS TIMESTAMP));
  SELECT MAX(NUM_GLOBAL) FROM VENT_COMTPOI_CODEBARRE INTO :NUM;
  NUM = COALESCE(NUM, 0) + 1;
  WHILE (CLES <> '') DO
  BEGIN
    CLE = CAST(SUBSTRING(CLES FROM 1 FOR POSITION(';' IN CLES) - 1) AS INTEGER);
    CLES = SUBSTRING(CLES FROM POSITION(';' IN CLES) + 1);
    UPDATE VENT_COMTPOI_CODEBARRE SET NUM_GLOBAL = :NUM WHERE CLE_AUTO_VENT = :CLE;
    CHANGEES = CHANGEES + ROW_COUNT;
  END
END^
SET TERM ; ^

/* What the sales list did: each un-validation, with what it erased, written in
   the same transaction, and each ticket shown again. ACTION is "DEVALIDATION"
   or "TICKET"; QUAND is the server's time. */
-- TABLE TALVO_TRACE_VENTE
CREATE TABLE TALVO_TRACE_VENTE (
    CLE             BIGINT GENERATED BY DEFAULT AS IDENTITY,
    QUAND           TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
    ACTION          VARCHAR(20) NOT NULL,
    ID_POSTE        VARCHAR(30),
    CLE_USER        INTEGER,
    CLE_AUTO_VENT   INTEGER,
    N_VENT          INTEGER,
    NUM_GLOBAL      INTEGER,
    ANCIEN_REMIS    NUMERIC(18, 2),
    ANCIEN_VERSMENT NUMERIC(18, 2),
    CONSTRAINT PK_TALVO_TRACE_VENTE PRIMARY KEY (CLE)
);

/* The record of money events: every validation, un-validation, ticket shown
   again, cash movement, deletion of one, and closing of the till, one row
   each, written in the event's own transaction after the numbering turn, so
   that the links follow one another. Rows are only ever added. EMPREINTE is
   the SHA-256 (hex) of PRECEDENT, a line feed, and the row's own content;
   PRECEDENT is the EMPREINTE of the row before (64 zeros for the first).
   One index only, the key, descending for the last link: each page an event
   changes is one more written at every commit. */
-- TABLE TALVO_REGISTRE
CREATE TABLE TALVO_REGISTRE (
    NUMERO     BIGINT NOT NULL,
    MOMENT     TIMESTAMP NOT NULL,
    GENRE      VARCHAR(20) NOT NULL,
    ID_POSTE   VARCHAR(60),
    CLE_USER   INTEGER,
    NUM_GLOBAL INTEGER,
    MONTANT    NUMERIC(18, 2),
    DETAIL     VARCHAR(8000) NOT NULL,
    PRECEDENT  VARCHAR(64) CHARACTER SET ASCII NOT NULL,
    EMPREINTE  VARCHAR(64) CHARACTER SET ASCII NOT NULL,
    CONSTRAINT PK_TALVO_REGISTRE PRIMARY KEY (NUMERO) USING DESCENDING INDEX PK_TALVO_REGISTRE
);

/* A basket's validation with its link in the record: TALVO_VALIDER_PANIER,
   then the record's last link (NUMERO, EMPREINTE) and the ticket's sales as
   validated (VALIDEES: each "CLE_AUTO_VENT:MONTANT", separated by
   commas). When they are what the station foresaw (the P_ inputs: the link it
   would make after its last one, with its hash, the ticket number after its
   last one, the basket's sales), the validation's link is written here too
   (INSCRIT 1): one exchange with the server. Otherwise (INSCRIT 0) the
   station writes it from what is returned, in the same transaction. */
-- PROCEDURE TALVO_VALIDER_INSCRIRE
SET TERM ^ ;
CREATE PROCEDURE TALVO_VALIDER_INSCRIRE (
    VENTES          VARCHAR(8000),
    REMIS           NUMERIC(18, 2),
    VERSMENT        NUMERIC(18, 2),
    CLE_USER_VALIDE INTEGER,
    P_NUMERO        BIGINT,
    P_PRECEDENT     VARCHAR(64) CHARACTER SET ASCII,
    P_NUM           INTEGER,
    P_VALIDEES      VARCHAR(8000) CHARACTER SET ASCII,
    P_MOMENT        TIMESTAMP,
    P_ID_POSTE      VARCHAR(60),
    P_MONTANT       NUMERIC(18, 2),
    P_DETAIL        VARCHAR(8000) CHARACTER SET ASCII,
    P_EMPREINTE     VARCHAR(64) CHARACTER SET ASCII)
RETURNS (
    NUM       INTEGER,
    OUVERTES  INTEGER,
    CHANGEES  INTEGER,
    FERMEES   VARCHAR(8000),
    NUMERO    BIGINT,
    EMPREINTE VARCHAR(64) CHARACTER SET ASCII,
    VALIDEES  VARCHAR(8000) CHARACTER SET ASCII,
    INSCRIT   INTEGER)
AS
BEGIN
  INSCRIT = 0;
  EXECUTE PROCEDURE TALVO_VALIDER_PANIER(:VENTES, :REMIS, :VERSMENT, :CLE_USER_VALIDE)
    RETURNING_VALUES :NUM, :OUVERTES, :CHANGEES, :FERMEES;
  SELECT FIRST 1 NUMERO, EMPREINTE FROM TALVO_REGISTRE ORDER BY NUMERO DESC INTO :NUMERO, :EMPREINTE;
  IF (NUM > 0 AND FERMEES = '') THEN
  BEGIN
    /* In the order of the index, which is that of the rows: by key, for
       sales written in that order; in another, the link is written by the
       station. */
    SELECT LIST(CLE_AUTO_VENT || ':' || COALESCE(CAST(MONTANT AS VARCHAR(30)), ''), ',')
      FROM VENT_COMTPOI_CODEBARRE WHERE NUM_GLOBAL = :NUM AND VALIDE || '' = 'True' INTO :VALIDEES;
    IF (NUM = P_NUM AND VALIDEES = P_VALIDEES AND NUMERO = P_NUMERO - 1 AND EMPREINTE = P_PRECEDENT
        AND OUVERTES = CHANGEES) THEN
    BEGIN
      INSERT INTO TALVO_REGISTRE (NUMERO, MOMENT, GENRE, ID_POSTE, CLE_USER, NUM_GLOBAL, MONTANT, DETAIL,
        PRECEDENT, EMPREINTE)
      VALUES (:P_NUMERO, :P_MOMENT, 'VALIDATION', :P_ID_POSTE, :CLE_USER_VALIDE, :NUM, :P_MONTANT, :P_DETAIL,
        :P_PRECEDENT, :P_EMPREINTE);
      INSCRIT = 1;
    END
  END
  SUSPEND;
END^
SET TERM ; ^

/* A money event's link in the record, with the turn: the numbering row that
   validations update first (its value stays), marked with its time for the
   lease (see TurnLease), then the record's last link (NUMERO, EMPREINTE), and
   the event's own link when it is the one the station foresaw (INSCRIT 1):
   the link P_NUMERO after the link P_NUMERO - 1 whose hash is P_PRECEDENT.
   Otherwise (INSCRIT 0) the station writes it from what is returned, in the
   same transaction. TAKEN is 0 when the numbering row is missing. */
-- PROCEDURE TALVO_INSCRIRE
SET TERM ^ ;
CREATE PROCEDURE TALVO_INSCRIRE (
    P_NUMERO     BIGINT,
    P_PRECEDENT  VARCHAR(64) CHARACTER SET ASCII,
    P_MOMENT     TIMESTAMP,
    P_GENRE      VARCHAR(20),
    P_ID_POSTE   VARCHAR(60),
    P_CLE_USER   INTEGER,
    P_NUM_GLOBAL INTEGER,
    P_MONTANT    NUMERIC(18, 2),
    P_DETAIL     VARCHAR(8000),
    P_EMPREINTE  VARCHAR(64) CHARACTER SET ASCII)
RETURNS (
    TAKEN     INTEGER,
    NUMERO    BIGINT,
    EMPREINTE VARCHAR(64) CHARACTER SET ASCII,
    INSCRIT   INTEGER)
AS
DECLARE VARIABLE POSE INTEGER;
BEGIN
  INSCRIT = 0;
  UPDATE TALVO_NUMEROTATION SET VALIDATIONS = VALIDATIONS WHERE CLE = 1;
  TAKEN = ROW_COUNT;
  POSE = RDB$SET_CONTEXT('USER_TRANSACTION', 'TALVO_TOUR', CAST('NOW' AS TIMESTAMP));
  SELECT FIRST 1 NUMERO, EMPREINTE FROM TALVO_REGISTRE ORDER BY NUMERO DESC INTO :NUMERO, :EMPREINTE;
  IF (TAKEN = 1 AND NUMERO = P_NUMERO - 1 AND EMPREINTE = P_PRECEDENT) THEN
  BEGIN
    INSERT INTO TALVO_REGISTRE (NUMERO, MOMENT, GENRE, ID_POSTE, CLE_USER, NUM_GLOBAL, MONTANT, DETAIL,
      PRECEDENT, EMPREINTE)
    VALUES (:P_NUMERO, :P_MOMENT, :P_GENRE, :P_ID_POSTE, :P_CLE_USER, :P_NUM_GLOBAL, :P_MONTANT, COALESCE(:P_DETAIL, ''),
      :P_PRECEDENT, :P_EMPREINTE);
    INSCRIT = 1;
  END
  SUSPEND;
END^
SET TERM ; ^

/* The closings of the till (Z), numbered from 1: the days they cover, their
   figures as they stood when recorded, the drawer as counted (COMPTAGE: each
   "denomination=count", separated by ";"), and what was un-validated and
   shown again since the closing before (from the record of money events).
   A closing is itself an event of the record. */
-- TABLE TALVO_CLOTURE
CREATE TABLE TALVO_CLOTURE (
    NUMERO               INTEGER NOT NULL,
    MOMENT               TIMESTAMP NOT NULL,
    ID_POSTE             VARCHAR(60),
    CLE_USER             INTEGER,
    DU                   DATE NOT NULL,
    AU                   DATE NOT NULL,
    TICKETS              INTEGER NOT NULL,
    VENTES               NUMERIC(18, 2) NOT NULL,
    REMISES              NUMERIC(18, 2) NOT NULL,
    NET                  NUMERIC(18, 2) NOT NULL,
    ALIMENTATIONS        NUMERIC(18, 2) NOT NULL,
    RETRAITS             NUMERIC(18, 2) NOT NULL,
    ATTENDU              NUMERIC(18, 2) NOT NULL,
    COMPTE               NUMERIC(18, 2) NOT NULL,
    ECART                NUMERIC(18, 2) NOT NULL,
    COMPTAGE             VARCHAR(2000),
    OBSERVATION          VARCHAR(200),
    DEVALIDATIONS        INTEGER NOT NULL,
    MONTANT_DEVALIDE     NUMERIC(18, 2) NOT NULL,
    REIMPRESSIONS        INTEGER NOT NULL,
    CONSTRAINT PK_TALVO_CLOTURE PRIMARY KEY (NUMERO) USING DESCENDING INDEX PK_TALVO_CLOTURE
);

/* A Z covers one drawer: the events its station recorded in the record of
   money events from link NUMERO_DE to its own link NUMERO_A; the station's
   next Z starts after it. Closings made by days, before, covered every drawer:
   they keep their rows, without NUMERO_DE, and get the number of their own
   link ("z=NUMERO;..."), after which the next Z of every station starts. */
-- COLUMN TALVO_CLOTURE.NUMERO_DE
ALTER TABLE TALVO_CLOTURE ADD NUMERO_DE BIGINT;

-- COLUMN TALVO_CLOTURE.NUMERO_A
ALTER TABLE TALVO_CLOTURE ADD NUMERO_A BIGINT;
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE LIEN BIGINT;
DECLARE VARIABLE DETAIL VARCHAR(8000);
BEGIN
  FOR SELECT NUMERO, DETAIL FROM TALVO_REGISTRE WHERE GENRE = 'CLOTURE' AND DETAIL STARTING WITH 'z='
    INTO :LIEN, :DETAIL DO
    UPDATE TALVO_CLOTURE SET NUMERO_A = :LIEN
      WHERE NUMERO = CAST(SUBSTRING(:DETAIL FROM 3 FOR POSITION(';' IN :DETAIL) - 3) AS INTEGER)
        AND NUMERO_A IS NULL;
END^
SET TERM ; ^

/* The labels of the notes and coins counted, in the order of COMPTAGE,
   separated by ";". */
-- COLUMN TALVO_CLOTURE.COUPURES
ALTER TABLE TALVO_CLOTURE ADD COUPURES VARCHAR(2000);

/* The lines grids select by (number, date-time, barcode); the receipt joins by key. */
-- INDEX IX_ARTICLE_VENTE
CREATE INDEX IX_ARTICLE_VENTE ON ARTICLE_VENT_COMPTOIR (NUM_VENT, DAT_TIME_VENT, CODE_BRRE_VENTE);

-- INDEX IX_ARTICLE_CLE_VENTE
CREATE INDEX IX_ARTICLE_CLE_VENTE ON ARTICLE_VENT_COMPTOIR (CLE_VENT_AUTO);

/* The printer rows a user sees, by report. */
-- INDEX IX_ETAT_UTILISATEUR
CREATE INDEX IX_ETAT_UTILISATEUR ON ETAT_IMPRIMTION (CLS_UTILSATEUR, ETAT);

/* Cash movements by day. */
-- INDEX IX_ALIMONTATION_DATE
CREATE INDEX IX_ALIMONTATION_DATE ON ALIMONTATION_CASEE (DATE_ALIMONTATION);

-- INDEX IX_ALIMONTATION_JOUR
CREATE INDEX IX_ALIMONTATION_JOUR ON ALIMONTATION_CASEE COMPUTED BY (CAST(DATE_ALIMONTATION AS DATE));

-- INDEX IX_RETRIAE_DATE
CREATE INDEX IX_RETRIAE_DATE ON RETRIAE_CASSE (DATE_RETRIAE);

-- INDEX IX_RETRIAE_JOUR
CREATE INDEX IX_RETRIAE_JOUR ON RETRIAE_CASSE COMPUTED BY (CAST(DATE_RETRIAE AS DATE));

/* The users as the stations read them: every column but the password. The
   stations' database user reads no password: the login and the writes of
   users go through the procedures below, which compare it on the server. */
-- VIEW TALVO_UTILISATEURS
CREATE VIEW TALVO_UTILISATEURS (CLE_USER, NAME, INFO, BLOQUE, POSTE) AS
    SELECT CLE_USER, NAME, INFO, BLOQUE, POSTE FROM UTILISA;
GRANT SELECT ON UTILISA TO VIEW TALVO_UTILISATEURS;

/* The login: the key of each user who may log in (BLOQUE "False") with this
   name and exactly this password. Firebird ignores trailing blanks when it
   compares texts: "1234 " typed is refused for "1234", as stored or
   blank-padded by a fixed-width column. */
-- PROCEDURE TALVO_CONNEXION
SET TERM ^ ;
CREATE PROCEDURE TALVO_CONNEXION (
    P_NAME VARCHAR(40),
    P_PASS VARCHAR(100))
RETURNS (
    CLE_USER INTEGER)
AS
BEGIN
  FOR SELECT CLE_USER FROM UTILISA
    WHERE BLOQUE = 'False' AND NAME = :P_NAME AND PASS = :P_PASS
      AND (CHAR_LENGTH(PASS) = CHAR_LENGTH(:P_PASS) OR CHAR_LENGTH(TRIM(TRAILING FROM PASS)) = CHAR_LENGTH(:P_PASS))
    INTO :CLE_USER DO
    SUSPEND;
END^
SET TERM ; ^
GRANT SELECT ON UTILISA TO PROCEDURE TALVO_CONNEXION;

/* The writes of users, each allowed only with the administrator's (user 1)
   exact password, ADMIN_PASS: FAIT is -1 when it is refused (nothing
   written), 0 when the user is not there, 1 when done. A NULL PASS keeps the
   user's password. UTILISA_IU, the shop's, does the writing. */
-- PROCEDURE TALVO_UTILISATEUR_IU
SET TERM ^ ;
CREATE PROCEDURE TALVO_UTILISATEUR_IU (
    ADMIN_PASS VARCHAR(100),
    CLE_USER   INTEGER,
    NAME       VARCHAR(40),
    PASS       VARCHAR(20),
    INFO       VARCHAR(100),
    BLOQUE     VARCHAR(5),
    POSTE      VARCHAR(50))
RETURNS (
    FAIT INTEGER)
AS
BEGIN
  FAIT = -1;
  IF (NOT EXISTS (SELECT 1 FROM UTILISA U WHERE U.CLE_USER = 1 AND U.PASS = :ADMIN_PASS
      AND (CHAR_LENGTH(U.PASS) = CHAR_LENGTH(:ADMIN_PASS)
        OR CHAR_LENGTH(TRIM(TRAILING FROM U.PASS)) = CHAR_LENGTH(:ADMIN_PASS)))) THEN
    EXIT;
  IF (PASS IS NULL) THEN
    SELECT U.PASS FROM UTILISA U WHERE U.CLE_USER = :CLE_USER INTO :PASS;
  EXECUTE PROCEDURE UTILISA_IU(:CLE_USER, :NAME, :PASS, :INFO, :BLOQUE, :POSTE);
  FAIT = 1;
END^
SET TERM ; ^
GRANT SELECT ON UTILISA TO PROCEDURE TALVO_UTILISATEUR_IU;
GRANT EXECUTE ON PROCEDURE UTILISA_IU TO PROCEDURE TALVO_UTILISATEUR_IU;
GRANT SELECT, INSERT, UPDATE ON UTILISA TO PROCEDURE UTILISA_IU;
GRANT USAGE ON SEQUENCE GEN_UTILISA_ID TO PROCEDURE UTILISA_IU;

-- PROCEDURE TALVO_UTILISATEUR_BLOQUE
SET TERM ^ ;
CREATE PROCEDURE TALVO_UTILISATEUR_BLOQUE (
    ADMIN_PASS VARCHAR(100),
    CLE_USER   INTEGER,
    BLOQUE     VARCHAR(5))
RETURNS (
    FAIT INTEGER)
AS
BEGIN
  FAIT = -1;
  IF (NOT EXISTS (SELECT 1 FROM UTILISA U WHERE U.CLE_USER = 1 AND U.PASS = :ADMIN_PASS
      AND (CHAR_LENGTH(U.PASS) = CHAR_LENGTH(:ADMIN_PASS)
        OR CHAR_LENGTH(TRIM(TRAILING FROM U.PASS)) = CHAR_LENGTH(:ADMIN_PASS)))) THEN
    EXIT;
  UPDATE UTILISA U SET U.BLOQUE = :BLOQUE WHERE U.CLE_USER = :CLE_USER;
  FAIT = ROW_COUNT;
END^
SET TERM ; ^
GRANT SELECT, UPDATE ON UTILISA TO PROCEDURE TALVO_UTILISATEUR_BLOQUE;

-- PROCEDURE TALVO_UTILISATEUR_SUPPRIME
SET TERM ^ ;
CREATE PROCEDURE TALVO_UTILISATEUR_SUPPRIME (
    ADMIN_PASS VARCHAR(100),
    CLE_USER   INTEGER)
RETURNS (
    FAIT INTEGER)
AS
BEGIN
  FAIT = -1;
  IF (NOT EXISTS (SELECT 1 FROM UTILISA U WHERE U.CLE_USER = 1 AND U.PASS = :ADMIN_PASS
      AND (CHAR_LENGTH(U.PASS) = CHAR_LENGTH(:ADMIN_PASS)
        OR CHAR_LENGTH(TRIM(TRAILING FROM U.PASS)) = CHAR_LENGTH(:ADMIN_PASS)))) THEN
    EXIT;
  DELETE FROM UTILISA U WHERE U.CLE_USER = :CLE_USER;
  FAIT = ROW_COUNT;
END^
SET TERM ; ^
GRANT SELECT, DELETE ON UTILISA TO PROCEDURE TALVO_UTILISATEUR_SUPPRIME;

/* The validation checks that its cashier may still log in. */
-- GRANT TALVO_VALIDER_PANIER
GRANT SELECT ON UTILISA TO PROCEDURE TALVO_VALIDER_PANIER;

COMMIT;
