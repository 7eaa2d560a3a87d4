#pragma once

#include <QString>
#include <QStringList>

// One value of a link's detail ("name=value;..."); empty when it has none.
inline QString detailValue(const QString &detail, const QString &name)
{
    for (const QString &part : detail.split(QLatin1Char(';'))) {
        if (part.startsWith(name + QLatin1Char('=')))
            return part.mid(name.size() + 1);
    }
    return QString();
}
