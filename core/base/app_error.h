#pragma once

#include "core/base/outcome.h"

#include <QString>
#include <stdexcept>

// An error meant for the user: it stops the action in progress and is shown by
// the window's error report, which phrases its outcome.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const Outcome &outcome);
    AppError(Said::Kind kind, const QVariantList &args = {}, const QString &detail = {});
    // A text already phrased by a window or by talvo-db (never by the core).
    explicit AppError(const QString &phrased);

    const Outcome &outcome() const { return m_outcome; }
    Said::Kind kind() const { return m_outcome.kind; }

private:
    Outcome m_outcome;
};
