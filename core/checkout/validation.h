#pragma once

#include "core/base/app_error.h"
#include "core/checkout/basket.h"

// Some counter sales of the basket are no longer open (validated meanwhile at
// another station): nothing was validated.
class SalesNoLongerOpen : public AppError
{
public:
    explicit SalesNoLongerOpen(const QList<int> &saleNumbers);
    QList<int> saleNumbers;
};

// The cashier of the validation was deleted or blocked since logging in:
// nothing was validated, and the station goes back to the login.
class CashierNoLongerAllowed : public AppError
{
public:
    using AppError::AppError;
};

// Validates exactly the counter sales of the basket (by key) under one new
// global ticket number (the largest one plus one, 1 when there is none), with
// the basket's discount (between 0 and its total) and amount paid (the total
// less the discount) and the cashier's key, all in one transaction with its
// link in the record: every sale or none.
// Validations of several stations take turns for the number: a validation that
// finds the number taken meanwhile starts again, at most `attempts` times in all
// (the checkout bounds the wait in time, see Checkout::startValidation). A
// commit whose answer was lost is looked up after reconnecting.
// Returns the number. Throws SalesNoLongerOpen, CashierNoLongerAllowed or
// AppError; an empty basket is not validated.
inline constexpr int validationAttempts = 10000;
int validateBasket(const QList<BasketRow> &rows, double discount, double paid, int attempts = validationAttempts);

// The largest global ticket number of the shop, 0 when there is none. Throws DbError.
int largestTicketNumber();
