/*
 * Runs the verify command. It parses the database name and any anchor pairs, then reopens the
 * shared connection on that database with its credentials. It checks the money record against the
 * anchors and prints verifyReport's lines, returning 0, 1 or 2.
 */
#include "tools/talvo-db/verify_command.h"

#include "core/data/database.h"
#include "core/data/database_password.h"
#include "core/record/record_check.h"
#include "tools/talvo-db/verify_report.h"

int runVerify(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty())
        return 2;
    QList<RecordAnchor> anchors;
    // After the name, arguments must come in "--anchor VALUE" pairs; any other word or a lone
    // trailing --anchor returns 2 with no message.
    for (int i = 1; i < args.size(); i += 2) {
        if (args[i] != QLatin1String("--anchor") || i + 1 >= args.size())
            return 2;
        const std::optional<RecordAnchor> anchor = parseAnchor(args[i + 1]);
        if (!anchor) {
            err << "ancre illisible : « " << args[i + 1]
                << " » (attendu : NUMÉRO:EMPREINTE, l'empreinte en 16 chiffres hexadécimaux au moins, "
                   "comme le ticket Z les imprime)\n";
            return 2;
        }
        anchors.append(*anchor);
    }
    Database &db = Database::instance();
    // The connection is closed before its name and credentials change, and only then reopened.
    db.close();
    db.setDatabaseName(args[0]);
    db.setCredentials(databaseCredentialsFor(args[0]));
    db.open();
    const RecordCheck check = checkMoneyRecord(anchors);
    for (const QString &line : verifyReport(check))
        out << line << "\n";
    return check.intact() ? 0 : 1;
}
