/*
 * Builds the cash feeding window from the shared cash movement window: the feedings table, the
 * feeding captions and the deletion question go to the base, then the captions are put under
 * translation.
 */
#include "gui/cash/UAlimontation_Caisse.h"

namespace {
// A free function, since its texts must exist before the base constructor runs; it leaves
// newIsDefault off.
CashMovementTexts feedingTexts()
{
    CashMovementTexts texts;
    texts.caption = QStringLiteral("Alimontation de Caisse");
    texts.entryPage = QStringLiteral("Alimontation  de Caisse   ");
    texts.listPage = QStringLiteral("   Liste des Alimontations de Caisse   ");
    texts.registerLabel = QStringLiteral("N° de Caisse");
    texts.dateLabel = QStringLiteral("Date de Alimontation");
    texts.amountLabel = QStringLiteral("Montant Alimontation");
    texts.dateColumn = QStringLiteral("Date de l'Alimentation");
    texts.amountColumn = QStringLiteral("Montant Alimenté");
    texts.amountFormat = QStringLiteral(",0.00"); // as its footer and its box show amounts
    texts.deletionQuestion = QStringLiteral("Voulez vous supprimer cette Alimentation de Caisse");
    return texts;
}
} // namespace

TAlimontation_Caisse::TAlimontation_Caisse(const Session &session, QWidget *parent)
    : CashMovementWindow(session, CashMovementTable::feedings(), feedingTexts(), parent)
{
    translateTexts();
}
