/*
 * Drives the main window's checkout. Lookups add open counter sales to the basket and focus one of
 * them, whose lines are then read. Validation runs on a ValidationThread created on first use and
 * reports back through a queued call on the checkout's thread. Two single-shot timers follow a
 * running validation: one announces the wait, and the other cancels the running statement and
 * rearms itself every 100 ms until finishValidation stops it. m_validating keeps a second
 * validation from starting, and the worker only ever sees a copy of the basket's rows.
 */
#include "core/checkout/checkout.h"

#include "core/base/event_log.h"

#include "core/checkout/sale_lookup.h"
#include "core/checkout/validation.h"
#include "core/checkout/validation_thread.h"
#include "core/data/session.h"

Checkout::Checkout(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    m_waitNotice.setSingleShot(true);
    m_waitBound.setSingleShot(true);
    connect(&m_waitNotice, &QTimer::timeout, this, [this] { emit waitingForOthers(true); });
    connect(&m_waitBound, &QTimer::timeout, this, &Checkout::cancelPastTheBound);
}

Checkout::~Checkout() = default;

Checkout::Lookup Checkout::addByBarcode(const QString &code)
{
    const Rows sales = openSalesByBarcode(code);
    // The validate button is offered when this lookup found something or the basket already had
    // rows. A lookup that finds nothing still emits basketChanged, so the button's state is shown
    // again.
    m_validationOffered = !sales.isEmpty() || !m_basket.isEmpty();
    if (sales.isEmpty()) {
        emit basketChanged();
        return Lookup::NotFound;
    }
    int focused = -1;
    // Each open sale is added unless it is already present under this barcode, and focus ends on
    // the last sale's row.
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
    if (sales.size() > 1) {
        emit basketChanged();
        return Lookup::Ambiguous;
    }
    const QSqlRecord &sale = sales.first();
    if (const int row = m_basket.findNumber(sale.value(QStringLiteral("N_VENT")).toInt()); row >= 0) {
        show(row);
        return Lookup::AlreadyInBasket;
    }
    // The sale is added under its own CODE_BRRE barcode, so a later scan of that barcode finds
    // this row.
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
    // An out-of-range row, such as -1 after the last row is removed, clears both the focus and the
    // lines.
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
    // Focus moves to the row that took its place, or to the new last row; on an emptied basket
    // this is -1.
    show(std::min(row, m_basket.size() - 1));
}

void Checkout::clear()
{
    m_basket.clear();
    show(-1);
}

bool Checkout::startValidation(double discount, double paid)
{
    if (m_validating || m_basket.isEmpty())
        return false;
    if (!m_validationThread)
        m_validationThread = std::make_unique<ValidationThread>();
    m_validating = true;
    m_cancelled = false;
    // A copy: the worker reads these rows, never m_basket.
    const QList<BasketRow> rows = m_basket.rows();
    m_validationThread->post([this, rows, discount, paid] {
        int number = 0;
        std::optional<Outcome> failure;
        bool cashierRefused = false;
        try {
            number = validateBasket(rows, discount, paid);
        } catch (const CashierNoLongerAllowed &error) {
            failure = error.outcome();
            cashierRefused = true;
        } catch (const AppError &error) {
            failure = error.outcome();
        } catch (const std::exception &error) {
            failure = Outcome { Said::Kind::Phrased, { QString::fromLocal8Bit(error.what()) } };
        }
        // Back on the checkout's thread; dropped if the checkout is gone.
        QMetaObject::invokeMethod(
            this,
            [=, this] {
                finishValidation(number, failure, discount, paid);
                if (cashierRefused)
                    emit cashierNoLongerAllowed();
            },
            Qt::QueuedConnection);
    });
    // Both timers start only after the job is posted, and finishValidation stops both.
    m_waitNotice.start(m_waitBounds.sayAfterMs);
    m_waitBound.start(m_waitBounds.cancelAfterMs);
    return true;
}

// Past the bound the statement under way is cancelled, and the cancel is sent
// again until the validation ends: one that fell between two statements would
// otherwise be lost.
void Checkout::cancelPastTheBound()
{
    m_cancelled = true;
    m_validationThread->cancelRunningStatement();
    m_waitBound.start(100);
}

void Checkout::finishValidation(int number, const std::optional<Outcome> &failure, double discount, double net)
{
    m_validating = false;
    m_waitBound.stop();
    // The notice was started with the validation, so an inactive one has already fired and said
    // the station waits. Only in that case is the end of the wait announced.
    if (!m_waitNotice.isActive())
        emit waitingForOthers(false);
    m_waitNotice.stop();
    if (failure) {
        // Once the bound has fired, any failure is shown as abandoned, given in whole seconds:
        // 20000 ms gives 20.
        emit validationFailed(m_cancelled
                ? Outcome { Said::Kind::ValidationAbandoned, { m_waitBounds.cancelAfterMs / 1000 } }
                : *failure);
        return;
    }
    // Logged before clear(), which empties the basket whose size and total this line reports.
    qCInfo(talvoEvents).noquote() << QStringLiteral(
        "validation: ticket %1, %2 sales, amount %3, discount %4, paid %5, cashier %6 (%7), station %8")
                                         .arg(number)
                                         .arg(m_basket.size())
                                         .arg(m_basket.total(), 0, 'f', 2)
                                         .arg(discount, 0, 'f', 2)
                                         .arg(net, 0, 'f', 2)
                                         .arg(m_session.userKey, m_session.userName, m_session.stationIdentifier);
    m_session.lastTicketNumber = number;
    m_validationOffered = false;
    clear();
    // validated carries the amount given to startValidation as paid, received here as net.
    emit validated(number, net);
}
