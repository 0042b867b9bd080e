/*
 * Converts notice payloads between Qt's variants and what D-Bus can carry, and searches them for
 * passwords. On the way out, marshallable and toDBus call each other down through nested maps and
 * lists, turning values into types the bus knows and dropping the rest. On the way in, unwrapped
 * and demarshalled do the same in reverse until plain maps, lists and values remain. The round
 * trip does not restore types: a date sent comes back as text.
 */
#include "platform/core/DBusPayload.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QDateTime>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace {

QVariant marshallable(const QVariant& value);

// Dropped elements close up, so positions can shift: a list of 1, an unsupported value and 3
// becomes 1, 3.
QVariantList marshallableList(const QVariantList& list)
{
    QVariantList result;
    result.reserve(list.size());
    for (const QVariant& element : list) {
        const QVariant converted = marshallable(element);
        if (converted.isValid())
            result.append(converted);
    }
    return result;
}

// An invalid result means that the value cannot be sent; both callers test for it and leave the
// value out. A nested map that loses all its entries is still valid and is sent empty.
QVariant marshallable(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QStringList:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value;
    // D-Bus has no single-precision type.
    case QMetaType::Float:
        return value.toDouble();
    // The size of long depends on the platform, so it is widened to 64 bits, as are the signed
    // character types.
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::Char:
        return value.toLongLong();
    case QMetaType::ULong:
        return value.toULongLong();
    case QMetaType::QVariantMap:
        return DBusPayload::toDBus(value.toMap());
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        QVariantMap map;
        for (auto entry = hash.cbegin(); entry != hash.cend(); ++entry)
            map.insert(entry.key(), entry.value());
        return DBusPayload::toDBus(map);
    }
    case QMetaType::QVariantList:
        return marshallableList(value.toList());
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
    case QMetaType::QTime:
        return value.toString();
    case QMetaType::QUrl:
        return value.toUrl().toString();
    default:
        return {};
    }
}

QVariant demarshalled(const QDBusArgument& argument);

// Peels one wrapper and calls itself on what was inside, so a variant holding a variant holding 5
// gives 5. Object paths and signatures become plain strings.
QVariant unwrapped(const QVariant& value)
{
    const int type = value.userType();
    if (type == qMetaTypeId<QDBusArgument>())
        return demarshalled(qvariant_cast<QDBusArgument>(value));
    if (type == qMetaTypeId<QDBusVariant>())
        return unwrapped(qvariant_cast<QDBusVariant>(value).variant());
    if (type == qMetaTypeId<QDBusObjectPath>())
        return qvariant_cast<QDBusObjectPath>(value).path();
    if (type == qMetaTypeId<QDBusSignature>())
        return qvariant_cast<QDBusSignature>(value).signature();
    return value;
}

// Reading moves the argument's position forward, so each element is read exactly once and in
// order, and each begin call needs its matching end call. A nested container comes out of
// asVariant as another QDBusArgument, which unwrapped sends back here.
QVariant demarshalled(const QDBusArgument& argument)
{
    switch (argument.currentType()) {
    case QDBusArgument::BasicType:
    case QDBusArgument::VariantType:
        return unwrapped(argument.asVariant());
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            // The key comes first on the wire, so it must be read before the value. Keys that are
            // not strings are turned into text: the number 7 becomes "7".
            const QString key = unwrapped(argument.asVariant()).toString();
            const QVariant entry = unwrapped(argument.asVariant());
            argument.endMapEntry();
            map.insert(key, entry);
        }
        argument.endMap();
        return map;
    }
    case QDBusArgument::ArrayType: {
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd())
            list.append(unwrapped(argument.asVariant()));
        argument.endArray();
        return list;
    }
    // A structure has no field names, so it becomes a list: (3, "x") gives 3, "x".
    case QDBusArgument::StructureType: {
        QVariantList fields;
        argument.beginStructure();
        while (!argument.atEnd())
            fields.append(unwrapped(argument.asVariant()));
        argument.endStructure();
        return fields;
    }
    default:
        return {};
    }
}

} // namespace

// An entry that cannot be sent is left out with its key, so the receiver sees it as missing, not
// as null.
QVariantMap DBusPayload::toDBus(const QVariantMap& map)
{
    QVariantMap result;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        const QVariant converted = marshallable(entry.value());
        if (converted.isValid())
            result.insert(entry.key(), converted);
    }
    return result;
}

QVariant DBusPayload::fromDBus(const QVariant& argument)
{
    return unwrapped(argument);
}

// The key alone decides, at any depth of maps and lists: a list holding a map with an empty
// "password" gives true. Only these two spellings count.
bool DBusPayload::carriesPassword(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
            if (entry.key() == QLatin1String("Password") || entry.key() == QLatin1String("password")
                || carriesPassword(entry.value()))
                return true;
        return false;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        return std::any_of(list.cbegin(), list.cend(), [](const QVariant& v) { return carriesPassword(v); });
    }
    return false;
}
