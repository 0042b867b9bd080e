#pragma once

#include "KorvaneFramework/Cmn/KFConstants.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// Property lists (XML and binary) as QVariant trees: dictionaries are QVariantMap, arrays QVariantList, strings
// QString, integers qint64 (quint64 above its range), reals double, booleans bool, dates QDateTime (UTC), data QByteArray.
class PropertyList
{
public:
    // Largest property list that is read; anything longer is refused as malformed.
    static constexpr qint64 kMaximumSize = KorvaneFramework::kMaximumDocumentSize;

    // The tree held by the bytes, XML or binary; an invalid QVariant when they are not a property list or
    // nest deeper than KorvaneFramework::kMaxPropListDepth.
    static QVariant fromData(const QByteArray& data);
    // The tree as an XML property list; empty when the tree holds a type that a property list cannot.
    static QByteArray toXml(const QVariant& tree);
    // The file's tree; an invalid QVariant when it is missing, not a regular file, too large or malformed.
    static QVariant readFile(const QString& path);
    // Writes the tree as XML, replacing the file atomically; false when it could not.
    static bool writeFile(const QString& path, const QVariant& tree);

    // Conveniences for the common case of a dictionary at the root: empty when the root is anything else.
    static QVariantMap readDictionary(const QString& path);
};
