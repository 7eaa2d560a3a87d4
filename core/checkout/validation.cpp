#include "core/checkout/validation.h"

#include "core/checkout/checkout_sql.h"
#include "core/data/database.h"
#include "core/data/money_column.h"
#include "core/data/turn_lease.h"
#include "core/record/money_record.h"

#include <QElapsedTimer>

namespace {

// The basket's sales as the validation procedure reads them.
QString saleList(const QList<BasketRow> &rows)
{
    QString list;
    for (const BasketRow &row : rows)
        list += QStringLiteral("%1@%2;")
                    .arg(row.N_vent)
                    .arg(row.Date_Vente.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    return list;
}

// Whether this thread's last validation got as far as calling its procedure:
// a link found dead before that ran nothing on the server.
bool &reachedProcedure()
{
    thread_local bool reached = false;
    return reached;
}

// The last ticket number this thread drew: the next is foreseen after it.
int &lastTicketDrawn()
{
    thread_local int last = 0;
    return last;
}

// The basket's sales as the validation's link will list them, by key; empty
// when a key is not known.
QString validatedSalesOf(QList<BasketRow> rows)
{
    std::sort(rows.begin(), rows.end(), [](const BasketRow &a, const BasketRow &b) { return a.saleKey < b.saleKey; });
    QStringList sales;
    for (const BasketRow &row : rows) {
        if (row.saleKey <= 0)
            return QString();
        sales.append(QStringLiteral("%1:%2").arg(row.saleKey).arg(MoneyRecord::amountText(row.Montant)));
    }
    return sales.join(QLatin1Char(','));
}

MoneyEvent validationEvent(const QVariant &userKey, int ticket, double discount, double paid, const QString &sales)
{
    return { MoneyRecord::validation, userKey, ticket, MoneyRecord::amountText(paid).toDouble(),
        QStringLiteral("remise=%1;net=%2;ventes=%3")
            .arg(MoneyRecord::amountText(discount), MoneyRecord::amountText(paid), sales) };
}

// An amount checked by validateBasket, bound as decimal text: the column
// gets exactly its cents.
QString boundAmount(double amount)
{
    return Amount::fromDouble(amount, QString()).text();
}

int validateOnce(
    const QList<BasketRow> &rows, const QString &sales, double discount, double paid, const QString &userKey)
{
    reachedProcedure() = false;
    bool isKey = false;
    const int key = userKey.toInt(&isKey);
    Database &db = Database::instance();
    int number = 0;
    db.inTransaction([&] {
        reachedProcedure() = true;
        const QVariant user = isKey ? QVariant(key) : QVariant();
        const int foreseenTicket = lastTicketDrawn() + 1;
        const QString foreseenSales = validatedSalesOf(rows);
        const MoneyEvent foreseen = validationEvent(user, foreseenTicket, discount, paid, foreseenSales);
        const std::optional<MoneyRecord::PredictedLink> link
            = lastTicketDrawn() > 0 && !foreseenSales.isEmpty() ? MoneyRecord::predictLink(foreseen) : std::nullopt;
        const QSqlRecord outcome
            = db.select(CheckoutSql::validation,
                    { { "VENTES", sales }, { "REMIS", boundAmount(discount) }, { "VERSMENT", boundAmount(paid) },
                        { "CLE_USER_VALIDE", user }, { "P_NUMERO", link ? QVariant(link->number) : QVariant() },
                        { "P_PRECEDENT", link ? QVariant(QString::fromLatin1(link->previous)) : QVariant() },
                        { "P_NUM", foreseenTicket }, { "P_VALIDEES", foreseenSales },
                        { "P_MOMENT", link ? QVariant(link->moment) : QVariant() },
                        { "P_ID_POSTE", MoneyRecord::station() }, { "P_MONTANT", foreseen.amount },
                        { "P_DETAIL", foreseen.detail },
                        { "P_EMPREINTE", link ? QVariant(QString::fromLatin1(link->hash)) : QVariant() } })
                  .first();
        number = outcome.value(QStringLiteral("NUM")).toInt();
        if (number == -2)
            throw CashierNoLongerAllowed(QStringLiteral("Validation refusée : l'utilisateur connecté à ce poste a été "
                                                        "supprimé ou bloqué depuis sa connexion ; rien n'a été "
                                                        "enregistré, le panier est gardé. Connectez-vous de nouveau."));
        if (number < 0)
            throw AppError(QStringLiteral("La table TALVO_NUMEROTATION de la base n'a pas sa ligne 1 : "
                                          "la numérotation des tickets est impossible."));
        const QString closedText = outcome.value(QStringLiteral("FERMEES")).toString();
        if (!closedText.isEmpty()) {
            QList<int> closed;
            for (const QString &saleNumber : closedText.split(QLatin1Char(','), Qt::SkipEmptyParts))
                closed.append(saleNumber.toInt());
            throw SalesNoLongerOpen(closed);
        }
        // Exactly the open counter sales found change, or nothing does.
        const int open = outcome.value(QStringLiteral("OUVERTES")).toInt();
        const int changed = outcome.value(QStringLiteral("CHANGEES")).toInt();
        if (changed != open)
            throw AppError(QStringLiteral("Validation refusée : %1 vente(s) auraient été modifiées au lieu de %2 "
                                          "(ventes du même numéro et de la même seconde) ; rien n'a été "
                                          "enregistré.")
                               .arg(changed)
                               .arg(open));
        // The validation's link: written by the block when foreseen, else here.
        if (outcome.value(QStringLiteral("INSCRIT")).toInt() == 1)
            MoneyRecord::noteLink(link->number, link->hash);
        else
            MoneyRecord::appendAfter(db, outcome,
                validationEvent(user, number, discount, paid, outcome.value(QStringLiteral("VALIDEES")).toString()));
        lastTicketDrawn() = number;
    });
    return number;
}

// When this thread's validations last met another station's.
QElapsedTimer &lastConflict()
{
    thread_local QElapsedTimer clock;
    return clock;
}

// Queue for the turn while the other stations have been busy these last seconds.
bool queueing()
{
    return lastConflict().isValid() && lastConflict().elapsed() < 5000;
}

} // namespace

namespace {
QString noLongerOpenMessage(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts.append(QString::number(number));
    const QString which = numbers.size() == 1
        ? QStringLiteral("la vente n° %1 n'est plus en attente").arg(texts.first())
        : QStringLiteral("les ventes n° %1 ne sont plus en attente").arg(texts.join(QStringLiteral(", ")));
    return QStringLiteral("Validation refusée : %1 (validée entre-temps à un autre poste). Retirez-la du panier, "
                          "puis validez de nouveau ; rien n'a été enregistré.")
        .arg(which);
}
} // namespace

SalesNoLongerOpen::SalesNoLongerOpen(const QList<int> &numbers)
    : AppError(noLongerOpenMessage(numbers))
    , saleNumbers(numbers)
{
}

int largestTicketNumber()
{
    return Database::instance().select(CheckoutSql::MAX_V).first().value(0).toInt(); // NULL reads as 0
}

int validateBasket(const QList<BasketRow> &rows, double discount, double paid, const QString &userKey, int attempts)
{
    if (rows.isEmpty())
        return 0;
    // Whole cents, or refused before anything is written (see boundAmount).
    Amount::fromDouble(discount, QStringLiteral("La remise"));
    Amount::fromDouble(paid, QStringLiteral("Le montant versé"));
    const QString sales = saleList(rows);
    if (sales.size() > 8000)
        throw AppError(QStringLiteral("Validation refusée : le panier compte trop de ventes (%1) pour une seule "
                                      "validation ; rien n'a été enregistré.")
                           .arg(rows.size()));
    // A validation waiting for another station's turn gets an update conflict
    // when that one commits; it then starts again and reads the new largest
    // number. A station that met one lately first queues for the turn (an
    // queue lock, see TALVO_FILE_PLACES), and starts again there without
    // losing its place. A holder of the turn frozen past the lease's bound is
    // ended meanwhile (see TurnLease).
    const TurnLease::Waiting waiting;
    int attempt = 0;
    bool reconnected = false;
    const auto afterConflict = [&](const DbError &error) {
        lastConflict().start();
        if (++attempt >= attempts)
            throw AppError(QStringLiteral("Validation refusée : d'autres postes validaient en même temps et le "
                                          "numéro de ticket n'a pas pu être pris après %1 essais ; rien n'a été "
                                          "enregistré. Validez de nouveau.\n\nDétail : %2")
                               .arg(attempts)
                               .arg(error.message()));
    };
    for (;;) {
        try {
            if (!queueing())
                return validateOnce(rows, sales, discount, paid, userKey);
            int number = 0;
            QElapsedTimer inQueue;
            inQueue.start();
            Database::second().holdWhile(CheckoutSql::joinQueue, [&] {
                // Others were ahead (a validation takes 2 ms or more): the
                // stations are still busy, this one stays in the queue.
                if (inQueue.elapsed() >= 2)
                    lastConflict().start();
                for (;;) {
                    try {
                        number = validateOnce(rows, sales, discount, paid, userKey);
                        return;
                    } catch (const DbError &error) {
                        if (!error.isUpdateConflict())
                            throw;
                        afterConflict(error);
                    }
                }
            });
            return number;
        } catch (const DbError &error) {
            // A link found dead before the procedure was called (the server
            // was restarted since the last validation): nothing ran; once
            // more on a new connection.
            if (error.isConnectionLost() && !reachedProcedure() && !reconnected) {
                reconnected = true;
                continue;
            }
            if (!error.isUpdateConflict())
                throw AppError(QStringLiteral("Validation impossible : %1 Rien n'a été enregistré, le panier est "
                                              "gardé.")
                                   .arg(error.explanation())
                    + (error.serverText().isEmpty() ? QString()
                                                    : QStringLiteral("\nDétail du serveur : ") + error.serverText()));
            afterConflict(error);
        }
    }
}
