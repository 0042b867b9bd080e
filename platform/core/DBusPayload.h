#pragma once

#include <QVariant>
#include <QVariantMap>

// Dictionaries as the session bus carries them (a{sv}), both ways. Nested dictionaries and arrays keep their
// shape and every D-Bus basic type keeps its own; values the bus has no type for travel as text (dates,
// addresses) or are left out (invalid values, opaque objects).
class DBusPayload
{
public:
    // A copy that the bus can marshal.
    static QVariantMap toDBus(const QVariantMap& map);
    // A received argument as plain values: QVariantMap, QVariantList, QStringList, QByteArray, numbers,
    // texts.
    static QVariant fromDBus(const QVariant& argument);
    // True when a dictionary at any depth has the key "Password" or "password": such a payload is never
    // logged.
    static bool carriesPassword(const QVariant& value);
};
