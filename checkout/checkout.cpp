/*
 * Keeps a basket of open counter sales plus the lines of one focused sale, fills it from barcode
 * or sale-number lookups, and turns it into a ticket. Every basket change goes through show(),
 * which emits basketChanged and then calls focus(), which reloads the lines and emits
 * linesChanged. validate() hands the rows to validateBasket, logs the result, stores the ticket
 * number in the session, empties the basket and emits validated. m_validationOffered records
 * whether the last lookup left anything to validate.
 */
#include "checkout/checkout.h"

#include "platform/event_log.h"

#include "checkout/sale_lookup.h"
#include "checkout/validation.h"
#include "data/session.h"

Checkout::Checkout(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
}

Checkout::Lookup Checkout::addByBarcode(const QString &code)
{
    const Rows sales = openSalesByBarcode(code);
    // A miss still keeps validation offered when the basket already holds sales.
    m_validationOffered = !sales.isEmpty() || !m_basket.isEmpty();
    if (sales.isEmpty()) {
        emit basketChanged();
        return Lookup::NotFound;
    }
    // One barcode can match several open sales. Each is added unless the basket already has it
    // (same number, date-time and code), and focus ends on the last one matched: if the first is
    // already row 0 and the second is added as row 3, row 3 is focused.
    int focused = -1;
    for (const QSqlRecord &sale : sales) {
        focused = m_basket.find(
            sale.value(QStringLiteral("N_VENT")).toInt(), sale.value(QStringLiteral("DATE_VENTE")).toDateTime(), code);
        if (focused < 0)
            focused = m_basket.add(sale, code);
    }
    show(focused);
    return Lookup::Added;
}

Checkout::Lookup Checkout::addBySaleNumber(int number)
{
    const Rows sales = openSalesByNumber(number);
    m_validationOffered = !sales.isEmpty() || !m_basket.isEmpty();
    if (sales.isEmpty()) {
        emit basketChanged();
        return Lookup::NotFound;
    }
    // Several open sales share this number, so the basket is left unchanged, but basketChanged is
    // still emitted so the window refreshes.
    if (sales.size() > 1) {
        emit basketChanged();
        return Lookup::Ambiguous;
    }
    const QSqlRecord &sale = sales.first();
    if (const int row = m_basket.findNumber(sale.value(QStringLiteral("N_VENT")).toInt()); row >= 0) {
        show(row);
        return Lookup::AlreadyInBasket;
    }
    show(m_basket.add(sale, sale.value(QStringLiteral("CODE_BRRE")).toString()));
    return Lookup::Added;
}

void Checkout::show(int focusedRow)
{
    m_focusedRow = focusedRow;
    m_lines.clear();
    emit basketChanged();
    focus(focusedRow);
}

void Checkout::focus(int row)
{
    // Any row out of range, including -1 for an empty basket, clears the focus and the lines.
    m_focusedRow = row >= 0 && row < m_basket.size() ? row : -1;
    m_lines.clear();
    if (m_focusedRow >= 0) {
        const BasketRow &sale = m_basket.rows().at(m_focusedRow);
        m_lines = saleLines(sale.N_vent, sale.Date_Vente, sale.code_barre);
    }
    emit linesChanged();
}

void Checkout::removeAt(int row)
{
    if (row < 0 || row >= m_basket.size())
        return;
    m_basket.removeAt(row);
    // Focus goes to the row that took the removed one's place, or else to the new last row.
    // Removing the only row gives min(0, -1) = -1, so nothing is focused.
    show(std::min(row, m_basket.size() - 1));
}

void Checkout::clear()
{
    m_basket.clear();
    show(-1);
}

int Checkout::validate(double discount, double paid)
{
    if (m_basket.isEmpty())
        return 0;
    // The total and the count are read before clear() empties the basket; only the log line uses
    // them.
    const double total = m_basket.total();
    const int sales = int(m_basket.rows().size());
    // If this throws, every step below is skipped and the basket is kept as it was.
    const int number = validateBasket(m_basket.rows(), discount, paid, m_session.userKey);
    qCInfo(talvoEvents).noquote() << QStringLiteral(
        "validation: ticket %1, %2 sales, amount %3, discount %4, paid %5, cashier %6 (%7), station %8")
                                         .arg(number)
                                         .arg(sales)
                                         .arg(total, 0, 'f', 2)
                                         .arg(discount, 0, 'f', 2)
                                         .arg(paid, 0, 'f', 2)
                                         .arg(m_session.userKey, m_session.userName, m_session.stationIdentifier);
    m_session.lastTicketNumber = number;
    m_validationOffered = false;
    clear();
    emit validated(number, paid);
    return number;
}
