/*
 * Parses the embedded script of the objects the program adds to the shop's database into marked
 * objects, checks each one against the database's catalogue, and creates or alters the missing and
 * outdated ones. talvoObjects is the only parser; exists and outdated query the catalogue through
 * Database::instance(), and missingTalvoObjects, upgradeDatabase and requireTalvoObjects each walk
 * the parsed list in the script's order. upgradeDatabase refuses a newer database before it
 * touches anything, and writes the version only after every object has been handled.
 * requireTalvoObjects checks the version first and the objects after it.
 */
#include "core/data/talvo_objects.h"

#include "core/data/database.h"
#include "core/data/database_creation.h"
#include "core/data/talvo_objects_sql.h"

#include <QRegularExpression>

// A marker line "-- KIND NAME" opens an object. Later lines gather into one statement until a line
// whose trimmed end is the current terminator. SET TERM changes that terminator, so a procedure
// body with inner ";" stays whole. Lines before the first marker are dropped.
QList<TalvoObject> talvoObjects()
{
    QList<TalvoObject> objects;
    // The name may carry one dot, as "TABLE.COLUMN" does for a COLUMN marker.
    static const QRegularExpression marker(
        QStringLiteral(R"(^-- (TABLE|ROW|PROCEDURE|FUNCTION|VIEW|INDEX|COLUMN|GRANT|EXCEPTION) (\w+(?:\.\w+)?)\s*$)"));
    static const QRegularExpression setTerm(QStringLiteral(R"(^SET TERM (\S+) \S+\s*$)"));
    QString statement;
    QString terminator = QStringLiteral(";");
    bool inComment = false;
    for (const QString &line : talvoObjectsScript().split(QLatin1Char('\n'))) {
        if (inComment || line.startsWith(QLatin1String("/*"))) {
            inComment = !line.contains(QLatin1String("*/"));
            continue;
        }
        if (const QRegularExpressionMatch match = marker.match(line); match.hasMatch()) {
            objects.append({ match.captured(1), match.captured(2), {} });
            continue;
        }
        if (const QRegularExpressionMatch match = setTerm.match(line); match.hasMatch()) {
            terminator = match.captured(1);
            continue;
        }
        if (objects.isEmpty())
            continue;
        // Each line keeps its newline, so a statement keeps its line breaks; fileBodyOf needs them
        // to find the "AS" line.
        statement += line + QLatin1Char('\n');
        // After "SET TERM ^ ;" the line "END^" closes the statement, and the chop removes the "^".
        // The line "SET TERM ; ^" brings ";" back.
        if (line.trimmed().endsWith(terminator)) {
            statement = statement.trimmed();
            statement.chop(terminator.size());
            // COMMIT lines belong to running the script by hand; they are compared without regard
            // to case and never stored.
            if (statement.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) != 0)
                objects.last().statements.append(statement);
            statement.clear();
        }
    }
    return objects;
}

namespace {

// A procedure's body as the catalogue keeps it (what follows its "AS" line),
// blanks folded: the database's version and the file's compare.
QString bodyOf(const QString &source)
{
    // simplified() trims and turns every run of blanks and line breaks into one space, so a change
    // of indentation or line endings alone does not count as a change of body.
    return source.simplified();
}

QString fileBodyOf(const TalvoObject &procedure)
{
    // The object's first statement is its CREATE. Without a line holding only "AS", the result is
    // empty, and an empty body differs from any stored source that has text.
    const QString &statement = procedure.statements.first();
    static const QRegularExpression asLine(QStringLiteral(R"(\nAS\s*\n)"));
    const QRegularExpressionMatch match = asLine.match(statement);
    return match.hasMatch() ? bodyOf(statement.mid(match.capturedEnd())) : QString();
}

bool isRoutine(const TalvoObject &object)
{
    return object.kind == QLatin1String("PROCEDURE") || object.kind == QLatin1String("FUNCTION");
}

// A procedure or function whose body is not this TALVO's: an earlier TALVO's, to replace.
bool outdated(const TalvoObject &object)
{
    if (!isRoutine(object))
        return false;
    const Rows rows = Database::instance().select(
        object.kind == QLatin1String("PROCEDURE") ? TalvoObjectsSql::procedureSource : TalvoObjectsSql::functionSource,
        { { "NAME", object.name } });
    // When the catalogue has no source row the object is not outdated; whether it is there at all
    // is exists' question.
    return !rows.isEmpty() && bodyOf(rows.first().value(0).toString()) != fileBodyOf(object);
}

bool exists(const TalvoObject &object)
{
    Database &db = Database::instance();
    // Each kind counts the catalogue rows of its name, and the object exists when the count is
    // above zero.
    if (object.kind == QLatin1String("TABLE") || object.kind == QLatin1String("VIEW"))
        return db.select(TalvoObjectsSql::tableCount, { { "NAME", object.name } }).first().value(0).toInt() > 0;
    if (object.kind == QLatin1String("INDEX"))
        return db.select(TalvoObjectsSql::indexCount, { { "NAME", object.name } }).first().value(0).toInt() > 0;
    if (object.kind == QLatin1String("PROCEDURE"))
        return db.select(TalvoObjectsSql::procedureCount, { { "NAME", object.name } }).first().value(0).toInt() > 0;
    if (object.kind == QLatin1String("FUNCTION"))
        return db.select(TalvoObjectsSql::functionCount, { { "NAME", object.name } }).first().value(0).toInt() > 0;
    if (object.kind == QLatin1String("EXCEPTION"))
        return db.select(TalvoObjectsSql::exceptionCount, { { "NAME", object.name } }).first().value(0).toInt() > 0;
    if (object.kind == QLatin1String("GRANT"))
        return db.select(TalvoObjectsSql::usersGrantCount, { { "NAME", object.name } }).first().value(0).toInt() > 0;
    // The name is split at its first dot: "CAISSE.POSTE" gives TABLE_NAME "CAISSE" and NAME
    // "POSTE".
    if (object.kind == QLatin1String("COLUMN"))
        return db.select(TalvoObjectsSql::columnCount,
                     { { "TABLE_NAME", object.name.section(QLatin1Char('.'), 0, 0) },
                         { "NAME", object.name.section(QLatin1Char('.'), 1) } })
                   .first()
                   .value(0)
                   .toInt()
            > 0;
    // ROW: the numbering row, which can only be there once its table is.
    const TalvoObject table { QStringLiteral("TABLE"), object.name, {} };
    // The table is checked first, so the row count never runs against a table that is not there.
    return exists(table) && db.select(TalvoObjectsSql::numberingRowCount).first().value(0).toInt() > 0;
}

} // namespace

