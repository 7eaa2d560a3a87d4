/* The objects TALVO adds to the shop's database: its numbering row, the
   validation procedure, the sales list's trace and the indexes that keep the
   checkout fast as the tables grow, the users' view and procedures that keep
   the passwords from the stations. "talvo-db create" runs this after
   schema.sql; "talvo-db upgrade" adds, one by one, the objects an existing
   database lacks. Each object starts with a line "-- KIND NAME" (TABLE, ROW,
   EXCEPTION, PROCEDURE, FUNCTION, VIEW, INDEX, or COLUMN TABLE.NAME); its statements end with the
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

/* The last ticket number ever given, when the sales no longer show it: a
   database restored from a backup carries on past the replaced database's
   last ticket (written by "talvo-db restore"), so that no number is given
   twice. */
-- COLUMN TALVO_NUMEROTATION.PLANCHER
ALTER TABLE TALVO_NUMEROTATION ADD PLANCHER INTEGER;

/* The order in which validations reading what is committed come to the
   turn: each draws the next place (TALVO_PLACES, which no rollback takes
   back), holds its slot, and waits for the validation at the place before,
   which holds its own slot until it ends. When the turn is given, the next
   station in that order takes it, where all the waiting ones would race for
   it and some lose again and again. 128 slots, updated in place: a station
   that finds its slot still held (more than 128 waiting) waits for the turn
   as all did before. */
-- TABLE TALVO_FILE
CREATE TABLE TALVO_FILE (
    SLOT  SMALLINT NOT NULL,
    PLACE BIGINT DEFAULT 0 NOT NULL,
    CONSTRAINT PK_TALVO_FILE PRIMARY KEY (SLOT)
);
CREATE SEQUENCE TALVO_PLACES;
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE SLOT SMALLINT = 0;
BEGIN
  WHILE (SLOT < 128) DO
  BEGIN
    INSERT INTO TALVO_FILE (SLOT) VALUES (:SLOT);
    SLOT = SLOT + 1;
  END
END^
SET TERM ; ^

/* Refusals inside TALVO's procedures: raised and caught in the same
   procedure, so that what it changed before the refusal is undone there, and
   the caller is told by its answer. */
-- EXCEPTION TALVO_REFUS
CREATE EXCEPTION TALVO_REFUS 'TALVO: refused';

/* Who acts on each connection: the cashier and the station a login bound it
   to (ATTACHEMENT is the connection's CURRENT_CONNECTION). A station's other
   connections, and a connection made again after a loss, are bound with the
   login's JETON, so that the station never keeps a password. Only TALVO's
   procedures write it, and every money procedure takes its cashier and
   station from here, never from its caller. */
-- TABLE TALVO_SESSION
CREATE TABLE TALVO_SESSION (
    ATTACHEMENT BIGINT NOT NULL,
    JETON       VARCHAR(64) CHARACTER SET ASCII NOT NULL,
    CLE_USER    INTEGER NOT NULL,
    ID_POSTE    VARCHAR(60),
    MOMENT      TIMESTAMP NOT NULL,
    CONSTRAINT PK_TALVO_SESSION PRIMARY KEY (ATTACHEMENT)
);
CREATE INDEX IX_TALVO_SESSION_JETON ON TALVO_SESSION (JETON);

/* The cashier and station bound to this connection; refused (TALVO_REFUS,
   "TALVO: no login on this connection") when none is. */
-- PROCEDURE TALVO_QUI
SET TERM ^ ;
CREATE PROCEDURE TALVO_QUI
RETURNS (
    CLE_USER INTEGER,
    ID_POSTE VARCHAR(60))
AS
BEGIN
  CLE_USER = NULL;
  ID_POSTE = NULL;
  SELECT CLE_USER, ID_POSTE FROM TALVO_SESSION WHERE ATTACHEMENT = CURRENT_CONNECTION INTO :CLE_USER, :ID_POSTE;
  IF (CLE_USER IS NULL) THEN
    EXCEPTION TALVO_REFUS 'TALVO: no login on this connection';
END^
SET TERM ; ^
GRANT SELECT ON TALVO_SESSION TO PROCEDURE TALVO_QUI;
GRANT USAGE ON EXCEPTION TALVO_REFUS TO PROCEDURE TALVO_QUI;

/* The numbering turn, for the transaction under way: the numbering row,
   updated (AJOUT 1 counts a validation), and marked with the time it was
   taken (TALVO_TOUR), so that a holder that stops past the lease's bound is
   ended by a waiting station (see TurnLease). Every writer of a ticket
   number, of the record or of a closing takes it here, and only TALVO's
   procedures call it: the stations' user has no right on the numbering row
   nor on the order. A transaction that reads what is committed and waits on
   locks takes its place in the order (see TALVO_FILE), waits for the one
   before to end, then for the turn, taking it once its holder has committed.
   PRIS is 1 once taken, 0 when the numbering row is missing. */
