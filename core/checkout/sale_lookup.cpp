/*
 * Thin wrappers that run the checkout's fixed statements on the shared connection, binding the
 * caller's values to the named parameters each statement expects: T, or the three keys of a sale's
 * lines.
 */
#include "core/checkout/sale_lookup.h"

#include "core/checkout/checkout_sql.h"

Rows openSalesByBarcode(const QString &code)
{
    return Database::instance().select(CheckoutSql::byBarcode, { { "T", code } });
}

Rows openSalesByNumber(double number)
{
    return Database::instance().select(CheckoutSql::byNumber, { { "T", number } });
}

Rows saleLines(const QVariant &nVent, const QVariant &dateVente, const QVariant &codeBarre)
{
    return Database::instance().select(CheckoutSql::Mordif_bon,
        { { "NUM_VENT", nVent }, { "DAT_TIME_VENT", dateVente }, { "CODE_BRRE_VENTE", codeBarre } });
}
