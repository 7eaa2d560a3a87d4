#pragma once

#include "core/cash/period_money.h"
#include "core/data/database.h"

#include <QDateTime>
#include <optional>

class Session;

// A note or a coin the drawer is counted in.
struct Denomination
{
    QString label; // "Billet 2 000", "Pièce 5"
    Cents value = 0;
};

// Why a shop's list of notes and coins is refused, and where.
struct DenominationRefusal
{
    enum Reason {
        NotALine, // not "LABEL;VALUE"
        NotAnAmount, // not digits, with "," or "." before the decimals
        TooManyDecimals,
        NotPositive,
        TooLarge,
        LabelTooLong,
        Duplicate, // a label given twice
        TooManyLines,
        ControlCharacter, // in the label: a tab, a NUL…
        Unreadable, // the file itself: `cause` says why, `line` is 0
    };
    Reason reason = NotALine;
    int line = 0; // from 1
    QString text; // the line as written
    std::optional<Outcome> cause;
};

// At most this many, each at most this much, its label at most this long:
// the counts of a closing then fit its columns.
inline constexpr int maxDenominations = 50;
inline constexpr Cents maxDenomination = 100000000; // 1 000 000,00
inline constexpr int maxDenominationLabel = 30;

// The notes and coins to count: the shop's, or the default list with the
// reason the shop's was refused.
struct DenominationList
{
    QList<Denomination> denominations;
    std::optional<DenominationRefusal> refusal;
};

// The dinar notes 2000, 1000, 500, 200 and coins 200, 100, 50, 20, 10, 5.
QList<Denomination> defaultDenominations();
// The shop's own list, from a text of lines "LABEL;VALUE" (VALUE in dinars,
// "," or "." before at most two decimals); blank lines are skipped.
DenominationList denominationsFrom(const QString &text);
// The list of the working folder's "Coupures.txt", or the default one; a
// file that does not read gives the default one, refused as Unreadable.
DenominationList shopDenominations(const QString &workingFolder);

// A closing of the till (Z) of one drawer: the events its station recorded
// after its previous Z, up to the Z's own link in the record of money events,
// what they add up to, and the drawer as counted.
struct TillClosing
{
    int number = 0; // Z n°, across the shop
    QDateTime moment; // the server's
    QString station;
    QVariant userKey;
    QString userName;
    QDate from; // the day of the station's previous Z, or of its first event
    QDate to; // the day of this one
    qint64 firstLink = 1; // the range of the record it covers, its own link last
    qint64 lastLink = 0;
    int previousNumber = 0; // the Z it follows, 0 for a station's first
    QDateTime previousMoment;
    int tickets = 0;
    Cents sales = 0; // the validated tickets before their discounts
    Cents discounts = 0;
    Cents net = 0; // sales less discounts less what the un-validations took back
    Cents feedings = 0;
    Cents withdrawals = 0;
    Cents expected = 0; // feedings less withdrawals plus net
    Cents counted = 0;
    Cents difference = 0; // counted less expected
    QString counts; // "value=count;...", in the order counted
    QString labels; // the labels counted, in the same order, separated by ";"
    QString observation;
    int unvalidations = 0;
    Cents unvalidatedAmount = 0;
    int reprints = 0;
    QString headHash; // the hash of its own link, once recorded
};

// The Z the station would make now: its events since its previous Z, with
// their figures; nothing counted yet. Throws DbError.
TillClosing prepareClosing(const QString &station);

// Records the Z of this program's station with the drawer's counts (one per
// denomination, in the order of the list), its figures read again up to its
// own link, as a row of its own and that link, in one transaction. Refused
// (AppError) when the station made another Z since `prepared`, or the
// observation is longer than 200 characters. Returns the closing recorded.
TillClosing recordClosing(const TillClosing &prepared, const QList<Denomination> &denominations,
    const QList<int> &counts, const QString &observation);

// Every closing of every station, the last first (NUMERO, MOMENT, ID_POSTE,
// NAME, NUMERO_DE, NUMERO_A, TICKETS, NET, ATTENDU, COMPTE, ECART); one
// closing by its number (AppError when none); the Zs of a day, every drawer.
Rows listClosings();
TillClosing readClosing(int number);
QList<TillClosing> closingsOfDay(const QDate &day);
