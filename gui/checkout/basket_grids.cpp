/*
 * Sets up the two checkout grids: the basket lists each counter sale by barcode, user, station,
 * number, date and amount, and the lines grid lists the products of one sale. Each grid gets its
 * columns first, then footers that count rows and sum the amount column, and the basket is also
 * given a sort and a width rule. The footers name their columns by object name, so renaming a
 * column means renaming it in its footer too.
 */
#include "gui/checkout/basket_grids.h"

namespace {
// One format for the basket's amount columns and their sum footer, so the footer's total reads
// like the rows above it.
const QString basketSumFormat = QStringLiteral(",0.00");
}

void setUpBasketGrids(DataGrid &basket, DataGrid &lines)
{
    basket.setColumns({
        { QStringLiteral("cxGridDBTableView3Column3"), QStringLiteral("Code Barre"), QStringLiteral("code_barre") },
        { QStringLiteral("cxGridDBTableView3Column2"), QStringLiteral("Utilsateur"), QStringLiteral("Utilsa") },
        { .name = QStringLiteral("cxGridDBTableView3Column1"),
            .header = QStringLiteral("N°  poste"),
            .field = QStringLiteral("ID_POSTE"),
            .focusable = false },
        { QStringLiteral("cxGridDBTableView3NUM_VENT"), QStringLiteral("Vente n°"), QStringLiteral("N_vent") },
        { QStringLiteral("cxGridDBTableView3DAT_VENT"), QStringLiteral("Date Vente"), QStringLiteral("Date_Vente") },
        { QStringLiteral("cxGridDBTableView3MONT_BON"), QString(), QStringLiteral("Montant"), basketSumFormat, true },
        { QStringLiteral("cxGridDBTableView3MONTANT_VERSMENT"), QStringLiteral("Montant"), QStringLiteral("Montant"),
            basketSumFormat },
    });
    // The count goes under the sale-number column and the sum of the Montant field goes under the
    // MONTANT_VERSMENT column. The MONT_BON column reads that same field.
    basket.setSummaries(
        { { GridSummary::Count, QString(), QStringLiteral("0"), QStringLiteral("cxGridDBTableView3NUM_VENT") },
            { GridSummary::Sum, QStringLiteral("Montant"), basketSumFormat,
                QStringLiteral("cxGridDBTableView3MONTANT_VERSMENT") } },
        false);
    // Descending by sale number puts the highest sale number at the top of the basket.
    basket.sortBy(QStringLiteral("cxGridDBTableView3NUM_VENT"), Qt::DescendingOrder);
    basket.setColumnsShareWidth(true); // "Montant" stays in view whatever the user names hold

    // The amount column here reads MONTANT_ARTICLE_APRE_RESTOURNE, the field the sum footer below
    // adds up, so the footer total matches the column.
    lines.setColumns({
        { QStringLiteral("cxGridDBTableView5Column1"), QStringLiteral("N°"), QStringLiteral("CLE_PRODUIT") },
        { QStringLiteral("cxGridDBTableView5DESIGNATION"), QStringLiteral("Désignation"), QStringLiteral("DES"),
            QString(), false, true },
        { QStringLiteral("cxGridDBTableView5QTT"), QStringLiteral("Qte"), QStringLiteral("QTT"),
            QStringLiteral(",0.00") },
        { QStringLiteral("cxGridDBTableView5PRIX"), QStringLiteral("Prix"), QStringLiteral("PRIX"),
            QStringLiteral(",0.00") },
        { QStringLiteral("cxGridDBTableView5Column2"), QStringLiteral("Montant"),
            QStringLiteral("MONTANT_ARTICLE_APRE_RESTOURNE"), QStringLiteral(",0.00") },
    });
    lines.setSummaries(
        { { GridSummary::Count, QString(), QStringLiteral("00"), QStringLiteral("cxGridDBTableView5DESIGNATION") },
            { GridSummary::Sum, QStringLiteral("MONTANT_ARTICLE_APRE_RESTOURNE"), QStringLiteral(",0.00"),
                QStringLiteral("cxGridDBTableView5Column2") } },
        true);
}
