#include "core/cash/till_closing.h"

#include "core/base/display_format.h"
#include "core/base/event_log.h"
#include "core/base/text_lines.h"
#include "core/cash/drawer_events.h"
#include "core/cash/till_closing_sql.h"
#include "core/data/session.h"
#include "core/record/money_record.h"
#include "core/record/money_record_sql.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const int observationLength = 200;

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
    return MoneyRecord::amountText(fromCents(amount));
}

// The station's Z so far: where it starts, after which Z, and its number if
// it were recorded now.
TillClosing startOf(Database &db, const QString &station)
{
    TillClosing closing;
    closing.station = station;
    const Rows previous = db.select(TillClosingSql::stationLastClosing, { { "ID_POSTE", station } });
    if (!previous.isEmpty()) {
        closing.previousNumber = previous.first().value(QStringLiteral("NUMERO")).toInt();
        closing.previousMoment = previous.first().value(QStringLiteral("MOMENT")).toDateTime();
        closing.firstLink = previous.first().value(QStringLiteral("NUMERO_A")).toLongLong() + 1;
    }
    const Rows last = db.select(TillClosingSql::lastNumber);
    closing.number = last.isEmpty() ? 1 : last.first().value(0).toInt() + 1;
    return closing;
}

// Its figures up to the link `ownLink` (the one it makes when recorded), on
// the server's clock.
void addFigures(Database &db, TillClosing &closing, qint64 ownLink)
{
    closing.lastLink = ownLink;
    const DrawerEvents events = readDrawerEvents(closing.station, closing.firstLink, ownLink - 1);
    closing.tickets = events.tickets;
    closing.sales = events.sales;
    closing.discounts = events.discounts;
    closing.net = events.net();
    closing.feedings = events.feedings;
    closing.withdrawals = events.withdrawals;
    closing.expected = events.expected();
    closing.unvalidations = events.unvalidations;
    closing.unvalidatedAmount = events.unvalidated;
    closing.reprints = events.reprints;
    closing.moment = db.select(TillClosingSql::serverNow).first().value(0).toDateTime();
    closing.to = closing.moment.date();
    closing.from = closing.previousMoment.isValid() ? closing.previousMoment.date()
        : events.firstMoment.isValid()              ? std::min(events.firstMoment.date(), closing.to)
                                                    : closing.to;
}

qint64 nextLink(Database &db)
{
    const Rows last = db.select(MoneyRecordSql::lastLink);
    return last.isEmpty() ? 1 : last.first().value(QStringLiteral("NUMERO")).toLongLong() + 1;
}

std::optional<Cents> centsOf(const QString &text, DenominationRefusal::Reason &reason)
{
    static const QRegularExpression amount(QStringLiteral(R"(^(\d+)(?:[.,](\d+))?$)"));
    const QRegularExpressionMatch match = amount.match(text);
    if (!match.hasMatch()) {
        reason = DenominationRefusal::NotAnAmount;
        return std::nullopt;
    }
    if (match.captured(2).size() > 2) {
        reason = DenominationRefusal::TooManyDecimals;
        return std::nullopt;
    }
    const QString units = match.captured(1);
    if (units.size() > 7 || (units.size() == 7 && units != QLatin1String("1000000"))) {
        reason = DenominationRefusal::TooLarge;
        return std::nullopt;
    }
    const Cents cents = units.toLongLong() * 100 + match.captured(2).leftJustified(2, QLatin1Char('0')).toLongLong();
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
    for (int note : { 2000, 1000, 500, 200 })
        list.append({ label("Billet", note), Cents(note) * 100 });
    for (int coin : { 200, 100, 50, 20, 10, 5 })
        list.append({ label("Pièce", coin), Cents(coin) * 100 });
    return list;
}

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
        if (list.size() == maxDenominations)
            return refuse(DenominationRefusal::TooManyLines);
        const QStringList parts = trimmed.split(QLatin1Char(';'));
        const QString label = parts.value(0).trimmed();
        if (parts.size() != 2 || label.isEmpty())
            return refuse(DenominationRefusal::NotALine);
        if (label.size() > maxDenominationLabel)
            return refuse(DenominationRefusal::LabelTooLong);
        DenominationRefusal::Reason reason = DenominationRefusal::NotAnAmount;
        const std::optional<Cents> value = centsOf(parts[1].trimmed(), reason);
        if (!value)
            return refuse(reason);
        if (labels.contains(label, Qt::CaseInsensitive))
            return refuse(DenominationRefusal::Duplicate);
        labels.append(label);
        list.append({ label, *value });
    }
    if (list.isEmpty())
        list = defaultDenominations();
    return { list, std::nullopt };
}