-- PROCEDURE TALVO_TOUR
SET TERM ^ ;
CREATE PROCEDURE TALVO_TOUR (AJOUT SMALLINT)
RETURNS (PRIS INTEGER)
AS
DECLARE VARIABLE PLACE  BIGINT;
DECLARE VARIABLE ATTEND SMALLINT;
DECLARE VARIABLE POSE   INTEGER;
BEGIN
  ATTEND = IIF(RDB$GET_CONTEXT('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED'
    AND RDB$GET_CONTEXT('SYSTEM', 'LOCK_TIMEOUT') <> '0', 1, 0);
  IF (ATTEND = 1) THEN
  BEGIN
    PLACE = GEN_ID(TALVO_PLACES, 1);
    BEGIN
      UPDATE TALVO_FILE SET PLACE = :PLACE WHERE SLOT = MOD(:PLACE, 128);
      WHEN SQLCODE -913 DO
        PLACE = NULL;
    END
    IF (PLACE IS NOT NULL) THEN
    BEGIN
      UPDATE TALVO_FILE SET PLACE = PLACE WHERE SLOT = MOD(:PLACE - 1, 128);
      WHEN SQLCODE -913 DO
        PLACE = 0;
    END
  END
  /* Waiting, only this statement is made again, as often as it takes; a
     snapshot cannot change a row committed since it began: the conflict
     then ends the procedure. */
  PRIS = NULL;
  WHILE (PRIS IS NULL) DO
  BEGIN
    IF (ATTEND = 1) THEN
    BEGIN
      UPDATE TALVO_NUMEROTATION SET VALIDATIONS = VALIDATIONS + :AJOUT WHERE CLE = 1;
      PRIS = ROW_COUNT;
      WHEN SQLCODE -913 DO
        PRIS = NULL;
    END
    ELSE
    BEGIN
      UPDATE TALVO_NUMEROTATION SET VALIDATIONS = VALIDATIONS + :AJOUT WHERE CLE = 1;
      PRIS = ROW_COUNT;
    END
  END
  IF (PRIS = 1) THEN
    POSE = RDB$SET_CONTEXT('USER_TRANSACTION', 'TALVO_TOUR', CAST('NOW' AS TIMESTAMP));
END^
SET TERM ; ^
GRANT SELECT, UPDATE ON TALVO_NUMEROTATION TO PROCEDURE TALVO_TOUR;
GRANT SELECT, UPDATE ON TALVO_FILE TO PROCEDURE TALVO_TOUR;
GRANT USAGE ON SEQUENCE TALVO_PLACES TO PROCEDURE TALVO_TOUR;

/* A basket's validation, in one statement, so that it costs one exchange with
   the server. VENTES lists the basket's sales by key, each as "CLE_AUTO_VENT;".
   First each of these sales is validated, if still open, with the
   discount, the amount paid and the cashier: a sale that another program is
   changing is waited for here, before the turn, so that no till waits behind
   it. Then the turn for the number (the numbering row), the new global ticket
   number (the largest plus one, and past the numbering row's PLANCHER),
   written on exactly these sales.
   It returns NUM (0: nothing validated, -1: the numbering row is missing,
   -2: the cashier is no longer a user who may log in, -3: the discount is not
   between 0 and the basket's total, or the amount paid is not the total less
   the discount), OUVERTES (the sales found open), CHANGEES (the sales given
   the number), FERMEES (each entry of VENTES no longer open, as given,
   followed by a comma) and VALIDEES (the sales validated, in the order of
   VENTES, each "CLE_AUTO_VENT:MONTANT", separated by commas) and JOURS (their
   days, each "CLE_AUTO_VENT:YYYY-MM-DD", in the same order, so that the record
   says which day's money each sale is). Called by TALVO_VALIDER alone, which
   undoes what it did unless the whole basket got its number. Its texts
   are ASCII, of at most 4000 characters (about a hundred sales): the engine
   sets aside every text's whole size at each call, and texts of 8000 UTF8
   characters made a validation three times slower. */
-- PROCEDURE TALVO_VALIDER_PANIER
SET TERM ^ ;
CREATE PROCEDURE TALVO_VALIDER_PANIER (
    VENTES          VARCHAR(4000) CHARACTER SET ASCII,
    REMIS           NUMERIC(18, 2),
    VERSMENT        NUMERIC(18, 2),
    CLE_USER_VALIDE INTEGER)
RETURNS (
    NUM      INTEGER,
    OUVERTES INTEGER,
    CHANGEES INTEGER,
    FERMEES  VARCHAR(4000) CHARACTER SET ASCII,
    VALIDEES VARCHAR(4000) CHARACTER SET ASCII,
    JOURS    VARCHAR(4000) CHARACTER SET ASCII)
AS
DECLARE VARIABLE RESTE      VARCHAR(4000) CHARACTER SET ASCII;
DECLARE VARIABLE VENTE      VARCHAR(60) CHARACTER SET ASCII;
DECLARE VARIABLE CLES       VARCHAR(4000) CHARACTER SET ASCII;
DECLARE VARIABLE CLE        INTEGER;
DECLARE VARIABLE MONTANT    NUMERIC(18, 2);
DECLARE VARIABLE JOUR       DATE;
DECLARE VARIABLE TOTAL      NUMERIC(18, 2);
DECLARE VARIABLE T          INTEGER;
BEGIN
  NUM = 0; OUVERTES = 0; CHANGEES = 0; FERMEES = ''; CLES = ''; TOTAL = 0; VALIDEES = ''; JOURS = '';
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
    CLE = CAST(VENTE AS INTEGER);
    MONTANT = NULL;
    UPDATE VENT_COMTPOI_CODEBARRE
      SET REMIS = :REMIS, VERSMENT = :VERSMENT, VALIDE = 'True', CLE_USER_VALIDE = :CLE_USER_VALIDE
      WHERE CLE_AUTO_VENT = :CLE AND (VALIDE IS NULL OR VALIDE = 'False')
      RETURNING MONTANT, CAST(DATE_VENTE AS DATE) INTO :MONTANT, :JOUR;
    IF (ROW_COUNT = 1) THEN
    BEGIN
      OUVERTES = OUVERTES + 1;
      TOTAL = TOTAL + COALESCE(MONTANT, 0);
      CLES = CLES || CLE || ';';
      VALIDEES = IIF(VALIDEES = '', '', VALIDEES || ',') || CLE || ':' || COALESCE(CAST(MONTANT AS VARCHAR(30)), '');
      JOURS = IIF(JOURS = '', '', JOURS || ',') || CLE || ':' || COALESCE(CAST(JOUR AS VARCHAR(10)), '');
    END
    ELSE
      FERMEES = FERMEES || VENTE || ',';
  END
  IF (FERMEES <> '' OR OUVERTES = 0) THEN EXIT;
  IF (REMIS IS NULL OR REMIS < 0 OR REMIS > TOTAL OR VERSMENT IS DISTINCT FROM TOTAL - REMIS) THEN
  BEGIN
    NUM = -3;
    EXIT;
  END
  /* The turn (see TALVO_TOUR): the new number is drawn under it. */
  EXECUTE PROCEDURE TALVO_TOUR(1) RETURNING_VALUES :T;
  IF (T <> 1) THEN
  BEGIN
    NUM = -1;
    EXIT;
  END
  SELECT MAX(NUM_GLOBAL) FROM VENT_COMTPOI_CODEBARRE INTO :NUM;
  SELECT MAXVALUE(COALESCE(:NUM, 0), COALESCE(PLANCHER, 0)) FROM TALVO_NUMEROTATION WHERE CLE = 1 INTO :NUM;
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
GRANT SELECT, UPDATE ON VENT_COMTPOI_CODEBARRE TO PROCEDURE TALVO_VALIDER_PANIER;
GRANT SELECT ON TALVO_NUMEROTATION TO PROCEDURE TALVO_VALIDER_PANIER;
GRANT EXECUTE ON PROCEDURE TALVO_TOUR TO PROCEDURE TALVO_VALIDER_PANIER;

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
   The key is descending, for the last link; IX_REGISTRE_NUMERO below reads
   the chain from its first link for the check. */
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

/* The chain in its order, for "talvo-db verify": without it, reading from the
   first link sorts the whole record (49 s for 149 000 events). One more page
   written at each event's commit. */
-- INDEX IX_REGISTRE_NUMERO
CREATE ASCENDING INDEX IX_REGISTRE_NUMERO ON TALVO_REGISTRE (NUMERO);

/* SHA-256 of the bytes given, in lower-case hexadecimal: the hash of the
   record's links, for the links the database makes itself. Firebird 3 has
   none of its own. Words are BIGINT masked to 32 bits (M); a right rotation
   is the XOR of the two shifts, masked. The rounds are written out sixteen
   at a time, the working variables taking each other's parts in turn. */
-- FUNCTION TALVO_SHA256
SET TERM ^ ;
CREATE FUNCTION TALVO_SHA256 (DONNEES VARCHAR(32765) CHARACTER SET OCTETS)
RETURNS VARCHAR(64) CHARACTER SET ASCII
AS
DECLARE VARIABLE K VARCHAR(640) CHARACTER SET ASCII;
DECLARE VARIABLE HEXA VARCHAR(512) CHARACTER SET ASCII;
DECLARE VARIABLE M BIGINT = 4294967295;
DECLARE VARIABLE L INTEGER;
DECLARE VARIABLE P INTEGER;
DECLARE VARIABLE J INTEGER;
DECLARE VARIABLE H0 BIGINT = 1779033703;
DECLARE VARIABLE H1 BIGINT = 3144134277;
DECLARE VARIABLE H2 BIGINT = 1013904242;
DECLARE VARIABLE H3 BIGINT = 2773480762;
DECLARE VARIABLE H4 BIGINT = 1359893119;
DECLARE VARIABLE H5 BIGINT = 2600822924;
DECLARE VARIABLE H6 BIGINT = 528734635;
DECLARE VARIABLE H7 BIGINT = 1541459225;
DECLARE VARIABLE A BIGINT;
DECLARE VARIABLE B BIGINT;
DECLARE VARIABLE C BIGINT;
DECLARE VARIABLE D BIGINT;
DECLARE VARIABLE E BIGINT;
DECLARE VARIABLE F BIGINT;
DECLARE VARIABLE G BIGINT;
DECLARE VARIABLE H BIGINT;
DECLARE VARIABLE W0 BIGINT;
DECLARE VARIABLE W1 BIGINT;
DECLARE VARIABLE W2 BIGINT;
DECLARE VARIABLE W3 BIGINT;
DECLARE VARIABLE W4 BIGINT;
DECLARE VARIABLE W5 BIGINT;
DECLARE VARIABLE W6 BIGINT;
DECLARE VARIABLE W7 BIGINT;
DECLARE VARIABLE W8 BIGINT;
DECLARE VARIABLE W9 BIGINT;
DECLARE VARIABLE W10 BIGINT;
DECLARE VARIABLE W11 BIGINT;
DECLARE VARIABLE W12 BIGINT;
DECLARE VARIABLE W13 BIGINT;
DECLARE VARIABLE W14 BIGINT;
DECLARE VARIABLE W15 BIGINT;
DECLARE VARIABLE T1 BIGINT;
BEGIN
  /* The 64 round constants, ten digits each. */
  K = '1116352408189944744130493234713921009573096198716315089709932453635748287076322136243810800310598401'
    || '0607225278142688198719250783882162078206261488810332482225803835390401402222477402643470780604807628'
    || '0770255983124915012215550816921996064986255422088228218343492952996808321031367133365718913584528711'
    || '0113926993033824189506663072050773529912129475737213961822911695183700198666105121770263502456956037'
    || '2730485921282030241132597308003345764771351606581736003528044094571909027542334404302277340506948616'
    || '0659060556088399787709581395711322822218153700206317478737791955562222202410481522277304522361852424'
    || '2428436474275673418732040314793329325298';
  /* The padding: a 1 bit, zeros, and the length in bits, as 8 bytes. */
  L = OCTET_LENGTH(DONNEES);
  DONNEES = DONNEES || X'80' || LPAD(X'', MOD(119 - MOD(L, 64), 64) + 5, X'00')
    || CAST(ASCII_CHAR(BIN_SHR(L, 13)) AS CHAR(1) CHARACTER SET OCTETS)
    || CAST(ASCII_CHAR(BIN_AND(BIN_SHR(L, 5), 255)) AS CHAR(1) CHARACTER SET OCTETS)
    || CAST(ASCII_CHAR(BIN_AND(BIN_SHL(L, 3), 255)) AS CHAR(1) CHARACTER SET OCTETS);
  L = OCTET_LENGTH(DONNEES);
  P = 1;
  WHILE (P < L) DO
  BEGIN
    A = H0; B = H1; C = H2; D = H3; E = H4; F = H5; G = H6; H = H7;
    J = 0;
    WHILE (J < 64) DO
    BEGIN
      /* Sixteen rounds; the first sixteen read the block's words, the next
         ones extend them in place. */
      W0 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 0 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 1 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 2 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 3 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W14, 17), BIN_SHL(W14, 15), BIN_SHR(W14, 19), BIN_SHL(W14, 13), BIN_SHR(W14, 10)), M) + W9
          + BIN_AND(BIN_XOR(BIN_SHR(W1, 7), BIN_SHL(W1, 25), BIN_SHR(W1, 18), BIN_SHL(W1, 14), BIN_SHR(W1, 3)), M) + W0, M));
      T1 = H + BIN_AND(BIN_XOR(BIN_SHR(E, 6), BIN_SHL(E, 26), BIN_SHR(E, 11), BIN_SHL(E, 21), BIN_SHR(E, 25), BIN_SHL(E, 7)), M)
        + BIN_XOR(G, BIN_AND(E, BIN_XOR(F, G))) + CAST(SUBSTRING(K FROM (J + 0) * 10 + 1 FOR 10) AS BIGINT) + W0;
      D = BIN_AND(D + T1, M);
      H = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(A, 2), BIN_SHL(A, 30), BIN_SHR(A, 13), BIN_SHL(A, 19), BIN_SHR(A, 22), BIN_SHL(A, 10)), M)
        + BIN_OR(BIN_AND(A, B), BIN_AND(C, BIN_OR(A, B))), M);
      W1 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 4 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 5 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 6 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 7 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W15, 17), BIN_SHL(W15, 15), BIN_SHR(W15, 19), BIN_SHL(W15, 13), BIN_SHR(W15, 10)), M) + W10
          + BIN_AND(BIN_XOR(BIN_SHR(W2, 7), BIN_SHL(W2, 25), BIN_SHR(W2, 18), BIN_SHL(W2, 14), BIN_SHR(W2, 3)), M) + W1, M));
      T1 = G + BIN_AND(BIN_XOR(BIN_SHR(D, 6), BIN_SHL(D, 26), BIN_SHR(D, 11), BIN_SHL(D, 21), BIN_SHR(D, 25), BIN_SHL(D, 7)), M)
        + BIN_XOR(F, BIN_AND(D, BIN_XOR(E, F))) + CAST(SUBSTRING(K FROM (J + 1) * 10 + 1 FOR 10) AS BIGINT) + W1;
      C = BIN_AND(C + T1, M);
      G = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(H, 2), BIN_SHL(H, 30), BIN_SHR(H, 13), BIN_SHL(H, 19), BIN_SHR(H, 22), BIN_SHL(H, 10)), M)
        + BIN_OR(BIN_AND(H, A), BIN_AND(B, BIN_OR(H, A))), M);
      W2 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 8 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 9 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 10 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 11 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W0, 17), BIN_SHL(W0, 15), BIN_SHR(W0, 19), BIN_SHL(W0, 13), BIN_SHR(W0, 10)), M) + W11
          + BIN_AND(BIN_XOR(BIN_SHR(W3, 7), BIN_SHL(W3, 25), BIN_SHR(W3, 18), BIN_SHL(W3, 14), BIN_SHR(W3, 3)), M) + W2, M));
      T1 = F + BIN_AND(BIN_XOR(BIN_SHR(C, 6), BIN_SHL(C, 26), BIN_SHR(C, 11), BIN_SHL(C, 21), BIN_SHR(C, 25), BIN_SHL(C, 7)), M)
        + BIN_XOR(E, BIN_AND(C, BIN_XOR(D, E))) + CAST(SUBSTRING(K FROM (J + 2) * 10 + 1 FOR 10) AS BIGINT) + W2;
      B = BIN_AND(B + T1, M);
      F = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(G, 2), BIN_SHL(G, 30), BIN_SHR(G, 13), BIN_SHL(G, 19), BIN_SHR(G, 22), BIN_SHL(G, 10)), M)
        + BIN_OR(BIN_AND(G, H), BIN_AND(A, BIN_OR(G, H))), M);
      W3 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 12 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 13 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 14 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 15 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W1, 17), BIN_SHL(W1, 15), BIN_SHR(W1, 19), BIN_SHL(W1, 13), BIN_SHR(W1, 10)), M) + W12
          + BIN_AND(BIN_XOR(BIN_SHR(W4, 7), BIN_SHL(W4, 25), BIN_SHR(W4, 18), BIN_SHL(W4, 14), BIN_SHR(W4, 3)), M) + W3, M));
      T1 = E + BIN_AND(BIN_XOR(BIN_SHR(B, 6), BIN_SHL(B, 26), BIN_SHR(B, 11), BIN_SHL(B, 21), BIN_SHR(B, 25), BIN_SHL(B, 7)), M)
        + BIN_XOR(D, BIN_AND(B, BIN_XOR(C, D))) + CAST(SUBSTRING(K FROM (J + 3) * 10 + 1 FOR 10) AS BIGINT) + W3;
      A = BIN_AND(A + T1, M);
      E = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(F, 2), BIN_SHL(F, 30), BIN_SHR(F, 13), BIN_SHL(F, 19), BIN_SHR(F, 22), BIN_SHL(F, 10)), M)
        + BIN_OR(BIN_AND(F, G), BIN_AND(H, BIN_OR(F, G))), M);
      W4 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 16 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 17 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 18 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 19 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W2, 17), BIN_SHL(W2, 15), BIN_SHR(W2, 19), BIN_SHL(W2, 13), BIN_SHR(W2, 10)), M) + W13
          + BIN_AND(BIN_XOR(BIN_SHR(W5, 7), BIN_SHL(W5, 25), BIN_SHR(W5, 18), BIN_SHL(W5, 14), BIN_SHR(W5, 3)), M) + W4, M));
      T1 = D + BIN_AND(BIN_XOR(BIN_SHR(A, 6), BIN_SHL(A, 26), BIN_SHR(A, 11), BIN_SHL(A, 21), BIN_SHR(A, 25), BIN_SHL(A, 7)), M)
        + BIN_XOR(C, BIN_AND(A, BIN_XOR(B, C))) + CAST(SUBSTRING(K FROM (J + 4) * 10 + 1 FOR 10) AS BIGINT) + W4;
      H = BIN_AND(H + T1, M);
      D = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(E, 2), BIN_SHL(E, 30), BIN_SHR(E, 13), BIN_SHL(E, 19), BIN_SHR(E, 22), BIN_SHL(E, 10)), M)
        + BIN_OR(BIN_AND(E, F), BIN_AND(G, BIN_OR(E, F))), M);
      W5 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 20 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 21 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 22 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 23 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W3, 17), BIN_SHL(W3, 15), BIN_SHR(W3, 19), BIN_SHL(W3, 13), BIN_SHR(W3, 10)), M) + W14
          + BIN_AND(BIN_XOR(BIN_SHR(W6, 7), BIN_SHL(W6, 25), BIN_SHR(W6, 18), BIN_SHL(W6, 14), BIN_SHR(W6, 3)), M) + W5, M));
      T1 = C + BIN_AND(BIN_XOR(BIN_SHR(H, 6), BIN_SHL(H, 26), BIN_SHR(H, 11), BIN_SHL(H, 21), BIN_SHR(H, 25), BIN_SHL(H, 7)), M)
        + BIN_XOR(B, BIN_AND(H, BIN_XOR(A, B))) + CAST(SUBSTRING(K FROM (J + 5) * 10 + 1 FOR 10) AS BIGINT) + W5;
      G = BIN_AND(G + T1, M);
      C = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(D, 2), BIN_SHL(D, 30), BIN_SHR(D, 13), BIN_SHL(D, 19), BIN_SHR(D, 22), BIN_SHL(D, 10)), M)
        + BIN_OR(BIN_AND(D, E), BIN_AND(F, BIN_OR(D, E))), M);
      W6 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 24 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 25 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 26 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 27 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W4, 17), BIN_SHL(W4, 15), BIN_SHR(W4, 19), BIN_SHL(W4, 13), BIN_SHR(W4, 10)), M) + W15
          + BIN_AND(BIN_XOR(BIN_SHR(W7, 7), BIN_SHL(W7, 25), BIN_SHR(W7, 18), BIN_SHL(W7, 14), BIN_SHR(W7, 3)), M) + W6, M));
      T1 = B + BIN_AND(BIN_XOR(BIN_SHR(G, 6), BIN_SHL(G, 26), BIN_SHR(G, 11), BIN_SHL(G, 21), BIN_SHR(G, 25), BIN_SHL(G, 7)), M)
        + BIN_XOR(A, BIN_AND(G, BIN_XOR(H, A))) + CAST(SUBSTRING(K FROM (J + 6) * 10 + 1 FOR 10) AS BIGINT) + W6;
      F = BIN_AND(F + T1, M);
      B = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(C, 2), BIN_SHL(C, 30), BIN_SHR(C, 13), BIN_SHL(C, 19), BIN_SHR(C, 22), BIN_SHL(C, 10)), M)
        + BIN_OR(BIN_AND(C, D), BIN_AND(E, BIN_OR(C, D))), M);
      W7 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 28 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 29 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 30 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 31 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W5, 17), BIN_SHL(W5, 15), BIN_SHR(W5, 19), BIN_SHL(W5, 13), BIN_SHR(W5, 10)), M) + W0
          + BIN_AND(BIN_XOR(BIN_SHR(W8, 7), BIN_SHL(W8, 25), BIN_SHR(W8, 18), BIN_SHL(W8, 14), BIN_SHR(W8, 3)), M) + W7, M));
      T1 = A + BIN_AND(BIN_XOR(BIN_SHR(F, 6), BIN_SHL(F, 26), BIN_SHR(F, 11), BIN_SHL(F, 21), BIN_SHR(F, 25), BIN_SHL(F, 7)), M)
        + BIN_XOR(H, BIN_AND(F, BIN_XOR(G, H))) + CAST(SUBSTRING(K FROM (J + 7) * 10 + 1 FOR 10) AS BIGINT) + W7;
      E = BIN_AND(E + T1, M);
      A = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(B, 2), BIN_SHL(B, 30), BIN_SHR(B, 13), BIN_SHL(B, 19), BIN_SHR(B, 22), BIN_SHL(B, 10)), M)
        + BIN_OR(BIN_AND(B, C), BIN_AND(D, BIN_OR(B, C))), M);
      W8 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 32 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 33 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 34 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 35 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W6, 17), BIN_SHL(W6, 15), BIN_SHR(W6, 19), BIN_SHL(W6, 13), BIN_SHR(W6, 10)), M) + W1
          + BIN_AND(BIN_XOR(BIN_SHR(W9, 7), BIN_SHL(W9, 25), BIN_SHR(W9, 18), BIN_SHL(W9, 14), BIN_SHR(W9, 3)), M) + W8, M));
      T1 = H + BIN_AND(BIN_XOR(BIN_SHR(E, 6), BIN_SHL(E, 26), BIN_SHR(E, 11), BIN_SHL(E, 21), BIN_SHR(E, 25), BIN_SHL(E, 7)), M)
        + BIN_XOR(G, BIN_AND(E, BIN_XOR(F, G))) + CAST(SUBSTRING(K FROM (J + 8) * 10 + 1 FOR 10) AS BIGINT) + W8;
      D = BIN_AND(D + T1, M);
      H = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(A, 2), BIN_SHL(A, 30), BIN_SHR(A, 13), BIN_SHL(A, 19), BIN_SHR(A, 22), BIN_SHL(A, 10)), M)
        + BIN_OR(BIN_AND(A, B), BIN_AND(C, BIN_OR(A, B))), M);
      W9 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 36 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 37 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 38 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 39 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W7, 17), BIN_SHL(W7, 15), BIN_SHR(W7, 19), BIN_SHL(W7, 13), BIN_SHR(W7, 10)), M) + W2
          + BIN_AND(BIN_XOR(BIN_SHR(W10, 7), BIN_SHL(W10, 25), BIN_SHR(W10, 18), BIN_SHL(W10, 14), BIN_SHR(W10, 3)), M) + W9, M));
      T1 = G + BIN_AND(BIN_XOR(BIN_SHR(D, 6), BIN_SHL(D, 26), BIN_SHR(D, 11), BIN_SHL(D, 21), BIN_SHR(D, 25), BIN_SHL(D, 7)), M)
        + BIN_XOR(F, BIN_AND(D, BIN_XOR(E, F))) + CAST(SUBSTRING(K FROM (J + 9) * 10 + 1 FOR 10) AS BIGINT) + W9;
      C = BIN_AND(C + T1, M);
      G = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(H, 2), BIN_SHL(H, 30), BIN_SHR(H, 13), BIN_SHL(H, 19), BIN_SHR(H, 22), BIN_SHL(H, 10)), M)
        + BIN_OR(BIN_AND(H, A), BIN_AND(B, BIN_OR(H, A))), M);
      W10 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 40 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 41 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 42 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 43 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W8, 17), BIN_SHL(W8, 15), BIN_SHR(W8, 19), BIN_SHL(W8, 13), BIN_SHR(W8, 10)), M) + W3
          + BIN_AND(BIN_XOR(BIN_SHR(W11, 7), BIN_SHL(W11, 25), BIN_SHR(W11, 18), BIN_SHL(W11, 14), BIN_SHR(W11, 3)), M) + W10, M));
      T1 = F + BIN_AND(BIN_XOR(BIN_SHR(C, 6), BIN_SHL(C, 26), BIN_SHR(C, 11), BIN_SHL(C, 21), BIN_SHR(C, 25), BIN_SHL(C, 7)), M)
        + BIN_XOR(E, BIN_AND(C, BIN_XOR(D, E))) + CAST(SUBSTRING(K FROM (J + 10) * 10 + 1 FOR 10) AS BIGINT) + W10;
      B = BIN_AND(B + T1, M);
      F = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(G, 2), BIN_SHL(G, 30), BIN_SHR(G, 13), BIN_SHL(G, 19), BIN_SHR(G, 22), BIN_SHL(G, 10)), M)
        + BIN_OR(BIN_AND(G, H), BIN_AND(A, BIN_OR(G, H))), M);
      W11 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 44 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 45 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 46 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 47 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W9, 17), BIN_SHL(W9, 15), BIN_SHR(W9, 19), BIN_SHL(W9, 13), BIN_SHR(W9, 10)), M) + W4
          + BIN_AND(BIN_XOR(BIN_SHR(W12, 7), BIN_SHL(W12, 25), BIN_SHR(W12, 18), BIN_SHL(W12, 14), BIN_SHR(W12, 3)), M) + W11, M));
      T1 = E + BIN_AND(BIN_XOR(BIN_SHR(B, 6), BIN_SHL(B, 26), BIN_SHR(B, 11), BIN_SHL(B, 21), BIN_SHR(B, 25), BIN_SHL(B, 7)), M)
        + BIN_XOR(D, BIN_AND(B, BIN_XOR(C, D))) + CAST(SUBSTRING(K FROM (J + 11) * 10 + 1 FOR 10) AS BIGINT) + W11;
      A = BIN_AND(A + T1, M);
      E = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(F, 2), BIN_SHL(F, 30), BIN_SHR(F, 13), BIN_SHL(F, 19), BIN_SHR(F, 22), BIN_SHL(F, 10)), M)
        + BIN_OR(BIN_AND(F, G), BIN_AND(H, BIN_OR(F, G))), M);
      W12 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 48 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 49 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 50 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 51 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W10, 17), BIN_SHL(W10, 15), BIN_SHR(W10, 19), BIN_SHL(W10, 13), BIN_SHR(W10, 10)), M) + W5
          + BIN_AND(BIN_XOR(BIN_SHR(W13, 7), BIN_SHL(W13, 25), BIN_SHR(W13, 18), BIN_SHL(W13, 14), BIN_SHR(W13, 3)), M) + W12, M));
      T1 = D + BIN_AND(BIN_XOR(BIN_SHR(A, 6), BIN_SHL(A, 26), BIN_SHR(A, 11), BIN_SHL(A, 21), BIN_SHR(A, 25), BIN_SHL(A, 7)), M)
        + BIN_XOR(C, BIN_AND(A, BIN_XOR(B, C))) + CAST(SUBSTRING(K FROM (J + 12) * 10 + 1 FOR 10) AS BIGINT) + W12;
      H = BIN_AND(H + T1, M);
      D = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(E, 2), BIN_SHL(E, 30), BIN_SHR(E, 13), BIN_SHL(E, 19), BIN_SHR(E, 22), BIN_SHL(E, 10)), M)
        + BIN_OR(BIN_AND(E, F), BIN_AND(G, BIN_OR(E, F))), M);
      W13 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 52 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 53 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 54 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 55 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W11, 17), BIN_SHL(W11, 15), BIN_SHR(W11, 19), BIN_SHL(W11, 13), BIN_SHR(W11, 10)), M) + W6
          + BIN_AND(BIN_XOR(BIN_SHR(W14, 7), BIN_SHL(W14, 25), BIN_SHR(W14, 18), BIN_SHL(W14, 14), BIN_SHR(W14, 3)), M) + W13, M));
      T1 = C + BIN_AND(BIN_XOR(BIN_SHR(H, 6), BIN_SHL(H, 26), BIN_SHR(H, 11), BIN_SHL(H, 21), BIN_SHR(H, 25), BIN_SHL(H, 7)), M)
        + BIN_XOR(B, BIN_AND(H, BIN_XOR(A, B))) + CAST(SUBSTRING(K FROM (J + 13) * 10 + 1 FOR 10) AS BIGINT) + W13;
      G = BIN_AND(G + T1, M);
      C = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(D, 2), BIN_SHL(D, 30), BIN_SHR(D, 13), BIN_SHL(D, 19), BIN_SHR(D, 22), BIN_SHL(D, 10)), M)
        + BIN_OR(BIN_AND(D, E), BIN_AND(F, BIN_OR(D, E))), M);
      W14 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 56 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 57 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 58 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 59 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W12, 17), BIN_SHL(W12, 15), BIN_SHR(W12, 19), BIN_SHL(W12, 13), BIN_SHR(W12, 10)), M) + W7
          + BIN_AND(BIN_XOR(BIN_SHR(W15, 7), BIN_SHL(W15, 25), BIN_SHR(W15, 18), BIN_SHL(W15, 14), BIN_SHR(W15, 3)), M) + W14, M));
      T1 = B + BIN_AND(BIN_XOR(BIN_SHR(G, 6), BIN_SHL(G, 26), BIN_SHR(G, 11), BIN_SHL(G, 21), BIN_SHR(G, 25), BIN_SHL(G, 7)), M)
        + BIN_XOR(A, BIN_AND(G, BIN_XOR(H, A))) + CAST(SUBSTRING(K FROM (J + 14) * 10 + 1 FOR 10) AS BIGINT) + W14;
      F = BIN_AND(F + T1, M);
      B = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(C, 2), BIN_SHL(C, 30), BIN_SHR(C, 13), BIN_SHL(C, 19), BIN_SHR(C, 22), BIN_SHL(C, 10)), M)
        + BIN_OR(BIN_AND(C, D), BIN_AND(E, BIN_OR(C, D))), M);
      W15 = IIF(J = 0, BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 60 FOR 1)), 24) + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 61 FOR 1)), 16)
        + BIN_SHL(ASCII_VAL(SUBSTRING(DONNEES FROM P + 62 FOR 1)), 8) + ASCII_VAL(SUBSTRING(DONNEES FROM P + 63 FOR 1)),
        BIN_AND(BIN_AND(BIN_XOR(BIN_SHR(W13, 17), BIN_SHL(W13, 15), BIN_SHR(W13, 19), BIN_SHL(W13, 13), BIN_SHR(W13, 10)), M) + W8
          + BIN_AND(BIN_XOR(BIN_SHR(W0, 7), BIN_SHL(W0, 25), BIN_SHR(W0, 18), BIN_SHL(W0, 14), BIN_SHR(W0, 3)), M) + W15, M));
      T1 = A + BIN_AND(BIN_XOR(BIN_SHR(F, 6), BIN_SHL(F, 26), BIN_SHR(F, 11), BIN_SHL(F, 21), BIN_SHR(F, 25), BIN_SHL(F, 7)), M)
        + BIN_XOR(H, BIN_AND(F, BIN_XOR(G, H))) + CAST(SUBSTRING(K FROM (J + 15) * 10 + 1 FOR 10) AS BIGINT) + W15;
      E = BIN_AND(E + T1, M);
      A = BIN_AND(T1 + BIN_AND(BIN_XOR(BIN_SHR(B, 2), BIN_SHL(B, 30), BIN_SHR(B, 13), BIN_SHL(B, 19), BIN_SHR(B, 22), BIN_SHL(B, 10)), M)
        + BIN_OR(BIN_AND(B, C), BIN_AND(D, BIN_OR(B, C))), M);
      J = J + 16;
    END
    H0 = BIN_AND(H0 + A, M); H1 = BIN_AND(H1 + B, M); H2 = BIN_AND(H2 + C, M); H3 = BIN_AND(H3 + D, M);
    H4 = BIN_AND(H4 + E, M); H5 = BIN_AND(H5 + F, M); H6 = BIN_AND(H6 + G, M); H7 = BIN_AND(H7 + H, M);
    P = P + 64;
  END
  /* In hexadecimal, lower case: two digits a byte. */
  HEXA = '000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f'
    || '404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f'
    || '808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9fa0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebf'
    || 'c0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedfe0e1e2e3e4e5e6e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff';
  RETURN SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H0, 24), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H0, 16), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H0, 8), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H0, 0), 255) * 2 + 1 FOR 2)
    || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H1, 24), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H1, 16), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H1, 8), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H1, 0), 255) * 2 + 1 FOR 2)
    || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H2, 24), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H2, 16), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H2, 8), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H2, 0), 255) * 2 + 1 FOR 2)
    || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H3, 24), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H3, 16), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H3, 8), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H3, 0), 255) * 2 + 1 FOR 2)
    || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H4, 24), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H4, 16), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H4, 8), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H4, 0), 255) * 2 + 1 FOR 2)
    || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H5, 24), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H5, 16), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H5, 8), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H5, 0), 255) * 2 + 1 FOR 2)
    || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H6, 24), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H6, 16), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H6, 8), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H6, 0), 255) * 2 + 1 FOR 2)
    || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H7, 24), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H7, 16), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H7, 8), 255) * 2 + 1 FOR 2) || SUBSTRING(HEXA FROM BIN_AND(BIN_SHR(H7, 0), 255) * 2 + 1 FOR 2);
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

