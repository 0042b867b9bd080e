#pragma once

#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <pwd.h>
#include <sys/types.h>

namespace installer::test {

// Files and folders made for a test, as plain helpers.
void writeFile(const QString& path, const QByteArray& contents = "x");
void writeList(const QString& path, const QVariantList& operations);
QVariantMap operation(const QString& kind, const QString& path);
// A zip archive of (name in the archive, contents) pairs; names ending in "/" are folders.
void writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries);
bool exists(const QString& path);
// The installation's uninstall lists, as (name below the "Operations" folder, contents): the common list,
// which names one component list per component, and the component lists.
using Lists = std::vector<std::pair<QString, QByteArray>>;
Lists uninstallLists();
// The lists of an installation whose printer driver's list is `operations`, for runs of one list.
Lists driverLists(const QVariantList& operations);
QByteArray listText(const QVariantList& operations, const QVariantMap& more = {});

// Output that a tool writes a few lines at a time, as its lines, each with its line feed.
class CollectedOutput
{
public:
    std::function<void(const QByteArray&)> sink()
    {
        return [this](const QByteArray& lines) { m_text += lines; };
    }
    QStringList lines() const;

private:
    QByteArray m_text;
};

// A user of the machine for privileged code to act for, made when missing (only root can): an
// unprivileged caller. Nothing when there is none.
const passwd* testCaller();

// What a file's state is, for telling whether anything changed.
struct FileState
{
    mode_t mode;
    uid_t owner;
    gid_t group;
    nlink_t links;
    QByteArray digest;
    QString linkTarget;
    bool operator==(const FileState&) const = default;
};

// The state of everything below folder, by path, but for what lies below the skipped paths.
std::map<QString, FileState> snapshot(const QString& folder, const QStringList& skipped = {});

// A temporary system root with an installation of the suite: components in place under
// Library/Printers/Korvane, the installation folder with "MAC_Installer", its component folders, the
// uninstaller's bundle and the operations archive, and the install tool at its root-owned place.
class InstalledSystem
{
public:
    InstalledSystem();

    // Replaces the operations archive's lists.
    void setLists(const Lists& lists);
    QString archive() const
    {
        return macInstaller() + QStringLiteral("/InstallFiles/Uninstall/CommonInstaller.zip");
    }

    QString root() const { return m_root; }
    // A path under the root: root + absolutePath.
    QString path(const QString& absolutePath) const { return m_root + absolutePath; }
    QString macInstaller() const
    {
        return path(QStringLiteral("/Applications/Korvane/Installer/MAC_Installer"));
    }
    QString bundle() const { return macInstaller() + QStringLiteral("/purgely.app"); }
    QString toolPath() const;

private:
    nexolt::testsupport::TempFolder m_folder {"purgely-root"};
    QString m_root;
};

} // namespace installer::test
