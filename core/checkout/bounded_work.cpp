/*
 * Runs database work on the validation thread while a local event loop keeps this thread's events
 * going, checking the worker's done flag every 5 ms. One timer tells the caller that the work is
 * slow; another cancels the running statement past the bound and repeats every 100 ms. A failure
 * crosses threads as an exception_ptr and is rethrown here, or replaced by the cancelled outcome
 * when the bound fired.
 */
#include "core/checkout/bounded_work.h"

#include "core/base/app_error.h"
#include "core/checkout/validation_thread.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>

void runWithinBounds(ValidationThread &thread, const std::function<void()> &work, const WaitBounds &bounds,
    const std::function<void(bool)> &waiting, const Outcome &cancelled)
{
    struct Outcome
    {
        std::atomic<bool> done = false;
        std::exception_ptr failure;
    };
    // Shared with the posted job, which holds its own reference to the flag and the failure.
    const auto outcome = std::make_shared<Outcome>();
    QEventLoop loop;
    thread.post([work, outcome] {
        try {
            work();
        } catch (...) {
            outcome->failure = std::current_exception();
        }
        outcome->done = true;
    });
    bool said = false;
    bool cancelledInTime = false;
    QTimer check;
    check.start(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (outcome->done)
            loop.quit();
    });
    QTimer notice;
    notice.setSingleShot(true);
    QObject::connect(&notice, &QTimer::timeout, &loop, [&] {
        said = true;
        waiting(true);
    });
    notice.start(bounds.sayAfterMs);
    QTimer bound;
    QObject::connect(&bound, &QTimer::timeout, &loop, [&] {
        cancelledInTime = true;
        thread.cancelRunningStatement();
        bound.start(100);
    });
    bound.setSingleShot(true);
    bound.start(bounds.cancelAfterMs);
    // Work that already ended skips the loop entirely.
    if (!outcome->done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (said)
        waiting(false);
    if (outcome->failure) {
        // A failure after the bound fired is reported as the cancellation, whatever the work
        // threw; a success after the bound returns normally.
        if (cancelledInTime)
            throw AppError(cancelled);
        std::rethrow_exception(outcome->failure);
    }
}
