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

// A feeding or withdrawal recorded, or deleted, with its link (see
// TALVO_MOUVEMENT and TALVO_SUPPRIMER_MOUVEMENT in core/data/talvo_objects.sql).
inline const QString recordMovement
    = QStringLiteral("execute procedure TALVO_MOUVEMENT(:P_GENRE, :P_DATE, :P_MONTANT,\n"
                     "  :P_OBSERVATION, :P_CLE_CAISSE)");
inline const QString deleteMovement = QStringLiteral("execute procedure TALVO_SUPPRIMER_MOUVEMENT(:P_GENRE, :P_CLE)");

// A period's money, each with its first and last day (:d and :d1, both
// included). A ticket is the counter sales validated together (a validated
// sale without a ticket number is a ticket of its own); its discount (REMIS)
// is written on each of them. Its money belongs to its day, the day of its
// last validated sale, and is what its validated sales bring: their amounts
// less what remains of the discount (TALVO_REMISE_RESTANTE: the shares its
// un-validated sales took back are off it), counted once.

// A sale the journal counts as validated. Firebird compares texts with
// trailing blanks ignored: "True " is validated too. The check of the record
// reads every sale with this very condition.
inline const QString validatedSale = QStringLiteral("VALIDE = 'True'");

// The period's counter sales by the day of each: number and amount of the
// validated ones (VALIDE "True"), of those refused ("False" and the like), of
// those not looked at (no VALIDE), and the range of the validated sales'
// ticket numbers. One row per validating user (USR; NULL for the sales not
// validated), or one row in all: the totals need no grouping's sort.
enum class SalesSplit { ByCashier, Totals };
inline QString periodSales(SalesSplit split)
{
    const bool byCashier = split == SalesSplit::ByCashier;
    return QStringLiteral(
        "select %1 as USR,\n"
        "  count(iif(%3, 1, null)) as NBR_VALID, sum(iif(%3, MONTANT, null)) as MNTA_VALID,\n"
        "  count(iif(not (%3), 1, null)) as NBR_NONVALID,\n"
        "  sum(iif(not (%3), MONTANT, null)) as MNTA_NONVALID,\n"
        "  count(iif(VALIDE is null, 1, null)) as NBR_VIDE, sum(iif(VALIDE is null, MONTANT, null)) as MNTA_VIDE,\n"
        "  min(iif(%3, NUM_GLOBAL, null)) as PREMIER, max(iif(%3, NUM_GLOBAL, null)) as DERNIER\n"
        "from VENT_COMTPOI_CODEBARRE\n"
        "Where ( CAST(DATE_VENTE as date ) between :d and :d1)%2")
        .arg(byCashier ? QStringLiteral("iif(%3, CLE_USER_VALIDE, null)") : QStringLiteral("null"),
            byCashier ? QStringLiteral("\ngroup by 1") : QString())
        .arg(validatedSale);
}
// The discounted tickets that have validated sales in the period, with their
// discount and cashier. The index on the discounted sales' day reads those
// alone.
inline const QString periodDiscounts = QStringLiteral(
    "select coalesce(NUM_GLOBAL, -CLE_AUTO_VENT) as TICKET, max(CLE_USER_VALIDE) as USR,\n"
    "  TALVO_REMISE_RESTANTE(max(NUM_GLOBAL), max(REMIS)) as REMISE\n"
    "from VENT_COMTPOI_CODEBARRE\n"
    "where iif(REMIS <> 0, CAST(DATE_VENTE as date), null) between :d and :d1 and VALIDE || '' = 'True'\n"
    "group by 1");
// The tickets numbered between :n0 and :n1 with a validated sale outside the
// period: those of the period's tickets whose sales lie on both sides of a
// bound. Over a short range of numbers the sales are read by number alone
// ("+ 0" keeps the day index out); over a long one the two indexes are read
// together, which fetches only the sales outside the period.
inline const QString ticketsAcrossFewNumbers
    = QStringLiteral("select distinct NUM_GLOBAL from VENT_COMTPOI_CODEBARRE\n"
                     "where NUM_GLOBAL between :n0 and :n1 and VALIDE || '' = 'True'\n"
                     "  and CAST(DATE_VENTE as date) + 0 not between :d and :d1");
inline const QString ticketsAcrossManyNumbers
    = QStringLiteral("select distinct NUM_GLOBAL from VENT_COMTPOI_CODEBARRE\n"
                     "where NUM_GLOBAL between :n0 and :n1 and VALIDE || '' = 'True'\n"
                     "  and CAST(DATE_VENTE as date) not between :d and :d1");
// The validated sales of one ticket.
inline const QString ticketSales
    = QStringLiteral("select CLE_USER_VALIDE as USR, MONTANT, TALVO_REMISE_RESTANTE(NUM_GLOBAL, REMIS) as REMIS,\n"
                     "  CAST(DATE_VENTE as date) as JOUR\n"
                     "from VENT_COMTPOI_CODEBARRE where NUM_GLOBAL = :n and VALIDE || '' = 'True'");
inline const QString userNames = QStringLiteral("select CLE_USER, NAME from TALVO_UTILISATEURS");
inline const QString alim_caisse
    = QStringLiteral("select sum(MONTANT_ALIMONTATION)as tot_alim_caise from ALIMONTATION_CASEE\n"
                     "Where ( CAST(DATE_ALIMONTATION as date ) between :d and :d1)");
inline const QString retrait_caisse
    = QStringLiteral("select sum(MONTANT_RETARIAE)as tot_retr_caise from RETRIAE_CASSE\n"
                     "Where CAST(DATE_RETRIAE as date ) between :d and :d1");

} // namespace CashSql