/* The share of its ticket's discount that an un-validated sale took back
   (the sale refunded its amount less it); NULL for an earlier TALVO's
   un-validations, which took back no share. */
-- COLUMN TALVO_TRACE_VENTE.PART
ALTER TABLE TALVO_TRACE_VENTE ADD PART NUMERIC(18, 2);

-- INDEX IX_TRACE_TICKET
CREATE INDEX IX_TRACE_TICKET ON TALVO_TRACE_VENTE (NUM_GLOBAL);

/* Each sale of ticket P_TICKET with its share of the ticket's discount: the
   discount spread over the sales in proportion to their amounts, in cents,
   each share rounded down, then the cents left over given one each to the
   sales with the largest remainders (ties: the smaller key first), so that
   the shares add up to the discount exactly and none exceeds its sale. The
   sales and their amounts are those the ticket's validation recorded; for a
   ticket validated before the record began, the sales carrying its number.
   The one place where shares are computed: an un-validation takes back its
   sale's share, and what the journal, the collections, the Z and a reprint
   count of a ticket follows from the shares so taken. */
-- PROCEDURE TALVO_PARTS
SET TERM ^ ;
CREATE PROCEDURE TALVO_PARTS (
    P_TICKET INTEGER)
RETURNS (
    CLE     INTEGER,
    MONTANT NUMERIC(18, 2),
    PART    NUMERIC(18, 2))
