// Times the cash journal's five queries together and the collections query,
// through the program's own code, on a database filled by
// "talvo-db seed --sales N" (cash movements are added, two a day over a year,
// when the database has none):
//   cash-journal-bench DATABASE LABEL
// prints one line: LABEL and the median and 99th percentile, in milliseconds,
// of the journal and the collections for the last day with sales, then for
// the year up to it.

#include "bench/bench_support.h"
#include "core/cash/cash_journal.h"
#include "core/cash/cash_movements.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {
void addMovementsIfNone(Database &db, const QDate &today)
{
    if (db.select("select count(*) from ALIMONTATION_CASEE").first().value(0).toInt() > 0)
        return;
    for (int day = 0; day < 366; ++day) {
        recordCashMovement(CashMovementTable::feedings(), { today.addDays(-day), Amount(50000), "fond", 1 });
        recordCashMovement(CashMovementTable::withdrawals(), { today.addDays(-day), Amount(30000), "banque", 1 });
    }
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: cash-journal-bench DATABASE LABEL\n";
        return 2;
    }
    QTextStream out(stdout);
    try {
        Database &db = openBenchDatabase(args[1]);
        // The seeded sales end on the day the database was seeded.
        const QDate today
            = db.select("select max(cast(DATE_VENTE as date)) from VENT_COMTPOI_CODEBARRE").first().value(0).toDate();
        const QDate yearAgo = today.addYears(-1).addDays(1);
        addMovementsIfNone(db, today);
        readCashJournal(today, today); // statements prepared once, as a window's second "Filter"
        readCollections(today, today);
        const Figures dayJournal = timeRuns(200, [&](int) { readCashJournal(today, today); });
        const Figures dayCollections = timeRuns(200, [&](int) { readCollections(today, today); });
        const Figures yearJournal = timeRuns(20, [&](int) { readCashJournal(yearAgo, today); });
        const Figures yearCollections = timeRuns(20, [&](int) { readCollections(yearAgo, today); });
        out << tableRow(args[2], { dayJournal, dayCollections, yearJournal, yearCollections },
            { QString::number(readCashJournal(yearAgo, today).sales) });
    } catch (const AppError &error) {
        QTextStream(stderr) << error.outcome().technical() << "\n";
        return 1;
    }
    return 0;
}
