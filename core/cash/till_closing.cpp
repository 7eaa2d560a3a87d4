/*
 * Reads, prepares and records till closings (Zs), and parses the shop's list of notes and coins to
 * count. A Z is first prepared from the database's current figures for a station. It is then
 * recorded with the drawer's counts through one stored procedure, read again by its number, and
 * its record head is written to the system log. Rows from the closing queries and from the figures
 * procedure all go through fromRow, which maps column names to TillClosing fields. A denomination
 * list is read line by line from Coupures.txt in the working folder, and a refused line or an
 * unreadable file falls back to the default list with the reason attached.
 */
#include "core/cash/till_closing.h"

#include "core/base/display_format.h"
#include "core/base/event_log.h"
#include "core/base/text_lines.h"
#include "core/cash/till_closing_sql.h"
#include "core/data/session.h"
#include "core/record/money_record.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// The longest observation recordClosing accepts, in characters; the same number goes into the
// error it raises.
const int observationLength = 200;

// Maps one row to a closing by column name. A column the row lacks yields an invalid value, so its
// field gets 0, an empty string or a null date. Money columns go through toCents.
TillClosing fromRow(const QSqlRecord &row)
{
    const auto amount = [&](const char *field) { return toCents(row.value(QLatin1String(field))); };
    TillClosing closing;
    closing.number = row.value(QStringLiteral("NUMERO")).toInt();
    closing.moment = row.value(QStringLiteral("MOMENT")).toDateTime();
    closing.station = row.value(QStringLiteral("ID_POSTE")).toString();
    closing.userKey = row.value(QStringLiteral("CLE_USER"));
    closing.userName = row.value(QStringLiteral("NAME")).toString(); // when the reading gives it
    closing.from = row.value(QStringLiteral("DU")).toDate();
    closing.to = row.value(QStringLiteral("AU")).toDate();
    closing.firstLink = row.value(QStringLiteral("NUMERO_DE")).toLongLong();
    closing.lastLink = row.value(QStringLiteral("NUMERO_A")).toLongLong();
    closing.tickets = row.value(QStringLiteral("TICKETS")).toInt();
    closing.sales = amount("VENTES");
    closing.discounts = amount("REMISES");
    closing.net = amount("NET");
    closing.feedings = amount("ALIMENTATIONS");
    closing.withdrawals = amount("RETRAITS");
    closing.expected = amount("ATTENDU");
    closing.counted = amount("COMPTE");
    closing.difference = amount("ECART");
    closing.counts = row.value(QStringLiteral("COMPTAGE")).toString();
    closing.labels = row.value(QStringLiteral("COUPURES")).toString();
    closing.observation = row.value(QStringLiteral("OBSERVATION")).toString();
    closing.unvalidations = row.value(QStringLiteral("DEVALIDATIONS")).toInt();
    closing.unvalidatedAmount = amount("MONTANT_DEVALIDE");
    closing.reprints = row.value(QStringLiteral("REIMPRESSIONS")).toInt();
    closing.headHash = row.value(QStringLiteral("EMPREINTE")).toString();
    return closing;
}

QString amountText(Cents amount)
{
    return Amount(amount).text();
}

// The station's Z if it were recorded now, as the database reckons it from
// the record (see TALVO_CHIFFRES_Z).
TillClosing figuresNow(const QString &station)
{
    const QSqlRecord row
        = Database::instance().select(TillClosingSql::figuresNow, { { "P_ID_POSTE", station } }).first();
    // Its figures have the names of the closings' columns.
    TillClosing closing = fromRow(row);
    // The station is taken from the argument rather than from the procedure's row.
    closing.station = station;
    // This number is what recordClosing later sends as P_PRECEDENT, so the database can tell when
    // another Z of the station was recorded since.
    closing.previousNumber = row.value(QStringLiteral("PRECEDENT")).toInt();
    closing.previousMoment = row.value(QStringLiteral("PRECEDENT_MOMENT")).toDateTime();
    // The procedure names the range DE and A rather than NUMERO_DE and NUMERO_A, so the links
    // fromRow read are replaced here.
    closing.firstLink = row.value(QStringLiteral("DE")).toLongLong();
    closing.lastLink = row.value(QStringLiteral("A")).toLongLong();
    return closing;
}

