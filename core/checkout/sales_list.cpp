/*
 * Builds the sales list's queries and acts on one listed sale. A SalesListing holds the statement
 * and parameters a factory chose, and read runs them. unvalidateSale compares the sale as shown
 * with the sale as it stands, runs the un-validation procedure only when they match, checks again
 * when the procedure reports nothing done, and logs the event. recordTicketShown runs the reprint
 * procedure and logs it.
 */
#include "core/checkout/sales_list.h"

#include "core/base/event_log.h"

#include "core/checkout/sale_lookup.h"
#include "core/checkout/sales_list_sql.h"
#include "core/data/session.h"
#include "core/data/truth_text.h"
#include "core/record/money_record.h"

namespace {
// Fixed length of a sale barcode; barcode() turns any longer text into an empty listing.
const int saleBarcodeLength = 13;

// An amount as the list read it, as decimal text for the procedure: the
// cents it holds, none when NULL.
QVariant amountTextOf(const QVariant &column)
{
    // Going through Amount gives the procedure the same cents the list held, and a NULL stays NULL
    // rather than becoming zero.
    return column.isNull() ? QVariant() : QVariant(Amount::fromColumn(column).text());
}
} // namespace

SalesListing::SalesListing(const QString &sql, const Params &params)
    : m_sql(sql)
    , m_params(params)
{
}

SalesListing SalesListing::period(const QDate &from, const QDate &to)
{
    // Both bounds are midnight, and the statement casts DATE_VENTE to a date, so a sale at 18:00
    // on the last day still falls between d and d1.
    return { SalesListSql::period, { { "d", QDateTime(from, QTime(0, 0)) }, { "d1", QDateTime(to, QTime(0, 0)) } } };
}

SalesListing SalesListing::barcode(const QString &code)
{
    // The box takes 50 characters and a sale barcode has 13: a longer text is
    // no barcode, and the server would refuse it as too long.
    if (code.size() > saleBarcodeLength)
        return { QString(), {} };
    return { SalesListSql::byBarcode, { { "T", code } } };
}

SalesListing SalesListing::number(int saleNumber)
{
    return { SalesListSql::byNumber, { { "num_vent", saleNumber } } };
}

Rows SalesListing::read() const
{
    // An empty statement is set only by barcode() for an over-long code; nothing is sent, and the
    // list shows no rows.
    if (m_sql.isEmpty())
        return {};
    return Database::instance().select(m_sql, m_params);
}

Rows salesListLines(const QSqlRecord &sale)
{
    return saleLines(sale.value(QStringLiteral("N_VENT")), sale.value(QStringLiteral("DATE_VENTE")),
        sale.value(QStringLiteral("CODE_BRRE")));
}

bool isValidatedSale(const QSqlRecord &sale)
{
    return readsAsTrue(sale.value(QStringLiteral("VALIDE")).toString());
}

namespace {
// What differs between the sale as the list showed it and as it stands.
QList<Outcome> changesSince(const QSqlRecord &shown, const QSqlRecord &now)
{
    QList<Outcome> changes;
    if (isValidatedSale(shown) != isValidatedSale(now))
        changes.append({ isValidatedSale(now) ? Said::Kind::SaleNowValidated : Said::Kind::SaleNowUnvalidated });
    const auto differs = [&](const char *column) {
        const QVariant before = shown.value(QLatin1String(column));
        const QVariant after = now.value(QLatin1String(column));
        // Two NULLs count as equal and a NULL against any value differs; two values are compared
        // by their text.
        if (before.isNull() || after.isNull())
            return before.isNull() != after.isNull();
        return before.toString() != after.toString();
    };
    if (differs("NUM_GLOBAL"))
        changes.append(now.value(QStringLiteral("NUM_GLOBAL")).isNull()
                ? Outcome { Said::Kind::SaleTicketNowNone }
                : Outcome { Said::Kind::SaleTicketNow, { now.value(QStringLiteral("NUM_GLOBAL")).toString() } });
    if (differs("REMIS"))
        changes.append({ Said::Kind::SaleDiscountNow,
            { QString::number(now.value(QStringLiteral("REMIS")).toDouble(), 'f', 2) } });
    if (differs("VERSMENT"))
        changes.append(
            { Said::Kind::SalePaidNow, { QString::number(now.value(QStringLiteral("VERSMENT")).toDouble(), 'f', 2) } });
    return changes;
}
} // namespace

