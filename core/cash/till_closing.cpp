#include "core/cash/till_closing.h"

#include "core/base/text_lines.h"
#include "core/cash/cash_journal.h"
#include "core/cash/till_closing_sql.h"
#include "core/data/session.h"
#include "core/record/money_record.h"

#include <QDir>
#include <QFileInfo>

namespace {
const int observationLength = 200;

Cents cents(double amount)
{
    return toCents(QVariant(amount));
}

// The figures of the days from `from` to `to`, and what the record holds
// since the last closing.
TillClosing closingFor(const QDate &from, const QDate &to)
{
    Database &db = Database::instance();
    TillClosing closing;
    closing.from = from;
    closing.to = to;
    const CashJournal journal = readCashJournal(from, to);
    closing.discounts = cents(journal.discounts.value_or(0));
    closing.net = cents(journal.afterDiscount);
    closing.sales = closing.net + closing.discounts;
    closing.feedings = cents(journal.feedings.value_or(0));
    closing.withdrawals = cents(journal.withdrawals.value_or(0));
    closing.expected = cents(journal.cashBalance());
    closing.tickets
        = db.select(TillClosingSql::ticketsWithSalesIn, { { "d", from }, { "d1", to } }).first().value(0).toInt()
        - journal.ticketsAfterPeriod;
    const QSqlRecord events = db.select(TillClosingSql::eventsSinceLastClosing).first();
    closing.unvalidations = events.value(0).toInt();
    closing.unvalidatedAmount = toCents(events.value(1));
    closing.reprints = events.value(2).toInt();
    return closing;
}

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
    closing.observation = row.value(QStringLiteral("OBSERVATION")).toString();
    closing.unvalidations = row.value(QStringLiteral("DEVALIDATIONS")).toInt();
    closing.unvalidatedAmount = amount("MONTANT_DEVALIDE");
    closing.reprints = row.value(QStringLiteral("REIMPRESSIONS")).toInt();
    return closing;
}

QString amountText(Cents amount)
{
    return MoneyRecord::amountText(fromCents(amount));
}
} // namespace

QList<Denomination> defaultDenominations()
{
    QList<Denomination> list;
    for (int note : { 2000, 1000, 500, 200 })
        list.append({ QStringLiteral("Billet %1").arg(note), Cents(note) * 100 });
    for (int coin : { 200, 100, 50, 20, 10, 5 })
        list.append({ QStringLiteral("Pièce %1").arg(coin), Cents(coin) * 100 });
    return list;
}

QList<Denomination> denominationsFrom(const QString &text)
{
    QList<Denomination> list;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QStringList parts = trimmed.split(QLatin1Char(';'));
        bool ok = parts.size() == 2 && !parts[0].trimmed().isEmpty();
        const double value = ok ? parts[1].trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok) : 0;
        if (!ok || value <= 0)
            throw AppError(QStringLiteral("La ligne « %1 » du fichier des coupures n'est pas de la forme "
                                          "« Billet 2000;2000 » : les coupures ne sont pas lues.")
                               .arg(trimmed));
        list.append({ parts[0].trimmed(), cents(value) });
    }
    return list;
}

QList<Denomination> shopDenominations(const QString &workingFolder)
{
    const QString path = QDir(workingFolder).filePath(QStringLiteral("Coupures.txt"));
    if (!QFileInfo::exists(path))
        return defaultDenominations();
    const QList<Denomination> list = denominationsFrom(readTextLines(path).join(QLatin1Char('\n')));
    return list.isEmpty() ? defaultDenominations() : list;
}

TillClosing prepareClosing(const QDate &today)
{
    const Rows last = Database::instance().select(TillClosingSql::lastClosing);
    QDate from = today;
    int number = 1;
    if (!last.isEmpty()) {
        const TillClosing previous = fromRow(last.first());
        if (previous.to >= today)
            throw AppError(QStringLiteral("La caisse est déjà clôturée jusqu'au %1 (Z n° %2) : la prochaine "
                                          "clôture portera sur le jour suivant.")
                               .arg(previous.to.toString(QStringLiteral("dd/MM/yyyy")))
                               .arg(previous.number));
        from = previous.to.addDays(1);
        number = previous.number + 1;
    }
    TillClosing closing = closingFor(from, today);
    closing.number = number;
    return closing;
}

