// talvo-db: makes and fills TALVO databases.
//   talvo-db create DATABASE [OPTIONS]    the schema, in a new database (a path, or host:path),
//                                         with its administrator "admin" (user 1), whose
//                                         password is read from FILE or standard input; on a
//                                         server, made by SYSDBA with the stations' user
//   talvo-db add-user DATABASE NAME [OPTIONS]
//   talvo-db set-user-password DATABASE NAME [OPTIONS]
//                                         a user who logs in to TALVO, and a new password:
//                                         the administrator's password first, unless root
//                                         gives SYSDBA's
//   talvo-db upgrade DATABASE [OPTIONS]   what TALVO adds, into an existing database
//   talvo-db seed DATABASE                demonstration data
//   talvo-db seed DATABASE --sales N      N counter sales of five lines, for benchmarks
//   talvo-db set-password [FILE] [--user NAME]
//                                         the stations' database user and its password, read
//                                         from FILE or standard input, kept in /etc/talvo/TALVO.key
//   talvo-db receipt-layout FILE          writes the receipt layout the program carries, to edit
//   talvo-db closing-layout FILE          writes the Z ticket layout the program carries, to edit
//   talvo-db verify DATABASE [--anchor N:HEX]...
//                                         checks the record of money events against the
//                                         anchors of the Z tickets; 0 only when intact
//   talvo-db backup DATABASE [FOLDER]     a verified backup, and the older ones past retention removed
//   talvo-db restore BACKUP DATABASE      a database from a backup, verified

#include "core/cash/closing_ticket.h"
#include "core/data/database.h"
#include "core/data/database_creation.h"
#include "core/data/database_password.h"
#include "core/data/station_user.h"
#include "core/data/talvo_objects.h"
#include "core/receipt/receipt.h"
#include "core/record/money_record.h"
#include "core/users/login_check.h"
#include "core/users/user_admin.h"
#include "gui/texts/outcome_text.h"
#include "tools/talvo-db/backup_command.h"
#include "tools/talvo-db/bulk_seed.h"
#include "tools/talvo-db/demo_seed.h"
#include "tools/talvo-db/seed_guard.h"
#include "tools/talvo-db/verify_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

const char *const help = "usage: talvo-db create DATABASE [OPTIONS]  the schema, in a new database, with its\n"
                         "                                          administrator \"admin\" (user 1)\n"
                         "       talvo-db add-user DATABASE NAME [OPTIONS]\n"
                         "                                          a user who logs in to TALVO\n"
                         "       talvo-db set-user-password DATABASE NAME [OPTIONS]\n"
                         "                                          a user's new password\n"
                         "       talvo-db upgrade DATABASE [OPTIONS] what TALVO adds, into an existing one\n"
                         "       talvo-db seed DATABASE [--sales N] demo data, or N sales for benchmarks\n"
                         "       talvo-db set-password [FILE] [--user NAME]\n"
                         "                                          the stations' database user (TALVO_POSTE)\n"
                         "                                          and its password, from FILE or standard input\n"
                         "       talvo-db receipt-layout FILE       the default receipt layout, to edit\n"
                         "       talvo-db closing-layout FILE       the default Z ticket layout, to edit\n"
                         "       talvo-db verify DATABASE [--anchor N:HEX]...\n"
                         "                                          checks the record of money events, and\n"
                         "                                          that it passes through each Z's anchor\n"
                         "       talvo-db backup DATABASE [FOLDER] [--after-closing] [--password-file FILE]\n"
                         "                                          a backup, restored and verified before it\n"
                         "                                          is kept (default /var/backups/talvo)\n"
                         "       talvo-db restore BACKUP DATABASE [--replace] [--accept-loss] [--password-file FILE]\n"
                         "                                          a database from a backup, verified\n"
                         "DATABASE: a local path, or host:path on a Firebird server.\n"
                         "OPTIONS: --password-file FILE   the user's password (else standard input)\n"
                         "         --sysdba-file FILE     SYSDBA's password, first line (\"-\": standard input,\n"
                         "                                before any other); as root, Debian's\n"
                         "                                /etc/firebird/3.0/SYSDBA.password by default\n"
                         "         --station-user NAME    the stations' database user (TALVO_POSTE)\n"
                         "On a server, create and upgrade run as SYSDBA, make the stations' user with its\n"
                         "rights and write its password to the key file. Without SYSDBA's password,\n"
                         "add-user and set-user-password first read the administrator's password.\n"
                         "A password is read from a file or standard input: never on the command line,\n"
                         "where every account of the machine could read it.\n";

int usage()
{
    err << help;
    return 2;
}

