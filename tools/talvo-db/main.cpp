// talvo-db: makes and fills TALVO databases.
//   talvo-db create DATABASE              the schema, in a new database (a path, or host:path)
//   talvo-db upgrade DATABASE             what TALVO adds, into an existing database
//   talvo-db seed DATABASE                demonstration data
//   talvo-db seed DATABASE --sales N      N counter sales of five lines, for benchmarks
//   talvo-db set-password [FILE]          the database user's password, read from FILE or
//                                         standard input, kept in /etc/talvo/TALVO.key
//   talvo-db receipt-layout FILE          writes the receipt layout the program carries, to edit
//   talvo-db closing-layout FILE          writes the Z ticket layout the program carries, to edit
//   talvo-db verify DATABASE              checks the record of money events; 0 only when intact

#include "core/cash/closing_ticket.h"
#include "core/data/database.h"
#include "core/data/database_creation.h"
#include "core/data/database_password.h"
#include "core/data/talvo_objects.h"
#include "core/receipt/receipt.h"
#include "core/record/record_check.h"
#include "tools/talvo-db/bulk_seed.h"
#include "tools/talvo-db/demo_seed.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

const char *const help = "usage: talvo-db create DATABASE           the schema, in a new database\n"
                         "       talvo-db upgrade DATABASE          what TALVO adds, into an existing one\n"
                         "       talvo-db seed DATABASE [--sales N] demo data, or N sales for benchmarks\n"
                         "       talvo-db set-password [FILE]       the database password, read from FILE or\n"
                         "                                          standard input (first line)\n"
                         "       talvo-db receipt-layout FILE       the default receipt layout, to edit\n"
                         "       talvo-db closing-layout FILE       the default Z ticket layout, to edit\n"
                         "       talvo-db verify DATABASE           checks the record of money events\n"
                         "DATABASE: a local path, or host:path on a Firebird server.\n";

int usage()
{
    err << help;
    return 2;
}

// The first line of a file, or of standard input ("-" or no file).
QString readPassword(const QString &file)
{
    QFile input;
    if (file.isEmpty() || file == QLatin1String("-")) {
        if (!input.open(stdin, QIODevice::ReadOnly))
            throw AppError(QStringLiteral("Impossible de lire l'entrée standard."));
    } else {
        input.setFileName(file);
        if (!input.open(QIODevice::ReadOnly))
            throw AppError(QStringLiteral("Impossible de lire \"%1\" : %2").arg(file, input.errorString()));
    }
    QByteArray line = input.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        throw AppError(QStringLiteral("Le mot de passe est vide : rien n'a été écrit."));
    return QString::fromUtf8(line);
}

void openDatabase(const QString &name)
{
    Database &db = Database::instance();
    db.setDatabaseName(name);
    db.setPassword(databasePasswordFor(name));
    db.open();
}

int run(const QStringList &args)
{
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        out << help;
        return 0;
    }
    if (args.size() <= 2 && args.value(0) == QLatin1String("set-password")) {
        saveDatabasePassword(readPassword(args.value(1)));
        out << "password written to " << databasePasswordFile() << "\n";
        return 0;
    }
    if (args.size() == 2
        && (args[0] == QLatin1String("receipt-layout") || args[0] == QLatin1String("closing-layout"))) {
        const bool receipt = args[0] == QLatin1String("receipt-layout");
        QDir().mkpath(QFileInfo(args[1]).path());
        QFile file(args[1]);
        const QByteArray xml = (receipt ? builtInReceiptLayout() : builtInClosingLayout()).toXml();
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) < 0)
            throw AppError(QStringLiteral("Impossible d'écrire \"%1\" : %2").arg(args[1], file.errorString()));
        out << (receipt ? "receipt" : "Z ticket") << " layout written to " << args[1] << "\n";
        return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("upgrade")) {
        openDatabase(args[1]);
        const QStringList added = upgradeDatabase();
        if (added.isEmpty())
            out << args[1] << " already holds what TALVO adds: nothing to do\n";
        for (QString object : added) {
            const bool updated = object.endsWith(QStringLiteral(" (mise à jour)"));
            object.remove(QStringLiteral(" (mise à jour)"));
            out << (updated ? "updated " : "added ") << object << "\n";
        }
        return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("verify")) {
        openDatabase(args[1]);
        const RecordCheck check = checkMoneyRecord();
        out << check.report() << "\n";
        return check.intact() ? 0 : 1;
    }
    if (args.size() == 2 && args[0] == QLatin1String("create")) {
        createDatabaseFromSchema(args[1], databasePasswordFor(args[1]));
        out << "created " << args[1] << "\n";
        return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("seed")) {
        openDatabase(args[1]);
        seedDemoData();
        out << "demo data written to " << args[1] << "\n";
        return 0;
    }
    if (args.size() == 4 && args[0] == QLatin1String("seed") && args[2] == QLatin1String("--sales")) {
        bool ok = false;
        const int sales = args[3].toInt(&ok);
        if (!ok || sales < 1)
            return usage();
        openDatabase(args[1]);
        QElapsedTimer clock;
        clock.start();
        seedBulkSales(sales, [&](int done, int total) {
            out << QStringLiteral("\r%1 / %2 counter sales (%3 s)")
                       .arg(done)
                       .arg(total)
                       .arg(clock.elapsed() / 1000.0, 0, 'f', 1);
            out.flush();
        });
        out << "\n";
        return 0;
    }
    return usage();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments().mid(1));
    } catch (const AppError &error) {
        err << error.message() << "\n";
        return 1;
    }
}
