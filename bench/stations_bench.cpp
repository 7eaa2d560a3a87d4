// Many checkout stations validating at once against one Firebird server.
//   stations-bench DATABASE SECONDS
// On a copy of a database filled by "talvo-db seed --sales N" (it reopens
// recent sales): runs 1, 2, 4, 8, 16, 72 and 100 station processes validating
// two-sale baskets as fast as they can, each from its own share of open
// sales, for SECONDS; then 16 and 100 stations at a shop's pace (one
// validation every 2 s each); then 16 stations flat out while one of them is
// frozen (SIGSTOP) for 30 s, wherever it stands, then woken.
// Prints one table: first a bare durable commit through the server (one row
// updated, committed: the limit of a validation), then per run, validations
// per second, median and p99 latency in milliseconds, the shop's longest stop
// (the longest time without any validation ending), failures, and ticket
// numbers drawn twice.
//   stations-bench --station DATABASE INDEX COUNT SECONDS PACE_MS   (one station)

#include "bench/bench_support.h"
#include "core/checkout/validation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <QThread>
#include <csignal>

namespace {

const int reopened = 60000; // the most recent sales, open again before each run

// One station: its share of the open sales, validated two by two; a line per
// validation, "OK number milliseconds end" (end: the time it ended, in
// milliseconds since the epoch) or "FAILED message". Its first
// validation (the connection's statements read for the first time) is a
// warm-up, "WARM number".
int station(const QStringList &args)
{
    QTextStream out(stdout);
    Database &db = openBenchDatabase(args[0]);
    const int index = args[1].toInt();
    const int count = args[2].toInt();
    const qint64 seconds = args[3].toLongLong();
    const int paceMs = args[4].toInt();
    QList<BasketRow> share;
    for (const QSqlRecord &sale : db.select(
             "select N_VENT, DATE_VENTE, MONTANT, CLE_AUTO_VENT from VENT_COMTPOI_CODEBARRE where VALIDE is null and "
             "mod(CLE_AUTO_VENT, :C) = :I order by CLE_AUTO_VENT",
             { { "C", count }, { "I", index } })) {
        BasketRow row;
        row.N_vent = sale.value(0).toInt();
        row.Date_Vente = sale.value(1).toDateTime();
        row.Montant = sale.value(2).toDouble();
        row.saleKey = sale.value(3).toInt();
        share.append(row);
    }
    QElapsedTimer run;
    run.start();
    for (qsizetype next = 0; next + 1 < share.size() && run.elapsed() < seconds * 1000; next += 2) {
        // At a pace, the stations are spread over it, as a shop's tills are.
        const qint64 due = paceMs > 0 ? qint64(index) * paceMs / count + (next / 2) * paceMs : 0;
        if (run.elapsed() < due)
            QThread::msleep(ulong(due - run.elapsed()));
        const QList<BasketRow> basket { share[next], share[next + 1] };
        QElapsedTimer clock;
        clock.start();
        try {
            const int number = validateBasket(basket, 0, basket[0].Montant + basket[1].Montant);
            out << (next == 0 ? "WARM " : "OK ") << number << ' ' << clock.nsecsElapsed() / 1e6 << ' '
                << QDateTime::currentMSecsSinceEpoch() << Qt::endl;
        } catch (const AppError &error) {
            out << "FAILED " << QString(error.outcome().technical()).replace('\n', ' ') << Qt::endl;
        }
    }
    return 0;
}

void reopenRecentSales(const QString &database)
{
    Database &db = openBenchDatabase(database);
    db.execute("update VENT_COMTPOI_CODEBARRE set VALIDE = null, NUM_GLOBAL = null, REMIS = null, VERSMENT = null,"
               " CLE_USER_VALIDE = null where CLE_AUTO_VENT > (select max(CLE_AUTO_VENT) from "
               "VENT_COMTPOI_CODEBARRE) - :N",
        { { "N", reopened } });
    db.close();
}

// frozenSeconds > 0: station 0 is stopped 5 s after the start, for that long.
void runStations(
    const QString &database, int count, int seconds, int paceMs, const QString &label, int frozenSeconds = 0)
{
    reopenRecentSales(database);
    QList<QProcess *> stations;
    for (int index = 0; index < count; ++index) {
        auto *process = new QProcess;
        process->start(QCoreApplication::applicationFilePath(),
            { "--station", database, QString::number(index), QString::number(count), QString::number(seconds),
                QString::number(paceMs) });
        stations.append(process);
    }
    if (frozenSeconds > 0) {
        QThread::sleep(5);
        ::kill(pid_t(stations.first()->processId()), SIGSTOP);
        QThread::sleep(ulong(frozenSeconds));
        ::kill(pid_t(stations.first()->processId()), SIGCONT);
    }
    QList<double> times;
    QList<qint64> ends;
    QSet<int> numbers;
    int failures = 0;
    int duplicates = 0;
    for (QProcess *process : stations) {
        process->waitForFinished(-1);
        if (process->exitCode() != 0)
            ++failures;
        const QStringList lines = QString::fromUtf8(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QStringList parts = line.split(' ');
            if (parts[0] == QLatin1String("WARM")) {
                duplicates += numbers.contains(parts[1].toInt()) ? 1 : 0;
                numbers.insert(parts[1].toInt());
                continue;
            }
            if (parts[0] != QLatin1String("OK")) {
                ++failures;
                QTextStream(stderr) << line << "\n";
                continue;
            }
            if (numbers.contains(parts[1].toInt()))
                ++duplicates;
            numbers.insert(parts[1].toInt());
            times.append(parts[2].toDouble());
            ends.append(parts[3].toLongLong());
        }
        delete process;
    }
    const Figures latency = times.isEmpty() ? Figures { 0, 0 } : figures(times);
    std::sort(ends.begin(), ends.end());
    qint64 longestStop = 0;
    for (qsizetype at = 1; at < ends.size(); ++at)
        longestStop = std::max(longestStop, ends[at] - ends[at - 1]);
    QTextStream(stdout) << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |\n")
                               .arg(label)
                               .arg(count)
                               .arg(times.size() / double(seconds), 0, 'f', 1)
                               .arg(latency.median, 0, 'f', 2)
                               .arg(latency.p99, 0, 'f', 2)
                               .arg(longestStop)
                               .arg(failures)
                               .arg(duplicates);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.value(0) == QLatin1String("--station") && args.size() == 6)
            return station(args.mid(1));
        if (args.size() != 2) {
            QTextStream(stderr) << "usage: stations-bench DATABASE SECONDS\n";
            return 2;
        }
        const int seconds = args[1].toInt();
        QTextStream(stdout)
            << "| run | stations | validations/s | median ms | p99 ms | longest stop ms | failures | duplicate "
               "numbers |\n"
               "|---|---|---|---|---|---|---|---|\n";
        openBenchDatabase(args[0]);
        // Back to back, then one every 100 ms: a connection (and a machine)
        // that idles between commits answers slower than one kept busy, and
        // the shop's pace is measured against the latter.
        for (const int pauseMs : { 0, 100 }) {
            const Figures commit = timeBareCommits(pauseMs > 0 ? 150 : 300, pauseMs);
            QTextStream(stdout) << QStringLiteral("| bare durable commit, %1 | 1 | | %2 | %3 | | | |\n")
                                       .arg(pauseMs > 0 ? QStringLiteral("one every 100 ms")
                                                        : QStringLiteral("back to back"))
                                       .arg(commit.median, 0, 'f', 2)
                                       .arg(commit.p99, 0, 'f', 2);
        }
        Database::instance().close();
        for (const int count : { 1, 2, 4, 8, 16, 72, 100 })
            runStations(args[0], count, seconds, 0, QStringLiteral("flat out"));
        for (const int count : { 16, 100 })
            runStations(args[0], count, std::max(seconds, 20), 2000, QStringLiteral("one every 2 s each"));
        runStations(args[0], 16, 40, 0, QStringLiteral("flat out, one frozen 30 s"), 30);
    } catch (const AppError &error) {
        QTextStream(stderr) << error.outcome().technical() << "\n";
        return 1;
    }
    return 0;
}