// The first line of a file, or the next line of standard input ("-" or no
// file): several passwords may come there, one a line.
QString readPassword(const QString &file)
{
    QByteArray line;
    if (file.isEmpty() || file == QLatin1String("-")) {
        std::string text;
        std::getline(std::cin, text);
        line = QByteArray::fromStdString(text);
    } else {
        QFile input(file);
        if (!input.open(QIODevice::ReadOnly))
            throw AppError(QStringLiteral("Impossible de lire \"%1\" : %2").arg(file, input.errorString()));
        line = input.readLine();
    }
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        throw AppError(QStringLiteral("Le mot de passe est vide : rien n'a été écrit."));
    return QString::fromUtf8(line);
}

// The options after a command's arguments, by name ("--password-file" …).
QHash<QString, QString> readOptions(const QStringList &options)
{
    static const QStringList known
        = { QStringLiteral("--password-file"), QStringLiteral("--sysdba-file"), QStringLiteral("--station-user") };
    QHash<QString, QString> values;
    for (qsizetype i = 0; i < options.size(); i += 2) {
        if (!known.contains(options[i]) || i + 1 >= options.size())
            throw AppError(QStringLiteral("Option inconnue : %1").arg(options.mid(i).join(QLatin1Char(' '))));
        values.insert(options[i], options[i + 1]);
    }
    return values;
}

