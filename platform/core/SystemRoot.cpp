/*
 * Puts absolute system paths under a root that is looked up in the environment at each call.
 */
#include "platform/core/SystemRoot.h"

#include <QDir>

QString SystemRoot::path()
{
    const QString fromEnvironment = qEnvironmentVariable(kEnvironmentVariable);
    return fromEnvironment.isEmpty() ? installedPath() : QDir::cleanPath(fromEnvironment);
}

QString SystemRoot::installedPath()
{
    return QDir::cleanPath(QStringLiteral(NEXOLT_DEFAULT_SYSTEM_ROOT));
}

QString SystemRoot::resolve(const QString& absolutePath)
{
    if (!absolutePath.startsWith(QLatin1Char('/')))
        return absolutePath;
    // With the root /srv/test, "/Applications" becomes "/srv/test/Applications".
    return path() + absolutePath;
}
