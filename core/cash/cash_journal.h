#pragma once

#include "core/data/database.h"

#include <QDate>
#include <optional>

// The totals of a period, both days included. A sum over no row is empty.
struct CashJournal
{
    int sales = 0;
    int validated = 0;
    int notValidated = 0; // "False" and the like; a sale with no VALIDE is in neither
    std::optional<double> salesAmount;
    std::optional<double> validatedAmount;
    std::optional<double> notValidatedAmount;
    std::optional<double> discounts; // of the validated tickets, once per ticket
    std::optional<double> feedings;
    std::optional<double> withdrawals;

    // Every sale of the period less the discounts.
    double amountAfterDiscount() const;
    // The money that should be in the drawer: what the validated sales brought
    // after their discounts, plus the feedings, less the withdrawals.
    double cashBalance() const;
};

// Runs the journal's three queries one after the other. An empty day refuses
// with an AppError; throws DbError.
CashJournal readCashJournal(const QDate &from, const QDate &to);

// One row per validating user (NAME, MONTANTS, VERSMENT, NBR), sales of every
// state counted; the amount paid counted once per ticket. Throws as above.
Rows readCollections(const QDate &from, const QDate &to);