// A password from the file, or standard input (asked for, without echo, on a
// terminal, with this question).
QString askPassword(const QString &file, const char *question)
{
    const bool asking = (file.isEmpty() || file == QLatin1String("-")) && isatty(STDIN_FILENO);
    termios saved {};
    if (asking) {
        err << question;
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
    return password;
}

// A user's password: the first line of the file given with --password-file,
// or of standard input. At most 20 characters, as the users' table keeps them.
QString readUserPassword(const QHash<QString, QString> &options)
{
    const QString password
        = askPassword(options.value(QStringLiteral("--password-file")), "Mot de passe de l'utilisateur : ");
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

void openDatabase(const QString &name, const DatabaseCredentials &credentials)
{
    Database &db = Database::instance();
    db.close();
    db.setDatabaseName(name);
    db.setCredentials(credentials);
    db.open();
}

void openDatabase(const QString &name)
{
    openDatabase(name, databaseCredentialsFor(name));
}

// SYSDBA's password, when given (--sysdba-file) or, as root, Debian's.
QString sysdbaPassword(const QHash<QString, QString> &options)
{
    const QString file = options.value(QStringLiteral("--sysdba-file"));
    if (file == QLatin1String("-"))
        return readPassword(file);
    if (!file.isEmpty())
        return readSysdbaPassword(file);
    return geteuid() == 0 ? readSysdbaPassword() : QString();
}

QString requireSysdbaPassword(const QHash<QString, QString> &options, const QString &database)
{
    const QString password = sysdbaPassword(options);
    if (password.isEmpty())
        throw AppError(QStringLiteral("« %1 » est sur un serveur : sa création et sa mise à jour se font en SYSDBA, "
                                      "par root (qui lit /etc/firebird/3.0/SYSDBA.password), ou avec "
                                      "--sysdba-file FICHIER. Rien n'a été modifié.")
                           .arg(database));
    return password;
}

// On the owner's open connection: the stations' user and its rights, its
// password in the key file.
void provideStationUser(const QHash<QString, QString> &options, StationUserFor use)
{
    const DatabaseCredentials station = provideStationUser(options.value(QStringLiteral("--station-user")), use);
    out << "database user " << station.user << " given its rights; its password is in " << databasePasswordFile()
        << "\n";
}

// Who writes users: the owner (SYSDBA's password given, or root on a local
// database), or the administrator logged in with his password, which the
// server checks (and throttles). Opens the database as the one or the other; the passwords
// come from standard input in this order: SYSDBA's (--sysdba-file -), the
// administrator's, the user's.
struct UserWriter
{
    bool owner = false;
    QString adminPassword;
    QString userPassword;

    UserWriter(const QString &database, const QHash<QString, QString> &options)
    {
        const QString sysdba = isServerDatabase(database) ? sysdbaPassword(options) : QString();
        owner = !sysdba.isEmpty() || (!isServerDatabase(database) && geteuid() == 0);
        if (!owner)
            adminPassword = askPassword(QString(), "Mot de passe de l'administrateur : ");
        userPassword = readUserPassword(options);
        if (owner) {
            openDatabase(database, { QStringLiteral("SYSDBA"), sysdba });
            return;
        }
        openDatabase(database);
        MoneyRecord::setStation(QStringLiteral("talvo-db"));
        const ServerLogin login = logInOnServer(protectedUserName, adminPassword);
        if (login.waitSeconds > 0)
            throw AppError(Said::Kind::LoginDelayed, { login.waitSeconds });
        if (login.userKey != 1)
            throw AppError(QStringLiteral("Le mot de passe de l'administrateur est refusé : rien n'a été écrit."));
    }

    void write(const UserEntry &user) const
    {
        if (owner)
            saveUserAsOwner(user);
        else if (saveUser(user) != UserWrite::Done)
            throw AppError(QStringLiteral("Le mot de passe de l'administrateur est refusé : rien n'a été écrit."));
    }
};

int run(const QStringList &args)
{
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        out << help;
        return 0;
    }
    if (args.value(0) == QLatin1String("set-password") && args.size() <= 4) {
        QStringList rest = args.mid(1);
        DatabaseCredentials station { QString::fromLatin1(defaultStationUser), QString() };
        if (const qsizetype user = rest.indexOf(QStringLiteral("--user")); user >= 0) {
            station.user = rest.value(user + 1);
            rest.remove(user, 2);
        }
        if (rest.size() > 1 || (station.user != QLatin1String("SYSDBA") && !isStationUserName(station.user)))
            return usage();
        station.password = readPassword(rest.value(0));
        saveDatabaseCredentials(station);
        out << "password of " << station.user << " written to " << databasePasswordFile() << "\n";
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
    if (args.size() >= 2 && args[0] == QLatin1String("upgrade")) {
        const QHash<QString, QString> options = readOptions(args.mid(2));
        const bool served = isServerDatabase(args[1]);
        if (served)
            openDatabase(args[1], { QStringLiteral("SYSDBA"), requireSysdbaPassword(options, args[1]) });
        else
            openDatabase(args[1]);
        const QList<Outcome> added = upgradeDatabase();
        if (served)
            provideStationUser(options, StationUserFor::Upgrade);
        if (added.isEmpty())
            out << args[1] << " already holds what TALVO adds: nothing to do\n";
        for (const Outcome &object : added)
            out << (object.kind == Said::Kind::TalvoObjectUpgraded ? "updated " : "added ")
                << object.args.value(0).toString() << "\n";
        return 0;
    }
    if (args.size() >= 2 && args[0] == QLatin1String("verify")) {
        const int status = runVerify(args.mid(1), out, err);
        return status == 2 ? usage() : status;
    }
    if (args.size() >= 2 && args[0] == QLatin1String("create")) {
        const QHash<QString, QString> options = readOptions(args.mid(2));
        const bool served = isServerDatabase(args[1]);
        const QString owner = served ? requireSysdbaPassword(options, args[1]) : QString();
        createDatabaseWithAdministrator(args[1], readUserPassword(options), owner);
        out << "created " << args[1] << ", with its administrator \"admin\" (user 1)\n";
        if (served)
            provideStationUser(options, StationUserFor::NewDatabase);
        return 0;
    }
    if (args.size() >= 3 && args[0] == QLatin1String("add-user")) {
        const UserWriter writer(args[1], readOptions(args.mid(3)));
        if (userNamed(args[2]))
            throw AppError(
                QStringLiteral("Un utilisateur porte déjà le nom « %1 » : rien n'a été écrit.").arg(args[2]));
        writer.write({ std::nullopt, args[2], writer.userPassword, QString(), QStringLiteral("Caissier") });
        out << "user \"" << args[2] << "\" added to " << args[1] << "\n";
        return 0;
    }
    if (args.size() >= 3 && args[0] == QLatin1String("set-user-password")) {
        const UserWriter writer(args[1], readOptions(args.mid(3)));
        const std::optional<QSqlRecord> user = userNamed(args[2]);
        if (!user)
            throw AppError(
                QStringLiteral("Aucun utilisateur ne porte le nom « %1 » : rien n'a été écrit.").arg(args[2]));
        writer.write({ user->value(QStringLiteral("CLE_USER")).toInt(), args[2], writer.userPassword,
            user->value(QStringLiteral("INFO")).toString(), user->value(QStringLiteral("POSTE")).toString() });
        out << "password of \"" << args[2] << "\" changed in " << args[1] << "\n";
        return 0;
    }
    if (!args.isEmpty() && (args[0] == QLatin1String("backup") || args[0] == QLatin1String("restore"))) {
        const int status
            = args[0] == QLatin1String("backup") ? backupCommand(args.mid(1), out) : restoreCommand(args.mid(1), out);
        return status < 0 ? usage() : status;
    }
    if (args.size() >= 2 && args[0] == QLatin1String("seed")) {
        // seed DATABASE [--sales N] [--sysdba-file FILE]: a served database
        // is written by its owner, SYSDBA, as create does.
        QStringList rest = args.mid(2);
        int sales = 0;
        if (rest.size() >= 2 && rest[0] == QLatin1String("--sales")) {
            bool ok = false;
            sales = rest[1].toInt(&ok);
            if (!ok || sales < 1)
                return usage();
            rest = rest.mid(2);
        }
        const QHash<QString, QString> options = readOptions(rest);
        if (isServerDatabase(args[1]))
            openDatabase(args[1], { QStringLiteral("SYSDBA"), requireSysdbaPassword(options, args[1]) });
        else
            openDatabase(args[1]);
        requireNoShopData(args[1]);
        if (sales == 0) {
            seedDemoData();
            out << "demo data written to " << args[1] << "\n";
            return 0;
        }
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
        err << outcomeText(error.outcome()) << "\n";
        return 1;
    }
}
