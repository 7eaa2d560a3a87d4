#include "core/data/database_password.h"

#include "core/base/app_error.h"
#include "core/base/event_log.h"
#include "core/base/text_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <grp.h>
#include <unistd.h>

namespace {
const QByteArray mask = QByteArrayLiteral("TALVO/caisse/Voderez az Orezirized");
const QByteArray prefix = QByteArrayLiteral("talvo1:");

QByteArray masked(QByteArray bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ mask[i % mask.size()]);
    return bytes;
}
} // namespace

QString databasePasswordFile()
{
    const QString chosen = qEnvironmentVariable("TALVO_KEY_FILE");
    return chosen.isEmpty() ? QStringLiteral("/etc/talvo/TALVO.key") : chosen;
}

bool isServerDatabase(const QString &name)
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon > 0 && !name.left(colon).contains(QLatin1Char('/'));
}

QString databasePasswordFor(const QString &databaseName)
{
    return isServerDatabase(databaseName) ? loadDatabasePassword() : QString();
}

QString encodeDatabasePassword(const QString &password)
{
    return QString::fromLatin1(prefix + masked(password.toUtf8()).toBase64());
}

QString decodeDatabasePassword(const QString &encoded)
{
    const QByteArray text = encoded.trimmed().toLatin1();
    if (!text.startsWith(prefix))
        throw AppError(QStringLiteral("Le mot de passe de la base dans \"%1\" est illisible : écrivez-le de nouveau "
                                      "avec « talvo-db set-password ».")
                           .arg(databasePasswordFile()));
    return QString::fromUtf8(masked(QByteArray::fromBase64(text.mid(prefix.size()))));
}

QString databasePasswordFileWarning()
{
    const QFileInfo file(databasePasswordFile());
    if (!file.isFile() || !file.permission(QFileDevice::ReadOther))
        return QString();
    const QString warning
        = QStringLiteral("Le mot de passe de la base (\"%1\") est lisible par tous les comptes de ce poste : "
                         "réservez-le au groupe « talvo » (chmod 640, chgrp talvo).")
              .arg(file.filePath());
    qCWarning(talvoEvents).noquote() << warning;
    return warning;
}

QString loadDatabasePassword()
{
    const QFileInfo file(databasePasswordFile());
    if (!file.exists())
        return QString();
    if (file.isFile() && !file.isReadable())
        throw AppError(QStringLiteral("Impossible de lire le mot de passe de la base \"%1\" : accès refusé. Le "
                                      "compte de la caisse doit faire partie du groupe « talvo ».")
                           .arg(file.filePath()));
    return decodeDatabasePassword(QString::fromLatin1(readSmallFile(file.filePath(), settingsFileBound)));
}

void saveDatabasePassword(const QString &password)
{
    const QFileInfo where(databasePasswordFile());
    if (!QDir().mkpath(where.path()))
        throw AppError(QStringLiteral("Impossible de créer le dossier \"%1\".").arg(where.path()));
    QSaveFile file(where.filePath());
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Impossible d'écrire \"%1\" : %2").arg(file.fileName(), file.errorString()));
    file.write(encodeDatabasePassword(password).toLatin1() + '\n');
    if (!file.commit())
        throw AppError(QStringLiteral("Impossible d'écrire \"%1\" : %2").arg(file.fileName(), file.errorString()));
    // Root and the cashiers' group read it; nobody else.
    QFile::setPermissions(where.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    if (const group *talvo = getgrnam("talvo"))
        (void)chown(where.filePath().toLocal8Bit().constData(), geteuid(), talvo->gr_gid);
}
