/*
 * Picks the operations list that fits a system version and cuts it down to what the chosen
 * components keep. Versions are handled as joined digits, so the search for a list is a plain
 * countdown. Matching goes by text contained in an operation's path, and the list order decides
 * between several matches.
 */
#include "installer/common/OperationsList.h"

#include "installer/common/ComponentTable.h"
#include "installer/common/InstallerConstants.h"

int OperationsList::versionNumber(const QString& systemVersion)
{
    const QStringList parts = systemVersion.split(QLatin1Char('.'));
    // A missing or non-numeric part counts as 0, and parts after the second are ignored: "10.15.7"
    // gives 1015.
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return (QString::number(major) + QString::number(minor)).toInt();
}

QString OperationsList::versionText(int version)
{
    const QString digits = QString::number(version);
    return digits.left(2) + QLatin1Char('.') + digits.mid(2);
}

QString OperationsList::nameForVersion(int version, const std::function<bool(const QString& name)>& exists)
{
    // From 106 this tries "Operation10.6.plist", "Operation10.5.plist" and "Operation10.4.plist".
    // A version below 104 goes straight to the plain name.
    for (int n = version; n >= Installer::kOldestOperationsVersion; --n) {
        const QString candidate
            = Installer::kOperationPlistPrefix + versionText(n) + Installer::kOperationPlistSuffix;
        if (exists(candidate))
            return candidate;
    }
    return Installer::kOperationPlistPrefix + Installer::kOperationPlistSuffix;
}

QVariantMap OperationsList::getItem(const QString& item, const QVariantList& operationsArray)
{
    for (const QVariant& operation : operationsArray)
        if (operation.toMap().value(Installer::kPathKey).toString().contains(item))
            return operation.toMap();
    return {};
}

void OperationsList::addItemToUserOptionsArray(
    const QString& item, QVariantList& userOptionsArray, const QVariantList& operationsArray)
{
    const ComponentTable::Component* component = ComponentTable::ofName(item);
    if (!component)
        return;
    for (const QLatin1String folder : component->kept) {
        // Every path contains the empty string, so an empty folder name would keep the first
        // operation of the list.
        if (folder.isEmpty())
            continue;
        const QVariantMap operation = getItem(folder, operationsArray);
        if (!operation.isEmpty())
            userOptionsArray.append(operation);
    }
}

QVariantList OperationsList::cut(const QStringList& components, const QVariantList& operationsArray)
{
    QVariantList kept;
    // With nothing chosen, even the common script is left out; otherwise it goes last, after the
    // components' operations.
    if (components.isEmpty())
        return kept;
    for (const QString& component : components)
        addItemToUserOptionsArray(component, kept, operationsArray);
    const QVariantMap common = getItem(Installer::kCommonUninstallScript, operationsArray);
    if (!common.isEmpty())
        kept.append(common);
    return kept;
}
