// Times the sales list's readings through the program's own code, on a database
// filled by "talvo-db seed --sales N":
//   sales-list-bench DATABASE LABEL
// prints one line: LABEL and the median and 99th percentile, in milliseconds, of
// today's listing, the search by barcode, the search by number (every day) and
// the lines of the sale in focus.

#include "bench/bench_support.h"
#include "core/checkout/sales_list.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: sales-list-bench DATABASE LABEL\n";
        return 2;
    }
    QTextStream out(stdout);
    try {
        Database &db = openBenchDatabase(args[1]);
        const Rows sample = db.select("select first 2000 CODE_BRRE, N_VENT from VENT_COMTPOI_CODEBARRE "
                                      "order by CLE_AUTO_VENT desc");
        if (sample.size() < 1000)
            throw AppError("the database holds too few counter sales");
        const int runs = 300;
        QRandomGenerator random(11);
        const auto pick = [&] { return sample.at(random.bounded(int(sample.size()))); };
        const QDate today = QDate::currentDate();
        for (int i = 0; i < 20; ++i) // the pages a station would have read by then
            SalesListing::barcode(pick().value(0).toString()).read();

        const Figures period = timeRuns(runs, [&](int) { SalesListing::period(today, today).read(); });
        const Figures barcode = timeRuns(runs, [&](int) { SalesListing::barcode(pick().value(0).toString()).read(); });
        const Figures number = timeRuns(runs, [&](int) { SalesListing::number(pick().value(1).toInt()).read(); });
        const Rows todays = SalesListing::period(today, today).read();
        if (todays.isEmpty())
            throw AppError("no counter sale today");
        const Figures lines
            = timeRuns(runs, [&](int) { salesListLines(todays.at(random.bounded(int(todays.size())))); });
        out << tableRow(args[2], { period, barcode, number, lines }, { QString::number(todays.size()) });
    } catch (const AppError &error) {
        QTextStream(stderr) << error.outcome().technical() << "\n";
        return 1;
    }
    return 0;
}
