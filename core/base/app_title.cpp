/*
 * Derives the message-box title from the program's file name.
 */
#include "core/base/app_title.h"

#include <QCoreApplication>
#include <QFileInfo>

QString applicationTitleFor(const QString &programPath)
{
    const QString fileName = QFileInfo(programPath).fileName();
    // With no dot, indexOf gives -1 and left(-1) keeps the whole name; a name starting with a dot
    // gives an empty title.
    const QString name = fileName.left(fileName.indexOf(QLatin1Char('.')));
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle()
{
    return applicationTitleFor(QCoreApplication::applicationFilePath());
}
