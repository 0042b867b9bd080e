#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The installation's operations list: which of its lists serves the running system's version, and the cut
// to the chosen components.
class OperationsList
{
public:
    // The major version's digits followed by the minor version's, as a number ("10.6" gives 106, "12" 120).
    static int versionNumber(const QString& systemVersion);
    // "10.6" for 106, "10.09" for 1009.
    static QString versionText(int version);
    // The name of the list for a version number: the newest "Operation<version>.plist" down to 10.4 that
    // exists, else "Operation.plist".
    static QString nameForVersion(int version, const std::function<bool(const QString& name)>& exists);

    // The first operation, in list order, whose "Path" contains item; empty when none does.
    static QVariantMap getItem(const QString& item, const QVariantList& operationsArray);
    // Appends the operations kept for a component (by shown name) to userOptionsArray.
    static void addItemToUserOptionsArray(
        const QString& item, QVariantList& userOptionsArray, const QVariantList& operationsArray);
    // The operations kept for the chosen components (shown names), in their order, and the first one of the
    // common uninstall script; empty when none is chosen.
    static QVariantList cut(const QStringList& components, const QVariantList& operationsArray);
};
