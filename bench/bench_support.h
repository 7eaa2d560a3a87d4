#pragma once

#include "core/data/database.h"
#include "core/data/database_password.h"
#include "core/record/money_record.h"
#include "core/users/login_check.h"

#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QThread>
#include <algorithm>

// What the benchmarks share: timing a piece of work over many runs, and the
// database named on the command line opened as the program's connection.
struct Figures
{
    double median;
    double p99;
};

inline Figures figures(QList<double> times)
{
    std::sort(times.begin(), times.end());
    const auto at
        = [&](double share) { return times[std::min<qsizetype>(times.size() - 1, qsizetype(share * times.size()))]; };
    return { at(0.5), at(0.99) };
}

// Milliseconds of each run of work(run).
template<typename Work> Figures timeRuns(int runs, Work work, int pauseMs = 0)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QThread::msleep(ulong(pauseMs));
        QElapsedTimer clock;
        clock.start();
        work(run);
        times.append(clock.nsecsElapsed() / 1e6);
    }
    return figures(times);
}

// One row of a benchmark's table: the label, each figure's median and 99th
// percentile in milliseconds, then the other cells given.
inline QString tableRow(const QString &label, const QList<Figures> &columns, const QStringList &others = {})
{
    QStringList cells { label };
    for (const Figures &column : columns)
        cells << QString::number(column.median, 'f', 2) << QString::number(column.p99, 'f', 2);
    return QStringLiteral("| %1 |\n").arg((cells + others).join(QStringLiteral(" | ")));
}

// Opened as its owner, who then acts as the administrator (user 1) at the
// station CAISSE-BANC, as after a login.
inline Database &openBenchDatabase(const QString &name)
{
    Database &db = Database::instance();
    db.setDatabaseName(name);
    db.setPassword(loadDatabasePassword());
    db.open();
    MoneyRecord::setStation(QStringLiteral("CAISSE-BANC"));
    logInAsOwner(1);
    return db;
}

// The limit of any write: a bare durable commit through the connection (one
// row updated, committed), in milliseconds.
inline Figures timeBareCommits(int runs, int pauseMs = 0)
{
    Database &db = Database::instance();
    return timeRuns(
        runs,
        [&](int) {
            db.inTransaction(
                [&] { db.execute("update TALVO_NUMEROTATION set VALIDATIONS = VALIDATIONS where CLE = 1"); });
        },
        pauseMs);
}

// The answers this process has waited for from a server so far (round
// trips), from its TCP connections; none for the embedded engine. Apart
// because the kernel's TCP header clashes with the C library's (cups.h).
qint64 answersReceived();

// The transactions the server has started so far, for every connection.
inline qint64 transactionsStarted()
{
    return Database::instance().select("select MON$NEXT_TRANSACTION from MON$DATABASE").first().value(0).toLongLong();
}

// The pages the server has written to the database so far: at a commit, each
// page the transaction changed is written, each write waited for.
inline qint64 pagesWritten()
{
    return Database::instance()
        .select("select s.MON$PAGE_WRITES from MON$DATABASE d join MON$IO_STATS s on s.MON$STAT_ID = d.MON$STAT_ID")
        .first()
        .value(0)
        .toLongLong();
}
