#pragma once

#include "core/checkout/basket.h"
#include "core/checkout/bounded_work.h"
#include "core/data/database.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

class ValidationThread;

class Session;

// The checkout of the main window: the basket of one customer, the lines of
// the counter sale in focus, the total, and the one validation path. Widgets
// show what it holds and call it; it knows none of them.
class Checkout : public QObject
{
    Q_OBJECT

public:
    explicit Checkout(Session &session, QObject *parent = nullptr);
    ~Checkout() override;

    const Basket &basket() const { return m_basket; }
    double total() const { return m_basket.total(); }
    // The basket row in focus, -1 when none, and the lines of its counter sale.
    int focusedRow() const { return m_focusedRow; }
    const Rows &lines() const { return m_lines; }
    // The validate button is shown once a lookup found something, and hidden
    // again by a validation.
    bool validationOffered() const { return m_validationOffered; }

    enum class Lookup {
        NotFound,
        Added, // added, or already in the basket and now in focus
        AlreadyInBasket, // by number: in focus, nothing else done
        Ambiguous, // by number: open on several days or stations, nothing done
    };
    // The open counter sales carrying a sale barcode (as typed, in capitals).
    Lookup addByBarcode(const QString &code);
    // The open counter sale bearing a sale number.
    Lookup addBySaleNumber(int number);

    // Reads the lines of the counter sale of a basket row (-1: none).
    void focus(int row);
    void removeAt(int row);
    void clear();

    // Starts validating the whole basket under one new global ticket number, on
    // the validation's own thread, and returns at once: validated() follows (the
    // session keeps the number as the last one, the basket is emptied), or
    // validationFailed() (nothing written, the basket kept). A validation that
    // waits for another station longer than a moment says so by
    // waitingForOthers(); one that waits longer than the bound is cancelled.
    // Returns false, starting nothing, on an empty basket or while a validation
    // is under way. The basket must not change until it ends.
    bool startValidation(double discount, double paid);
    bool isValidating() const { return m_validating; }
    using WaitBounds = ::WaitBounds;
    void setWaitBounds(const WaitBounds &bounds) { m_waitBounds = bounds; }

signals:
    void basketChanged(); // rows, focus, total, validate button
    void linesChanged();
    // A basket was validated under this ticket number, for this net amount.
    void validated(int ticketNumber, double net);
    // A validation wrote nothing, for this reason (the server's text as the
    // detail).
    void validationFailed(const Outcome &reason);
    // A validation waits for another station (true), or no longer does (false).
    void waitingForOthers(bool waiting);
    // After validationFailed: the logged-in cashier was deleted or blocked
    // meanwhile; the station goes back to the login.
    void cashierNoLongerAllowed();

private:
    void show(int focusedRow);
    void cancelPastTheBound();
    void finishValidation(int number, const std::optional<Outcome> &failure, double discount, double net);

    Session &m_session;
    Basket m_basket;
    int m_focusedRow = -1;
    Rows m_lines;
    bool m_validationOffered = false;
    WaitBounds m_waitBounds;
    bool m_validating = false;
    bool m_cancelled = false;
    QTimer m_waitNotice; // says that the validation waits for another station
    QTimer m_waitBound; // cancels it past the bound, again until it ends
    std::unique_ptr<ValidationThread> m_validationThread;
};