AS
DECLARE VARIABLE DETAIL  VARCHAR(8000);
DECLARE VARIABLE VENTES  VARCHAR(8000);
DECLARE VARIABLE RESTE   VARCHAR(8000);
DECLARE VARIABLE AUTRES  VARCHAR(8000);
DECLARE VARIABLE ITEM    VARCHAR(60);
DECLARE VARIABLE P       INTEGER;
DECLARE VARIABLE REMISE  BIGINT;
DECLARE VARIABLE TOTAL   BIGINT;
DECLARE VARIABLE BASES   BIGINT;
DECLARE VARIABLE RESTANT BIGINT;
DECLARE VARIABLE C       BIGINT;
DECLARE VARIABLE R       BIGINT;
DECLARE VARIABLE K2      INTEGER;
DECLARE VARIABLE R2      BIGINT;
DECLARE VARIABLE RANG    BIGINT;
BEGIN
  DETAIL = NULL;
  SELECT FIRST 1 DETAIL FROM TALVO_REGISTRE WHERE NUM_GLOBAL = :P_TICKET AND GENRE = 'VALIDATION'
    ORDER BY NUMERO DESC INTO :DETAIL;
  IF (DETAIL STARTING WITH 'remise=' AND POSITION(';ventes=' IN DETAIL) > 0) THEN
  BEGIN
    REMISE = CAST(CAST(SUBSTRING(DETAIL FROM 8 FOR POSITION(';' IN DETAIL) - 8) AS NUMERIC(18, 2)) * 100 AS BIGINT);
    P = POSITION(';ventes=' IN DETAIL);
    VENTES = SUBSTRING(DETAIL FROM P + 8);
    VENTES = IIF(POSITION(';' IN VENTES) = 0, VENTES, LEFT(VENTES, POSITION(';' IN VENTES) - 1));
  END
  ELSE
    SELECT CAST(COALESCE(MAX(REMIS), 0) * 100 AS BIGINT),
        COALESCE(LIST(CLE_AUTO_VENT || ':' || COALESCE(MONTANT, 0), ','), '')
      FROM VENT_COMTPOI_CODEBARRE WHERE NUM_GLOBAL = :P_TICKET
      INTO :REMISE, :VENTES;
  /* The amounts' total (a negative amount weighs nothing). */
  TOTAL = 0;
  RESTE = VENTES;
  WHILE (RESTE <> '') DO
  BEGIN
    P = POSITION(',' IN RESTE);
    ITEM = IIF(P = 0, RESTE, LEFT(RESTE, P - 1));
    RESTE = IIF(P = 0, '', SUBSTRING(RESTE FROM P + 1));
    TOTAL = TOTAL + MAXVALUE(CAST(CAST(SUBSTRING(ITEM FROM POSITION(':' IN ITEM) + 1) AS NUMERIC(18, 2)) * 100
      AS BIGINT), 0);
  END
  IF (TOTAL = 0 OR REMISE < 0 OR REMISE > TOTAL) THEN
    REMISE = IIF(TOTAL = 0 OR REMISE < 0, 0, TOTAL);
  /* The shares rounded down, and the cents they leave. */
  BASES = 0;
  RESTE = VENTES;
  WHILE (RESTE <> '') DO
  BEGIN
    P = POSITION(',' IN RESTE);
    ITEM = IIF(P = 0, RESTE, LEFT(RESTE, P - 1));
    RESTE = IIF(P = 0, '', SUBSTRING(RESTE FROM P + 1));
    C = MAXVALUE(CAST(CAST(SUBSTRING(ITEM FROM POSITION(':' IN ITEM) + 1) AS NUMERIC(18, 2)) * 100 AS BIGINT), 0);
    BASES = BASES + IIF(TOTAL = 0, 0, REMISE * C / TOTAL);
  END
  RESTANT = REMISE - BASES;
  RESTE = VENTES;
  WHILE (RESTE <> '') DO
  BEGIN
    P = POSITION(',' IN RESTE);
    ITEM = IIF(P = 0, RESTE, LEFT(RESTE, P - 1));
    RESTE = IIF(P = 0, '', SUBSTRING(RESTE FROM P + 1));
    CLE = CAST(LEFT(ITEM, POSITION(':' IN ITEM) - 1) AS INTEGER);
    MONTANT = CAST(SUBSTRING(ITEM FROM POSITION(':' IN ITEM) + 1) AS NUMERIC(18, 2));
    C = MAXVALUE(CAST(MONTANT * 100 AS BIGINT), 0);
    PART = 0;
    IF (TOTAL > 0) THEN
    BEGIN
      R = MOD(REMISE * C, TOTAL);
      /* Its rank among the remainders: the sales before it get a cent first. */
      RANG = 0;
      AUTRES = VENTES;
      WHILE (AUTRES <> '' AND RANG < RESTANT) DO
      BEGIN
        P = POSITION(',' IN AUTRES);
        ITEM = IIF(P = 0, AUTRES, LEFT(AUTRES, P - 1));
        AUTRES = IIF(P = 0, '', SUBSTRING(AUTRES FROM P + 1));
        K2 = CAST(LEFT(ITEM, POSITION(':' IN ITEM) - 1) AS INTEGER);
        R2 = MOD(REMISE * MAXVALUE(CAST(CAST(SUBSTRING(ITEM FROM POSITION(':' IN ITEM) + 1) AS NUMERIC(18, 2)) * 100
          AS BIGINT), 0), TOTAL);
        IF (R2 > R OR (R2 = R AND K2 < CLE)) THEN
          RANG = RANG + 1;
      END
      PART = CAST(REMISE * C / TOTAL + IIF(RANG < RESTANT, 1, 0) AS NUMERIC(18, 2)) / 100;
    END
    SUSPEND;
  END
END^
SET TERM ; ^
GRANT SELECT ON TALVO_REGISTRE TO PROCEDURE TALVO_PARTS;
GRANT SELECT ON VENT_COMTPOI_CODEBARRE TO PROCEDURE TALVO_PARTS;

/* What remains of ticket P_TICKET's discount P_REMISE (as its sales carry
   it) once the shares its un-validated sales took back are taken off: what
   the journal, the collections and a reprint count of the ticket. */
-- FUNCTION TALVO_REMISE_RESTANTE
SET TERM ^ ;
CREATE FUNCTION TALVO_REMISE_RESTANTE (
    P_TICKET INTEGER,
    P_REMISE NUMERIC(18, 2))
RETURNS NUMERIC(18, 2)
AS
BEGIN
  IF (P_TICKET IS NULL OR P_REMISE IS NULL OR P_REMISE = 0) THEN
    RETURN P_REMISE;
  RETURN P_REMISE - COALESCE((SELECT SUM(PART) FROM TALVO_TRACE_VENTE
    WHERE NUM_GLOBAL = :P_TICKET AND ACTION = 'DEVALIDATION'), 0);
END^
SET TERM ; ^
GRANT SELECT ON TALVO_TRACE_VENTE TO FUNCTION TALVO_REMISE_RESTANTE;

/* The hash of a link, as the check computes it on its own (see
   MoneyRecord::content and linkHash): the hash of the link before, a new
   line, then the link's values as text separated by "|", its moment to the
   millisecond, a missing value as nothing. */
-- FUNCTION TALVO_EMPREINTE
SET TERM ^ ;
CREATE FUNCTION TALVO_EMPREINTE (
    PRECEDENT  VARCHAR(64) CHARACTER SET ASCII,
    NUMERO     BIGINT,
    MOMENT     TIMESTAMP,
    GENRE      VARCHAR(20),
    ID_POSTE   VARCHAR(60),
    CLE_USER   INTEGER,
    NUM_GLOBAL INTEGER,
    MONTANT    NUMERIC(18, 2),
    DETAIL     VARCHAR(4000) CHARACTER SET ASCII)
RETURNS VARCHAR(64) CHARACTER SET ASCII
AS
BEGIN
  RETURN TALVO_SHA256(PRECEDENT || ASCII_CHAR(10) || NUMERO || '|' || LEFT(CAST(MOMENT AS VARCHAR(24)), 23) || '|'
    || GENRE || '|' || COALESCE(ID_POSTE, '') || '|' || COALESCE(CAST(CLE_USER AS VARCHAR(11)), '') || '|'
    || COALESCE(CAST(NUM_GLOBAL AS VARCHAR(11)), '') || '|' || COALESCE(CAST(MONTANT AS VARCHAR(24)), '') || '|'
    || COALESCE(DETAIL, ''));
END^
SET TERM ; ^
GRANT EXECUTE ON FUNCTION TALVO_SHA256 TO FUNCTION TALVO_EMPREINTE;

/* The link after the record's last one, made here from what the calling
   procedure did, on the server's clock, and hashed as the check hashes it
   (see MoneyRecord::content): the database is the record's one writer. Only
   TALVO's procedures call it, holding the turn. Returns the link's NUMERO.
   The procedures an earlier TALVO had for the stations to write links are
   dropped. */
-- PROCEDURE TALVO_LIEN
SET TERM ^ ;
CREATE PROCEDURE TALVO_LIEN (
    P_GENRE      VARCHAR(20),
    P_ID_POSTE   VARCHAR(60),
    P_CLE_USER   INTEGER,
    P_NUM_GLOBAL INTEGER,
    P_MONTANT    NUMERIC(18, 2),
    P_DETAIL     VARCHAR(4000) CHARACTER SET ASCII)
RETURNS (
    NUMERO BIGINT)
AS
DECLARE VARIABLE PRECEDENT VARCHAR(64) CHARACTER SET ASCII;
DECLARE VARIABLE EMPREINTE VARCHAR(64) CHARACTER SET ASCII;
DECLARE VARIABLE MOMENT    TIMESTAMP;
DECLARE VARIABLE DETAIL    VARCHAR(4000) CHARACTER SET ASCII;
BEGIN
  SELECT FIRST 1 NUMERO, EMPREINTE FROM TALVO_REGISTRE ORDER BY NUMERO DESC INTO :NUMERO, :PRECEDENT;
  NUMERO = COALESCE(NUMERO, 0) + 1;
  PRECEDENT = COALESCE(PRECEDENT, LPAD('', 64, '0'));
  MOMENT = CAST('NOW' AS TIMESTAMP);
  DETAIL = COALESCE(P_DETAIL, '');
  EMPREINTE = TALVO_EMPREINTE(PRECEDENT, NUMERO, MOMENT, P_GENRE, P_ID_POSTE, P_CLE_USER, P_NUM_GLOBAL, P_MONTANT,
    DETAIL);
  INSERT INTO TALVO_REGISTRE (NUMERO, MOMENT, GENRE, ID_POSTE, CLE_USER, NUM_GLOBAL, MONTANT, DETAIL, PRECEDENT,
    EMPREINTE)
  VALUES (:NUMERO, :MOMENT, :P_GENRE, :P_ID_POSTE, :P_CLE_USER, :P_NUM_GLOBAL, :P_MONTANT, :DETAIL,
    :PRECEDENT, :EMPREINTE);
END^
SET TERM ; ^
GRANT SELECT, INSERT ON TALVO_REGISTRE TO PROCEDURE TALVO_LIEN;
GRANT EXECUTE ON FUNCTION TALVO_EMPREINTE TO PROCEDURE TALVO_LIEN;
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'TALVO_VALIDER_INSCRIRE')) THEN
    EXECUTE STATEMENT 'DROP PROCEDURE TALVO_VALIDER_INSCRIRE';
  IF (EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'TALVO_INSCRIRE')) THEN
    EXECUTE STATEMENT 'DROP PROCEDURE TALVO_INSCRIRE';
  IF (EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'TALVO_ECRIRE_LIEN')) THEN
    EXECUTE STATEMENT 'DROP PROCEDURE TALVO_ECRIRE_LIEN';
END^
SET TERM ; ^

/* A basket's validation with its link in the record, in one exchange with
   the server: TALVO_VALIDER_PANIER, then, when every sale of the basket got
   the new number, its link; otherwise nothing of it is kept. Returns what
   TALVO_VALIDER_PANIER returns but its days, and NUMERO, the link (NULL when
   nothing was validated). */
-- PROCEDURE TALVO_VALIDER
SET TERM ^ ;
CREATE PROCEDURE TALVO_VALIDER (
    VENTES          VARCHAR(4000) CHARACTER SET ASCII,
    REMIS           NUMERIC(18, 2),
    VERSMENT        NUMERIC(18, 2))
RETURNS (
    NUM      INTEGER,
    OUVERTES INTEGER,
    CHANGEES INTEGER,
    FERMEES  VARCHAR(4000) CHARACTER SET ASCII,
    VALIDEES VARCHAR(4000) CHARACTER SET ASCII,
    NUMERO   BIGINT)
AS
DECLARE VARIABLE JOURS           VARCHAR(4000) CHARACTER SET ASCII;
DECLARE VARIABLE CLE_USER_VALIDE INTEGER;
DECLARE VARIABLE ID_POSTE        VARCHAR(60);
BEGIN
  NUMERO = NULL;
  EXECUTE PROCEDURE TALVO_QUI RETURNING_VALUES :CLE_USER_VALIDE, :ID_POSTE;
  BEGIN
    BEGIN
      EXECUTE PROCEDURE TALVO_VALIDER_PANIER(:VENTES, :REMIS, :VERSMENT, :CLE_USER_VALIDE)
        RETURNING_VALUES :NUM, :OUVERTES, :CHANGEES, :FERMEES, :VALIDEES, :JOURS;
      IF (NUM <= 0 OR FERMEES <> '' OR OUVERTES <> CHANGEES) THEN
        EXCEPTION TALVO_REFUS;
      EXECUTE PROCEDURE TALVO_LIEN('VALIDATION', :ID_POSTE, :CLE_USER_VALIDE, :NUM, :VERSMENT,
        'remise=' || REMIS || ';net=' || VERSMENT || ';ventes=' || VALIDEES || ';jours=' || JOURS)
        RETURNING_VALUES :NUMERO;
    END
    WHEN EXCEPTION TALVO_REFUS DO
      NUMERO = NULL;
  END
END^
SET TERM ; ^
GRANT EXECUTE ON PROCEDURE TALVO_VALIDER_PANIER TO PROCEDURE TALVO_VALIDER;
GRANT USAGE ON EXCEPTION TALVO_REFUS TO PROCEDURE TALVO_VALIDER;
GRANT EXECUTE ON PROCEDURE TALVO_LIEN TO PROCEDURE TALVO_VALIDER;
GRANT EXECUTE ON PROCEDURE TALVO_QUI TO PROCEDURE TALVO_VALIDER;

