/*
 * Turns a printer's address text into a host that can stand in a URL, and that host into an http
 * URL. The text is tried as an IPv4 literal, then as an IPv6 one, and last as a host name. A null
 * string means refusal all the way through, and httpURL passes it on as an empty, invalid URL.
 */
#include "app/shell/TMXDeviceURL.h"

#include "model/TMXConstants.h"

#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

// The address in its canonical text form when it is an IPv4 or IPv6 literal (an IPv6 one may carry a zone,
// "fe80::1%eth0"); null otherwise.
QString canonicalAddress(const QString& text, bool& ipv6)
{
    // The C functions below stop at a zero byte and would judge only the text before it, so such a
    // text is refused. toLatin1 replaces characters it cannot hold, which the comparison with the
    // original text detects.
    const QByteArray bytes = text.toLatin1();
    if (bytes.contains(char(0)) || QString::fromLatin1(bytes) != text)
        return {};
    in_addr v4 {};
    char buffer[INET6_ADDRSTRLEN] {};
    if (inet_pton(AF_INET, bytes.constData(), &v4) == 1 && inet_ntop(AF_INET, &v4, buffer, sizeof buffer)) {
        ipv6 = false;
        return QString::fromLatin1(buffer);
    }
    static const QRegularExpression zone(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
    // inet_pton accepts no zone, so the part after "%" is checked apart and put back behind the
    // canonical address: "FE80::1%eth0" gives "fe80::1%eth0".
    const qsizetype percent = bytes.indexOf('%');
    const QByteArray literal = percent < 0 ? bytes : bytes.left(percent);
    const QString zoneId = percent < 0 ? QString() : text.mid(percent + 1);
    in6_addr v6 {};
    if ((percent >= 0 && !zone.match(zoneId).hasMatch())
        || inet_pton(AF_INET6, literal.constData(), &v6) != 1 || !inet_ntop(AF_INET6, &v6, buffer, sizeof buffer))
        return {};
    ipv6 = true;
    return percent < 0 ? QString::fromLatin1(buffer) : QString::fromLatin1(buffer) + QLatin1Char('%') + zoneId;
}

} // namespace

QString TMXDeviceURL::checkedHost(const QString& address)
{
    // Markers go first because one made of letters only, such as "Unknown", would pass as a host
    // name below.
    if (address == TMX::kUSBPortAddress || address == TMX::kUnknownAddress)
        return {};
    // Brackets are taken off before parsing, so "[fe80::1]" and "fe80::1" give the same host and
    // an IPv6 address is not bracketed twice.
    const QString bare = address.startsWith(QLatin1Char('[')) && address.endsWith(QLatin1Char(']'))
        ? address.mid(1, address.size() - 2)
        : address;
    bool ipv6 = false;
    const QString ip = canonicalAddress(bare, ipv6);
    if (!ip.isNull())
        return ipv6 ? QLatin1Char('[') + ip + QLatin1Char(']') : ip;
    // Host names: dot-separated labels of letters, digits and inner hyphens.
    static const QRegularExpression hostName(QStringLiteral(
        "^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}"
        "[A-Za-z0-9])?)*\\.?$"));
    // The pattern sees the address with its brackets still on, so "[printer]" is refused.
    return hostName.match(address).hasMatch() ? address : QString();
}

QUrl TMXDeviceURL::httpURL(const QString& address)
{
    const QString host = checkedHost(address);
    if (host.isNull())
        return {};
    return QUrl(QStringLiteral("http://") + host + QLatin1Char('/'), QUrl::StrictMode);
}
