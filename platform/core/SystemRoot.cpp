#include "platform/core/SystemRoot.h"

#include <QDir>

QString SystemRoot::path()
{
    const QString fromEnvironment = qEnvironmentVariable(kEnvironmentVariable);
    return QDir::cleanPath(fromEnvironment.isEmpty() ? QStringLiteral(NEXOLT_DEFAULT_SYSTEM_ROOT)
                                                     : fromEnvironment);
}

QString SystemRoot::resolve(const QString& absolutePath)
{
    if (!absolutePath.startsWith(QLatin1Char('/')))
        return absolutePath;
    return path() + absolutePath;
}
