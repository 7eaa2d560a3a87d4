/*
 * Finds this computer's IPv4 address by resolving its own host name and keeping the last IPv4
 * entry.
 */
#include "gui/main/local_address.h"

#include <QHostInfo>

QString lastIpv4Address(const QList<QHostAddress> &addresses)
{
    QString last;
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            last = address.toString();
    }
    return last;
}

QString localIpAddress()
{
    const QHostInfo host = QHostInfo::fromName(QHostInfo::localHostName());
    if (host.error() != QHostInfo::NoError)
        return QString();
    return lastIpv4Address(host.addresses());
}
