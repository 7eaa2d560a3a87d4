#pragma once

#include <QString>

// The cash drawer's statements, in one place for the code and the query-plan
// test. Parameters are given by position, in the order they appear.
namespace CashSql {

// Cash feedings.
inline const QString stat_alimontation = QStringLiteral(
    "select CLE_ALMIANTATION,DATE_ALIMONTATION ,MONTANT_ALIMONTATION ,OBSERVATION,CLE_USER,TYPE_ALIMENTATION,\n"
    "    CLE_CAISSE ,(Select CAISSE from CAISSE where CAISSE.CLE_CAISSE=ALIMONTATION_CASEE.CLE_CAISSE)  \n"
    "from ALIMONTATION_CASEE\n"
    "order by DATE_ALIMONTATION asc");
inline const QString stat_alimontationPeriod = QStringLiteral(
    "select CLE_ALMIANTATION,DATE_ALIMONTATION ,MONTANT_ALIMONTATION ,OBSERVATION,CLE_USER,TYPE_ALIMENTATION,"
    "CLE_CAISSE ,(Select CAISSE from CAISSE where CAISSE.CLE_CAISSE=ALIMONTATION_CASEE.CLE_CAISSE) from "
    "ALIMONTATION_CASEE where DATE_ALIMONTATION between :d and :d1 order by DATE_ALIMONTATION asc");
inline const QString ALIMONTAT_CASSE = QStringLiteral("insert into ALIMONTATION_CASEE(\n"
                                                      "        DATE_ALIMONTATION,\n"
                                                      "        MONTANT_ALIMONTATION,\n"
                                                      "        OBSERVATION ,\n"
                                                      "        cle_user,\n"
                                                      "        TYPE_ALIMENTATION,\n"
                                                      "        CLE_CAISSE )\n"
                                                      "    values (\n"
                                                      "        :DATE_ALIMONTATION,\n"
                                                      "        :MONTANT_ALIMONTATION,\n"
                                                      "        :OBSERVATION ,\n"
                                                      "        :cle_user,\n"
                                                      "        :TYPE_ALIMENTATION,\n"
                                                      "        :CLE_CAISSE);");
inline const QString deleteAlimontation
    = QStringLiteral("delete from ALIMONTATION_CASEE where CLE_ALMIANTATION = :CLE_ALMIANTATION");

// Cash withdrawals.
inline const QString stat_retrait
    = QStringLiteral("select  CLE_RETRAIE ,DATE_RETRIAE ,MONTANT_RETARIAE,\n"
                     " OBSERVATION ,CLE_USER ,TYPE_RETRIE ,CLE_CAISSE ,(Select CAISSE from CAISSE where "
                     "CAISSE.CLE_CAISSE=RETRIAE_CASSE.CLE_CAISSE)\n"
                     "from RETRIAE_CASSE\n"
                     "order by DATE_RETRIAE asc");
inline const QString stat_retraitPeriod = QStringLiteral(
    "select  CLE_RETRAIE ,DATE_RETRIAE ,MONTANT_RETARIAE, OBSERVATION ,CLE_USER ,TYPE_RETRIE ,CLE_CAISSE ,(Select "
    "CAISSE from CAISSE where CAISSE.CLE_CAISSE=RETRIAE_CASSE.CLE_CAISSE) from RETRIAE_CASSE where DATE_RETRIAE "
    "between :d and :d1 order by DATE_RETRIAE asc");
inline const QString RETRIAE_CASSE = QStringLiteral("insert into RETRIAE_CASSE(\n"
                                                    "        DATE_RETRIAE,\n"
                                                    "        MONTANT_RETARIAE,\n"
                                                    "        observation,\n"
                                                    "        cle_user,\n"
                                                    "        TYPE_RETRIE,CLE_CAISSE)\n"
                                                    "    values (\n"
                                                    "        :DATE_RETRIAE,\n"
                                                    "        :MONTANT_RETARIAE,\n"
                                                    "        :observation,\n"
                                                    "        :cle_user,\n"
                                                    "        :TYPE_RETRIE,:CLE_CAISSE);");
inline const QString deleteRetrait = QStringLiteral("delete from RETRIAE_CASSE where CLE_RETRAIE = :CLE_RETRAIE");

// The cash registers.
inline const QString LISTE_CAISSE = QStringLiteral("select *    \n from CAISSE");

// The cash journal, each with the first and the last day of the period
// (given twice to total_ventes).
// Every counter sale of the period in one reading: all of them, the validated
// ones ("True") and those not validated ("False" and the like; a sale with no
// VALIDE is in neither), and the discounts of the validated tickets. A
// validation writes its ticket's discount on each of the ticket's counter
// sales: it is counted once per ticket (a validated sale without a ticket number
// is a ticket of its own), and only the discounted sales are grouped.
// "valide || ''" keeps the optimizer off the index on VALIDE, which would read
// every validated sale of the shop.
inline const QString total_ventes = QStringLiteral(
    "select count(*) as NBR, sum(MONTANT) as MONTAN_TOTAL,\n"
    "  count(iif(valide = 'True', 1, null)) as NBR_VALID,\n"
    "  sum(iif(valide = 'True', MONTANT, null)) as MNTA_VALID,\n"
    "  count(iif(valide <> 'True', 1, null)) as NBR_NONVALID,\n"
    "  sum(iif(valide <> 'True', MONTANT, null)) as MNTA_NONVALID,\n"
    "  (select sum(REMIS_TICKET) from (select max(REMIS) as REMIS_TICKET from VENT_COMTPOI_CODEBARRE\n"
    "      Where ( CAST(DATE_VENTE as date ) between :d and :d1) and valide || '' = 'True' and REMIS <> 0\n"
    "      group by coalesce(NUM_GLOBAL, -CLE_AUTO_VENT))) as REMSIE\n"
    "from VENT_COMTPOI_CODEBARRE\n"
    "Where ( CAST(DATE_VENTE as date ) between :d and :d1)");
inline const QString alim_caisse
    = QStringLiteral("select sum(MONTANT_ALIMONTATION)as tot_alim_caise from ALIMONTATION_CASEE\n"
                     "Where ( CAST(DATE_ALIMONTATION as date ) between :d and :d1)");
inline const QString retrait_caisse
    = QStringLiteral("select sum(MONTANT_RETARIAE)as tot_retr_caise from RETRIAE_CASSE\n"
                     "Where CAST(DATE_RETRIAE as date ) between :d and :d1");

// The collections by validating user. The amount paid is counted once per
// ticket, as the discount above; a sale not validated is a group of its own.
inline const QString total_encaissement = QStringLiteral(
    "select SUM(MONTANTS) AS MONTANTS, SUM(VERSMENT) AS VERSMENT, sum(NBR) as nbr,\n"
    "  (select name from UTILISA where UTILISA.CLE_USER = T.CLE_USER_VALIDE) as NAME\n"
    "from (select CLE_USER_VALIDE, sum(MONTANT) as MONTANTS, max(VERSMENT) as VERSMENT, count(*) as NBR\n"
    "      from VENT_COMTPOI_CODEBARRE\n"
    "      Where ( CAST(DATE_VENTE as date ) between :d and :d1)\n"
    "      group by CLE_USER_VALIDE,\n"
    "        iif(valide = 'True', coalesce(NUM_GLOBAL, -CLE_AUTO_VENT), -CLE_AUTO_VENT)) T\n"
    "group by T.CLE_USER_VALIDE");

} // namespace CashSql
