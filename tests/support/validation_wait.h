#pragma once

#include "core/base/app_error.h"
#include "core/checkout/checkout.h"

#include <QSignalSpy>
#include <QTest>

// Starts the checkout's validation and waits for its end, as the window does:
// the ticket number, or the reason thrown as an AppError. 0 when nothing started.
inline int validateAndWait(Checkout &checkout, double discount, double paid)
{
    QSignalSpy validated(&checkout, &Checkout::validated);
    QSignalSpy failed(&checkout, &Checkout::validationFailed);
    if (!checkout.startValidation(discount, paid))
        return 0;
    if (!QTest::qWaitFor([&] { return !checkout.isValidating(); }, 60000))
        throw AppError(QStringLiteral("the validation did not end"));
    if (!failed.isEmpty())
        throw AppError(failed.first().first().value<Outcome>());
    return validated.first().first().toInt();
}
