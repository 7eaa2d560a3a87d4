#pragma once

#include "core/cash/cash_sql.h"

#include <QDate>
#include <QList>
#include <QVariant>

// Amounts in whole cents, as the amount columns hold them.
using Cents = qint64;

// What one validating user brought in a period, or the open sales (those not
// validated: `open`, no user key).
struct CashierMoney
{
    bool open = false;
    QVariant userKey; // null for the open sales
    QString name; // empty for the open sales and a user deleted since
    // The period's counter sales, each on its own day.
    int sales = 0;
    Cents salesAmount = 0;
    int refused = 0; // open sales whose VALIDE says "False" or the like (not empty)
    Cents refusedAmount = 0;
    // The tickets whose day lies in the period, each counted once: their
    // validated sales' amounts and their discounts.
    Cents ticketsAmount = 0;
    Cents discounts = 0;

    Cents paid() const { return ticketsAmount - discounts; }
};

// A period's money, both days included: the cashiers' lines (the open sales
// first, then the users by key) and, from them alone, every figure of the
// journal and the collections.
class PeriodMoney
{
public:
    // Reads it in one transaction, so that its figures agree; throws DbError.
    // With the totals alone, every validated sale and ticket is on one line
    // with no user: the figures are the same, read without the grouping.
    static PeriodMoney read(const QDate &from, const QDate &to, CashSql::SalesSplit split);

    const QList<CashierMoney> &cashiers() const { return m_cashiers; }
    // Whether a validated sale or a ticket lies in the period.
    bool hasValidated() const { return m_hasValidated; }

    int salesCount() const;
    int validatedCount() const;
    int refusedCount() const;
    Cents salesAmount() const;
    Cents validatedAmount() const;
    Cents refusedAmount() const;
    Cents discounts() const;
    Cents paid() const; // the tickets' amounts less their discounts
    // The tickets with sales in the period whose day is after it.
    int ticketsAfterPeriod() const { return m_ticketsAfterPeriod; }

private:
    template<typename Figure> auto sum(Figure figure) const;
    CashierMoney &cashier(const QVariant &userKey, bool open);

    QList<CashierMoney> m_cashiers;
    bool m_hasValidated = false;
    bool m_byCashier = true;
    int m_ticketsAfterPeriod = 0;
};

Cents toCents(const QVariant &amount);
double fromCents(Cents amount);
