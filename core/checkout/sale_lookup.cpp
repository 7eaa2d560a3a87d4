#include "core/checkout/sale_lookup.h"

#include "core/checkout/checkout_sql.h"

Rows openSalesByBarcode(const QString &code)
{
    return Database::instance().select(CheckoutSql::byBarcode, { code });
}

Rows openSalesByNumber(double number)
{
    return Database::instance().select(CheckoutSql::byNumber, { number });
}

Rows saleLines(const QVariant &nVent, const QVariant &dateVente, const QVariant &codeBarre)
{
    return Database::instance().select(CheckoutSql::Mordif_bon, { nVent, dateVente, codeBarre });
}
