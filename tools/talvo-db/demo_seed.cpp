/*
 * Writes a fixed demonstration shop into the open database: three users, two cash registers, and
 * seventeen counter sales over the last three days. The generator has a fixed seed, so every run
 * draws the same lines, quantities and times, while the days follow the current date. Earlier
 * days' sales are written validated and paired under ticket numbers, and today's stay open.
 */
#include "tools/talvo-db/demo_seed.h"

#include "core/base/ean13.h"
#include "core/data/database.h"
#include "core/users/users_sql.h"
#include "tools/talvo-db/seed_sql.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {

// One article the demo lines draw from; the designation is UTF-8, converted with fromUtf8 when
// written.
struct Article
{
    int key;
    const char *designation;
    double price;
};

const Article articles[] = {
    { 101, "Lait demi-écrémé 1L", 95.00 },
    { 102, "Pain baguette", 15.00 },
    { 103, "Huile de tournesol 5L", 650.00 },
    { 104, "Sucre blanc 1kg", 110.00 },
    { 105, "Café moulu 250g", 320.00 },
    { 106, "Eau minérale 1,5L (pack de 6)", 210.00 },
    { 107, "Semoule fine 1kg", 130.00 },
    { 108, "Pâtes spaghetti 500g", 75.50 },
    { 109, "Tomate concentrée 400g", 120.00 },
    { 110, "Fromage fondu en portions x16", 255.00 },
    { 111, "Yaourt nature x4", 140.00 },
    { 112, "Lessive en poudre 4kg, format familial avec doseur, parfum fraîcheur du matin", 1250.00 },
    { 113, "تمر دقلة نور 1 كغ", 680.00 },
    { 114, "Thé vert à la menthe 100g", 165.25 },
};

QString saleBarcode(int saleKey)
{
    // Twelve digits: "20", then the sale key padded with zeros to ten, which any non-negative int
    // fits; key 7 gives 200000000007.
    const QString twelve = QStringLiteral("20") + QString::number(saleKey).rightJustified(10, QLatin1Char('0'));
    // The EAN-13 check digit of those twelve makes a 13-character code that is unique to its key.
    return twelve + QString::number(ean13CheckDigit(twelve));
}

} // namespace

void seedDemoData()
{
    Database &db = Database::instance();
    const QList<Params> users = {
        { { "CLE_USER", 1 }, { "NAME", DemoUsers::adminName }, { "PASS", DemoUsers::adminPassword },
            { "INFO", "Administrateur" }, { "BLOQUE", "False" }, { "POSTE", "Gérant" } },
        { { "CLE_USER", 2 }, { "NAME", DemoUsers::cashierName }, { "PASS", DemoUsers::cashierPassword },
            { "INFO", "Caisse 1" }, { "BLOQUE", "False" }, { "POSTE", "Caissier" } },
        { { "CLE_USER", 3 }, { "NAME", DemoUsers::blockedName }, { "PASS", "ancien" }, { "INFO", "Parti en 2025" },
            { "BLOQUE", "True" }, { "POSTE", "Caissier" } },
    };
    for (const Params &user : users) {
        // Only the first two pairs, CLE_USER and NAME, go to the count query; a count of zero lets
        // the insert run.
        if (db.select(SeedSql::userTaken, { user[0], user[1] }).value(0).value(0).toInt() == 0)
            db.execute(UsersSql::UTILISA_IU, user);
    }
    // The registers are inserted with no such check.
    db.execute(
        SeedSql::insertRegister, { { "CLE", 1 }, { "CAISSE", "Caisse principale" }, { "OBS", "Entrée du magasin" } });
    db.execute(
        SeedSql::insertRegister, { { "CLE", 2 }, { "CAISSE", "Caisse rapide" }, { "OBS", "Moins de 10 articles" } });

    // Two days back, yesterday and today: sale numbers restart each day, so the
    // same number appears on several days. Sales before today are validated, two
    // by two under one ticket number.
    QRandomGenerator random(20261211);
    const QDate today = QDate::currentDate();
    // Indexed by 2 - dayBack: 4 sales two days back, 5 yesterday and 8 today.
    const int salesPerDay[] = { 4, 5, 8 };
    // saleKey, lineKey and ticket run on across the days, while number restarts at 1 each day.
    int saleKey = 0;
    int lineKey = 0;
    int ticket = 0;
    for (int dayBack = 2; dayBack >= 0; --dayBack) {
        const QDate day = today.addDays(-dayBack);
        for (int number = 1; number <= salesPerDay[2 - dayBack]; ++number) {
            ++saleKey;
            // Sales are 1370 seconds apart from 8:30, plus up to 599 random seconds, so times rise
            // with number: sale 1 falls between 8:52:50 and 9:02:49, and sale 8 between 11:32:40
            // and 11:42:39.
            const QDateTime when(day, QTime(8, 30).addSecs(number * 1370 + int(random.bounded(600))));
            const QString code = saleBarcode(saleKey);
            const int lineCount = 1 + int(random.bounded(5));
            double amount = 0;
            QList<Params> lines;
            for (int l = 0; l < lineCount; ++l) {
                const Article &article = articles[random.bounded(int(std::size(articles)))];
                const double quantity = 1 + int(random.bounded(3));
                // Rounded to cents before summing, so the sale amount is the sum of its lines: 3 ×
                // 75.50 gives 226.50.
                const double lineAmount = std::round(quantity * article.price * 100) / 100;
                amount += lineAmount;
                lines.append({ { "CLE", ++lineKey }, { "NUM_VENT", number }, { "DATE", when }, { "QTT", quantity },
                    { "PRIX", article.price }, { "CLE_PRODUIT", article.key },
                    { "DES", QString::fromUtf8(article.designation) }, { "COLISAGE", 1 }, { "CARTON", 0 },
                    { "CODE", code }, { "CLE_VENTE", saleKey }, { "MONTANT", lineAmount } });
            }
            const bool validated = dayBack > 0;
            // An odd number opens a ticket and the next even one shares it. Two days back, sales
            // 1-2 take ticket 1 and 3-4 take ticket 2. Yesterday, 1-2 take 3, 3-4 take 4, and sale
            // 5 takes 5 alone.
            if (validated && number % 2 == 1)
                ++ticket;
            // The sale goes in before its lines, which carry its key in CLE_VENTE. A validated
            // sale is paid exactly its amount, with no discount, by user 2.
            db.execute(SeedSql::insertSale,
                { { "CLE", saleKey }, { "N_VENT", number }, { "CODE", code }, { "MONTANT", amount },
                    { "REMIS", validated ? QVariant(0.0) : QVariant() },
                    { "VERSMENT", validated ? QVariant(amount) : QVariant() },
                    { "VALIDE", validated ? "True" : QVariant() }, { "OBS", QVariant() }, { "POSTE", "COMPTOIR-01" },
                    { "NUM_GLOBAL", validated ? QVariant(ticket) : QVariant() }, { "DATE", when },
                    { "UTILSA", "vendeur" }, { "CLE_USER_VALIDE", validated ? QVariant(2) : QVariant() } });
            for (const Params &line : lines)
                db.execute(SeedSql::insertLine, line);
        }
    }
    // Runs once, after every sale and line exists.
    db.execute(SeedSql::ticketPaidOnEachSale);
    // One of today's sales was reopened: "False" is open like NULL.
    db.execute(SeedSql::reopenSale, { { "CLE", saleKey } });
}
