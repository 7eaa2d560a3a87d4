#include "core/checkout/validation.h"

#include "core/checkout/checkout_sql.h"
#include "core/data/database.h"
#include "core/data/money_column.h"
#include "core/data/turn_lease.h"
#include "core/record/money_record.h"

#include "core/base/event_log.h"

namespace {

// The basket's sales by key, as the validation's link lists them.
QList<BasketRow> byKey(QList<BasketRow> rows)
{
    std::sort(rows.begin(), rows.end(), [](const BasketRow &a, const BasketRow &b) { return a.saleKey < b.saleKey; });
    return rows;
}

// The basket's sales as the validation procedure reads them: by key, the
// sale's identity (two counter stations may write the same number in the same
// second), in the order of the keys, which the procedure's list of the sales
// validated keeps. A row read without its key names its sale by number and
// moment, which the procedure takes only when exactly one open sale has them.
QString saleList(const QList<BasketRow> &rows)
{
    QString list;
    for (const BasketRow &row : byKey(rows))
        list += row.saleKey > 0 ? QStringLiteral("%1;").arg(row.saleKey)
                                : QStringLiteral("%1@%2;")
                                      .arg(row.N_vent)
                                      .arg(row.Date_Vente.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    return list;
}

// The sale numbers of the entries of the procedure's FERMEES (keys, or
// numbers for rows without a key).
QList<int> saleNumbersOf(const QString &closed, const QList<BasketRow> &rows)
{
    QList<int> numbers;
    for (const QString &entry : closed.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        int number = entry.toInt();
        for (const BasketRow &row : rows) {
            if (row.saleKey > 0 && row.saleKey == entry.toInt())
                number = row.N_vent;
        }
        numbers.append(number);
    }
    return numbers;
}

// The last ticket number this thread drew: the next is foreseen after it.
int &lastTicketDrawn()
{
    thread_local int last = 0;
    return last;
}

// The answer the server gave is not this validation's: it names sales of
// another basket (seen under contention, a few times in ten thousand
// validations: the previous validation's answer given again, while this one's
// sales stayed open). Nothing of it can be trusted: the transaction is rolled
// back and the validation made again.
struct AnswerOfAnotherBasket
{
    QString named;
};

// The sales an answer names, validated (VALIDEES, "KEY:AMOUNT,...") or found
// closed (FERMEES, "KEY,..." or numbers for rows without a key), that are not
// the basket's; empty when the answer is this basket's. A validation that went
// through names every sale of the basket.
QString salesOfAnotherBasket(const QSqlRecord &answer, const QList<BasketRow> &rows, bool validated)
{
    QSet<QString> keys;
    QSet<QString> numbers; // of the rows read without their key
    for (const BasketRow &row : rows)
        (row.saleKey > 0 ? keys : numbers).insert(QString::number(row.saleKey > 0 ? row.saleKey : row.N_vent));
    const QStringList validatedKeys
        = answer.value(QStringLiteral("VALIDEES")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList others;
    qsizetype unknownKeys = 0; // the keys the server found for rows without one
    for (const QString &entry : validatedKeys) {
        const QString key = entry.section(QLatin1Char(':'), 0, 0);
        if (!keys.contains(key) && ++unknownKeys > numbers.size())
            others.append(key);
    }
    for (const QString &entry :
        answer.value(QStringLiteral("FERMEES")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!keys.contains(entry) && !numbers.contains(entry))
            others.append(entry);
    }
    if (others.isEmpty() && validated && validatedKeys.size() != rows.size())
        others.append(QStringLiteral("%1 of %2 sales").arg(validatedKeys.size()).arg(rows.size()));
    return others.join(QLatin1Char(','));
}

// The basket's sales as the validation's link will list them, by key, with
// their days ("ventes=KEY:AMOUNT,...;jours=KEY:YYYY-MM-DD,..."), as the
// validation procedure writes them; empty when a key is not known.
QString validatedSalesOf(const QList<BasketRow> &rows)
{
    QStringList sales;
    QStringList days;
    for (const BasketRow &row : byKey(rows)) {
        if (row.saleKey <= 0 || !row.Date_Vente.isValid())
            return QString();
        sales.append(QStringLiteral("%1:%2").arg(row.saleKey).arg(MoneyRecord::amountText(row.Montant)));
        days.append(QStringLiteral("%1:%2").arg(row.saleKey).arg(row.Date_Vente.date().toString(Qt::ISODate)));
    }
    return QStringLiteral("ventes=%1;jours=%2").arg(sales.join(QLatin1Char(',')), days.join(QLatin1Char(',')));
}

MoneyEvent validationEvent(const QVariant &userKey, int ticket, Amount discount, Amount paid, const QString &sales)
{
    return { MoneyRecord::validation, userKey, ticket, paid,
        QStringLiteral("remise=%1;net=%2;%3").arg(discount.text(), paid.text(), sales) };
}

// The longest list of sales, and detail of the validation's link, the
// validation procedure takes: about a hundred sales.
constexpr int longestSaleText = 4000;

// One try; `number` is the ticket drawn, once drawn.
int validateOnce(const QList<BasketRow> &rows, const QString &sales, Amount discount, Amount paid,
    const QString &userKey, int &number)
{
    bool isKey = false;
    const int key = userKey.toInt(&isKey);
    const QVariant user = isKey ? QVariant(key) : QVariant();
    const int foreseenTicket = lastTicketDrawn() + 1;
    const QString foreseenSales = validatedSalesOf(rows);
    const MoneyEvent foreseen = validationEvent(user, foreseenTicket, discount, paid, foreseenSales);
    // Nothing foreseen before this thread's first ticket: the database
    // makes the link then, as when another station wrote meanwhile.
    const std::optional<MoneyRecord::PredictedLink> link
        = lastTicketDrawn() > 0 && !foreseenSales.isEmpty() ? MoneyRecord::predictLink(foreseen) : std::nullopt;
    // Read committed: a turn taken by another station is waited for and
    // taken once that one commits, within the procedure (see
    // TALVO_VALIDER_PANIER), where a snapshot would start again.
    Database::instance().runReadingCommitted(CheckoutSql::validation,
        { { "VENTES", sales }, { "REMIS", discount.text() }, { "VERSMENT", paid.text() }, { "CLE_USER_VALIDE", user },
            { "P_NUMERO", link ? QVariant(link->number) : QVariant() },
            { "P_PRECEDENT", link ? QVariant(QString::fromLatin1(link->previous)) : QVariant() },
            { "P_NUM", foreseenTicket }, { "P_VALIDEES", foreseenSales },
            { "P_MOMENT", link ? link->moment : QDateTime::currentDateTime() },
            { "P_ID_POSTE", MoneyRecord::station() }, { "P_MONTANT", foreseen.amount->text() },
            { "P_DETAIL", foreseen.detail },
            { "P_EMPREINTE", link ? QVariant(QString::fromLatin1(link->hash)) : QVariant() } },
        [&](const QSqlRecord &outcome) {
            number = outcome.value(QStringLiteral("NUM")).toInt();
            const QString others = salesOfAnotherBasket(outcome, rows, number > 0);
            if (!others.isEmpty())
                throw AnswerOfAnotherBasket { others };
            if (number == -2)
                throw CashierNoLongerAllowed(Said::Kind::ValidationCashierNoLongerAllowed);
            const QString closedText = outcome.value(QStringLiteral("FERMEES")).toString();
            if (!closedText.isEmpty())
                throw SalesNoLongerOpen(saleNumbersOf(closedText, rows));
            if (number == -1)
                throw AppError(Said::Kind::ValidationNumberingRowMissing);
            if (number == -3)
                throw AppError(Said::Kind::ValidationRefusedByDatabase, { discount.text(), paid.text() });
            // Exactly the basket's sales change, or nothing does.
            const int open = outcome.value(QStringLiteral("OUVERTES")).toInt();
            const int changed = outcome.value(QStringLiteral("CHANGEES")).toInt();
            if (number <= 0 || open != rows.size() || changed != rows.size())
                throw AppError(Said::Kind::ValidationWrongSales, { changed, rows.size() });
            // The validation's link, foreseen or made by the database: the next is
            // foreseen after it.
            if (outcome.value(QStringLiteral("INSCRIT")).toInt() != 1)
                throw AppError(Said::Kind::ValidationNotWritten);
            MoneyRecord::noteLink(outcome.value(QStringLiteral("NUMERO")).toLongLong(),
                outcome.value(QStringLiteral("EMPREINTE")).toString().toLatin1());
            lastTicketDrawn() = number;
        });
    return number;
}

Outcome noLongerOpen(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts.append(QString::number(number));
    if (numbers.size() == 1)
        return { Said::Kind::ValidationSaleNoLongerOpen, { texts.first() } };
    return { Said::Kind::ValidationSalesNoLongerOpen, { texts.join(QStringLiteral(", ")) } };
}
} // namespace

SalesNoLongerOpen::SalesNoLongerOpen(const QList<int> &numbers)
    : AppError(noLongerOpen(numbers))
    , saleNumbers(numbers)
{
}

int largestTicketNumber()
{
    return Database::instance().select(CheckoutSql::MAX_V).first().value(0).toInt(); // NULL reads as 0
}

namespace {

// The commit of a validation was sent and its answer lost with the link: after
// reconnecting, whether the server committed it is read from the sales
// themselves, never guessed. Returns the ticket number when every sale of the
// basket carries it, validated; 0 when none does.
int ticketFoundAfterLostCommit(const QList<BasketRow> &rows, int number)
{
    int carrying = 0;
    for (const BasketRow &row : rows) {
        const Rows sale = Database::instance().select(
            CheckoutSql::validatedUnderTicket, { { "CLE_AUTO_VENT", row.saleKey }, { "NUM_GLOBAL", number } });
        carrying += sale.isEmpty() ? 0 : 1;
    }
    if (carrying == rows.size())
        return number;
    if (carrying == 0)
        return 0;
    throw AppError(Said::Kind::ValidationLostCommitPartly, { number, carrying, rows.size() });
}

} // namespace

int validateBasket(
    const QList<BasketRow> &rows, double discountTyped, double paidTyped, const QString &userKey, int attempts)
{
    if (rows.isEmpty())
        return 0;
    // Whole cents, or refused before anything is written; the discount lies
    // between nothing and the basket's total, and the net is what remains.
    const Amount discount = Amount::fromDouble(discountTyped, Said::Kind::TheDiscount);
    const Amount paid = Amount::fromDouble(paidTyped, Said::Kind::ThePaidAmount);
    qint64 total = 0;
    for (const BasketRow &row : rows)
        total += Amount::fromDouble(row.Montant, Said::Kind::TheSaleAmount).cents();
    if (discount.cents() < 0 || discount.cents() > total)
        throw AppError(Said::Kind::ValidationDiscountOutOfRange, { discount.text(), Amount(total).text() });
    if (paid.cents() != total - discount.cents())
        throw AppError(Said::Kind::ValidationPaidNotNet, { paid.text(), Amount(total).text(), discount.text() });
    // The validation procedure's texts: the list of the sales, and the
    // link's detail, which says each sale's amount and day.
    const QString sales = saleList(rows);
    if (sales.size() > longestSaleText
        || validationEvent({}, 0, discount, paid, validatedSalesOf(rows)).detail.size() > longestSaleText)
        throw AppError(Said::Kind::ValidationBasketTooLarge, { rows.size() });
    // A validation that finds the turn taken by another station waits on
    // the server, behind the stations that came before it, and takes it once
    // they have committed (see TALVO_FILE); it starts again here only when a
    // sale it changed was changed meanwhile (an update conflict), or when the
    // answer is not its own. The basket's sales are taken before the turn
    // (see TALVO_VALIDER_PANIER): a sale held by a counter station keeps this
    // station waiting, never the others. A holder of the turn frozen past the
    // lease's bound is ended meanwhile (see TurnLease).
    const TurnLease::Waiting waiting;
    int attempt = 0;
    for (;;) {
        int number = 0;
        try {
            return validateOnce(rows, sales, discount, paid, userKey, number);
        } catch (const AnswerOfAnotherBasket &answer) {
            qCWarning(talvoEvents).noquote()
                << QStringLiteral("validation: the server's answer (ticket %1) names sales of another basket (%2): "
                                  "rolled back, made again")
                       .arg(number)
                       .arg(answer.named);
            if (++attempt >= attempts)
                throw AppError(Said::Kind::ValidationBusy, { attempts });
        } catch (const DbError &error) {
            if (error.isCommitOutcomeUnknown()) {
                qCWarning(talvoEvents).noquote()
                    << QStringLiteral("validation: the link was lost while ticket %1 was committed: looked up")
                           .arg(number);
                int found = 0;
                try {
                    found = ticketFoundAfterLostCommit(rows, number);
                } catch (const DbError &lookup) {
                    throw AppError(Said::Kind::ValidationLostCommitUnknown, { number, said(lookup.outcome()) });
                }
                if (found > 0)
                    return found;
                throw AppError(Said::Kind::ValidationLostCommitNothing, {}, error.serverText());
            }
            if (!error.isUpdateConflict())
                throw AppError(Said::Kind::ValidationFailed, { said(error.explanation()) }, error.serverText());
            if (++attempt >= attempts)
                throw AppError(Said::Kind::ValidationBusy, { attempts }, error.serverText());
        }
    }
}
