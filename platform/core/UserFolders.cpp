/*
 * Maps home-relative paths to the folders that QStandardPaths reports. A path is cleaned and
 * compared with three known prefixes; what follows a matching prefix is appended to the real
 * folder, and other paths go below the home folder.
 */
#include "platform/core/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// These begin with a slash and end without one, as below() cuts at their length and the rest must
// start with the slash.
const QString kApplicationSupport = QStringLiteral("/Library/Application Support");
const QString kPreferences = QStringLiteral("/Library/Preferences");
const QString kDocuments = QStringLiteral("/Documents");

// The rest of path behind prefix when path is prefix itself or lies below it; a null string otherwise.
QString below(const QString& path, const QString& prefix)
{
    if (path == prefix)
        return QString(QLatin1String(""));
    // The added slash keeps "/Documents2/a" from passing as part of "/Documents".
    if (path.startsWith(prefix + QLatin1Char('/')))
        return path.mid(prefix.size());
    return QString();
}

} // namespace

QString UserFolders::applicationSupport()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString UserFolders::preferences()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString UserFolders::documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString UserFolders::resolveHomePath(const QString& homeRelativePath)
{
    // Cleaning comes first so that "/Documents/../x" is judged as "/x" and not as a document.
    const QString path = QDir::cleanPath(homeRelativePath);
    if (const QString rest = below(path, kApplicationSupport); !rest.isNull())
        return applicationSupport() + rest;
    if (const QString rest = below(path, kPreferences); !rest.isNull())
        return preferences() + rest;
    if (const QString rest = below(path, kDocuments); !rest.isNull())
        return documents() + rest;
    return QDir::homePath() + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}
