#pragma once

#include <QStringList>
#include <optional>

// Why seed leaves a database alone: it already holds a shop's work.
struct ShopData
{
    qint64 ticketedSales = 0; // sales validated, now or before an un-validation
    qint64 closings = 0;
    QStringList otherUsers; // users that seed does not make
};

// What of a shop's the database holds, on the open connection; nothing when
// seed may fill it. Throws DbError.
std::optional<ShopData> shopDataIn();

// Throws AppError, saying in French what the database holds, when it holds a
// shop's work: nothing is written then.
void requireNoShopData(const QString &databaseName);
