/*
 * Derives from a bundle identifier and a system root where the helper's files belong, and fills in
 * the text of its two systemd units. The path functions join strings without checking the
 * identifier; only the unit texts pass the checks in fill(), whose refusal is an empty result.
 * That emptiness carries on into jobDescription(), so a caller can test one result instead of
 * validating first. The root decides the runtime folder as well, and so the socket's path.
 */
#include "installer/authorization/HelperUnits.h"

#include "installer/authorization/HelperConstants.h"
#include "installer/authorization/HelperUnitTemplates.h"
#include "installer/common/InstallerConstants.h"
#include "platform/core/PropertyList.h"

#include <QDir>
#include <QRegularExpression>
#include <QVariantMap>

namespace {

// Paths go into the units unquoted: no blanks, quotes, '%' specifiers or line breaks. Anchored to the very
// end: "$" would let a final line break through.
bool isPlainPath(const QString& path)
{
    // An empty string does not match, since the leading slash is required; fill() therefore lets
    // an empty root through by itself.
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("/[A-Za-z0-9._/+-]*")));
    return plain.match(path).hasMatch();
}

// The root as paths and units start with it: "/" and trailing slashes give nothing.
QString withoutFinalSlash(QString root)
{
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

bool isInstallationRoot(const QString& systemRoot)
{
    // cleanPath evens out spellings such as a trailing slash, but the comparison is of text only:
    // a symbolic link to the installation's root counts as another root.
    return QDir::cleanPath(systemRoot) == SystemRoot::installedPath();
}

QByteArray fill(const char* unitTemplate, const QString& bundleID, const QString& systemRoot)
{
    const QString root = withoutFinalSlash(systemRoot);
    const QString runtime = HelperUnits::runtimeFolder(systemRoot);
    // Checked before anything is replaced, because the values go in as they are. None of the
    // accepted characters is '@', so an inserted value cannot form a placeholder that a later
    // replace would fill.
    if (!HelperUnits::isBundleIdentifier(bundleID) || !(root.isEmpty() || isPlainPath(root))
        || !isPlainPath(runtime))
        return {};
    return QString::fromUtf8(unitTemplate)
        .replace(QLatin1String("@BUNDLE_ID@"), bundleID)
        .replace(QLatin1String("@SYSTEM_ROOT@"), root)
        .replace(QLatin1String("@RUNTIME_DIR@"), runtime)
        .toUtf8();
}

} // namespace

namespace HelperUnits {

bool isBundleIdentifier(const QString& bundleID)
{
    // The first character must be a letter or digit, so a name cannot start with a dot or a dash;
    // with up to 254 more the limit is 255.
    static const QRegularExpression identifier(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9][A-Za-z0-9.-]{0,254}")));
    return identifier.match(bundleID).hasMatch();
}

QString helperPath(const QString& bundleID, const QString& systemRoot)
{
    return withoutFinalSlash(systemRoot) + Installer::kPrivilegedHelperToolsFolder + bundleID
        + QLatin1Char('/') + Installer::kHelperToolName;
}

QString runtimeFolder(const QString& systemRoot)
{
    return isInstallationRoot(systemRoot) ? withoutFinalSlash(QStringLiteral(NEXOLT_RUNTIME_DIR))
                                          : withoutFinalSlash(systemRoot) + QStringLiteral("/run");
}

QString socketPath(const QString& bundleID, const QString& systemRoot)
{
    return runtimeFolder(systemRoot) + QString(Helper::kSocketNameFormat).arg(bundleID);
}

QString packagedUnitFolder(const QString& systemRoot)
{
    return isInstallationRoot(systemRoot) ? QStringLiteral(NEXOLT_SYSTEMD_UNIT_DIR) : QString();
}

QString unitPath(const QString& bundleID, const QString& suffix, const QString& systemRoot)
{
    return withoutFinalSlash(systemRoot) + Installer::kLaunchDaemonsFolder + bundleID + suffix;
}

QByteArray socketUnit(const QString& bundleID, const QString& systemRoot)
{
    return fill(HelperUnitTemplates::kSocket, bundleID, systemRoot);
}

QByteArray serviceUnit(const QString& bundleID, const QString& systemRoot)
{
    return fill(HelperUnitTemplates::kService, bundleID, systemRoot);
}

QByteArray jobDescription(const QString& bundleID, const QString& systemRoot)
{
    const QByteArray socket = socketUnit(bundleID, systemRoot);
    const QByteArray service = serviceUnit(bundleID, systemRoot);
    if (socket.isEmpty() || service.isEmpty())
        return {};
    const QVariantMap units {{bundleID + Helper::kSocketUnitSuffix, QString::fromUtf8(socket)},
        {bundleID + Helper::kServiceUnitSuffix, QString::fromUtf8(service)}};
    return PropertyList::toXml(QVariantMap {
        {Helper::kLabelKey, bundleID}, {Helper::kDisabledKey, true}, {Helper::kUnitsKey, units}});
}

} // namespace HelperUnits
