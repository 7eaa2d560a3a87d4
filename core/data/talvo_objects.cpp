#include "core/data/talvo_objects.h"

#include "core/data/database.h"
#include "core/data/database_creation.h"
#include "core/data/talvo_objects_sql.h"

#include <QRegularExpression>

QList<TalvoObject> talvoObjects()
{
    QList<TalvoObject> objects;
    static const QRegularExpression marker(QStringLiteral(R"(^-- (TABLE|ROW|PROCEDURE|INDEX) (\w+)\s*$)"));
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
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(terminator)) {
            statement = statement.trimmed();
            statement.chop(terminator.size());
            if (statement.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) != 0)
                objects.last().statements.append(statement);
            statement.clear();
        }
    }
    return objects;
}

namespace {

bool exists(const TalvoObject &object)
{
    Database &db = Database::instance();
    if (object.kind == QLatin1String("TABLE"))
        return db.select(TalvoObjectsSql::tableCount, { { "NAME", object.name } }).first().value(0).toInt() > 0;
    if (object.kind == QLatin1String("INDEX"))
        return db.select(TalvoObjectsSql::indexCount, { { "NAME", object.name } }).first().value(0).toInt() > 0;
    if (object.kind == QLatin1String("PROCEDURE"))
        return db.select(TalvoObjectsSql::procedureCount, { { "NAME", object.name } }).first().value(0).toInt() > 0;
    // ROW: the numbering row, which can only be there once its table is.
    const TalvoObject table { QStringLiteral("TABLE"), object.name, {} };
    return exists(table) && db.select(TalvoObjectsSql::numberingRowCount).first().value(0).toInt() > 0;
}

} // namespace

QStringList missingTalvoObjects()
{
    QStringList missing;
    for (const TalvoObject &object : talvoObjects()) {
        if (!exists(object))
            missing.append(object.label());
    }
    return missing;
}

QStringList upgradeDatabase()
{
    QStringList added;
    for (const TalvoObject &object : talvoObjects()) {
        if (exists(object))
            continue;
        for (const QString &statement : object.statements) {
            if (statement.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive))
                Database::instance().define(statement);
            else
                Database::instance().execute(statement);
        }
        added.append(object.label());
    }
    return added;
}

void requireTalvoObjects()
{
    const QStringList missing = missingTalvoObjects();
    if (missing.isEmpty())
        return;
    const QString database = Database::instance().databaseName();
    throw AppError(QStringLiteral("La base « %1 » n'a pas encore ce que TALVO y ajoute (%2) : les validations y "
                                  "échoueraient. Sur le poste du serveur, lancez « talvo-db upgrade %1 », puis "
                                  "redémarrez TALVO. Rien n'a été modifié dans la base.")
                       .arg(database, missing.join(QStringLiteral(", "))));
}
