#pragma once

#include <QString>
#include <QUrl>

// URLs built from a printer's address, which comes from the device or the queue and is untrusted.
class TMXDeviceURL
{
public:
    // The host part for a URL: an IPv4 address or host name as it is, an IPv6 address in brackets; null when
    // the text is neither (markers such as "PORT:USB" and "Unknown" included).
    static QString checkedHost(const QString& address);
    // "http://host/" for the address; an invalid URL when it has no checked host.
    static QUrl httpURL(const QString& address);
};
