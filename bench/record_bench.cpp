// Times the check of the record of money events ("talvo-db verify") on a
// database filled by "talvo-db seed --sales N": when its record is empty, a
// validation event is first written for each of its validated tickets, as
// the checkout writes them.
//   record-bench DATABASE LABEL
// prints one line: LABEL, the number of events, the median and slowest of
// three checks, in seconds, what the check found, and the plan of its reading
// of the chain.
//   record-bench DATABASE LABEL z
// prints instead the time to prepare a Z over the last 1 000 tickets (a busy
// shop's day) and over the last 30 000 (a month without a closing): median
// and slowest of 20 preparations each, in milliseconds. The database is
// changed: a Z is written before those tickets.

#include "bench/bench_support.h"
#include "core/cash/till_closing.h"
#include "core/data/database_password.h"
#include "core/record/money_record.h"
#include "core/record/money_record_sql.h"
#include "core/record/record_check.h"
#include "core/record/record_check_sql.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

namespace {
void recordTheTickets(Database &db)
{
    if (db.select(MoneyRecordSql::lastLink).size() > 0)
        return;
    db.inTransaction([&] {
        const Rows sales = db.select(
            "select NUM_GLOBAL, CLE_AUTO_VENT, MONTANT, REMIS, VERSMENT, CLE_USER_VALIDE from VENT_COMTPOI_CODEBARRE "
            "where VALIDE = 'True' order by NUM_GLOBAL");
        for (const QSqlRecord &sale : sales) {
            db.select(MoneyRecordSql::link,
                { { "P_GENRE", MoneyRecord::validation }, { "P_ID_POSTE", QStringLiteral("CAISSE-BANC") },
                    { "P_CLE_USER", sale.value(5) }, { "P_NUM_GLOBAL", sale.value(0) },
                    { "P_MONTANT", Amount::fromColumn(sale.value(4)).text() },
                    { "P_DETAIL",
                        QStringLiteral("remise=%1;net=%2;ventes=%3:%4")
                            .arg(Amount::fromColumn(sale.value(3)).text(), Amount::fromColumn(sale.value(4)).text(),
                                sale.value(1).toString(), Amount::fromColumn(sale.value(2)).text()) } });
        }
    });
}
// The Z of the bench's station that the next one follows: just before the
// last `tickets` validations.
void closeBefore(Database &db, int tickets)
{
    db.execute("delete from TALVO_CLOTURE");
    db.execute("insert into TALVO_CLOTURE (NUMERO, MOMENT, ID_POSTE, DU, AU, TICKETS, VENTES, REMISES, NET, "
               "ALIMENTATIONS, RETRAITS, ATTENDU, COMPTE, ECART, DEVALIDATIONS, MONTANT_DEVALIDE, REIMPRESSIONS, "
               "NUMERO_DE, NUMERO_A) values (1, current_timestamp, 'CAISSE-BANC', current_date, current_date, 0, 0, "
               "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, (select max(NUMERO) from TALVO_REGISTRE) - :N)",
        { { "N", tickets } });
}

void timeClosings(Database &db, QTextStream &out, const QString &label)
{
    QList<Figures> columns;
    QStringList tickets;
    for (int count : { 1000, 30000 }) {
        closeBefore(db, count);
        TillClosing z;
        columns.append(timeRuns(20, [&](int) { z = prepareClosing(QStringLiteral("CAISSE-BANC")); }));
        tickets.append(QString::number(z.tickets));
    }
    out << tableRow(label, columns, tickets);
}
// The plan the server makes for a statement, as isql shows it; read before
// the bench opens the database (an embedded one serves one process).
QString planOf(const QString &database, const QString &sql)
{
    QProcess isql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const DatabaseCredentials credentials = databaseCredentialsFor(database);
    environment.insert(QStringLiteral("ISC_USER"), credentials.user);
    environment.insert(QStringLiteral("ISC_PASSWORD"), credentials.password);
    isql.setProcessEnvironment(environment);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), { QStringLiteral("-q"), database });
    isql.write(QStringLiteral("set planonly on;\n%1;\n").arg(sql).toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(60000);
    for (const QString &line : QString::fromUtf8(isql.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("PLAN")))
            return line.trimmed();
    }
    return QStringLiteral("(no plan)");
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && !(args.size() == 4 && args[3] == QLatin1String("z"))) {
        QTextStream(stderr) << "usage: record-bench DATABASE LABEL [z]\n";
        return 2;
    }
    QTextStream out(stdout);
    try {
        const QString plan = args.size() == 3 ? planOf(args[1], RecordCheckSql::everyLink) : QString();
        Database &db = openBenchDatabase(args[1]);
        recordTheTickets(db);
        if (args.size() == 4) {
            timeClosings(db, out, args[2]);
            return 0;
        }
        RecordCheck check;
        QList<double> seconds;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer clock;
            clock.start();
            check = checkMoneyRecord();
            seconds.append(clock.elapsed() / 1000.0);
        }
        std::sort(seconds.begin(), seconds.end());
        out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                   .arg(args[2])
                   .arg(check.events)
                   .arg(seconds[1], 0, 'f', 2)
                   .arg(seconds[2], 0, 'f', 2)
                   .arg(check.intact() ? QStringLiteral("intact")
                                       : QStringLiteral("%1 findings").arg(check.findings.size()),
                       plan);
    } catch (const AppError &error) {
        QTextStream(stderr) << error.outcome().technical() << "\n";
        return 1;
    }
    return 0;
}