/* The un-validation of one sale from the sales list, as it was shown:
   validated, under P_NUM_GLOBAL, with P_REMIS and P_VERSMENT. Its discount
   and payment are erased, the trace says what they were, and the record
   says it. FAIT is 1 when done, 0 when there is no such sale, -1 when it no
   longer stands as shown (nothing changed), -2 when the numbering row is
   missing (nothing changed). NUMERO is the link. */
-- PROCEDURE TALVO_DEVALIDER
SET TERM ^ ;
CREATE PROCEDURE TALVO_DEVALIDER (
    P_CLE_AUTO_VENT INTEGER,
    P_NUM_GLOBAL    INTEGER,
    P_REMIS         NUMERIC(18, 2),
    P_VERSMENT      NUMERIC(18, 2))
RETURNS (
    FAIT   INTEGER,
    NUMERO BIGINT)
AS
DECLARE VARIABLE N_VENT  INTEGER;
DECLARE VARIABLE MONTANT NUMERIC(18, 2);
DECLARE VARIABLE PART    NUMERIC(18, 2);
DECLARE VARIABLE RENDU   NUMERIC(18, 2);
DECLARE VARIABLE REMBOURSE NUMERIC(18, 2);
DECLARE VARIABLE PRIS    INTEGER;
DECLARE VARIABLE P_CLE_USER INTEGER;
DECLARE VARIABLE P_ID_POSTE VARCHAR(60);
BEGIN
  FAIT = 0;
  NUMERO = NULL;
  EXECUTE PROCEDURE TALVO_QUI RETURNING_VALUES :P_CLE_USER, :P_ID_POSTE;
  BEGIN
    BEGIN
      /* The sale first, waited for if another program holds it, then the turn. */
      UPDATE VENT_COMTPOI_CODEBARRE SET REMIS = 0, VERSMENT = 0, VALIDE = 'False'
        WHERE CLE_AUTO_VENT = :P_CLE_AUTO_VENT AND UPPER(LEFT(VALIDE, 1)) IN ('T', 'Y')
          AND NUM_GLOBAL IS NOT DISTINCT FROM :P_NUM_GLOBAL AND REMIS IS NOT DISTINCT FROM :P_REMIS
          AND VERSMENT IS NOT DISTINCT FROM :P_VERSMENT
        RETURNING N_VENT, MONTANT INTO :N_VENT, :MONTANT;
      IF (ROW_COUNT = 0) THEN
      BEGIN
        IF (EXISTS (SELECT 1 FROM VENT_COMTPOI_CODEBARRE WHERE CLE_AUTO_VENT = :P_CLE_AUTO_VENT)) THEN
          FAIT = -1;
        EXCEPTION TALVO_REFUS;
      END
      /* Its share of the ticket's discount (TALVO_PARTS), read before the
         turn: finding the ticket's validation may read far back in the
         record, and no till waits for that. */
      PART = NULL;
      IF (P_NUM_GLOBAL IS NOT NULL AND COALESCE(P_REMIS, 0) <> 0) THEN
        SELECT PART FROM TALVO_PARTS(:P_NUM_GLOBAL) WHERE CLE = :P_CLE_AUTO_VENT INTO :PART;
      FAIT = -2;
      EXECUTE PROCEDURE TALVO_TOUR(0) RETURNING_VALUES :PRIS;
      IF (PRIS <> 1) THEN
        EXCEPTION TALVO_REFUS;
      /* The refund: the sale's amount less its share, never more than what
         the ticket's earlier refunds (each its sale's amount less the share
         it kept) left of its net; the ticket's last sale takes back exactly
         the rest. PART is what the sale keeps of the discount, so that the
         ticket's other sales carry the rest of it. */
      MONTANT = COALESCE(MONTANT, 0);
      IF (P_NUM_GLOBAL IS NULL) THEN
        REMBOURSE = MINVALUE(MONTANT - COALESCE(P_REMIS, 0), COALESCE(P_VERSMENT, 0));
      ELSE
      BEGIN
        SELECT COALESCE(SUM(v.MONTANT - COALESCE(t.PART, 0)), 0)
          FROM TALVO_TRACE_VENTE t JOIN VENT_COMTPOI_CODEBARRE v ON v.CLE_AUTO_VENT = t.CLE_AUTO_VENT
          WHERE t.NUM_GLOBAL = :P_NUM_GLOBAL AND t.ACTION = 'DEVALIDATION'
          INTO :RENDU;
        IF (EXISTS (SELECT 1 FROM VENT_COMTPOI_CODEBARRE WHERE NUM_GLOBAL = :P_NUM_GLOBAL
            AND UPPER(LEFT(VALIDE, 1)) IN ('T', 'Y'))) THEN
          REMBOURSE = MINVALUE(MONTANT - COALESCE(PART, 0), COALESCE(P_VERSMENT, 0) - RENDU);
        ELSE
          REMBOURSE = COALESCE(P_VERSMENT, 0) - RENDU;
      END
      REMBOURSE = MAXVALUE(REMBOURSE, 0);
      PART = MONTANT - REMBOURSE;
      INSERT INTO TALVO_TRACE_VENTE (ACTION, ID_POSTE, CLE_USER, CLE_AUTO_VENT, N_VENT, NUM_GLOBAL, ANCIEN_REMIS,
        ANCIEN_VERSMENT, PART)
      VALUES ('DEVALIDATION', LEFT(:P_ID_POSTE, 30), :P_CLE_USER, :P_CLE_AUTO_VENT, :N_VENT, :P_NUM_GLOBAL, :P_REMIS,
        :P_VERSMENT, :PART);
      EXECUTE PROCEDURE TALVO_LIEN('DEVALIDATION', :P_ID_POSTE, :P_CLE_USER, :P_NUM_GLOBAL, :MONTANT,
        'vente=' || P_CLE_AUTO_VENT || ';n_vent=' || N_VENT || ';remise=' || COALESCE(P_REMIS, 0)
          || ';versement=' || COALESCE(P_VERSMENT, 0) || ';part=' || PART)
        RETURNING_VALUES :NUMERO;
      FAIT = 1;
    END
    WHEN EXCEPTION TALVO_REFUS DO
      NUMERO = NULL;
  END
END^
SET TERM ; ^
GRANT SELECT, UPDATE ON VENT_COMTPOI_CODEBARRE TO PROCEDURE TALVO_DEVALIDER;
GRANT USAGE ON EXCEPTION TALVO_REFUS TO PROCEDURE TALVO_DEVALIDER;
GRANT SELECT, INSERT ON TALVO_TRACE_VENTE TO PROCEDURE TALVO_DEVALIDER;
GRANT EXECUTE ON PROCEDURE TALVO_PARTS TO PROCEDURE TALVO_DEVALIDER;
GRANT EXECUTE ON PROCEDURE TALVO_TOUR TO PROCEDURE TALVO_DEVALIDER;
GRANT EXECUTE ON PROCEDURE TALVO_LIEN TO PROCEDURE TALVO_DEVALIDER;
GRANT EXECUTE ON PROCEDURE TALVO_QUI TO PROCEDURE TALVO_DEVALIDER;

/* A ticket shown again: traced and recorded. FAIT is 1 when done, 0 when no
   validated sale carries that number, -2 when the numbering row is missing
   (nothing written). */
-- PROCEDURE TALVO_REIMPRIMER
SET TERM ^ ;
CREATE PROCEDURE TALVO_REIMPRIMER (
    P_NUM_GLOBAL INTEGER)
RETURNS (
    FAIT   INTEGER,
    NUMERO BIGINT)
AS
DECLARE VARIABLE PRIS INTEGER;
DECLARE VARIABLE P_CLE_USER INTEGER;
DECLARE VARIABLE P_ID_POSTE VARCHAR(60);
BEGIN
  FAIT = 0;
  NUMERO = NULL;
  EXECUTE PROCEDURE TALVO_QUI RETURNING_VALUES :P_CLE_USER, :P_ID_POSTE;
  IF (NOT EXISTS (SELECT 1 FROM VENT_COMTPOI_CODEBARRE WHERE NUM_GLOBAL = :P_NUM_GLOBAL)) THEN
    EXIT;
  FAIT = -2;
  EXECUTE PROCEDURE TALVO_TOUR(0) RETURNING_VALUES :PRIS;
  IF (PRIS <> 1) THEN
    EXIT;
  INSERT INTO TALVO_TRACE_VENTE (ACTION, ID_POSTE, CLE_USER, NUM_GLOBAL)
  VALUES ('TICKET', LEFT(:P_ID_POSTE, 30), :P_CLE_USER, :P_NUM_GLOBAL);
  EXECUTE PROCEDURE TALVO_LIEN('TICKET', :P_ID_POSTE, :P_CLE_USER, :P_NUM_GLOBAL, NULL, '')
    RETURNING_VALUES :NUMERO;
  FAIT = 1;
END^
SET TERM ; ^
GRANT SELECT ON VENT_COMTPOI_CODEBARRE TO PROCEDURE TALVO_REIMPRIMER;
GRANT INSERT ON TALVO_TRACE_VENTE TO PROCEDURE TALVO_REIMPRIMER;
GRANT EXECUTE ON PROCEDURE TALVO_TOUR TO PROCEDURE TALVO_REIMPRIMER;
GRANT EXECUTE ON PROCEDURE TALVO_LIEN TO PROCEDURE TALVO_REIMPRIMER;
GRANT EXECUTE ON PROCEDURE TALVO_QUI TO PROCEDURE TALVO_REIMPRIMER;

/* A cash feeding (P_GENRE "ALIMENTATION") or withdrawal ("RETRAIT") of a
   positive amount, with its link. Its type is left empty, as the other
   programs of the system leave it. FAIT is 1 and CLE its key when done, -1
   when refused (another kind, no date, an amount not above zero), -2 when
   the numbering row is missing; nothing is written then. */
-- PROCEDURE TALVO_MOUVEMENT
SET TERM ^ ;
CREATE PROCEDURE TALVO_MOUVEMENT (
    P_GENRE       VARCHAR(20),
    P_DATE        DATE,
    P_MONTANT     NUMERIC(18, 2),
    P_OBSERVATION VARCHAR(150),
    P_CLE_CAISSE  INTEGER)
RETURNS (
    FAIT   INTEGER,
    CLE    INTEGER,
    NUMERO BIGINT)
AS
DECLARE VARIABLE PRIS INTEGER;
DECLARE VARIABLE P_CLE_USER INTEGER;
DECLARE VARIABLE P_ID_POSTE VARCHAR(60);
BEGIN
  FAIT = -1;
  CLE = NULL;
  NUMERO = NULL;
  EXECUTE PROCEDURE TALVO_QUI RETURNING_VALUES :P_CLE_USER, :P_ID_POSTE;
  IF (P_GENRE NOT IN ('ALIMENTATION', 'RETRAIT') OR P_DATE IS NULL OR P_MONTANT IS NULL OR P_MONTANT <= 0) THEN
    EXIT;
  FAIT = -2;
  EXECUTE PROCEDURE TALVO_TOUR(0) RETURNING_VALUES :PRIS;
  IF (PRIS <> 1) THEN
    EXIT;
  IF (P_GENRE = 'ALIMENTATION') THEN
  BEGIN
    CLE = GEN_ID(GEN_ALIMONTATION_CASEE_ID, 1);
    INSERT INTO ALIMONTATION_CASEE (CLE_ALMIANTATION, DATE_ALIMONTATION, MONTANT_ALIMONTATION, OBSERVATION,
      CLE_USER, TYPE_ALIMENTATION, CLE_CAISSE)
    VALUES (:CLE, :P_DATE, :P_MONTANT, :P_OBSERVATION, :P_CLE_USER, NULL, :P_CLE_CAISSE);
  END
  ELSE
  BEGIN
    CLE = GEN_ID(GEN_RETRIAE_CASSE_ID, 1);
    INSERT INTO RETRIAE_CASSE (CLE_RETRAIE, DATE_RETRIAE, MONTANT_RETARIAE, OBSERVATION, CLE_USER, TYPE_RETRIE,
      CLE_CAISSE)
    VALUES (:CLE, :P_DATE, :P_MONTANT, :P_OBSERVATION, :P_CLE_USER, NULL, :P_CLE_CAISSE);
  END
  EXECUTE PROCEDURE TALVO_LIEN(:P_GENRE, :P_ID_POSTE, :P_CLE_USER, NULL, :P_MONTANT,
    'date=' || P_DATE || ';caisse=' || COALESCE(CAST(P_CLE_CAISSE AS VARCHAR(11)), '') || ';cle=' || CLE)
    RETURNING_VALUES :NUMERO;
  FAIT = 1;
END^
SET TERM ; ^
GRANT INSERT ON ALIMONTATION_CASEE TO PROCEDURE TALVO_MOUVEMENT;
GRANT INSERT ON RETRIAE_CASSE TO PROCEDURE TALVO_MOUVEMENT;
GRANT USAGE ON SEQUENCE GEN_ALIMONTATION_CASEE_ID TO PROCEDURE TALVO_MOUVEMENT;
GRANT USAGE ON SEQUENCE GEN_RETRIAE_CASSE_ID TO PROCEDURE TALVO_MOUVEMENT;
GRANT USAGE ON SEQUENCE GEN_ALIMONTATION_CASEE_ID TO TRIGGER ALIMONTATION_CASEE_BI;
GRANT USAGE ON SEQUENCE GEN_RETRIAE_CASSE_ID TO TRIGGER RETRIAE_CASSE_BI;
GRANT EXECUTE ON PROCEDURE TALVO_TOUR TO PROCEDURE TALVO_MOUVEMENT;
GRANT EXECUTE ON PROCEDURE TALVO_LIEN TO PROCEDURE TALVO_MOUVEMENT;
GRANT EXECUTE ON PROCEDURE TALVO_QUI TO PROCEDURE TALVO_MOUVEMENT;

/* The deletion of a feeding ("ALIMENTATION") or withdrawal ("RETRAIT") by
   its key, with its link, which says what was deleted. FAIT is 1 when done,
   0 when there is no such movement, -2 when the numbering row is missing
   (nothing deleted). */
