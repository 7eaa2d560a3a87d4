#pragma once

#include "core/cash/period_money.h"
#include "core/data/database.h"

#include <QDateTime>

class Session;

// A note or a coin the drawer is counted in.
struct Denomination
{
    QString label; // "Billet 2000", "Pièce 5"
    Cents value = 0;
};

// The dinar notes 2000, 1000, 500, 200 and coins 200, 100, 50, 20, 10, 5.
QList<Denomination> defaultDenominations();
// The shop's own list, from a text of lines "LABEL;VALUE" (VALUE in dinars,
// "," or "." before the decimals); blank lines are skipped. A line that is not
// one throws an AppError naming it.
QList<Denomination> denominationsFrom(const QString &text);
// The list of the working folder's "Coupures.txt", or the default one.
QList<Denomination> shopDenominations(const QString &workingFolder);

// A closing of the till (Z): the days it covers, the shop's figures for them
// as the cash journal gives them, the drawer as counted.
struct TillClosing
{
    int number = 0; // Z n°
    QDateTime moment;
    QString station;
    QVariant userKey;
    QString userName;
    QDate from;
    QDate to;
    int tickets = 0;
    Cents sales = 0; // the tickets' validated sales
    Cents discounts = 0;
    Cents net = 0;
    Cents feedings = 0;
    Cents withdrawals = 0;
    Cents expected = 0; // the journal's "Caisse" for the days
    Cents counted = 0;
    Cents difference = 0; // counted less expected
    QString counts; // "denomination=count;..."
    QString observation;
    // Since the closing before, from the record of money events.
    int unvalidations = 0;
    Cents unvalidatedAmount = 0;
    int reprints = 0;
};

// The closing that would be made now: from the day after the last closing (or
// today, for the first) to today, with its figures; nothing counted yet. A
// closing covers whole days and the shop's whole drawer: once today is closed,
// the next closing is tomorrow's (AppError). Throws DbError.
TillClosing prepareClosing(const QDate &today);

// Records the closing with the drawer's counts (one per denomination, in the
// order of the list), its figures read again as they stand, as a row of its
// own and an event of the record of money events, in one transaction. Refused
// (AppError) when another closing was recorded since `prepared`, or the
// observation is longer than 200 characters. Returns the closing recorded.
TillClosing recordClosing(const TillClosing &prepared, const QList<Denomination> &denominations,
    const QList<int> &counts, const QString &observation, const Session &session);

// Every closing, the last first (NUMERO, MOMENT, ID_POSTE, NAME, DU, AU,
// ATTENDU, COMPTE, ECART); one closing by its number (AppError when none).
Rows listClosings();
TillClosing readClosing(int number);
