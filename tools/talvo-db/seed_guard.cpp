/*
 * Decides whether seed may write into the open database. shopDataIn counts sales that are
 * validated or carry a ticket number, closings, and users other than seed's own. It returns
 * nullopt when all three are empty. requireNoShopData turns a found result into an AppError naming
 * each kind that was found.
 */
#include "tools/talvo-db/seed_guard.h"

#include "core/base/app_error.h"
#include "core/data/database.h"
#include "tools/talvo-db/demo_seed.h"
#include "tools/talvo-db/seed_sql.h"

std::optional<ShopData> shopDataIn()
{
    Database &db = Database::instance();
    ShopData found;
    found.ticketedSales = db.select(SeedSql::ticketedSales).value(0).value(0).toLongLong();
    // The closings table is looked up first, because counting a table that does not exist would
    // fail; without the table, closings stays 0.
    if (db.select(SeedSql::closingsTable).value(0).value(0).toInt() > 0)
        found.closings = db.select(SeedSql::closings).value(0).value(0).toLongLong();
    // The three demo user names are bound here; 'caissier-bench' is excluded by the SQL itself.
    for (const QSqlRecord &user : db.select(SeedSql::otherUsers,
             { { "ADMIN", DemoUsers::adminName }, { "CASHIER", DemoUsers::cashierName },
                 { "BLOCKED", DemoUsers::blockedName } }))
        found.otherUsers << user.value(0).toString();
    if (found.ticketedSales == 0 && found.closings == 0 && found.otherUsers.isEmpty())
        return std::nullopt;
    return found;
}

void requireNoShopData(const QString &databaseName)
{
    const std::optional<ShopData> found = shopDataIn();
    if (!found)
        return;
    QStringList what;
    if (found->ticketedSales > 0)
        what << QStringLiteral("%1 vente(s) validée(s)").arg(found->ticketedSales);
    if (found->closings > 0)
        what << QStringLiteral("%1 clôture(s) de caisse").arg(found->closings);
    if (!found->otherUsers.isEmpty())
        what << QStringLiteral("les utilisateurs %1").arg(found->otherUsers.join(QStringLiteral(", ")));
    // This is thrown before anything is written, with the kinds joined by ", ".
    throw AppError(QStringLiteral("« %1 » est la base d'un magasin (%2) : seed n'y écrit rien. Les données de "
                                  "démonstration vont dans une base neuve (talvo-db create).")
                       .arg(databaseName, what.join(QStringLiteral(", "))));
}