-- PROCEDURE TALVO_SUPPRIMER_MOUVEMENT
SET TERM ^ ;
CREATE PROCEDURE TALVO_SUPPRIMER_MOUVEMENT (
    P_GENRE    VARCHAR(20),
    P_CLE      INTEGER)
RETURNS (
    FAIT   INTEGER,
    NUMERO BIGINT)
AS
DECLARE VARIABLE JOUR    DATE;
DECLARE VARIABLE MONTANT NUMERIC(18, 2);
DECLARE VARIABLE CAISSE  INTEGER;
DECLARE VARIABLE PRIS    INTEGER;
DECLARE VARIABLE TIROIR  VARCHAR(60);
DECLARE VARIABLE LIEU    VARCHAR(80);
DECLARE VARIABLE P_CLE_USER INTEGER;
DECLARE VARIABLE P_ID_POSTE VARCHAR(60);
BEGIN
  FAIT = 0;
  NUMERO = NULL;
  EXECUTE PROCEDURE TALVO_QUI RETURNING_VALUES :P_CLE_USER, :P_ID_POSTE;
  BEGIN
    BEGIN
      IF (P_GENRE = 'ALIMENTATION') THEN
        DELETE FROM ALIMONTATION_CASEE WHERE CLE_ALMIANTATION = :P_CLE
          RETURNING DATE_ALIMONTATION, MONTANT_ALIMONTATION, CLE_CAISSE INTO :JOUR, :MONTANT, :CAISSE;
      ELSE IF (P_GENRE = 'RETRAIT') THEN
        DELETE FROM RETRIAE_CASSE WHERE CLE_RETRAIE = :P_CLE
          RETURNING DATE_RETRIAE, MONTANT_RETARIAE, CLE_CAISSE INTO :JOUR, :MONTANT, :CAISSE;
      IF (ROW_COUNT = 0 OR P_GENRE NOT IN ('ALIMENTATION', 'RETRAIT')) THEN
        EXCEPTION TALVO_REFUS;
      /* The drawer it was counted in: the station of its own event (by its
         key, or for an earlier TALVO's by what it was). Its deletion is
         recorded there, whichever station deletes it, so that this drawer's
         next Z takes it off; the station that deleted it is named. A
         movement from before the record began was in no Z: its deletion
         is recorded here, marked so that no Z counts it. Read before the
         turn: it may read far back in the record. */
      TIROIR = NULL;
      SELECT FIRST 1 ID_POSTE FROM TALVO_REGISTRE
        WHERE GENRE = :P_GENRE AND (DETAIL = 'date=' || :JOUR || ';caisse=' || COALESCE(CAST(:CAISSE AS VARCHAR(11)),
            '') || ';cle=' || :P_CLE
          OR (DETAIL = 'date=' || :JOUR || ';caisse=' || COALESCE(CAST(:CAISSE AS VARCHAR(11)), '')
            AND MONTANT = :MONTANT))
        ORDER BY NUMERO DESC INTO :TIROIR;
      FAIT = -2;
      EXECUTE PROCEDURE TALVO_TOUR(0) RETURNING_VALUES :PRIS;
      IF (PRIS <> 1) THEN
        EXCEPTION TALVO_REFUS;
      LIEU = IIF(TIROIR IS NULL, ';hors_z=1', ';par=' || COALESCE(P_ID_POSTE, ''));
      EXECUTE PROCEDURE TALVO_LIEN('SUPPRESSION', COALESCE(:TIROIR, :P_ID_POSTE), :P_CLE_USER, NULL, :MONTANT,
        'genre=' || P_GENRE || ';cle=' || P_CLE || ';date=' || COALESCE(CAST(JOUR AS VARCHAR(10)), '')
          || ';caisse=' || COALESCE(CAST(CAISSE AS VARCHAR(11)), '') || LIEU)
        RETURNING_VALUES :NUMERO;
      FAIT = 1;
    END
    WHEN EXCEPTION TALVO_REFUS DO
      NUMERO = NULL;
  END
END^
SET TERM ; ^
GRANT SELECT, DELETE ON ALIMONTATION_CASEE TO PROCEDURE TALVO_SUPPRIMER_MOUVEMENT;
GRANT USAGE ON EXCEPTION TALVO_REFUS TO PROCEDURE TALVO_SUPPRIMER_MOUVEMENT;
GRANT SELECT, DELETE ON RETRIAE_CASSE TO PROCEDURE TALVO_SUPPRIMER_MOUVEMENT;
GRANT EXECUTE ON PROCEDURE TALVO_TOUR TO PROCEDURE TALVO_SUPPRIMER_MOUVEMENT;
GRANT EXECUTE ON PROCEDURE TALVO_LIEN TO PROCEDURE TALVO_SUPPRIMER_MOUVEMENT;
GRANT EXECUTE ON PROCEDURE TALVO_QUI TO PROCEDURE TALVO_SUPPRIMER_MOUVEMENT;
GRANT SELECT ON TALVO_REGISTRE TO PROCEDURE TALVO_SUPPRIMER_MOUVEMENT;

/* What a station's next Z would say now, from the record alone: the events
   its station recorded since its last Z (or the last closing made by days,
   which covered every drawer), its number if recorded now, the link it
   would be (A) and the server's time. The validations' nets and discounts
   (each validation's detail starts "remise=AMOUNT;"), the un-validations
   (each its refund: the sale's amount less the share of its ticket's
   discount it kept, "part=" of its detail; an earlier TALVO's, without
   it, the sale's amount, and the ticket's discount too when it took the
   ticket's last validated sale), the feedings and withdrawals less those of
   this drawer deleted since, wherever (not those from before the record,
   "hors_z=1"), and the tickets shown again. */
-- PROCEDURE TALVO_CHIFFRES_Z
SET TERM ^ ;
CREATE PROCEDURE TALVO_CHIFFRES_Z (
    P_ID_POSTE VARCHAR(60))
RETURNS (
    NUMERO            INTEGER,
    PRECEDENT         INTEGER,
    PRECEDENT_MOMENT  TIMESTAMP,
    DE                BIGINT,
    A                 BIGINT,
    MOMENT            TIMESTAMP,
    DU                DATE,
    AU                DATE,
    TICKETS           INTEGER,
    VENTES            NUMERIC(18, 2),
    REMISES           NUMERIC(18, 2),
    NET               NUMERIC(18, 2),
    ALIMENTATIONS     NUMERIC(18, 2),
    RETRAITS          NUMERIC(18, 2),
    ATTENDU           NUMERIC(18, 2),
    DEVALIDATIONS     INTEGER,
    MONTANT_DEVALIDE  NUMERIC(18, 2),
    REIMPRESSIONS     INTEGER)
AS
DECLARE VARIABLE PREMIER   TIMESTAMP;
DECLARE VARIABLE NETS      NUMERIC(18, 2);
DECLARE VARIABLE L_NUMERO  BIGINT;
DECLARE VARIABLE L_GENRE   VARCHAR(20);
DECLARE VARIABLE L_TICKET  INTEGER;
DECLARE VARIABLE L_MONTANT NUMERIC(18, 2);
DECLARE VARIABLE L_DETAIL  VARCHAR(8000);
DECLARE VARIABLE V_NUMERO  BIGINT;
DECLARE VARIABLE V_DETAIL  VARCHAR(8000);
DECLARE VARIABLE RESTE     VARCHAR(8000);
DECLARE VARIABLE CLE       VARCHAR(20);
DECLARE VARIABLE TOUTES    SMALLINT;
DECLARE VARIABLE DEDUIT    NUMERIC(18, 2);
DECLARE VARIABLE P         INTEGER;
BEGIN
  PRECEDENT = NULL; PRECEDENT_MOMENT = NULL; DE = NULL;
  SELECT FIRST 1 NUMERO, NUMERO_A, MOMENT FROM TALVO_CLOTURE
    WHERE ID_POSTE IS NOT DISTINCT FROM :P_ID_POSTE OR NUMERO_DE IS NULL ORDER BY NUMERO DESC
    INTO :PRECEDENT, :DE, :PRECEDENT_MOMENT;
  PRECEDENT = COALESCE(PRECEDENT, 0);
  DE = COALESCE(DE, 0) + 1;
  NUMERO = NULL;
  SELECT FIRST 1 NUMERO FROM TALVO_CLOTURE ORDER BY NUMERO DESC INTO :NUMERO;
  NUMERO = COALESCE(NUMERO, 0) + 1;
  A = NULL;
  SELECT FIRST 1 NUMERO FROM TALVO_REGISTRE ORDER BY NUMERO DESC INTO :A;
  A = COALESCE(A, 0) + 1;
  SELECT count(iif(GENRE = 'VALIDATION', 1, null)),
      coalesce(sum(iif(GENRE = 'VALIDATION', MONTANT, null)), 0),
      coalesce(sum(iif(GENRE = 'VALIDATION' and DETAIL starting with 'remise=',
        cast(substring(DETAIL from 8 for position(';' in DETAIL) - 8) as numeric(18, 2)), null)), 0),
      count(iif(GENRE = 'DEVALIDATION', 1, null)),
      coalesce(sum(iif(GENRE = 'ALIMENTATION', MONTANT, null)), 0),
      coalesce(sum(iif(GENRE = 'RETRAIT', MONTANT, null)), 0),
      count(iif(GENRE = 'TICKET', 1, null)), min(MOMENT)
    FROM TALVO_REGISTRE WHERE NUMERO BETWEEN :DE AND :A - 1 AND ID_POSTE IS NOT DISTINCT FROM :P_ID_POSTE
    INTO :TICKETS, :NETS, :REMISES, :DEVALIDATIONS, :ALIMENTATIONS, :RETRAITS, :REIMPRESSIONS, :PREMIER;
  VENTES = NETS + REMISES;
  MONTANT_DEVALIDE = 0;
  FOR SELECT NUMERO, GENRE, NUM_GLOBAL, MONTANT, DETAIL FROM TALVO_REGISTRE
    WHERE NUMERO BETWEEN :DE AND :A - 1 AND ID_POSTE IS NOT DISTINCT FROM :P_ID_POSTE
      AND GENRE IN ('DEVALIDATION', 'SUPPRESSION')
    INTO :L_NUMERO, :L_GENRE, :L_TICKET, :L_MONTANT, :L_DETAIL DO
  BEGIN
    L_MONTANT = COALESCE(L_MONTANT, 0);
    IF (L_GENRE = 'DEVALIDATION' AND POSITION(';part=' IN L_DETAIL) > 0) THEN
      /* The refund the un-validation made (see TALVO_DEVALIDER). */
      MONTANT_DEVALIDE = MONTANT_DEVALIDE + L_MONTANT
        - CAST(SUBSTRING(L_DETAIL FROM POSITION(';part=' IN L_DETAIL) + 6) AS NUMERIC(18, 2));
    ELSE IF (L_GENRE = 'DEVALIDATION') THEN
    BEGIN
      /* An earlier TALVO's un-validation: the sale's amount, and the
         ticket's discount taken off once its last sale is un-validated. */
      DEDUIT = L_MONTANT;
      V_NUMERO = NULL;
      IF (L_TICKET IS NOT NULL) THEN
        SELECT FIRST 1 NUMERO, DETAIL FROM TALVO_REGISTRE
          WHERE NUMERO < :L_NUMERO AND NUM_GLOBAL = :L_TICKET AND GENRE = 'VALIDATION' ORDER BY NUMERO DESC
          INTO :V_NUMERO, :V_DETAIL;
      IF (V_NUMERO IS NOT NULL) THEN
      BEGIN
        /* Its sales ("ventes=KEY:AMOUNT,...;"): the ticket brings nothing
           more once each of them is un-validated. */
        P = POSITION(';ventes=' IN V_DETAIL);
        RESTE = IIF(P = 0, '', SUBSTRING(V_DETAIL FROM P + 8));
        RESTE = IIF(POSITION(';' IN RESTE) = 0, RESTE, LEFT(RESTE, POSITION(';' IN RESTE) - 1));
        TOUTES = IIF(RESTE = '', 0, 1);
        WHILE (RESTE <> '' AND TOUTES = 1) DO
        BEGIN
          P = POSITION(',' IN RESTE);
          CLE = IIF(P = 0, RESTE, LEFT(RESTE, P - 1));
          RESTE = IIF(P = 0, '', SUBSTRING(RESTE FROM P + 1));
          CLE = IIF(POSITION(':' IN CLE) = 0, CLE, LEFT(CLE, POSITION(':' IN CLE) - 1));
          IF (NOT EXISTS (SELECT 1 FROM TALVO_REGISTRE WHERE NUMERO BETWEEN :V_NUMERO AND :L_NUMERO
              AND NUM_GLOBAL = :L_TICKET AND GENRE = 'DEVALIDATION'
              AND (DETAIL STARTING WITH 'vente=' || :CLE || ';' OR DETAIL = 'vente=' || :CLE))) THEN
            TOUTES = 0;
        END
        IF (TOUTES = 1 AND V_DETAIL STARTING WITH 'remise=') THEN
          DEDUIT = DEDUIT - CAST(SUBSTRING(V_DETAIL FROM 8 FOR POSITION(';' IN V_DETAIL) - 8) AS NUMERIC(18, 2));
      END
      MONTANT_DEVALIDE = MONTANT_DEVALIDE + DEDUIT;
    END
    ELSE IF (L_DETAIL CONTAINING ';hors_z=1') THEN
      L_MONTANT = 0; /* a movement no Z counted */
    ELSE IF (L_DETAIL STARTING WITH 'genre=ALIMENTATION;') THEN
      ALIMENTATIONS = ALIMENTATIONS - L_MONTANT;
    ELSE IF (L_DETAIL STARTING WITH 'genre=RETRAIT;') THEN
      RETRAITS = RETRAITS - L_MONTANT;
  END
  NET = VENTES - REMISES - MONTANT_DEVALIDE;
  ATTENDU = ALIMENTATIONS - RETRAITS + NET;
  MOMENT = CAST('NOW' AS TIMESTAMP);
  AU = CAST(MOMENT AS DATE);
  DU = IIF(PRECEDENT_MOMENT IS NOT NULL, CAST(PRECEDENT_MOMENT AS DATE),
    IIF(PREMIER IS NOT NULL, MINVALUE(CAST(PREMIER AS DATE), AU), AU));
