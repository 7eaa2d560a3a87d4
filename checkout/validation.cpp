/*
 * Validates a basket of counter sales in one database transaction. It first takes the numbering
 * turn on row 1 of TALVO_NUMEROTATION, then runs a single execute block that checks that each sale
 * is still open, takes the largest NUM_GLOBAL plus one and marks the sales validated.
 * validateBasket checks both amounts and retries validateOnce on update conflicts, up to
 * `attempts` times. Other database errors and exhausted retries become French AppError messages.
 * Sales found closed raise SalesNoLongerOpen with their numbers.
 */
#include "checkout/validation.h"

#include "checkout/checkout_sql.h"
#include "data/database.h"
#include "data/money_column.h"

namespace {

// A value of the program's own as a literal of the validation block.
QString literal(double amount)
{
    // Always written with a '.' and six decimals, whatever the locale: 12.5 becomes "12.500000".
    return QString::number(amount, 'f', 6);
}

QString literal(const QDateTime &when)
{
    // The milliseconds are kept so that the literal compares equal to the stored DATE_VENTE.
    return QStringLiteral("TIMESTAMP '%1'").arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}

int validateOnce(const QList<BasketRow> &rows, double discount, double paid, const QString &userKey)
{
    QList<CheckoutSql::ValidationBlockRow> places;
    for (const BasketRow &row : rows)
        places.append({ QString::number(row.N_vent), literal(row.Date_Vente) });
    // A user key that is not an integer, such as an empty one, stores CLE_USER_VALIDE as null.
    bool isKey = false;
    const int key = userKey.toInt(&isKey);
    const QString block = CheckoutSql::validationBlock(
        places, literal(discount), literal(paid), isKey ? QString::number(key) : QStringLiteral("null"));

    Database &db = Database::instance();
    int number = 0;
    db.inTransaction([&] {
        // The turn first, in a short statement: a validation that loses it to
        // another station starts again from here, cheaply.
        if (db.execute(CheckoutSql::takeTurn) != 1)
            throw AppError(QStringLiteral("La table TALVO_NUMEROTATION de la base n'a pas sa ligne 1 : "
                                          "la numérotation des tickets est impossible."));
        // The block suspends exactly once on either of its exits, so it always returns one row
        // here.
        const QSqlRecord outcome = db.selectBlock(block).first();
        const QString closedText = outcome.value(QStringLiteral("FERMEES")).toString();
        // FERMEES holds each closed sale number followed by a comma: "12,15," splits into 12 and
        // 15, and SkipEmptyParts drops the trailing empty piece.
        if (!closedText.isEmpty()) {
            QList<int> closed;
            for (const QString &saleNumber : closedText.split(QLatin1Char(','), Qt::SkipEmptyParts))
                closed.append(saleNumber.toInt());
            throw SalesNoLongerOpen(closed);
        }
        // Exactly the open counter sales found change, or nothing does.
        const int open = outcome.value(QStringLiteral("OUVERTES")).toInt();
        // All the counts run before any update, so a basket holding the same number and date-time
        // twice counts those sales twice. The second update then finds them already 'True' and
        // changes none, so open exceeds changed.
        const int changed = outcome.value(QStringLiteral("CHANGEES")).toInt();
        if (changed != open)
            throw AppError(QStringLiteral("Validation refusée : %1 vente(s) auraient été modifiées au lieu de %2 "
                                          "(ventes du même numéro et de la même seconde) ; rien n'a été "
                                          "enregistré.")
                               .arg(changed)
                               .arg(open));
        // NUM is the largest NUM_GLOBAL plus one: 41 gives 42, and an empty table (NULL) gives 1.
        number = outcome.value(QStringLiteral("NUM")).toInt();
    });
    return number;
}

} // namespace

namespace {
QString noLongerOpenMessage(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts.append(QString::number(number));
    // The singular wording is used for one sale; several numbers are joined with ", ".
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
    // An empty basket returns 0 before any check or database work; the checkout also reads 0 as no
    // ticket.
    if (rows.isEmpty())
        return 0;
    // Both amounts are checked once, before the first attempt, so a rejected amount costs no
    // database exchange.
    requireStorableAmount(discount, QStringLiteral("La remise"));
    requireStorableAmount(paid, QStringLiteral("Le montant versé"));
    // A validation waiting for another station's turn gets an update conflict
    // when that one commits; it then starts again and reads the new largest number.
    for (int attempt = 1;; ++attempt) {
        try {
            return validateOnce(rows, discount, paid, userKey);
        } catch (const DbError &error) {
            // Any database error that is not an update conflict stops at once, and the server's
            // text is appended only when it is non-empty.
            if (!error.isUpdateConflict())
                throw AppError(QStringLiteral("Validation impossible : %1 Rien n'a été enregistré, le panier est "
                                              "gardé.")
                                   .arg(error.explanation())
                    + (error.serverText().isEmpty() ? QString()
                                                    : QStringLiteral("\nDétail du serveur : ") + error.serverText()));
            if (attempt >= attempts)
                throw AppError(QStringLiteral("Validation refusée : d'autres postes validaient en même temps et le "
                                              "numéro de ticket n'a pas pu être pris après %1 essais ; rien n'a été "
                                              "enregistré. Validez de nouveau.\n\nDétail : %2")
                                   .arg(attempts)
                                   .arg(error.message()));
        }
    }
}