QList<Outcome> missingTalvoObjects()
{
    QList<Outcome> missing;
    for (const TalvoObject &object : talvoObjects()) {
        // Missing takes precedence; only an object that exists is compared for an outdated body.
        if (!exists(object))
            missing.append({ Said::Kind::TalvoObjectMissing, { object.label() } });
        else if (outdated(object))
            missing.append({ Said::Kind::TalvoObjectOutdated, { object.label() } });
    }
    return missing;
}

namespace {
// The version the open database says it is at; 0 when none.
int databaseVersion()
{
    // A database without the version table, or with the table but no row, reads as version 0.
    if (!exists({ QStringLiteral("TABLE"), QStringLiteral("TALVO_VERSION"), {} }))
        return 0;
    const Rows version = Database::instance().select(TalvoObjectsSql::version);
    return version.isEmpty() ? 0 : version.first().value(0).toInt();
}
} // namespace

QList<Outcome> upgradeDatabase()
{
    // A later TALVO's database is left as it is: this one would take it back.
    if (const int found = databaseVersion(); found > talvoVersion)
        throw AppError(Said::Kind::TalvoVersionNewer, { Database::instance().databaseName(), found, talvoVersion });
    QList<Outcome> added;
    // Objects are handled in the script's order.
    for (const TalvoObject &object : talvoObjects()) {
        if (exists(object)) {
            // An earlier version of a procedure takes this one's body, under
            // the same name and parameters, with the rights this one is given.
            if (outdated(object)) {
                QString statement = object.statements.first();
                // The first six characters are replaced: "CREATE PROCEDURE X" becomes "ALTER
                // PROCEDURE X". This relies on the statement starting with exactly "CREATE".
                statement.replace(0, int(qstrlen("CREATE")), QStringLiteral("ALTER"));
                Database::instance().define(statement);
                // Only the GRANT statements that follow the definition run again; any other
                // statement of the object is skipped.
                for (const QString &grant : object.statements.mid(1)) {
                    if (grant.startsWith(QLatin1String("GRANT"), Qt::CaseInsensitive))
                        Database::instance().define(grant);
                }
                added.append({ Said::Kind::TalvoObjectUpgraded, { object.label() } });
            }
            continue;
        }
        // A missing object runs all of its statements in order, and the first failure throws and
        // stops the upgrade before the version is written.
        for (const QString &statement : object.statements) {
            // Definitions, and blocks whose ":NAME" are their own variables, run as written.
            if (statement.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive)
                || statement.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive)
                || statement.startsWith(QLatin1String("GRANT"), Qt::CaseInsensitive)
                || statement.startsWith(QLatin1String("EXECUTE BLOCK"), Qt::CaseInsensitive))
                Database::instance().define(statement);
            else
                Database::instance().execute(statement);
        }
        added.append({ Said::Kind::TalvoObjectAdded, { object.label() } });
    }
    // The version is written even when nothing was added, so the database is marked as current
    // once every object passed.
    Database::instance().execute(versionStatement());
    return added;
}

QString versionStatement()
{
    // With talvoVersion 2 the statement inserts or updates row CLE 1 with VERSION 2.
    return TalvoObjectsSql::writeVersion.arg(talvoVersion);
}

void requireTalvoObjects()
{
    const QString name = Database::instance().databaseName();
    // The version is checked before the objects, so a database at another version reports that,
    // not a list of objects. An equal version still has its objects checked.
    if (const int found = databaseVersion(); found > talvoVersion)
        throw AppError(Said::Kind::TalvoVersionNewer, { name, found, talvoVersion });
    else if (found < talvoVersion)
        throw AppError(Said::Kind::TalvoVersionMismatch, { name, found, talvoVersion });
    const QList<Outcome> missing = missingTalvoObjects();
    if (missing.isEmpty())
        return;
    throw AppError(Said::Kind::TalvoObjectsMissing, { Database::instance().databaseName(), saidList(missing) });
}
