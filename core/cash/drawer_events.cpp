/*
 * Adds up one station's money events between two link numbers of the record into a DrawerEvents.
 * readDrawerEvents takes aggregate totals from one query and then walks the corrections. An
 * un-validation adds what it took off its ticket's net, as worked out by unvalidatedFromNet, and a
 * deletion takes its movement back off the feedings or withdrawals. All of these queries run
 * inside one database transaction.
 */
#include "core/cash/drawer_events.h"

#include "core/cash/till_closing_sql.h"
#include "core/data/database.h"
#include "core/record/event_detail.h"
#include "core/record/money_record.h"

#include <QSet>

namespace {

// Splits the validation's "ventes" detail on commas and keeps each piece up to its first ':'.
// Example: "12:500,13:250" gives {"12", "13"}.
QSet<QString> saleKeys(const QString &validationDetail)
{
    QSet<QString> keys;
    for (const QString &sale : detailValue(validationDetail, QStringLiteral("ventes")).split(QLatin1Char(',')))
        keys.insert(sale.section(QLatin1Char(':'), 0, 0));
    return keys;
}

// What an un-validation took off its ticket's net: the sale's amount, and the
// discount too when it was the ticket's last validated sale (the ticket then
// brings nothing). A ticket validated before the record began keeps its
// discount: nothing says which of its sales is the last.
Cents unvalidatedFromNet(Database &db, const QSqlRecord &link)
{
    const Cents amount = toCents(link.value(QStringLiteral("MONTANT")));
    const QVariant ticket = link.value(QStringLiteral("NUM_GLOBAL"));
    const qint64 number = link.value(QStringLiteral("NUMERO")).toLongLong();
    // Without a ticket number there is no validation to look up, so only the sale's amount counts.
    if (ticket.isNull())
        return amount;
    const Rows validation
        = db.select(TillClosingSql::ticketValidation, { { "NUMERO", number }, { "NUM_GLOBAL", ticket } });
    if (validation.isEmpty())
        return amount;
    const QString validationDetail = validation.first().value(QStringLiteral("DETAIL")).toString();
    QSet<QString> stillValidated = saleKeys(validationDetail);
    // Removes each sale un-validated between the ticket's validation and this link. Example: sales
    // 12 and 13 with a discount of 50. Un-validating 12 leaves 13, so the result is the amount
    // alone; un-validating 13 later empties the set, so the result is the amount less 50.
    for (const QSqlRecord &unvalidation : db.select(TillClosingSql::ticketUnvalidations,
             { { "DE", validation.first().value(QStringLiteral("NUMERO")) }, { "A", number },
                 { "NUM_GLOBAL", ticket } }))
        stillValidated.remove(detailValue(unvalidation.value(0).toString(), QStringLiteral("vente")));
    if (!stillValidated.isEmpty())
        return amount;
    return amount - toCents(detailValue(validationDetail, QStringLiteral("remise")).toDouble());
}

} // namespace

DrawerEvents readDrawerEvents(const QString &station, qint64 first, qint64 last)
{
    Database &db = Database::instance();
    DrawerEvents events;
    const Params range { { "DE", first }, { "A", last }, { "ID_POSTE", station } };
    db.inTransaction([&] {
        const QSqlRecord totals = db.select(TillClosingSql::drawerTotals, range).first();
        const auto count = [&](const char *field) { return totals.value(QLatin1String(field)).toInt(); };
        const auto amount = [&](const char *field) { return toCents(totals.value(QLatin1String(field))); };
        events.tickets = count("VALIDATIONS");
        events.discounts = amount("REMISES");
        // NETS come after discounts, so adding the discounts back gives the sales before them, and
        // net() recovers NETS less what was un-validated.
        events.sales = amount("NETS") + events.discounts;
        events.unvalidations = count("DEVALIDATIONS");
        events.feedings = amount("ALIMENTATIONS");
        events.withdrawals = amount("RETRAITS");
        events.reprints = count("REIMPRESSIONS");
        events.firstMoment = totals.value(QStringLiteral("PREMIER")).toDateTime();
        // Any link that is not an un-validation is handled as a deletion; a deleted kind that is
        // neither a feeding nor a withdrawal changes nothing.
        for (const QSqlRecord &link : db.select(TillClosingSql::drawerCorrections, range)) {
            if (link.value(QStringLiteral("GENRE")).toString() == MoneyRecord::unvalidation) {
                events.unvalidated += unvalidatedFromNet(db, link);
                continue;
            }
            // A deletion undoes its movement, in the drawer where it is made.
            const QString kind = detailValue(link.value(QStringLiteral("DETAIL")).toString(), QStringLiteral("genre"));
            const Cents amount = toCents(link.value(QStringLiteral("MONTANT")));
            if (kind == MoneyRecord::feeding)
                events.feedings -= amount;
            else if (kind == MoneyRecord::withdrawal)
                events.withdrawals -= amount;
        }
    });
    return events;
}
