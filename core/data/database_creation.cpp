#include "core/data/database_creation.h"

#include "core/data/database.h"

#include "core/base/app_error.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

namespace {
QString carriedScript(const QString &name)
{
    QFile file(QStringLiteral(":/talvo/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Le script « %1 » manque au programme.").arg(name));
    return QString::fromUtf8(file.readAll());
}
} // namespace

QString schemaScript()
{
    return carriedScript(QStringLiteral("schema.sql"));
}

QString talvoObjectsScript()
{
    return carriedScript(QStringLiteral("talvo_objects.sql"));
}

void createDatabaseFromSchema(const QString &databaseName, const QString &password, bool withTalvoObjects)
{
    createDatabaseWithScript(
        databaseName, password, withTalvoObjects ? schemaScript() + talvoObjectsScript() : schemaScript());
}

void createDatabaseWithScript(const QString &databaseName, const QString &password, const QString &definitions)
{
    if (databaseName.contains(QLatin1Char('\'')))
        throw AppError(QStringLiteral("Nom de base refusé (apostrophe) : %1").arg(databaseName));

    QTemporaryFile script;
    if (!script.open())
        throw AppError(QStringLiteral("Impossible d'écrire un fichier temporaire : %1").arg(script.errorString()));
    // The credentials come from the environment, so they are written nowhere.
    script.write(
        QStringLiteral("CREATE DATABASE '%1' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;\n").arg(databaseName).toUtf8());
    script.write(definitions.toUtf8());
    script.close();

    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), password);
    isql.setProcessEnvironment(env);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"),
        { QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
            QStringLiteral("-i"), script.fileName() });
    if (!isql.waitForStarted())
        throw AppError(QStringLiteral("isql-fb est introuvable : installez firebird3.0-utils."));
    isql.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(isql.readAll()).trimmed();
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0 || !output.isEmpty())
        throw AppError(QStringLiteral("Création de la base \"%1\" impossible : %2\nDétail : %3")
                           .arg(databaseName, explainServerText(output), output));
}
