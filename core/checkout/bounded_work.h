#pragma once

#include "core/base/outcome.h"

#include <QString>
#include <functional>

class ValidationThread;

// How long database work that may wait for another station (a validation,
// an un-validation) waits: the cashier is told after sayAfterMs, and the work
// is cancelled past cancelAfterMs (its transaction rolled back).
struct WaitBounds
{
    int sayAfterMs = 400;
    int cancelAfterMs = 20000;
};

// Runs the work on the thread (its own connection) while this thread's events
// go on, and returns when it ends. `waiting(true)` once it has run past
// sayAfterMs, `waiting(false)` at its end then. Past cancelAfterMs its running
// statement is cancelled, again every 100 ms until it ends, and an AppError
// with `cancelled` is thrown; otherwise what the work threw is thrown
// here.
void runWithinBounds(ValidationThread &thread, const std::function<void()> &work, const WaitBounds &bounds,
    const std::function<void(bool)> &waiting, const Outcome &cancelled);
