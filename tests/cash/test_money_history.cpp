// Random histories of a shop, played through the program's own code on a real
// database, checked after every step against a plain model of the money: what
// the journal and the collections show for each day, and for every period;
// and what the Zs of its three drawers hold, each event in exactly one.

#include "core/cash/cash_journal.h"
#include "core/cash/cash_movements.h"
#include "core/cash/till_closing.h"
#include "core/checkout/sales_list.h"
#include "core/checkout/validation.h"
#include "core/data/session.h"
#include "core/record/money_record.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QTest>

namespace {
// Every date the model makes lies in the `days` days from firstDay, since randomDay picks one of
// them. checkEveryPeriod reads each day and each range of days, so 5 days give 5 + 4 + 3 + 2 + 1 =
// 15 periods.
const QDate firstDay(2026, 11, 20);
const int days = 5;
// Each step plays one random event, then runs both checks, so a difference shows at the step that
// caused it.
const int steps = 300;
// A fixed seed replays the same history on every run, so the step number printed in a failure
// finds the same event again.
const quint32 seed = 20261213;
// Each event is recorded at one of these stations. After the last step each of them records a
// final Z, so every event should end up in a Z.
const QStringList stations { "CAISSE-1", "CAISSE-2", "CAISSE-3" };

using Cents = qint64;

// Rounds to the nearest cent rather than truncating. 0.1 * 100 is 10.000000000000002 and gives 10;
// 25.5 gives 2550.
Cents cents(double amount)
{
    return std::llround(amount * 100);
}

// An absent amount counts as zero cents.
Cents cents(const std::optional<double> &amount)
{
    return amount ? cents(*amount) : 0;
}

struct Sale
{
    int key = 0;
    QDateTime when;
    Cents amount = 0;
    QVariant valide; // NULL, "False" or "True"
    int ticket = 0; // of the last validation, kept by an un-validation
    int user = 0; // who validated it last
    // Only the exact text "True" counts. NULL (open) and "False" (refused or un-validated) both
    // leave the sale out of every ticket.
    bool validated() const { return valide == QStringLiteral("True"); }
};

// A ticket's discount spread over its sales in proportion to their amounts,
// each share rounded down, the cents left over one each to the largest
// remainders, ties to the smaller key.
QMap<int, Cents> sharesOf(const QMap<int, Cents> &amounts, Cents discount)
{
    // If the total is zero, every share and remainder is zero. The caller then draws a discount of
    // zero, so no cent is handed out.
    Cents total = 0;
    for (const Cents amount : amounts)
        total += amount;
    QMap<int, Cents> shares;
    QList<std::pair<Cents, int>> remainders;
    Cents given = 0;
    for (auto sale = amounts.cbegin(); sale != amounts.cend(); ++sale) {
        // The product is taken in 128 bits so discount × amount cannot overflow before it is
        // divided. Example: amounts {1: 100, 2: 200} and a discount of 10 give 1000 and 2000 over
        // a total of 300. That makes shares 3 and 6 with remainders 100 and 200, and the cent left
        // goes to sale 2, ending at 3 and 7.
        const __int128 scaled = __int128(discount) * sale.value();
        shares[sale.key()] = total ? Cents(scaled / total) : 0;
        given += shares[sale.key()];
        remainders.append({ total ? Cents(scaled % total) : 0, sale.key() });
    }
    // Largest remainder first; on equal remainders, the smaller key first.
    std::sort(remainders.begin(), remainders.end(),
        [](const auto &a, const auto &b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    // Each share loses less than one cent to rounding, so discount - given is smaller than the
    // number of sales and the index stays inside remainders.
    for (qsizetype i = 0; i < discount - given; ++i)
        ++shares[remainders[i].second];
    return shares;
}

struct Ticket
{
    // The discount as validated. Shares of sales un-validated since are dropped by
    // Shop::discountOf, not here.
    Cents discount = 0;
    int user = 0;
    // Frozen at validation, so the un-validation check can still compare refunds with what the
    // ticket first brought.
    QMap<int, Cents> amounts; // its sales as validated
    QMap<int, Cents> shares; // of the discount
};

struct Movement
{
    // The table's key, read back after recording, which deleteCashMovement needs later.
    int key = 0;
    bool feeding = false;
    QDate day;
    Cents amount = 0;
};

// A Z as recorded, to see it never changes.
QString zText(const TillClosing &z)
{
    // The number comes first, so checkTheZs can read the Z back from section 0 of this text.
    // Joining every recorded field means any change to a stored Z changes the string.
    return QStringList { QString::number(z.number), z.station, QString::number(z.firstLink),
        QString::number(z.lastLink), QString::number(z.tickets), QString::number(z.net), QString::number(z.expected),
        QString::number(z.unvalidatedAmount), z.moment.toString(Qt::ISODateWithMs), z.headHash }
        .join('|');
}

// One line of the collections: a name (empty for the open sales and a user
// deleted since) and its three figures.
struct Collected
{
    Cents sales = 0;
    Cents paid = 0;
    int count = 0;
    // Compared field by field, so one name's line must match in sales, paid and count.
    bool operator==(const Collected &other) const = default;
};
using Collections = QMap<QString, Collected>; // several lines of one name are added up

// The figures of a period that can be added across days.
struct Figures
{
    // Counts of sales by state. Open sales are counted in sales only, neither validated nor
    // refused.
    int sales = 0, validated = 0, refused = 0;
    Cents salesAmount = 0, validatedAmount = 0, refusedAmount = 0, discounts = 0, afterDiscount = 0, feedings = 0,
          withdrawals = 0, balance = 0;
    Collections collections;

    // Adds a day's figures into a running period. Collection lines are merged by name, the same
    // way readFigures merges several rows of one name.
    void add(const Figures &day)
    {
        sales += day.sales;
        validated += day.validated;
        refused += day.refused;
        salesAmount += day.salesAmount;
        validatedAmount += day.validatedAmount;
        refusedAmount += day.refusedAmount;
        discounts += day.discounts;
        afterDiscount += day.afterDiscount;
        feedings += day.feedings;
        withdrawals += day.withdrawals;
        balance += day.balance;
        for (auto line = day.collections.cbegin(); line != day.collections.cend(); ++line) {
            Collected &sum = collections[line.key()];
            sum.sales += line->sales;
            sum.paid += line->paid;
            sum.count += line->count;
        }
    }

    // The defaulted comparison includes the collections map, so the lines must match key for key
    // as well as the totals.
    bool operator==(const Figures &other) const = default;
};

// Text for failure messages. Amounts stay in cents, so both sides print the same units.
QString describe(const Figures &f)
{
    QStringList lines;
    lines << QStringLiteral("ventes %1/%2, validées %3/%4, refusées %5/%6, remises %7, après remise %8, "
                            "alimentations %9, retraits %10, caisse %11")
                 .arg(f.sales)
                 .arg(f.salesAmount)
                 .arg(f.validated)
                 .arg(f.validatedAmount)
                 .arg(f.refused)
                 .arg(f.refusedAmount)
                 .arg(f.discounts)
                 .arg(f.afterDiscount)
                 .arg(f.feedings)
                 .arg(f.withdrawals)
                 .arg(f.balance);
    for (auto line = f.collections.cbegin(); line != f.collections.cend(); ++line)
        lines << QStringLiteral("  [%1] %2 %3 %4").arg(line.key()).arg(line->sales).arg(line->paid).arg(line->count);
    return lines.join('\n');
}

// The figures as the program reads them.
Figures readFigures(const QDate &from, const QDate &to)
{
    // The journal gives amounts as doubles. Each one is rounded to cents here so it compares
    // exactly with the model's integers.
    const CashJournal journal = readCashJournal(from, to);
    Figures f;
    f.sales = journal.sales;
    f.validated = journal.validated;
    f.refused = journal.notValidated;
    f.salesAmount = cents(journal.salesAmount);
    f.validatedAmount = cents(journal.validatedAmount);
    f.refusedAmount = cents(journal.notValidatedAmount);
    f.discounts = cents(journal.discounts);
    f.afterDiscount = cents(journal.afterDiscount);
    f.feedings = cents(journal.feedings);
    f.withdrawals = cents(journal.withdrawals);
    f.balance = cents(journal.cashBalance());
    // Rows of the same name are added into one line, because the model keeps one line per name.
    for (const QSqlRecord &row : readCollections(from, to)) {
        Collected &line = f.collections[row.value("NAME").toString()];
        line.sales += cents(row.value("MONTANTS").toDouble());
        line.paid += cents(row.value("VERSMENT").toDouble());
        line.count += row.value("NBR").toInt();
    }
    return f;
}

class Shop
{
public:
    // The model of the money, kept by the test alongside the database: sales and tickets by key,
    // per-day movement totals, and the movements still deletable.
    QMap<int, Sale> sales;
    QMap<int, Ticket> tickets;
    // These keys are inserted into UTILISA at the test's start. Deletion removes the last key
    // while more than one remains, so key 1, used by actAs(1) and cashier(), always stays.
    QMap<int, QString> users { { 1, "admin" }, { 2, "karim" }, { 3, "nadia" }, { 4, "yasmine" } };
    // Day totals, adjusted on recording and on deletion. expected reads them for each day.
    QMap<QDate, Cents> feedings, withdrawals;
    QList<Movement> movements;

    // A ticket's day: that of its last validated sale; invalid when none is left.
    QDate dayOf(int ticket) const
    {
        // Only sales still validated under this ticket count. If the latest such sale is
        // un-validated, the ticket moves to the day of the next latest one.
        QDate day;
        for (const Sale &sale : sales) {
            if (sale.validated() && sale.ticket == ticket)
                day = std::max(day, sale.when.date());
        }
        return day;
    }

    // What remains of a ticket's discount: the shares of its sales still
    // validated under it.
    Cents discountOf(int ticket) const
    {
        Cents discount = 0;
        // On a const QMap, operator[] returns a copy, or a default Ticket with no shares when the
        // key is absent, which gives a discount of zero.
        const Ticket &validation = tickets[ticket];
        for (auto share = validation.shares.cbegin(); share != validation.shares.cend(); ++share) {
            if (sales[share.key()].validated() && sales[share.key()].ticket == ticket)
                discount += share.value();
        }
        return discount;
    }

    // What a ticket brings: its validated sales less what remains of its
    // discount; each un-validated sale took back its amount less its share.
    Cents netOf(int ticket) const
    {
        // Example: a ticket with sales of 100 and 200 and a discount of 10 has shares 3 and 7, so
        // its net is 290. Un-validating the 200 sale leaves 100 - 3 = 97, so that un-validation
        // took back 200 - 7 = 193.
        Cents net = -discountOf(ticket);
        for (const Sale &sale : sales) {
            if (sale.validated() && sale.ticket == ticket)
                net += sale.amount;
        }
        return net;
    }

    // What a day should show, from the model alone.
    Figures expected(const QDate &day) const
    {
        Figures f;
        for (const Sale &sale : sales) {
            if (sale.when.date() != day)
                continue;
            ++f.sales;
            f.salesAmount += sale.amount;
            // Open and refused sales go under the empty name. A validated sale goes under its
            // validating user's name, which users.value also gives as empty once that user is
            // deleted.
            Collected &line = f.collections[sale.validated() ? users.value(sale.user) : QString()];
            ++line.count;
            line.sales += sale.amount;
            if (sale.validated()) {
                ++f.validated;
                f.validatedAmount += sale.amount;
            } else if (!sale.valide.isNull()) {
                ++f.refused;
                f.refusedAmount += sale.amount;
            }
        }
        for (auto ticket = tickets.cbegin(); ticket != tickets.cend(); ++ticket) {
            // A ticket counts on the day of its latest validated sale, so its discount and net are
            // shown once. A ticket with no validated sale left has an invalid day, which matches
            // no day; its net would be zero anyway.
            if (dayOf(ticket.key()) != day)
                continue;
            f.discounts += discountOf(ticket.key());
            f.afterDiscount += netOf(ticket.key());
            // The money of a ticket goes to the line of the user who validated it, so each day's
            // paid lines add up to afterDiscount.
            f.collections[users.value(ticket->user)].paid += netOf(ticket.key());
        }
        f.feedings = feedings.value(day);
        f.withdrawals = withdrawals.value(day);
        // The drawer of a day: net of the tickets, plus feedings, less withdrawals.
        f.balance = f.afterDiscount + f.feedings - f.withdrawals;
        return f;
    }

    Cents allMovements() const
    {
        Cents total = 0;
        // Only movements not deleted remain in the list, so this is the cash the record should
        // still show outside of tickets.
        for (const Movement &movement : movements)
            total += movement.feeding ? movement.amount : -movement.amount;
        return total;
    }

    // Every ticket's current money, on whatever day.
    Cents allNets() const
    {
        // Summed over every ticket whatever its day. This must equal both the sum of all days'
        // afterDiscount and the sum of all Z nets.
        Cents total = 0;
        for (auto ticket = tickets.cbegin(); ticket != tickets.cend(); ++ticket)
            total += netOf(ticket.key());
        return total;
    }
};

Session cashier()
{
    // One session for every un-validation, whatever station MoneyRecord was last set to.
    Session session;
    session.userKey = "1";
    session.userName = "admin";
    session.stationIdentifier = "CAISSE-1";
    return session;
}
} // namespace

class TestMoneyHistory : public QObject
{
    Q_OBJECT

private slots:
    void everyFigureAddsUp()
    {
        TestDatabase test;
        Database &db = Database::instance();
        Shop shop;
        // Every user of the model gets a row, so validations by any of them and the later
        // deletions act on real users.
        for (auto user = shop.users.cbegin(); user != shop.users.cend(); ++user)
            db.execute("insert into UTILISA (CLE_USER, NAME, PASS, BLOQUE) values (:K, :N, 'x', 'False')",
                { { "K", user.key() }, { "N", user.value() } });
        QRandomGenerator random(seed);
        // bounded(days) gives 0 to days - 1, so each date falls inside the checked days.
        const auto randomDay = [&] { return firstDay.addDays(random.bounded(days)); };
        // The upper bound is excluded, so amounts run from 1 to 499999 cents, that is 0.01 to
        // 4999.99.
        const auto randomAmount = [&] { return Cents(random.bounded(1, 500000)); };
        int nextKey = 1;
        QStringList zs; // every Z recorded, as recorded
        QElapsedTimer clock;
        clock.start();
        for (int step = 1; step <= steps; ++step) {
            // Draws which event this step plays. 0–29 records a sale, which also happens whenever
            // no open sale is left. 30–54 validates a basket. 55–66 un-validates a sale, or falls
            // through to a movement when none is validated. 67–79 records a movement. 80–85
            // deletes one, or falls through to a Z when none exists. 86–96 records a Z. 97–99
            // deletes a user, or does nothing when only one is left.
            const int choice = random.bounded(100);
            // Each event is recorded at one of the stations.
            MoneyRecord::setStation(stations[random.bounded(int(stations.size()))]);
            // Every event is played as user 1, except that a basket switches to its validating
            // user.
            TestDatabase::actAs(1);
            QString what;
            QList<int> open;
            QList<int> validated;
            // Refused and un-validated sales land in `open` too, so a basket can validate them
            // again under a new ticket.
            for (const Sale &sale : std::as_const(shop.sales))
                (sale.validated() ? validated : open).append(sale.key);
            if (choice < 30 || open.isEmpty()) {
                // A counter station records a sale, left open or refused.
                Sale sale;
                sale.key = nextKey++;
                // A time from 8:00 up to just before 20:00, since the bound of 12 hours is
                // excluded.
                sale.when = QDateTime(randomDay(), QTime(8, 0).addSecs(random.bounded(12 * 3600)));
                sale.amount = randomAmount();
                // One sale in five is refused; the rest stay open.
                sale.valide = random.bounded(5) == 0 ? QVariant("False") : QVariant();
                // The barcode text is "2" followed by the key padded with zeros to 12 digits, so
                // it differs for each sale.
                TestDatabase::addCounterSale(sale.key, sale.key,
                    QStringLiteral("2%1").arg(sale.key, 12, 10, QChar('0')), sale.amount / 100.0, sale.when,
                    sale.valide, 1);
                shop.sales.insert(sale.key, sale);
                what = QStringLiteral("vente %1").arg(sale.key);
            } else if (choice < 55) {
                // A basket of one to four open sales, with or without a discount,
                // validated by a user who still exists.
                QList<BasketRow> basket;
                Cents total = 0;
                // One to four sales, never more than there are open ones.
                const int size = std::min<int>(open.size(), random.bounded(1, 5));
                for (int i = 0; i < size; ++i) {
                    // takeAt removes the sale from `open`, so no sale enters the same basket
                    // twice.
                    const int key = open.takeAt(random.bounded(int(open.size())));
                    const Sale &sale = shop.sales[key];
                    BasketRow row;
                    row.saleKey = key;
                    row.N_vent = key;
                    row.Montant = sale.amount / 100.0;
                    row.Date_Vente = sale.when;
                    basket.append(row);
                    total += sale.amount;
                }
                // Half the time there is no discount. Otherwise it is drawn from 0 to the basket's
                // total, both inclusive, so the net is never negative.
                const Cents discount = random.bounded(2) ? 0 : random.bounded(qint64(total) + 1);
                const QList<int> userKeys = shop.users.keys();
                const int user = userKeys[random.bounded(int(userKeys.size()))];
                TestDatabase::actAs(user);
                // The program's own validation. It gets the discount and the sum paid in currency
                // units and returns the ticket number, which becomes the model's key.
                const int ticket = validateBasket(basket, discount / 100.0, (total - discount) / 100.0);
                QMap<int, Cents> amounts;
                // N_vent equals the sale key for the sales this test makes, so it indexes the
                // model directly.
                for (const BasketRow &row : basket)
                    amounts.insert(row.N_vent, shop.sales[row.N_vent].amount);
                shop.tickets.insert(ticket, { discount, user, amounts, sharesOf(amounts, discount) });
                for (const BasketRow &row : basket) {
                    Sale &sale = shop.sales[row.N_vent];
                    sale.valide = QStringLiteral("True");
                    sale.ticket = ticket;
                    sale.user = user;
                }
                what = QStringLiteral("ticket %1 (%2 ventes, remise %3)").arg(ticket).arg(size).arg(discount);
            } else if (choice < 67 && !validated.isEmpty()) {
                // One sale of a ticket un-validated at the sales list.
                const int key = validated[random.bounded(int(validated.size()))];
                unvalidateSale(
                    db.select("select * from VENT_COMTPOI_CODEBARRE where CLE_AUTO_VENT = :K", { { "K", key } })
                        .first(),
                    cashier());
                // The sale keeps its ticket and user in the model. Because it is no longer
                // validated, discountOf and netOf drop its amount and its share.
                shop.sales[key].valide = QStringLiteral("False");
                what = QStringLiteral("dévalidation de la vente %1").arg(key);
                // No refund below nothing, none above what its ticket
                // brought, all of them together not either.
                const int ticket = shop.sales[key].ticket;
                // For each un-validation of this ticket, the refund is MONTANT less the part
                // written in DETAIL after ";part=". The query takes their minimum and their sum.
                // With no such rows both are NULL, which reads as zero.
                const QSqlRecord refunds
                    = db.select("select min(REMBOURSE), sum(REMBOURSE) from (select MONTANT - cast(substring(DETAIL "
                                "from position(';part=' in DETAIL) + 6) as numeric(18, 2)) as REMBOURSE from "
                                "TALVO_REGISTRE where GENRE = 'DEVALIDATION' and NUM_GLOBAL = :T)",
                            { { "T", ticket } })
                          .first();
                const Ticket &paid = shop.tickets[ticket];
                // What the ticket brought when validated: its amounts then, less its whole
                // discount.
                Cents brought = -paid.discount;
                for (const Cents amount : paid.amounts)
                    brought += amount;
                QVERIFY2(cents(refunds.value(0).toDouble()) >= 0 && cents(refunds.value(1).toDouble()) <= brought
                        && shop.netOf(ticket) >= 0,
                    qPrintable(QStringLiteral("étape %1 : ticket %2 de %3, remboursé en tout %4, au moins %5, reste %6")
                                   .arg(step)
                                   .arg(ticket)
                                   .arg(brought)
                                   .arg(cents(refunds.value(1).toDouble()))
                                   .arg(cents(refunds.value(0).toDouble()))
                                   .arg(shop.netOf(ticket))));
            } else if (choice < 80) {
                // A feeding or a withdrawal, on a random day of the range, whatever the station.
                const bool feeding = random.bounded(2);
                const QDate day = randomDay();
                const Cents amount = randomAmount();
                recordCashMovement(feeding ? CashMovementTable::feedings() : CashMovementTable::withdrawals(),
                    { day, Amount(amount), QString(), 0 });
                (feeding ? shop.feedings : shop.withdrawals)[day] += amount;
                // The new movement's key is read back as the table's largest key.
                const int key = TestDatabase::scalar(feeding ? "select max(CLE_ALMIANTATION) from ALIMONTATION_CASEE"
                                                             : "select max(CLE_RETRAIE) from RETRIAE_CASSE")
                                    .toInt();
                shop.movements.append({ key, feeding, day, amount });
                what = QStringLiteral("%1 de %2").arg(feeding ? "alimentation" : "retrait").arg(amount);
            } else if (choice < 86 && !shop.movements.isEmpty()) {
                // The movement leaves the model's list, so it cannot be deleted twice and
                // allMovements drops it.
                const Movement movement = shop.movements.takeAt(random.bounded(int(shop.movements.size())));
                QVERIFY(deleteCashMovement(
                    movement.feeding ? CashMovementTable::feedings() : CashMovementTable::withdrawals(), movement.key));
                (movement.feeding ? shop.feedings : shop.withdrawals)[movement.day] -= movement.amount;
                what = QStringLiteral("suppression du mouvement %1").arg(movement.key);
            } else if (choice < 97) {
                // A Z of the current station with the default denominations, no counts and no
                // note. Its text is kept so later checks can see it never changes.
                const TillClosing z
                    = recordClosing(prepareClosing(MoneyRecord::station()), defaultDenominations(), {}, QString());
                zs.append(zText(z));
                what = QStringLiteral("Z n° %1 de %2").arg(z.number).arg(z.station);
            } else if (shop.users.size() > 1) {
                // A user deleted by another program, his sales kept: his lines
                // lose their name.
                const int user = shop.users.lastKey();
                db.execute("delete from UTILISA where CLE_USER = :K", { { "K", user } });
                shop.users.remove(user);
                what = QStringLiteral("utilisateur %1 supprimé").arg(user);
            }
            // Both checks run after every step, and the loop stops at the first failure, so the
            // message names the step that broke the figures.
            checkEveryPeriod(shop, QStringLiteral("étape %1 : %2").arg(step).arg(what));
            checkTheZs(shop, zs, QStringLiteral("étape %1 : %2").arg(step).arg(what));
            if (QTest::currentTestFailed())
                return;
        }
        // Every drawer closed: each event is in exactly one Z, of its station.
        for (const QString &station : stations) {
            MoneyRecord::setStation(station);
            TestDatabase::actAs(1);
            zs.append(zText(recordClosing(prepareClosing(station), defaultDenominations(), {}, QString())));
        }
        checkTheZs(shop, zs, QStringLiteral("après la clôture de chaque poste"));
        const Rows closings = listClosings();
        const Rows links = db.select("select NUMERO, ID_POSTE, GENRE from TALVO_REGISTRE");
        // Each link of the record must fall in exactly one Z: one of its own station whose
        // NUMERO_DE to NUMERO_A range contains its number.
        for (const QSqlRecord &link : links) {
            const qint64 number = link.value("NUMERO").toLongLong();
            int in = 0;
            for (const QSqlRecord &z : closings) {
                in += z.value("ID_POSTE") == link.value("ID_POSTE") && z.value("NUMERO_DE").toLongLong() <= number
                    && number <= z.value("NUMERO_A").toLongLong();
            }
            QVERIFY2(in == 1,
                qPrintable(QStringLiteral("l'événement n° %1 (%2, %3) est dans %4 Z")
                               .arg(number)
                               .arg(link.value("GENRE").toString(), link.value("ID_POSTE").toString())
                               .arg(in)));
        }
        // Reports the size of the history played and its duration.
        qInfo("%d steps, %d closings, %d events of the record, %.1f s", steps, int(closings.size()), int(links.size()),
            clock.elapsed() / 1000.0);
    }

private:
    // Every Z recorded, with the Z each drawer would make now: their nets add
    // up to the tickets' current nets, their expected cash to the movements
    // plus those; a Z recorded is never changed.
    void checkTheZs(const Shop &shop, const QStringList &zs, const QString &step)
    {
        // Sums the Zs already recorded and the Z each station would make now, so money not yet
        // closed is counted too.
        Cents net = 0;
        Cents expected = 0;
        for (const QString &recorded : zs) {
            // Reads the Z back by the number at the head of its text, then compares every field as
            // first recorded.
            const TillClosing z = readClosing(recorded.section('|', 0, 0).toInt());
            QVERIFY2(
                zText(z) == recorded, qPrintable(QStringLiteral("%1 : %2 devenu %3").arg(step, recorded, zText(z))));
            net += z.net;
            expected += z.expected;
        }
        for (const QString &station : stations) {
            const TillClosing open = prepareClosing(station);
            net += open.net;
            expected += open.expected;
        }
        // Nets must match what the tickets bring now, un-validations after a Z included.
        QVERIFY2(net == shop.allNets(),
            qPrintable(QStringLiteral("%1 : nets des Z %2, des tickets %3").arg(step).arg(net).arg(shop.allNets())));
        // The expected cash of all Zs together equals the remaining movements plus the tickets'
        // nets.
        QVERIFY2(expected == shop.allMovements() + shop.allNets(),
            qPrintable(QStringLiteral("%1 : attendu des Z %2, mouvements et tickets %3")
                           .arg(step)
                           .arg(expected)
                           .arg(shop.allMovements() + shop.allNets())));
    }

    void checkEveryPeriod(const Shop &shop, const QString &step)
    {
        // Daily figures as read, reused below to build every period without reading each day
        // again.
        QList<Figures> daily;
        Cents afterDiscountOfAllDays = 0;
        for (int d = 0; d < days; ++d) {
            const QDate day = firstDay.addDays(d);
            const Figures read = readFigures(day, day);
            const Figures model = shop.expected(day);
            // Each day as the program reads it must equal the model's figures for that day.
            QVERIFY2(read == model,
                qPrintable(QStringLiteral("%1, le %2 :\nlu :\n%3\nattendu :\n%4")
                               .arg(step, day.toString("dd/MM"), describe(read), describe(model))));
            daily.append(read);
            afterDiscountOfAllDays += read.afterDiscount;
        }
        // Nothing counted twice, nothing lost.
        QVERIFY2(afterDiscountOfAllDays == shop.allNets(), qPrintable(step));
        for (int first = 0; first < days; ++first) {
            Figures sum;
            // The running sum grows by one day at a time, so each range from first to last is
            // compared with the program's own reading of that range.
            for (int last = first; last < days; ++last) {
                sum.add(daily[last]);
                const Figures period = readFigures(firstDay.addDays(first), firstDay.addDays(last));
                const QString where = QStringLiteral("%1, du %2 au %3").arg(step).arg(first).arg(last);
                QVERIFY2(period == sum,
                    qPrintable(QStringLiteral("%1 :\nlu :\n%2\nsomme des jours :\n%3")
                                   .arg(where, describe(period), describe(sum))));
                // The paid lines of the collections must add up to the period's net after
                // discount.
                Cents paid = 0;
                for (const Collected &line : period.collections)
                    paid += line.paid;
                QVERIFY2(paid == period.afterDiscount, qPrintable(where));
                // The period's cash must follow from its own figures, the same way expected builds
                // a day's balance.
                QVERIFY2(
                    period.balance == period.feedings - period.withdrawals + period.afterDiscount, qPrintable(where));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestMoneyHistory)
#include "test_money_history.moc"
