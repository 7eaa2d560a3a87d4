#include "core/data/server_clock.h"

#include "core/base/app_error.h"
#include "core/data/database.h"

QDate serverToday()
{
    try {
        const Rows today = Database::instance().select(QStringLiteral("select current_date from RDB$DATABASE"));
        if (!today.isEmpty() && today.first().value(0).toDate().isValid())
            return today.first().value(0).toDate();
    } catch (const AppError &) {
        // Only a proposal: the cashier sees the date and may change it.
    }
    return QDate::currentDate();
}