TillClosing recordClosing(const TillClosing &prepared, const QList<Denomination> &denominations,
    const QList<int> &counts, const QString &observation, const Session &session)
{
    if (observation.size() > observationLength)
        throw AppError(QStringLiteral("L'observation dépasse %1 caractères : la clôture n'a pas été enregistrée.")
                           .arg(observationLength));
    QStringList countTexts;
    Cents counted = 0;
    for (int i = 0; i < denominations.size(); ++i) {
        const int count = counts.value(i);
        if (count < 0)
            throw AppError(QStringLiteral("Le nombre de « %1 » ne peut pas être négatif : la clôture n'a pas été "
                                          "enregistrée.")
                               .arg(denominations[i].label));
        counted += denominations[i].value * count;
        countTexts.append(QStringLiteral("%1=%2").arg(amountText(denominations[i].value)).arg(count));
    }
    Database &db = Database::instance();
    const QVariant userKey = session.isLoggedIn() ? QVariant(session.userKey.toInt()) : QVariant();
    MoneyRecord::record([&]() -> std::optional<MoneyEvent> {
        const Rows last = db.select(TillClosingSql::lastClosing);
        const int lastNumber = last.isEmpty() ? 0 : last.first().value(QStringLiteral("NUMERO")).toInt();
        if (lastNumber != prepared.number - 1)
            throw AppError(QStringLiteral("Une autre clôture (Z n° %1) a été enregistrée entre-temps : celle-ci ne "
                                          "l'a pas été. Rouvrez la clôture pour compter la période suivante.")
                               .arg(lastNumber));
        TillClosing closing = closingFor(prepared.from, prepared.to);
        closing.counted = counted;
        closing.difference = counted - closing.expected;
        db.execute(TillClosingSql::recordClosing,
            { { "NUMERO", prepared.number }, { "MOMENT", QDateTime::currentDateTime() },
                { "ID_POSTE", MoneyRecord::station() }, { "CLE_USER", userKey }, { "DU", prepared.from },
                { "AU", prepared.to }, { "TICKETS", closing.tickets }, { "VENTES", fromCents(closing.sales) },
                { "REMISES", fromCents(closing.discounts) }, { "NET", fromCents(closing.net) },
                { "ALIMENTATIONS", fromCents(closing.feedings) }, { "RETRAITS", fromCents(closing.withdrawals) },
                { "ATTENDU", fromCents(closing.expected) }, { "COMPTE", fromCents(closing.counted) },
                { "ECART", fromCents(closing.difference) }, { "COMPTAGE", countTexts.join(QLatin1Char(';')) },
                { "OBSERVATION", observation }, { "DEVALIDATIONS", closing.unvalidations },
                { "MONTANT_DEVALIDE", fromCents(closing.unvalidatedAmount) }, { "REIMPRESSIONS", closing.reprints } });
        return MoneyEvent { MoneyRecord::closing, userKey, QVariant(), Amount(counted),
            QStringLiteral("z=%1;du=%2;au=%3;attendu=%4;compte=%5;ecart=%6")
                .arg(prepared.number)
                .arg(prepared.from.toString(Qt::ISODate), prepared.to.toString(Qt::ISODate),
                    amountText(closing.expected), amountText(counted), amountText(closing.difference)) };
    });
    return readClosing(prepared.number);
}

Rows listClosings()
{
    return Database::instance().select(TillClosingSql::everyClosing);
}

TillClosing readClosing(int number)
{
    const Rows rows = Database::instance().select(TillClosingSql::closingByNumber, { { "NUMERO", number } });
    if (rows.isEmpty())
        throw AppError(QStringLiteral("La clôture Z n° %1 n'existe pas.").arg(number));
    return fromRow(rows.first());
}
