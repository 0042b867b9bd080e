#include "model/TMXNetAddress.h"

#include "model/TMXConstants.h"

#include <algorithm>

bool TMXNetAddress::isIPv6(const QString& address)
{
    return address.contains(QLatin1Char(':'));
}

QString TMXNetAddress::httpURL(const QString& address, const QString& path)
{
    // The address comes from a queue or a device: anything but a host or an address literal (a user part,
    // a path, a query, blanks) would send the request elsewhere, so it gives no URL at all.
    const auto hostCharacter = [](QChar c) {
        return (c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('.') || c == QLatin1Char('-')
            || c == QLatin1Char(':') || c == QLatin1Char('%') || c == QLatin1Char('_');
    };
    if (address.isEmpty() || !std::all_of(address.begin(), address.end(), hostCharacter))
        return {};
    if (!isIPv6(address))
        return QStringLiteral("http://") + address + path;
    QString literal = address;
    literal.replace(QLatin1Char('%'), QLatin1String("%25"));
    return QStringLiteral("http://[") + literal + QLatin1Char(']') + path;
}

QString TMXNetAddress::hostWithoutPort(const QString& authority)
{
    if (authority.startsWith(QLatin1Char('['))) {
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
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
