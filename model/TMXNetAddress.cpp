/*
 * Classifies and takes apart address texts by their punctuation alone, without any name lookup;
 * building a URL is left to TMXDeviceURL.
 */
#include "model/TMXNetAddress.h"

#include "model/TMXConstants.h"
#include "model/TMXDeviceURL.h"

bool TMXNetAddress::isIPv6(const QString& address)
{
    return address.contains(QLatin1Char(':'));
}

QString TMXNetAddress::httpURL(const QString& address, const QString& path)
{
    return QString::fromStdString(TMXDeviceURL::httpURL(address.toStdString(), path.toStdString()));
}

QString TMXNetAddress::hostWithoutPort(const QString& authority)
{
    if (authority.startsWith(QLatin1Char('['))) {
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
        // In "[fe80::1]:631" the bracket closes at index 8, so the 7 characters from index 1 are
        // the host. Without a closing bracket, all after the opening one is kept.
        return close < 0 ? authority.mid(1) : authority.mid(1, close - 1);
    }
    // A bare IPv6 address has several colons and no port.
    if (authority.count(QLatin1Char(':')) != 1)
        return authority;
    return authority.left(authority.indexOf(QLatin1Char(':')));
}

bool TMXNetAddress::isNetworkAddress(const QString& address)
{
    return !address.isEmpty() && address != TMX::kUnknownAddress && address != TMX::kUSBPortAddress;
}
