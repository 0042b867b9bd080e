#include "installer/authorization/HelperUnits.h"

#include "installer/authorization/HelperConstants.h"
#include "installer/authorization/HelperUnitTemplates.h"
#include "installer/common/InstallerConstants.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SystemRoot.h"

#include <QRegularExpression>
#include <QVariantMap>

namespace {

// Paths go into the units unquoted: no blanks, quotes, '%' specifiers or line breaks.
bool isPlainPath(const QString& path)
{
    static const QRegularExpression plain(QStringLiteral("^/[A-Za-z0-9._/+-]*$"));
    return plain.match(path).hasMatch();
}

QByteArray fill(const char* unitTemplate, const QString& bundleID)
{
    QString root = SystemRoot::path();
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (!HelperUnits::isBundleIdentifier(bundleID) || !(root.isEmpty() || isPlainPath(root)))
        return {};
    return QString::fromUtf8(unitTemplate)
        .replace(QLatin1String("@BUNDLE_ID@"), bundleID)
        .replace(QLatin1String("@SYSTEM_ROOT@"), root)
        .toUtf8();
}

} // namespace

namespace HelperUnits {

bool isBundleIdentifier(const QString& bundleID)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.-]{0,254}$"));
    return identifier.match(bundleID).hasMatch();
}

QString helperPath(const QString& bundleID)
{
    return SystemRoot::resolve(
        Installer::kPrivilegedHelperToolsFolder + bundleID + QLatin1Char('/') + Installer::kHelperToolName);
}

QString socketPath(const QString& bundleID)
{
    return SystemRoot::resolve(QString(Helper::kSocketPathFormat).arg(bundleID));
}

QString unitPath(const QString& bundleID, const QString& suffix)
{
    return SystemRoot::resolve(Installer::kLaunchDaemonsFolder + bundleID + suffix);
}

QByteArray socketUnit(const QString& bundleID)
{
    return fill(HelperUnitTemplates::kSocket, bundleID);
}

QByteArray serviceUnit(const QString& bundleID)
{
    return fill(HelperUnitTemplates::kService, bundleID);
}

QByteArray jobDescription(const QString& bundleID)
{
    const QByteArray socket = socketUnit(bundleID);
    const QByteArray service = serviceUnit(bundleID);
    if (socket.isEmpty() || service.isEmpty())
        return {};
    const QVariantMap units {{bundleID + Helper::kSocketUnitSuffix, QString::fromUtf8(socket)},
        {bundleID + Helper::kServiceUnitSuffix, QString::fromUtf8(service)}};
    return PropertyList::toXml(QVariantMap {
        {Helper::kLabelKey, bundleID}, {Helper::kDisabledKey, true}, {Helper::kUnitsKey, units}});
}

} // namespace HelperUnits
