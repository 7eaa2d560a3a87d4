/*
 * Builds the cash withdrawal window from the shared cash movement window, on the withdrawals table
 * with the withdrawal captions, then puts the captions under translation.
 */
#include "gui/cash/URetr_Caisse.h"

namespace {
CashMovementTexts withdrawalTexts()
{
    CashMovementTexts texts;
    texts.caption = QStringLiteral("Retrait de Caisse");
    texts.entryPage = QStringLiteral("   Retrait de Caisse   ");
    texts.listPage = QStringLiteral("   Liste des Retraits de Caisse   ");
    texts.registerLabel = QStringLiteral("N° de poste ");
    texts.dateLabel = QStringLiteral("Date de Retrait");
    texts.amountLabel = QStringLiteral("Montant Retrait");
    texts.dateColumn = QStringLiteral("Date de Retrait");
    texts.amountColumn = QStringLiteral("Montant Retrait");
    texts.amountFormat = QStringLiteral(",0.00");
    texts.deletionQuestion = QStringLiteral("Voulez vous supprimer ce Retrait de Caisse");
    // Of the two windows, only this one makes "Nouveau [F1]" the dialog's default button; the
    // feeding window leaves it off.
    texts.newIsDefault = true;
    return texts;
}
} // namespace

TRetr_Caisse::TRetr_Caisse(const Session &session, QWidget *parent)
    : CashMovementWindow(session, CashMovementTable::withdrawals(), withdrawalTexts(), parent)
{
    translateTexts();
}
