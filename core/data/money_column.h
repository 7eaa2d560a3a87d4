#pragma once

#include "core/base/app_error.h"

#include <QString>
#include <QVariant>
#include <cmath>

// The shop's amount columns are NUMERIC(18, 2): an amount is held as a whole
// number of cents in 64 bits. Beyond that the server wraps it round to another
// amount without a word, so an amount is checked before anything is written.
// An amount as typed or stored: whole cents, with no binary fraction between
// the box and the column.
class Amount
{
public:
    constexpr explicit Amount(qint64 cents = 0)
        : m_cents(cents)
    {
    }

    // Reads a typed amount: blanks and group separators skipped, the last
    // comma or point before the decimals. Refuses (AppError naming `what`, e.g.
    // Said::Kind::TheAmount, and the text) what is not a number, more than two decimals,
    // and more than the column holds.
    static Amount fromText(const QString &text, Said::Kind what);
    // An amount carried as a double (a basket's total, a discount read from
    // its box): refused (AppError naming `what`) unless it is a whole number
    // of cents that a double keeps exactly (up to 2^53 cents).
    static Amount fromDouble(double value, Said::Kind what);

    // An amount read from a NUMERIC(18, 2) column: exactly when the statement
    // reads it as text ("CAST(... AS VARCHAR(24))"), which the record does;
    // as the driver's double otherwise (exact up to 2^53 cents).
    static Amount fromColumn(const QVariant &value);

    qint64 cents() const { return m_cents; }
    double toDouble() const { return double(m_cents) / 100; }
    // "-1234.50": the text bound to the column, which the server reads exactly.
    QString text() const;

private:
    qint64 m_cents;
};