END^
SET TERM ; ^
GRANT SELECT ON TALVO_CLOTURE TO PROCEDURE TALVO_CHIFFRES_Z;
GRANT SELECT ON TALVO_REGISTRE TO PROCEDURE TALVO_CHIFFRES_Z;

/* The closing (Z) of the station's drawer, after the Z P_PRECEDENT the
   cashier saw (0 for none): its figures read from the record under the turn
   (TALVO_CHIFFRES_Z), its number drawn there, the drawer as counted
   (P_COMPTAGE: each "VALUE=COUNT", separated by ";", in the order of the
   labels P_COUPURES), and its link, which says every figure. FAIT is 1 and
   NUMERO the Z when done; -1 when another Z of this drawer was recorded
   since P_PRECEDENT (PRECEDENT says which), -2 when the numbering row is
   missing, -3 when the counts are not values and counts of zero or more;
   nothing is written then. */
-- PROCEDURE TALVO_CLOTURER
SET TERM ^ ;
CREATE PROCEDURE TALVO_CLOTURER (
    P_PRECEDENT   INTEGER,
    P_COMPTAGE    VARCHAR(2000),
    P_COUPURES    VARCHAR(2000),
    P_OBSERVATION VARCHAR(200))
RETURNS (
    FAIT      INTEGER,
    NUMERO    INTEGER,
    PRECEDENT INTEGER)
AS
DECLARE VARIABLE PRECEDENT_MOMENT TIMESTAMP;
DECLARE VARIABLE DE               BIGINT;
DECLARE VARIABLE A                BIGINT;
DECLARE VARIABLE MOMENT           TIMESTAMP;
DECLARE VARIABLE DU               DATE;
DECLARE VARIABLE AU               DATE;
DECLARE VARIABLE TICKETS          INTEGER;
DECLARE VARIABLE VENTES           NUMERIC(18, 2);
DECLARE VARIABLE REMISES          NUMERIC(18, 2);
DECLARE VARIABLE NET              NUMERIC(18, 2);
DECLARE VARIABLE ALIMENTATIONS    NUMERIC(18, 2);
DECLARE VARIABLE RETRAITS         NUMERIC(18, 2);
DECLARE VARIABLE ATTENDU          NUMERIC(18, 2);
DECLARE VARIABLE DEVALIDATIONS    INTEGER;
DECLARE VARIABLE MONTANT_DEVALIDE NUMERIC(18, 2);
DECLARE VARIABLE REIMPRESSIONS    INTEGER;
DECLARE VARIABLE COMPTE           NUMERIC(18, 2);
DECLARE VARIABLE RESTE            VARCHAR(2000);
DECLARE VARIABLE PART             VARCHAR(2000);
DECLARE VARIABLE NOMBRE           INTEGER;
DECLARE VARIABLE P                INTEGER;
DECLARE VARIABLE PRIS             INTEGER;
DECLARE VARIABLE LIEN             BIGINT;
DECLARE VARIABLE P_CLE_USER INTEGER;
DECLARE VARIABLE P_ID_POSTE VARCHAR(60);
BEGIN
  FAIT = -3;
  NUMERO = NULL;
  PRECEDENT = NULL;
  EXECUTE PROCEDURE TALVO_QUI RETURNING_VALUES :P_CLE_USER, :P_ID_POSTE;
  COMPTE = 0;
  RESTE = COALESCE(P_COMPTAGE, '');
  BEGIN
    WHILE (RESTE <> '') DO
    BEGIN
      P = POSITION(';' IN RESTE);
      PART = IIF(P = 0, RESTE, LEFT(RESTE, P - 1));
      RESTE = IIF(P = 0, '', SUBSTRING(RESTE FROM P + 1));
      NOMBRE = CAST(SUBSTRING(PART FROM POSITION('=' IN PART) + 1) AS INTEGER);
      IF (POSITION('=' IN PART) < 2 OR NOMBRE < 0) THEN
        EXIT;
      COMPTE = COMPTE + CAST(LEFT(PART, POSITION('=' IN PART) - 1) AS NUMERIC(18, 2)) * NOMBRE;
    END
    WHEN ANY DO
      EXIT;
  END
  FAIT = -2;
  EXECUTE PROCEDURE TALVO_TOUR(0) RETURNING_VALUES :PRIS;
  IF (PRIS <> 1) THEN
    EXIT;
  EXECUTE PROCEDURE TALVO_CHIFFRES_Z(:P_ID_POSTE)
    RETURNING_VALUES :NUMERO, :PRECEDENT, :PRECEDENT_MOMENT, :DE, :A, :MOMENT, :DU, :AU, :TICKETS, :VENTES,
      :REMISES, :NET, :ALIMENTATIONS, :RETRAITS, :ATTENDU, :DEVALIDATIONS, :MONTANT_DEVALIDE, :REIMPRESSIONS;
  IF (PRECEDENT IS DISTINCT FROM COALESCE(P_PRECEDENT, 0)) THEN
  BEGIN
    FAIT = -1;
    NUMERO = NULL;
    EXIT;
  END
  INSERT INTO TALVO_CLOTURE (NUMERO, MOMENT, ID_POSTE, CLE_USER, DU, AU, TICKETS, VENTES, REMISES, NET,
    ALIMENTATIONS, RETRAITS, ATTENDU, COMPTE, ECART, COMPTAGE, OBSERVATION, DEVALIDATIONS, MONTANT_DEVALIDE,
    REIMPRESSIONS, NUMERO_DE, NUMERO_A, COUPURES)
  VALUES (:NUMERO, :MOMENT, :P_ID_POSTE, :P_CLE_USER, :DU, :AU, :TICKETS, :VENTES, :REMISES, :NET,
    :ALIMENTATIONS, :RETRAITS, :ATTENDU, :COMPTE, :COMPTE - :ATTENDU, :P_COMPTAGE, :P_OBSERVATION,
    :DEVALIDATIONS, :MONTANT_DEVALIDE, :REIMPRESSIONS, :DE, :A, :P_COUPURES);
  EXECUTE PROCEDURE TALVO_LIEN('CLOTURE', :P_ID_POSTE, :P_CLE_USER, NULL, :COMPTE,
    'z=' || NUMERO || ';du=' || DU || ';au=' || AU || ';attendu=' || ATTENDU || ';compte=' || COMPTE
      || ';ecart=' || CAST(COMPTE - ATTENDU AS NUMERIC(18, 2)) || ';de=' || DE || ';tickets=' || TICKETS
      || ';ventes=' || VENTES || ';remises=' || REMISES || ';net=' || NET || ';alimentations=' || ALIMENTATIONS
      || ';retraits=' || RETRAITS || ';devalidations=' || DEVALIDATIONS || ';montant_devalide=' || MONTANT_DEVALIDE
      || ';reimpressions=' || REIMPRESSIONS)
    RETURNING_VALUES :LIEN;
  FAIT = 1;
END^
SET TERM ; ^
GRANT SELECT, INSERT ON TALVO_CLOTURE TO PROCEDURE TALVO_CLOTURER;
GRANT EXECUTE ON PROCEDURE TALVO_TOUR TO PROCEDURE TALVO_CLOTURER;
GRANT EXECUTE ON PROCEDURE TALVO_LIEN TO PROCEDURE TALVO_CLOTURER;
GRANT EXECUTE ON PROCEDURE TALVO_QUI TO PROCEDURE TALVO_CLOTURER;
GRANT EXECUTE ON PROCEDURE TALVO_CHIFFRES_Z TO PROCEDURE TALVO_CLOTURER;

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

/* The login's wrong passwords, by user name: after 3 in a row, each
   further attempt for that name is refused until PROCHAIN, a delay that
   doubles from one second up to 15 minutes; a right password starts again
   from zero. Written in a transaction of its own, kept whatever the caller
   does with its own. */
-- TABLE TALVO_ESSAIS
CREATE TABLE TALVO_ESSAIS (
    NAME     VARCHAR(40) NOT NULL,
    ECHECS   INTEGER DEFAULT 0 NOT NULL,
    PROCHAIN TIMESTAMP,
    CONSTRAINT PK_TALVO_ESSAIS PRIMARY KEY (NAME)
);

/* The login: CLE_USER is the user who may log in (BLOQUE "False") with this
   name and exactly this password, and this connection is then bound to him
   at the station P_ID_POSTE (see TALVO_SESSION); JETON binds the station's
   other connections (TALVO_REPRENDRE). CLE_USER is NULL when refused;
   ATTENTE is then the seconds left before this name may be tried again (0
   when it may). Firebird ignores trailing blanks when it compares texts:
   "1234 " typed is refused for "1234", as stored or blank-padded by a
   fixed-width column. The attempt is counted before the password is
   compared, on the name's row, locked: two attempts for one name at once
   cannot both be compared. */
-- PROCEDURE TALVO_CONNEXION
SET TERM ^ ;
CREATE PROCEDURE TALVO_CONNEXION (
    P_NAME     VARCHAR(40),
    P_PASS     VARCHAR(100),
    P_ID_POSTE VARCHAR(60))
RETURNS (
    CLE_USER INTEGER,
    JETON    VARCHAR(64) CHARACTER SET ASCII,
    ATTENTE  INTEGER)
AS
DECLARE VARIABLE ECHECS   INTEGER;
DECLARE VARIABLE PROCHAIN TIMESTAMP;
DECLARE VARIABLE MAINTENANT TIMESTAMP;
DECLARE VARIABLE ANCIEN   VARCHAR(64) CHARACTER SET ASCII;
BEGIN
  CLE_USER = NULL;
  JETON = NULL;
  ATTENTE = 0;
  MAINTENANT = CAST('NOW' AS TIMESTAMP);
  IF (NOT EXISTS (SELECT 1 FROM UTILISA WHERE NAME = :P_NAME)) THEN
    EXIT;
  IN AUTONOMOUS TRANSACTION DO
  BEGIN
    UPDATE OR INSERT INTO TALVO_ESSAIS (NAME) VALUES (:P_NAME) MATCHING (NAME);
    SELECT ECHECS, PROCHAIN FROM TALVO_ESSAIS WHERE NAME = :P_NAME INTO :ECHECS, :PROCHAIN;
    IF (PROCHAIN > MAINTENANT) THEN
      ATTENTE = (CAST(DATEDIFF(MILLISECOND FROM MAINTENANT TO PROCHAIN) AS BIGINT) + 999) / 1000;
    ELSE
    BEGIN
      SELECT FIRST 1 CLE_USER FROM UTILISA
        WHERE BLOQUE = 'False' AND NAME = :P_NAME AND PASS = :P_PASS
          AND (CHAR_LENGTH(PASS) = CHAR_LENGTH(:P_PASS) OR CHAR_LENGTH(TRIM(TRAILING FROM PASS)) = CHAR_LENGTH(:P_PASS))
        INTO :CLE_USER;
      IF (CLE_USER IS NULL) THEN
      BEGIN
        ECHECS = ECHECS + 1;
        UPDATE TALVO_ESSAIS SET ECHECS = :ECHECS,
            PROCHAIN = IIF(:ECHECS < 3, NULL,
              DATEADD(MINVALUE(900, CAST(POWER(2, MINVALUE(:ECHECS - 3, 10)) AS INTEGER)) SECOND TO :MAINTENANT))
          WHERE NAME = :P_NAME;
      END
      ELSE
        UPDATE TALVO_ESSAIS SET ECHECS = 0, PROCHAIN = NULL WHERE NAME = :P_NAME;
    END
  END
  IF (CLE_USER IS NULL) THEN
    EXIT;
  /* The binding, in the caller's transaction, which sees it at once. A new
     login on this connection ends the one it had, on every connection that
     one bound. */
  SELECT JETON FROM TALVO_SESSION WHERE ATTACHEMENT = CURRENT_CONNECTION INTO :ANCIEN;
  DELETE FROM TALVO_SESSION WHERE JETON = :ANCIEN;
  DELETE FROM TALVO_SESSION WHERE MOMENT < DATEADD(-2 DAY TO :MAINTENANT)
    AND ATTACHEMENT NOT IN (SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS);
  JETON = REPLACE(UUID_TO_CHAR(GEN_UUID()), '-', '') || REPLACE(UUID_TO_CHAR(GEN_UUID()), '-', '');
  INSERT INTO TALVO_SESSION (ATTACHEMENT, JETON, CLE_USER, ID_POSTE, MOMENT)
    VALUES (CURRENT_CONNECTION, :JETON, :CLE_USER, LEFT(:P_ID_POSTE, 60), :MAINTENANT);
END^
SET TERM ; ^
GRANT SELECT ON UTILISA TO PROCEDURE TALVO_CONNEXION;
GRANT SELECT, INSERT, UPDATE ON TALVO_ESSAIS TO PROCEDURE TALVO_CONNEXION;
GRANT SELECT, INSERT, DELETE ON TALVO_SESSION TO PROCEDURE TALVO_CONNEXION;

/* Binds this connection as the login of JETON did its own (FAIT 1), for a
   station's other connections and after a reconnection; FAIT 0 when no
   connection holds that login any more (it was ended by another login on
   its connection, or forgotten two days after its last connection ended):
   the cashier logs in again. */
-- PROCEDURE TALVO_REPRENDRE
SET TERM ^ ;
CREATE PROCEDURE TALVO_REPRENDRE (
    P_JETON VARCHAR(64) CHARACTER SET ASCII)
RETURNS (
    FAIT INTEGER)
AS
DECLARE VARIABLE CLE_USER INTEGER;
DECLARE VARIABLE ID_POSTE VARCHAR(60);
BEGIN
  FAIT = 0;
  SELECT FIRST 1 CLE_USER, ID_POSTE FROM TALVO_SESSION WHERE JETON = :P_JETON INTO :CLE_USER, :ID_POSTE;
  IF (CLE_USER IS NULL) THEN
    EXIT;
  UPDATE OR INSERT INTO TALVO_SESSION (ATTACHEMENT, JETON, CLE_USER, ID_POSTE, MOMENT)
    VALUES (CURRENT_CONNECTION, :P_JETON, :CLE_USER, :ID_POSTE, CAST('NOW' AS TIMESTAMP)) MATCHING (ATTACHEMENT);
  FAIT = 1;