// Converts a denomination's VALUE text to cents, or sets reason and returns nothing. For example,
// "12,5" gives units "12" and decimals "5", padded to "50", so 12*100+50 = 1250 cents. "1,234" is
// TooManyDecimals, and "0" gives 0 cents and is NotPositive.
std::optional<Cents> centsOf(const QString &text, DenominationRefusal::Reason &reason)
{
    static const QRegularExpression amount(QStringLiteral(R"(^([0-9]+)(?:[.,]([0-9]+))?$)"));
    const QRegularExpressionMatch match = amount.match(text);
    if (!match.hasMatch()) {
        reason = DenominationRefusal::NotAnAmount;
        return std::nullopt;
    }
    if (match.captured(2).size() > 2) {
        reason = DenominationRefusal::TooManyDecimals;
        return std::nullopt;
    }
    // Leading zeros are no digits of the value: "0001000" is 1 000.
    QString units = match.captured(1);
    while (units.size() > 1 && units.startsWith(QLatin1Char('0')))
        units.remove(0, 1);
    // Digits are bounded before toLongLong: at most 7 after stripping, and 7 only for 1000000. A
    // long run of digits is therefore refused as TooLarge instead of being converted.
    if (units.size() > 7 || (units.size() == 7 && units != QLatin1String("1000000"))) {
        reason = DenominationRefusal::TooLarge;
        return std::nullopt;
    }
    const Cents cents = units.toLongLong() * 100 + match.captured(2).leftJustified(2, QLatin1Char('0')).toLongLong();
    // Catches decimals above the bound: "1000000,01" is 100000001 cents, above maxDenomination.
    if (cents > maxDenomination) {
        reason = DenominationRefusal::TooLarge;
        return std::nullopt;
    }
    if (cents <= 0) {
        reason = DenominationRefusal::NotPositive;
        return std::nullopt;
    }
    return cents;
}
} // namespace

QList<Denomination> defaultDenominations()
{
    QList<Denomination> list;
    const auto label = [](const char *kind, int value) {
        return QStringLiteral("%1 %2").arg(QString::fromUtf8(kind), formatNumber(value, QStringLiteral(",0")));
    };
    // Values are kept in cents: the 2000 note is 200000.
    for (int note : { 2000, 1000, 500, 200 })
        list.append({ label("Billet", note), Cents(note) * 100 });
    for (int coin : { 200, 100, 50, 20, 10, 5 })
        list.append({ label("Pièce", coin), Cents(coin) * 100 });
    return list;
}

// The first bad line stops parsing and returns the default list with the refusal, never a partial
// list. Refusal line numbers start at 1 and count blank lines too, since i indexes every line of
// the text.
DenominationList denominationsFrom(const QString &text)
{
    QList<Denomination> list;
    QStringList labels;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty())
            continue;
        const auto refuse = [&](DenominationRefusal::Reason reason) {
            return DenominationList { defaultDenominations(), DenominationRefusal { reason, i + 1, trimmed } };
        };
        // Checked before a further non-blank line is parsed, so 50 lines are accepted and the 51st
        // is refused as TooManyLines.
        if (list.size() == maxDenominations)
            return refuse(DenominationRefusal::TooManyLines);
        const QStringList parts = trimmed.split(QLatin1Char(';'));
        const QString label = parts.value(0).trimmed();
        // A second ";" gives three parts and is refused as NotALine. A label therefore never holds
        // ";", which recordClosing uses to join labels.
        if (parts.size() != 2 || label.isEmpty())
            return refuse(DenominationRefusal::NotALine);
        if (label.size() > maxDenominationLabel)
            return refuse(DenominationRefusal::LabelTooLong);
        if (std::any_of(label.cbegin(), label.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
            return refuse(DenominationRefusal::ControlCharacter);
        DenominationRefusal::Reason reason = DenominationRefusal::NotAnAmount;
        const std::optional<Cents> value = centsOf(parts[1].trimmed(), reason);
        if (!value)
            return refuse(reason);
        // Labels compare case-insensitively, so "PIÈCE 5" after "Pièce 5" is a Duplicate; equal
        // values are allowed.
        if (labels.contains(label, Qt::CaseInsensitive))
            return refuse(DenominationRefusal::Duplicate);
        labels.append(label);
        list.append({ label, *value });
    }
    // A text of blank lines only gives the default list with no refusal.
    if (list.isEmpty())
        list = defaultDenominations();
    return { list, std::nullopt };
}

