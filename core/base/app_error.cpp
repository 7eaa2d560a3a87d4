/*
 * All three constructors build an Outcome and pass it to the first, which also gives
 * std::runtime_error the outcome's technical text.
 */
#include "core/base/app_error.h"

AppError::AppError(const Outcome &outcome)
    : std::runtime_error(outcome.technical().toStdString())
    , m_outcome(outcome)
{
}

AppError::AppError(Said::Kind kind, const QVariantList &args, const QString &detail)
    : AppError(Outcome { kind, args, detail })
{
}

AppError::AppError(const QString &phrased)
    : AppError(Outcome { Said::Kind::Phrased, { phrased }, {} })
{
}
