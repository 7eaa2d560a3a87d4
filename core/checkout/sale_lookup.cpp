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

Rows saleLines(int nVent, const QDateTime &dateVente, const QString &codeBarre)
{
    return Database::instance().select(CheckoutSql::Mordif_bon, { nVent, dateVente, codeBarre });
}
