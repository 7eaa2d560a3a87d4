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

// Validates every counter sale of the basket under one new global ticket number
// (the largest one plus one, 1 when there is none), with the basket's discount and
// amount paid and the cashier's key, all in one transaction: every sale or none.
// Validations of several stations take turns for the number: a validation that
// finds the number taken meanwhile starts again, at most `attempts` times in all
// (the checkout bounds the wait in time, see Checkout::startValidation).
// Returns the number. Throws SalesNoLongerOpen, CashierNoLongerAllowed,
// AppError (attempts used up) or DbError; an empty basket is not validated.
inline constexpr int validationAttempts = 10000;
int validateBasket(const QList<BasketRow> &rows, double discount, double paid, const QString &userKey,
    int attempts = validationAttempts);

// The largest global ticket number of the shop, 0 when there is none. Throws DbError.
int largestTicketNumber();