void unvalidateSale(const QSqlRecord &shown, const Session &session)
{
    const int saleKey = shown.value(QStringLiteral("CLE_AUTO_VENT")).toInt();
    Database &db = Database::instance();
    // What the list showed is what the procedure un-validates, or nothing: a
    // sale changed since is said, as it stands now.
    const auto refuseIfChanged = [&] {
        // Read by key, so a sale deleted since gives no row.
        const Rows sale = db.select(SalesListSql::saleForUnvalidation, { { "CLE_AUTO_VENT", saleKey } });
        if (sale.isEmpty())
            throw AppError(Said::Kind::SaleGone);
        const QSqlRecord &now = sale.first();
        const QList<Outcome> changes = changesSince(shown, now);
        // A sale that is still as shown but no longer validated is refused too, with
        // SaleNowUnvalidated as its change.
        if (!changes.isEmpty() || !isValidatedSale(now))
            throw SaleChangedMeanwhile(Said::Kind::SaleChangedMeanwhile,
                { now.value(QStringLiteral("N_VENT")).toString(),
                    saidList(changes.isEmpty() ? QList<Outcome> { { Said::Kind::SaleNowUnvalidated } } : changes) });
    };
    refuseIfChanged();
    // The values passed are those the list showed, not those just read.
    const QSqlRecord outcome = MoneyRecord::run(SalesListSql::unvalidation,
        { { "P_CLE_AUTO_VENT", saleKey }, { "P_NUM_GLOBAL", shown.value(QStringLiteral("NUM_GLOBAL")) },
            { "P_REMIS", amountTextOf(shown.value(QStringLiteral("REMIS"))) },
            { "P_VERSMENT", amountTextOf(shown.value(QStringLiteral("VERSMENT"))) } });
    const int done = outcome.value(QStringLiteral("FAIT")).toInt();
    // -2 reports a missing numbering row; any other answer but 1 means the procedure changed
    // nothing.
    if (done == -2)
        throw AppError(Said::Kind::NumberingRowMissing);
    if (done != 1) {
        // Checked again to say what changed between the first read and the procedure; if nothing
        // did, the sale is reported gone.
        refuseIfChanged();
        throw AppError(Said::Kind::SaleGone);
    }
    // Logged only after the procedure answered 1.
    qCInfo(talvoEvents).noquote() << QStringLiteral(
        "un-validation: sale %1 (key %2) of ticket %3, cashier %4 (%5), station %6")
                                         .arg(shown.value(QStringLiteral("N_VENT")).toString(),
                                             QString::number(saleKey),
                                             shown.value(QStringLiteral("NUM_GLOBAL")).toString(), session.userKey,
                                             session.userName, session.stationIdentifier);
}

void recordTicketShown(int ticketNumber, const Session &session)
{
    const QSqlRecord outcome = MoneyRecord::run(SalesListSql::ticketShown, { { "P_NUM_GLOBAL", ticketNumber } });
    const int done = outcome.value(QStringLiteral("FAIT")).toInt();
    if (done == -2)
        throw AppError(Said::Kind::NumberingRowMissing);
    // Any answer other than 1 and -2, for example 0, reports the ticket as not found.
    if (done != 1)
        throw AppError(Said::Kind::TicketNotFound, { ticketNumber });
    qCInfo(talvoEvents).noquote() << QStringLiteral("ticket %1 shown again, cashier %2 (%3)")
                                         .arg(QString::number(ticketNumber), session.userKey, session.userName);
}
