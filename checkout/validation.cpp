#include "checkout/validation.h"

#include "checkout/checkout_sql.h"
#include "data/database.h"
#include "data/money_column.h"

#include <QSet>

namespace {

int validateOnce(const QList<BasketRow> &rows, double discount, double paid, const QString &userKey)
{
    Database &db = Database::instance();
    int number = 0;
    db.inTransaction([&] {
        if (db.execute(CheckoutSql::takeTurn) != 1)
            throw AppError(QStringLiteral("La table TALVO_NUMEROTATION de la base n'a pas sa ligne 1 : "
                                          "la numérotation des tickets est impossible."));
        QVariantList keys;
        for (const BasketRow &row : rows)
            keys << row.N_vent << row.Date_Vente;
        QSet<QPair<int, QDateTime>> open;
        const Rows openRows = db.select(CheckoutSql::stillOpenSales(rows.size()), keys);
        for (const QSqlRecord &sale : openRows)
            open.insert({ sale.value(0).toInt(), sale.value(1).toDateTime() });
        QList<int> closed;
        for (const BasketRow &row : rows) {
            if (!open.contains({ row.N_vent, row.Date_Vente }))
                closed.append(row.N_vent);
        }
        if (!closed.isEmpty())
            throw SalesNoLongerOpen(closed);

        number = largestTicketNumber() + 1;
        // Exactly the open counter sales read above change, or nothing does.
        int changed = 0;
        for (const BasketRow &row : rows)
            changed += db.execute(CheckoutSql::Upate_VENT_COMTPOI_CODEBARRE,
                { discount, paid, number, userKey, row.N_vent, row.Date_Vente });
        if (changed != openRows.size())
            throw AppError(QStringLiteral("Validation refusée : %1 vente(s) auraient été modifiées au lieu de %2 "
                                          "(ventes du même numéro et de la même seconde) ; rien n'a été "
                                          "enregistré.")
                               .arg(changed)
                               .arg(openRows.size()));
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
    requireStorableAmount(discount, QStringLiteral("La remise"));
    requireStorableAmount(paid, QStringLiteral("Le montant versé"));
    // A validation waiting for another station's turn gets an update conflict
    // when that one commits; it then starts again and reads the new largest number.
    for (int attempt = 1;; ++attempt) {
        try {
            return validateOnce(rows, discount, paid, userKey);
        } catch (const DbError &error) {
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