END^
SET TERM ; ^
GRANT SELECT, INSERT, UPDATE ON TALVO_SESSION TO PROCEDURE TALVO_REPRENDRE;

/* The database owner's login without a password, for the tools and tests
   that act as a cashier of a station (the stations' user has no right on
   it): binds this connection to P_CLE_USER at P_ID_POSTE, as
   TALVO_CONNEXION does. */
-- PROCEDURE TALVO_LIER
SET TERM ^ ;
CREATE PROCEDURE TALVO_LIER (
    P_CLE_USER INTEGER,
    P_ID_POSTE VARCHAR(60))
RETURNS (
    JETON VARCHAR(64) CHARACTER SET ASCII)
AS
BEGIN
  JETON = REPLACE(UUID_TO_CHAR(GEN_UUID()), '-', '') || REPLACE(UUID_TO_CHAR(GEN_UUID()), '-', '');
  UPDATE OR INSERT INTO TALVO_SESSION (ATTACHEMENT, JETON, CLE_USER, ID_POSTE, MOMENT)
    VALUES (CURRENT_CONNECTION, :JETON, :P_CLE_USER, LEFT(:P_ID_POSTE, 60), CAST('NOW' AS TIMESTAMP))
    MATCHING (ATTACHEMENT);
END^
SET TERM ; ^
GRANT SELECT, INSERT, UPDATE ON TALVO_SESSION TO PROCEDURE TALVO_LIER;

/* The writes of users, each allowed only to the administrator (user 1)
   logged in on this connection: FAIT is -1 when it is refused (nothing
   written), -2 when another user has the name (two administrators saving at
   once take the turn, the second then sees the first's name), 0 when the
   user is not there, 1 when done. A NULL PASS keeps the user's password.
   UTILISA_IU, the shop's, does the writing. */
-- PROCEDURE TALVO_UTILISATEUR_IU
SET TERM ^ ;
CREATE PROCEDURE TALVO_UTILISATEUR_IU (
    CLE_USER   INTEGER,
    NAME       VARCHAR(40),
    PASS       VARCHAR(20),
    INFO       VARCHAR(100),
    BLOQUE     VARCHAR(5),
    POSTE      VARCHAR(50))
RETURNS (
    FAIT INTEGER)
AS
DECLARE VARIABLE PRIS      INTEGER;
DECLARE VARIABLE QUI       INTEGER;
DECLARE VARIABLE POSTE_QUI VARCHAR(60);
BEGIN
  FAIT = -1;
  EXECUTE PROCEDURE TALVO_QUI RETURNING_VALUES :QUI, :POSTE_QUI;
  IF (QUI IS DISTINCT FROM 1) THEN
    EXIT;
  EXECUTE PROCEDURE TALVO_TOUR(0) RETURNING_VALUES :PRIS;
  IF (EXISTS (SELECT 1 FROM UTILISA U WHERE U.NAME = :NAME AND U.CLE_USER IS DISTINCT FROM :CLE_USER)) THEN
  BEGIN
    FAIT = -2;
    EXIT;
  END
  IF (PASS IS NULL) THEN
    SELECT U.PASS FROM UTILISA U WHERE U.CLE_USER = :CLE_USER INTO :PASS;
  EXECUTE PROCEDURE UTILISA_IU(:CLE_USER, :NAME, :PASS, :INFO, :BLOQUE, :POSTE);
  FAIT = 1;
END^
SET TERM ; ^
GRANT SELECT ON UTILISA TO PROCEDURE TALVO_UTILISATEUR_IU;
GRANT EXECUTE ON PROCEDURE TALVO_QUI TO PROCEDURE TALVO_UTILISATEUR_IU;
GRANT EXECUTE ON PROCEDURE TALVO_TOUR TO PROCEDURE TALVO_UTILISATEUR_IU;
GRANT EXECUTE ON PROCEDURE UTILISA_IU TO PROCEDURE TALVO_UTILISATEUR_IU;
GRANT SELECT, INSERT, UPDATE ON UTILISA TO PROCEDURE UTILISA_IU;
GRANT USAGE ON SEQUENCE GEN_UTILISA_ID TO PROCEDURE UTILISA_IU;

-- PROCEDURE TALVO_UTILISATEUR_BLOQUE
SET TERM ^ ;
CREATE PROCEDURE TALVO_UTILISATEUR_BLOQUE (
    CLE_USER   INTEGER,
    BLOQUE     VARCHAR(5))
RETURNS (
    FAIT INTEGER)
AS
DECLARE VARIABLE QUI       INTEGER;
DECLARE VARIABLE POSTE_QUI VARCHAR(60);
BEGIN
  FAIT = -1;
  EXECUTE PROCEDURE TALVO_QUI RETURNING_VALUES :QUI, :POSTE_QUI;
  IF (QUI IS DISTINCT FROM 1) THEN
    EXIT;
  UPDATE UTILISA U SET U.BLOQUE = :BLOQUE WHERE U.CLE_USER = :CLE_USER;
  FAIT = ROW_COUNT;
END^
SET TERM ; ^
GRANT SELECT, UPDATE ON UTILISA TO PROCEDURE TALVO_UTILISATEUR_BLOQUE;
GRANT EXECUTE ON PROCEDURE TALVO_QUI TO PROCEDURE TALVO_UTILISATEUR_BLOQUE;

-- PROCEDURE TALVO_UTILISATEUR_SUPPRIME
SET TERM ^ ;
CREATE PROCEDURE TALVO_UTILISATEUR_SUPPRIME (
    CLE_USER   INTEGER)
RETURNS (
    FAIT INTEGER)
AS
DECLARE VARIABLE QUI       INTEGER;
DECLARE VARIABLE POSTE_QUI VARCHAR(60);
BEGIN
  FAIT = -1;
  EXECUTE PROCEDURE TALVO_QUI RETURNING_VALUES :QUI, :POSTE_QUI;
  IF (QUI IS DISTINCT FROM 1) THEN
    EXIT;
  DELETE FROM UTILISA U WHERE U.CLE_USER = :CLE_USER;
  FAIT = ROW_COUNT;
END^
SET TERM ; ^
GRANT SELECT, DELETE ON UTILISA TO PROCEDURE TALVO_UTILISATEUR_SUPPRIME;
GRANT EXECUTE ON PROCEDURE TALVO_QUI TO PROCEDURE TALVO_UTILISATEUR_SUPPRIME;

/* The options of the settings panel, each for the cashier logged in on this
   connection at its station: only the three the panel shows. FAIT is 1
   when written, -1 when refused (another option, no value). */
-- PROCEDURE TALVO_OPTION
SET TERM ^ ;
CREATE PROCEDURE TALVO_OPTION (
    P_OPTI  VARCHAR(100),
    P_PARAM VARCHAR(100))
RETURNS (
    FAIT INTEGER)
AS
DECLARE VARIABLE QUI       INTEGER;
DECLARE VARIABLE POSTE_QUI VARCHAR(60);
BEGIN
  FAIT = -1;
  EXECUTE PROCEDURE TALVO_QUI RETURNING_VALUES :QUI, :POSTE_QUI;
  IF (P_PARAM IS NULL OR P_OPTI NOT IN ('Afficher la fenetre de la Remise',
      'Imprimer directement apres la Validation', 'Apercu l''impression')) THEN
    EXIT;
  UPDATE OR INSERT INTO OPTION_CAISSE (OPTI, PARAM, ID_POSTE, CLE_UTILSATEUR)
    VALUES (:P_OPTI, :P_PARAM, COALESCE(LEFT(:POSTE_QUI, 30), ''), :QUI)
    MATCHING (ID_POSTE, CLE_UTILSATEUR, OPTI);
  FAIT = 1;
END^
SET TERM ; ^
GRANT SELECT, INSERT, UPDATE ON OPTION_CAISSE TO PROCEDURE TALVO_OPTION;
GRANT EXECUTE ON PROCEDURE TALVO_QUI TO PROCEDURE TALVO_OPTION;

/* A report's printer, for the cashier logged in on this connection at its
   station: a new row (P_OLD_CLS NULL), or the row shown (its old values),
   which must be his own unless he is the administrator (user 1), who sees
   and takes over every row. FAIT is 1 when written, 0 when the row is no
   longer there, -1 when refused. */
-- PROCEDURE TALVO_IMPRIMANTE
SET TERM ^ ;
CREATE PROCEDURE TALVO_IMPRIMANTE (
    P_ETAT          VARCHAR(100),
    P_IMPRITION     VARCHAR(100),
    P_OLD_ETAT      VARCHAR(100),
    P_OLD_IMPRITION VARCHAR(100),
    P_OLD_ID_POSTE  VARCHAR(30),
    P_OLD_CLS       INTEGER)
RETURNS (
    FAIT INTEGER)
AS
DECLARE VARIABLE QUI       INTEGER;
DECLARE VARIABLE POSTE_QUI VARCHAR(60);
BEGIN
  FAIT = -1;
  EXECUTE PROCEDURE TALVO_QUI RETURNING_VALUES :QUI, :POSTE_QUI;
  POSTE_QUI = COALESCE(LEFT(POSTE_QUI, 30), '');
  IF (COALESCE(P_ETAT, '') = '' OR COALESCE(P_IMPRITION, '') = '') THEN
    EXIT;
  IF (P_OLD_CLS IS NULL) THEN
  BEGIN
    INSERT INTO ETAT_IMPRIMTION (ETAT, IMPRITION, ID_POSTE, CLS_UTILSATEUR)
      VALUES (:P_ETAT, :P_IMPRITION, :POSTE_QUI, :QUI);
    FAIT = 1;
    EXIT;
  END
  IF (P_OLD_CLS <> QUI AND QUI <> 1) THEN
    EXIT;
  UPDATE ETAT_IMPRIMTION SET ETAT = :P_ETAT, IMPRITION = :P_IMPRITION, ID_POSTE = :POSTE_QUI, CLS_UTILSATEUR = :QUI
    WHERE ETAT = :P_OLD_ETAT AND IMPRITION = :P_OLD_IMPRITION AND ID_POSTE = :P_OLD_ID_POSTE
      AND CLS_UTILSATEUR = :P_OLD_CLS
    ROWS 1;
  FAIT = ROW_COUNT;
END^
SET TERM ; ^
GRANT SELECT, INSERT, UPDATE ON ETAT_IMPRIMTION TO PROCEDURE TALVO_IMPRIMANTE;
GRANT EXECUTE ON PROCEDURE TALVO_QUI TO PROCEDURE TALVO_IMPRIMANTE;

/* A report's printer row deleted: the cashier's own, or any by the
   administrator. FAIT as TALVO_IMPRIMANTE's. */
-- PROCEDURE TALVO_IMPRIMANTE_SUPPRIMER
SET TERM ^ ;
CREATE PROCEDURE TALVO_IMPRIMANTE_SUPPRIMER (
    P_ETAT      VARCHAR(100),
    P_IMPRITION VARCHAR(100),
    P_ID_POSTE  VARCHAR(30),
    P_CLS       INTEGER)
RETURNS (
    FAIT INTEGER)
AS
DECLARE VARIABLE QUI       INTEGER;
DECLARE VARIABLE POSTE_QUI VARCHAR(60);
BEGIN
  FAIT = -1;
  EXECUTE PROCEDURE TALVO_QUI RETURNING_VALUES :QUI, :POSTE_QUI;
  IF (P_CLS IS DISTINCT FROM QUI AND QUI <> 1) THEN
    EXIT;
  DELETE FROM ETAT_IMPRIMTION
    WHERE ETAT = :P_ETAT AND IMPRITION = :P_IMPRITION AND ID_POSTE = :P_ID_POSTE AND CLS_UTILSATEUR = :P_CLS
    ROWS 1;
  FAIT = ROW_COUNT;
END^
SET TERM ; ^
GRANT SELECT, DELETE ON ETAT_IMPRIMTION TO PROCEDURE TALVO_IMPRIMANTE_SUPPRIMER;
GRANT EXECUTE ON PROCEDURE TALVO_QUI TO PROCEDURE TALVO_IMPRIMANTE_SUPPRIMER;

/* The validation checks that its cashier may still log in. */
-- GRANT TALVO_VALIDER_PANIER
GRANT SELECT ON UTILISA TO PROCEDURE TALVO_VALIDER_PANIER;


/* The version of what TALVO adds (see talvoVersion), written by "talvo-db
   create" and "upgrade": TALVO opens only a database of its own version.
   Made by the first upgrade that writes a version, which also drops the
   stations' queue an earlier TALVO made and no longer uses. */
-- TABLE TALVO_VERSION
CREATE TABLE TALVO_VERSION (
    CLE     INTEGER NOT NULL,
    VERSION INTEGER NOT NULL,
    CONSTRAINT PK_TALVO_VERSION PRIMARY KEY (CLE)
);
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'TALVO_PRENDRE_PLACE')) THEN
    EXECUTE STATEMENT 'DROP PROCEDURE TALVO_PRENDRE_PLACE';
  IF (EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'TALVO_ENTRER_FILE')) THEN
    EXECUTE STATEMENT 'DROP PROCEDURE TALVO_ENTRER_FILE';
  IF (EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TALVO_FILE_PLACES')) THEN
    EXECUTE STATEMENT 'DROP TABLE TALVO_FILE_PLACES';
  IF (EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TALVO_FILE_VALIDATION')) THEN
    EXECUTE STATEMENT 'DROP TABLE TALVO_FILE_VALIDATION';
  IF (EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'TALVO_FILE_PLACES_TICKETS')) THEN
    EXECUTE STATEMENT 'DROP SEQUENCE TALVO_FILE_PLACES_TICKETS';
  IF (EXISTS (SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'TALVO_FILE_TICKETS')) THEN
    EXECUTE STATEMENT 'DROP SEQUENCE TALVO_FILE_TICKETS';
END^
SET TERM ; ^

COMMIT;
