/*
 * Turns a device address into an http URL, or into an empty URL when the address is a placeholder
 * constant or is neither an IP address nor a host name. httpURL takes its host only from
 * checkedHost.
 */
#include "app/TMXDeviceURL.h"

#include "model/TMXConstants.h"

#include <QHostAddress>
#include <QRegularExpression>

QString TMXDeviceURL::checkedHost(const QString& address)
{
    if (address == TMX::kUSBPortAddress || address == TMX::kUnknownAddress)
        return {};
    QHostAddress ip;
    // QHostAddress parses IPv6 without brackets while a URL needs them, so "[fe80::1]" is stripped
    // here and bracketed again below.
    const QString bare = address.startsWith(QLatin1Char('[')) && address.endsWith(QLatin1Char(']'))
        ? address.mid(1, address.size() - 2)
        : address;
    if (ip.setAddress(bare)) {
        if (ip.protocol() == QAbstractSocket::IPv6Protocol)
            return QLatin1Char('[') + ip.toString() + QLatin1Char(']');
        return ip.toString();
    }
    // Host names: dot-separated labels of letters, digits and inner hyphens.
    static const QRegularExpression hostName(QStringLiteral(
        "^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}"
        "[A-Za-z0-9])?)*\\.?$"));
    return hostName.match(address).hasMatch() ? address : QString();
}

QUrl TMXDeviceURL::httpURL(const QString& address)
{
    const QString host = checkedHost(address);
    if (host.isNull())
        return {};
    return QUrl(QStringLiteral("http://") + host + QLatin1Char('/'), QUrl::StrictMode);
}
