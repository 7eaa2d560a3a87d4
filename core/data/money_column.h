#pragma once

#include "core/base/app_error.h"

#include <QString>
#include <cmath>

// The shop's amount columns are NUMERIC(18, 2): an amount is held as a whole
// number of cents in 64 bits. Beyond that the server wraps it round to another
// amount without a word, so an amount is checked before anything is written.
inline constexpr double largestStoredAmount = 92233720368547758.07;

inline bool isStorableAmount(double amount)
{
    return std::isfinite(amount) && std::fabs(amount) < largestStoredAmount;
}

// Throws an AppError naming the amount (`what`, e.g. "Le montant") when its
// column cannot hold it.
inline void requireStorableAmount(double amount, const QString &what)
{
    if (!isStorableAmount(amount))
        throw AppError(QStringLiteral("%1 est trop grand pour être enregistré : rien n'a été enregistré.").arg(what));
}
