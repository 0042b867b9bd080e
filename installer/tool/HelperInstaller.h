#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The install tool's part in enabling the privileged helper. Where a package installed the helper's socket
// and service units into systemd's unit folder, as the tool would write them for its root, it only has
// systemd enable them; otherwise it writes them, made from the tool's own templates, into
// <root>/Library/LaunchDaemons/ and has systemd take them.
// The helper is only ever the one at <root>/Library/PrivilegedHelperTools/<id>/HelperTool, and only while
// it and every folder from the root down to it belong to root and nobody else can write them: the units
// make systemd run it as root. Everything is reached by a walk from the opened root that follows no link
// (FileTree); a unit is written to a new file in the opened folder and renamed over the old one.
class HelperInstaller
{
public:
    // How the units reach systemd: whether systemd is the running init, and a run of systemctl with an
    // argument list, true when it succeeded. Tests put a recorder here.
    struct Systemd
    {
        std::function<bool()> isRunning;
        std::function<bool(const QStringList&)> systemctl;
        // The folder where a package installs units; empty when none may lie there.
        QString packagedUnits {};

        // sd_booted(), /bin/systemctl run directly with this process's environment, its output kept off
        // this process's own lines, and the unit folder of the installation's own root.
        static Systemd system();
    };

    HelperInstaller(QString systemRoot, Systemd systemd);

    // The helper's place below the root, as components.
    static QList<QByteArray> helperComponents(const QString& bundleID);

    // For a valid bundle identifier (HelperUnits::isBundleIdentifier): unless the package's units are in
    // place (root's alone, and what the tool would write), writes the units and, when systemd runs, links
    // both; then, when systemd runs, enables and starts the socket. 0 or an errno value: ENOENT when the
    // helper is not at its place, EACCES when it or a folder on the way is not root's alone, EINVAL when the
    // units cannot carry the root's path, EIO when systemctl failed (the units then stay written). *note
    // tells an administrator what is left to do when systemd does not run.
    int enable(const QString& bundleID, QString* note);

private:
    int checkHelper(int root, const QString& bundleID) const;
    bool packagedUnitIs(const QString& name, const QByteArray& unit) const;

    QString m_root;
    Systemd m_systemd;
};