DenominationList shopDenominations(const QString &workingFolder)
{
    const QString path = QDir(workingFolder).filePath(QStringLiteral("Coupures.txt"));
    if (!QFileInfo::exists(path))
        return { defaultDenominations(), std::nullopt };
    return denominationsFrom(readTextLines(path).join(QLatin1Char('\n')));
}

TillClosing prepareClosing(const QString &station)
{
    Database &db = Database::instance();
    TillClosing closing;
    db.inTransaction([&] {
        closing = startOf(db, station);
        addFigures(db, closing, nextLink(db));
    });
    return closing;
}

TillClosing recordClosing(const TillClosing &prepared, const QList<Denomination> &denominations,
    const QList<int> &counts, const QString &observation, const Session &session)
{
    if (observation.size() > observationLength)
        throw AppError(Said::Kind::ClosingObservationTooLong, { observationLength });
    if (prepared.station != MoneyRecord::station())
        throw AppError(Said::Kind::ClosingOfAnotherStation, { prepared.station, MoneyRecord::station() });
    QStringList countTexts;
    QStringList labels;
    Cents counted = 0;
    for (int i = 0; i < denominations.size(); ++i) {
        const int count = counts.value(i);
        if (count < 0)
            throw AppError(Said::Kind::ClosingNegativeCount, { denominations[i].label });
        counted += denominations[i].value * count;
        countTexts.append(QStringLiteral("%1=%2").arg(amountText(denominations[i].value)).arg(count));
        labels.append(denominations[i].label);
    }
    Database &db = Database::instance();
    const QVariant userKey = session.isLoggedIn() ? QVariant(session.userKey.toInt()) : QVariant();
    int number = 0;
    MoneyRecord::record([&]() -> std::optional<MoneyEvent> {
        TillClosing closing = startOf(db, prepared.station);
        if (closing.previousNumber != prepared.previousNumber)
            throw AppError(Said::Kind::ClosingRecordedMeanwhile, { closing.previousNumber });
        // Every writer of the record holds the turn: the next link is this Z's.
        addFigures(db, closing, nextLink(db));
        closing.counted = counted;
        closing.difference = counted - closing.expected;
        number = closing.number;
        db.execute(TillClosingSql::recordClosing,
            { { "NUMERO", closing.number }, { "MOMENT", closing.moment }, { "ID_POSTE", closing.station },
                { "CLE_USER", userKey }, { "DU", closing.from }, { "AU", closing.to }, { "TICKETS", closing.tickets },
                { "VENTES", fromCents(closing.sales) }, { "REMISES", fromCents(closing.discounts) },
                { "NET", fromCents(closing.net) }, { "ALIMENTATIONS", fromCents(closing.feedings) },
                { "RETRAITS", fromCents(closing.withdrawals) }, { "ATTENDU", fromCents(closing.expected) },
                { "COMPTE", fromCents(closing.counted) }, { "ECART", fromCents(closing.difference) },
                { "COMPTAGE", countTexts.join(QLatin1Char(';')) }, { "OBSERVATION", observation },
                { "DEVALIDATIONS", closing.unvalidations },
                { "MONTANT_DEVALIDE", fromCents(closing.unvalidatedAmount) }, { "REIMPRESSIONS", closing.reprints },
                { "NUMERO_DE", closing.firstLink }, { "NUMERO_A", closing.lastLink },
                { "COUPURES", labels.join(QLatin1Char(';')) } });
        // Every figure of the row, so that the row is judged against its link.
        return MoneyEvent { MoneyRecord::closing, userKey, QVariant(), Amount(counted),
            QStringLiteral("z=%1;du=%2;au=%3;attendu=%4;compte=%5;ecart=%6")
                    .arg(closing.number)
                    .arg(closing.from.toString(Qt::ISODate), closing.to.toString(Qt::ISODate),
                        amountText(closing.expected), amountText(counted), amountText(closing.difference))
                + QStringLiteral(";de=%1;tickets=%2;ventes=%3;remises=%4;net=%5;alimentations=%6;retraits=%7;"
                                 "devalidations=%8;montant_devalide=%9")
                      .arg(QString::number(closing.firstLink), QString::number(closing.tickets),
                          amountText(closing.sales), amountText(closing.discounts), amountText(closing.net),
                          amountText(closing.feedings), amountText(closing.withdrawals),
                          QString::number(closing.unvalidations), amountText(closing.unvalidatedAmount))
                + QStringLiteral(";reimpressions=%1").arg(closing.reprints) };
    });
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
