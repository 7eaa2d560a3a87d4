// talvo-db: makes and fills TALVO databases.
//   talvo-db create DATABASE [--password-file FILE]
//                                         the schema, in a new database (a path, or host:path),
//                                         with its administrator "admin" (user 1), whose
//                                         password is read from FILE or standard input
//   talvo-db add-user DATABASE NAME [--password-file FILE]
//   talvo-db set-user-password DATABASE NAME [--password-file FILE]
//                                         a user who logs in to TALVO, and a new password
//   talvo-db upgrade DATABASE             what TALVO adds, into an existing database
//   talvo-db seed DATABASE                demonstration data
//   talvo-db seed DATABASE --sales N      N counter sales of five lines, for benchmarks
//   talvo-db set-password [FILE]          the database user's password, read from FILE or
//                                         standard input, kept in /etc/talvo/TALVO.key
//   talvo-db receipt-layout FILE          writes the receipt layout the program carries, to edit
//   talvo-db closing-layout FILE          writes the Z ticket layout the program carries, to edit
//   talvo-db verify DATABASE              checks the record of money events; 0 only when intact
//   talvo-db backup DATABASE [FOLDER]     a verified backup, and the older ones past retention removed
//   talvo-db restore BACKUP DATABASE      a database from a backup, verified

#include "core/cash/closing_ticket.h"
#include "core/data/database.h"
#include "core/data/database_creation.h"
#include "core/data/database_password.h"
#include "core/data/talvo_objects.h"
#include "core/receipt/receipt.h"
#include "core/record/record_check.h"
#include "core/users/user_admin.h"
#include "tools/talvo-db/backup_command.h"
#include "tools/talvo-db/bulk_seed.h"
#include "tools/talvo-db/demo_seed.h"
#include "tools/talvo-db/seed_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

const char *const help = "usage: talvo-db create DATABASE [--password-file FILE]\n"
                         "                                          the schema, in a new database, with its\n"
                         "                                          administrator \"admin\" (user 1)\n"
                         "       talvo-db add-user DATABASE NAME [--password-file FILE]\n"
                         "                                          a user who logs in to TALVO\n"
                         "       talvo-db set-user-password DATABASE NAME [--password-file FILE]\n"
                         "                                          a user's new password\n"
                         "       talvo-db upgrade DATABASE          what TALVO adds, into an existing one\n"
                         "       talvo-db seed DATABASE [--sales N] demo data, or N sales for benchmarks\n"
                         "       talvo-db set-password [FILE]       the database password, read from FILE or\n"
                         "                                          standard input (first line)\n"
                         "       talvo-db receipt-layout FILE       the default receipt layout, to edit\n"
                         "       talvo-db closing-layout FILE       the default Z ticket layout, to edit\n"
                         "       talvo-db verify DATABASE           checks the record of money events\n"
                         "       talvo-db backup DATABASE [FOLDER] [--after-closing] [--password-file FILE]\n"
                         "                                          a backup, restored and verified before it\n"
                         "                                          is kept (default /var/backups/talvo)\n"
                         "       talvo-db restore BACKUP DATABASE [--replace] [--password-file FILE]\n"
                         "                                          a database from a backup, verified\n"
                         "DATABASE: a local path, or host:path on a Firebird server.\n"
                         "A user's password is the first line of FILE, or of standard input: never on\n"
                         "the command line, where every account of the machine could read it.\n";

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

// A user's password: the first line of the file given with --password-file,
// or of standard input (asked for, without echo, on a terminal). At most 20
// characters, as the users' table keeps them.
QString readUserPassword(const QStringList &options)
{
    QString file;
    if (!options.isEmpty()) {
        if (options.size() != 2 || options[0] != QLatin1String("--password-file"))
            throw AppError(QStringLiteral("Option inconnue : %1").arg(options.join(QLatin1Char(' '))));
        file = options[1];
    }
    const bool asking = file.isEmpty() && isatty(STDIN_FILENO);
    termios saved {};
    if (asking) {
        err << "Mot de passe de l'utilisateur : ";
        err.flush();
        tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    QString password;
    try {
        password = readPassword(file);
    } catch (...) {
        if (asking)
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        throw;
    }
    if (asking) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        err << "\n";
    }
    if (password.size() > 20)
        throw AppError(QStringLiteral("Le mot de passe dépasse 20 caractères : rien n'a été écrit."));
    return password;
}

std::optional<QSqlRecord> userNamed(const QString &name)
{
    for (const QSqlRecord &user : listUsers()) {
        if (user.value(QStringLiteral("NAME")).toString() == name)
            return user;
    }
    return std::nullopt;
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
        const QByteArray xml
            = (receipt ? builtInReceiptLayout() : builtInClosingLayout(TicketLanguage::French)).toXml();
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
    if (args.size() >= 2 && args[0] == QLatin1String("create")) {
        createDatabaseWithAdministrator(args[1], readUserPassword(args.mid(2)));
        out << "created " << args[1] << ", with its administrator \"admin\" (user 1)\n";
        return 0;
    }
    if (args.size() >= 3 && args[0] == QLatin1String("add-user")) {
        const QString password = readUserPassword(args.mid(3));
        openDatabase(args[1]);
        if (userNamed(args[2]))
            throw AppError(
                QStringLiteral("Un utilisateur porte déjà le nom « %1 » : rien n'a été écrit.").arg(args[2]));
        saveUser({ std::nullopt, args[2], password, QString(), QStringLiteral("Caissier") });
        out << "user \"" << args[2] << "\" added to " << args[1] << "\n";
        return 0;
    }
    if (args.size() >= 3 && args[0] == QLatin1String("set-user-password")) {
        const QString password = readUserPassword(args.mid(3));
        openDatabase(args[1]);
        const std::optional<QSqlRecord> user = userNamed(args[2]);
        if (!user)
            throw AppError(
                QStringLiteral("Aucun utilisateur ne porte le nom « %1 » : rien n'a été écrit.").arg(args[2]));
        saveUser({ user->value(QStringLiteral("CLE_USER")).toInt(), args[2], password,
            user->value(QStringLiteral("INFO")).toString(), user->value(QStringLiteral("POSTE")).toString() });
        out << "password of \"" << args[2] << "\" changed in " << args[1] << "\n";
        return 0;
    }
    if (!args.isEmpty() && (args[0] == QLatin1String("backup") || args[0] == QLatin1String("restore"))) {
        const int status
            = args[0] == QLatin1String("backup") ? backupCommand(args.mid(1), out) : restoreCommand(args.mid(1), out);
        return status < 0 ? usage() : status;
    }
    if (args.size() == 2 && args[0] == QLatin1String("seed")) {
        openDatabase(args[1]);
        requireNoShopData(args[1]);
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
        requireNoShopData(args[1]);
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
    useTalvoLockFolder();
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments().mid(1));
    } catch (const AppError &error) {
        err << error.message() << "\n";
        return 1;
    }
}
