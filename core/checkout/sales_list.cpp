#include "core/checkout/sales_list.h"

#include "core/base/event_log.h"

#include "core/checkout/sale_lookup.h"
#include "core/checkout/sales_list_sql.h"
#include "core/data/session.h"
#include "core/data/truth_text.h"
#include "core/record/money_record.h"

namespace {
const int saleBarcodeLength = 13;

QVariant userKeyOf(const Session &session)
{
    return session.isLoggedIn() ? QVariant(session.userKey.toInt()) : QVariant();
}
} // namespace

SalesListing::SalesListing(const QString &sql, const Params &params)
    : m_sql(sql)
    , m_params(params)
{
}

SalesListing SalesListing::period(const QDate &from, const QDate &to)
{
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
    MoneyRecord::record(
        [&]() -> std::optional<MoneyEvent> {
            const Rows sale = db.select(SalesListSql::saleForUnvalidation, { { "CLE_AUTO_VENT", saleKey } });
            if (sale.isEmpty())
                throw AppError(Said::Kind::SaleGone);
            const QSqlRecord &old = sale.first();
            if (const QList<Outcome> changes = changesSince(shown, old); !changes.isEmpty())
                throw SaleChangedMeanwhile(Said::Kind::SaleChangedMeanwhile,
                    { old.value(QStringLiteral("N_VENT")).toString(), saidList(changes) });
            db.execute(SalesListSql::DEVALIDE_VENT_COMTPO, { { "CLE_AUTO_VENT", saleKey } });
            db.execute(SalesListSql::traceUnvalidation,
                { { "ID_POSTE", session.stationIdentifier }, { "CLE_USER", userKeyOf(session) },
                    { "CLE_AUTO_VENT", saleKey }, { "N_VENT", old.value(QStringLiteral("N_VENT")) },
                    { "NUM_GLOBAL", old.value(QStringLiteral("NUM_GLOBAL")) },
                    { "ANCIEN_REMIS", old.value(QStringLiteral("REMIS")) },
                    { "ANCIEN_VERSMENT", old.value(QStringLiteral("VERSMENT")) } });
            qCInfo(talvoEvents).noquote()
                << QStringLiteral("un-validation: sale %1 (key %2) of ticket %3, cashier %4 (%5), station %6")
                       .arg(old.value(QStringLiteral("N_VENT")).toString(), QString::number(saleKey),
                           old.value(QStringLiteral("NUM_GLOBAL")).toString(), session.userKey, session.userName,
                           session.stationIdentifier);
            return MoneyEvent { MoneyRecord::unvalidation, userKeyOf(session), old.value(QStringLiteral("NUM_GLOBAL")),
                Amount::fromColumn(old.value(QStringLiteral("MONTANT"))),
                QStringLiteral("vente=%1;n_vent=%2;remise=%3;versement=%4")
                    .arg(QString::number(saleKey), old.value(QStringLiteral("N_VENT")).toString(),
                        Amount::fromColumn(old.value(QStringLiteral("REMIS"))).text(),
                        Amount::fromColumn(old.value(QStringLiteral("VERSMENT"))).text()) };
        });
}

void recordTicketShown(int ticketNumber, const Session &session)
{
    MoneyRecord::record([&]() -> std::optional<MoneyEvent> {
        Database::instance().execute(SalesListSql::traceTicketShown,
            { { "ID_POSTE", session.stationIdentifier }, { "CLE_USER", userKeyOf(session) },
                { "NUM_GLOBAL", ticketNumber } });
        return MoneyEvent { MoneyRecord::ticketShown, userKeyOf(session), ticketNumber, std::nullopt, QString() };
    });
    qCInfo(talvoEvents).noquote() << QStringLiteral("ticket %1 shown again, cashier %2 (%3)")
                                         .arg(QString::number(ticketNumber), session.userKey, session.userName);
}
