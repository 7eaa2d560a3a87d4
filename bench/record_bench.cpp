// Times the check of the record of money events ("talvo-db verify") on a
// database filled by "talvo-db seed --sales N": when its record is empty, a
// validation event is first written for each of its validated tickets, as
// the checkout writes them.
//   record-bench DATABASE LABEL
// prints one line: LABEL, the number of events, and the median and slowest
// of three checks, in seconds.

#include "bench/bench_support.h"
#include "core/record/money_record.h"
#include "core/record/money_record_sql.h"
#include "core/record/record_check.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {
void recordTheTickets(Database &db)
{
    if (db.select(MoneyRecordSql::lastLink).size() > 0)
        return;
    MoneyRecord::setStation(QStringLiteral("CAISSE-BANC"));
    db.inTransaction([&] {
        QSqlRecord last;
        const Rows sales = db.select(
            "select NUM_GLOBAL, CLE_AUTO_VENT, MONTANT, REMIS, VERSMENT, CLE_USER_VALIDE from VENT_COMTPOI_CODEBARRE "
            "where VALIDE = 'True' order by NUM_GLOBAL");
        for (const QSqlRecord &sale : sales) {
            const MoneyEvent event { MoneyRecord::validation, sale.value(5), sale.value(0),
                Amount::fromColumn(sale.value(4)),
                QStringLiteral("remise=%1;net=%2;ventes=%3:%4")
                    .arg(Amount::fromColumn(sale.value(3)).text(), Amount::fromColumn(sale.value(4)).text(),
                        sale.value(1).toString(), Amount::fromColumn(sale.value(2)).text()) };
            MoneyRecord::appendAfter(db, last, event);
            last = db.select(MoneyRecordSql::lastLink).first();
        }
    });
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: record-bench DATABASE LABEL\n";
        return 2;
    }
    QTextStream out(stdout);
    try {
        Database &db = openBenchDatabase(args[1]);
        recordTheTickets(db);
        RecordCheck check;
        QList<double> seconds;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer clock;
            clock.start();
            check = checkMoneyRecord();
            seconds.append(clock.elapsed() / 1000.0);
        }
        std::sort(seconds.begin(), seconds.end());
        out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                   .arg(args[2])
                   .arg(check.events)
                   .arg(seconds[1], 0, 'f', 2)
                   .arg(seconds[2], 0, 'f', 2)
                   .arg(check.intact() ? QStringLiteral("intact") : check.brokenLink);
    } catch (const AppError &error) {
        QTextStream(stderr) << error.message() << "\n";
        return 1;
    }
    return 0;
}
