#pragma once

#include "core/data/database.h"

#include <QDate>
#include <optional>

// The totals of a period, both days included. A sum over no row is empty.
// Sales count on their own day; a ticket's discount and what it brought
// count once, on the ticket's day (that of its last validated sale).
struct CashJournal
{
    int sales = 0;
    int validated = 0;
    int notValidated = 0; // "False" and the like; a sale with no VALIDE is in neither
    std::optional<double> salesAmount;
    std::optional<double> validatedAmount;
    std::optional<double> notValidatedAmount;
    std::optional<double> discounts; // of the period's tickets
    std::optional<double> feedings;
    std::optional<double> withdrawals;
    // What the period's tickets brought: their validated sales' amounts less
    // their discounts. The same sum as the collections' payments.
    double afterDiscount = 0;
    // The tickets with sales in the period whose day is after it.
    int ticketsAfterPeriod = 0;

    // The money that should be in the drawer: what the tickets brought, plus
    // the feedings, less the withdrawals.
    double cashBalance() const;
};

// Reads the period's money and its cash movements. An empty day refuses with
// an AppError; throws DbError.
CashJournal readCashJournal(const QDate &from, const QDate &to);

// One row per validating user, then one of the open sales (NAME, MONTANTS:
// the sales of the period; VERSMENT: what the user's tickets of the period
// brought; NBR: the number of sales), the open sales' row first. Throws as
// above.
Rows readCollections(const QDate &from, const QDate &to);