DenominationList shopDenominations(const QString &workingFolder)
{
    const QString path = QDir(workingFolder).filePath(QStringLiteral("Coupures.txt"));
    // A missing file is not an error: it gives the default list with no refusal.
    if (!QFileInfo::exists(path))
        return { defaultDenominations(), std::nullopt };
    try {
        return denominationsFrom(readTextLines(path).join(QLatin1Char('\n')));
    } catch (const AppError &error) {
        return { defaultDenominations(),
            DenominationRefusal { DenominationRefusal::Unreadable, 0, path, error.outcome() } };
    }
}

TillClosing prepareClosing(const QString &station)
{
    return figuresNow(station);
}

TillClosing recordClosing(const TillClosing &prepared, const QList<Denomination> &denominations,
    const QList<int> &counts, const QString &observation)
{
    // Every check comes before the database call, so a refused closing writes nothing.
    if (observation.size() > observationLength)
        throw AppError(Said::Kind::ClosingObservationTooLong, { observationLength });
    // Only this program's own station can record; a closing prepared for another station is
    // refused.
    if (prepared.station != MoneyRecord::station())
        throw AppError(Said::Kind::ClosingOfAnotherStation, { prepared.station, MoneyRecord::station() });
    QStringList countTexts;
    QStringList labels;
    for (int i = 0; i < denominations.size(); ++i) {
        // A missing count reads as 0 through QList::value, so a counts list shorter than the
        // denominations counts the rest as none.
        const int count = counts.value(i);
        if (count < 0)
            throw AppError(Said::Kind::ClosingNegativeCount, { denominations[i].label });
        // Each entry is the amount's text, "=" and the count. Entries are joined by ";" in the
        // list's order, with the labels joined in the same order.
        countTexts.append(QStringLiteral("%1=%2").arg(amountText(denominations[i].value)).arg(count));
        labels.append(denominations[i].label);
    }
    // The database reads the figures again under the turn, draws the Z's
    // number, and writes the row and its link.
    const QSqlRecord outcome = MoneyRecord::run(TillClosingSql::recordClosing,
        { { "P_PRECEDENT", prepared.previousNumber }, { "P_COMPTAGE", countTexts.join(QLatin1Char(';')) },
            { "P_COUPURES", labels.join(QLatin1Char(';')) }, { "P_OBSERVATION", observation } });
    const int done = outcome.value(QStringLiteral("FAIT")).toInt();
    // -1 means another Z of the station was recorded after prepared.previousNumber, and the error
    // names the database's PRECEDENT. -2 and any other value besides 1 are the other failures.
    if (done == -1)
        throw AppError(Said::Kind::ClosingRecordedMeanwhile, { outcome.value(QStringLiteral("PRECEDENT")).toInt() });
    if (done == -2)
        throw AppError(Said::Kind::NumberingRowMissing);
    if (done != 1)
        throw AppError(Said::Kind::RecordEventNotWritten);
    const int number = outcome.value(QStringLiteral("NUMERO")).toInt();
    // Only FAIT, PRECEDENT and NUMERO are taken from the outcome; the stored row, its user name
    // and its EMPREINTE hash come from reading the closing again by number.
    const TillClosing recorded = readClosing(number);
    // The head of the record, kept outside the database too, for the auditor
    // ("talvo-db verify --anchor").
    writeAnchorToSystemLog(QStringLiteral("ancre du registre : Z n° %1, poste %2, --anchor %3:%4")
                               .arg(QString::number(recorded.number), recorded.station,
                                   QString::number(recorded.lastLink), recorded.headHash.left(16)));
    return recorded;
}

Rows listClosings()
{
    return Database::instance().select(TillClosingSql::everyClosing);
}

TillClosing readClosing(int number)
{
    const Rows rows = Database::instance().select(TillClosingSql::closingByNumber, { { "NUMERO", number } });
    if (rows.isEmpty())
        throw AppError(Said::Kind::ClosingNotFound, { number });
    return fromRow(rows.first());
}

QList<TillClosing> closingsOfDay(const QDate &day)
{
    QList<TillClosing> closings;
    for (const QSqlRecord &row : Database::instance().select(TillClosingSql::closingsOfDay, { { "JOUR", day } }))
        closings.append(fromRow(row));
    return closings;
}
