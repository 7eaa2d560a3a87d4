#include "core/checkout/checkout.h"

#include "core/base/event_log.h"

#include "core/checkout/sale_lookup.h"
#include "core/checkout/validation.h"
#include "core/checkout/validation_thread.h"
#include "core/data/session.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <thread>

Checkout::Checkout(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
}

Checkout::~Checkout() = default;

Checkout::Lookup Checkout::addByBarcode(const QString &code)
{
    const Rows sales = openSalesByBarcode(code);
    m_validationOffered = !sales.isEmpty() || !m_basket.isEmpty();
    if (sales.isEmpty()) {
        emit basketChanged();
        return Lookup::NotFound;
    }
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
    const double total = m_basket.total();
    const int sales = int(m_basket.rows().size());
    const int number = validateOnItsThread(discount, paid);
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

int Checkout::validateOnItsThread(double discount, double paid)
{
    if (!m_validationThread)
        m_validationThread = std::make_unique<ValidationThread>();
    const QList<BasketRow> rows = m_basket.rows();
    const QString userKey = m_session.userKey;
    std::atomic<bool> done = false;
    int number = 0;
    std::exception_ptr failure;
    m_validationThread->post([&] {
        try {
            number = validateBasket(rows, discount, paid, userKey);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    });

    // Most validations take a few milliseconds: waited for here. A longer one
    // lets the window paint (the clock goes on) but takes no input.
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 50)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    bool said = false;
    bool cancelled = false;
    if (!done) {
        QEventLoop loop;
        QTimer look;
        connect(&look, &QTimer::timeout, &loop, [&] {
            if (done) {
                loop.quit();
                return;
            }
            if (!said && clock.elapsed() >= m_waitBounds.sayAfterMs) {
                said = true;
                emit waitingForOthers(true);
            }
            if (!cancelled && clock.elapsed() >= m_waitBounds.cancelAfterMs) {
                cancelled = true;
                m_validationThread->cancelRunningStatement();
            }
        });
        look.start(10);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!done) // the program ends meanwhile: a validation still waiting is rolled back
            m_validationThread->cancelRunningStatement();
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (said)
        emit waitingForOthers(false);
    if (failure && cancelled)
        throw AppError(QStringLiteral("Validation abandonnée : un autre poste garde la numérotation des tickets "
                                      "depuis plus de %1 secondes ; rien n'a été enregistré, le panier est gardé. "
                                      "Validez de nouveau.")
                           .arg(m_waitBounds.cancelAfterMs / 1000));
    if (failure)
        std::rethrow_exception(failure);
    return number;
}
