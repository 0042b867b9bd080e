#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <sys/types.h>

// The process manager of the original platform on /proc. An application is known by its bundle identifier
// through a table from bundle identifier to executable: the bundles installed under the system root
// (Applications/ and Library/Printers/, a few levels deep) and those that the program registers. The running
// applications are the current user's processes whose executable is one of the table's, and the owners of
// bus names that are the table's bundle identifiers (our own services). Quitting sends SIGTERM.
class RunningApplications
{
public:
    struct Application
    {
        pid_t pid = 0;
        // The executable's file name, as the original platform named application processes.
        QString name;
        QString bundleIdentifier;
        QString executablePath;
    };

    // Bundle identifier to canonical executable path.
    static QMap<QString, QString> applicationTable();
    // Adds an application that does not lie under the system root; the later registration of an identifier
    // wins.
    static void registerApplication(const QString& bundleIdentifier, const QString& executablePath);
    static void unregisterAll();

    // The running applications, by process id. Reads /proc; asks the session bus only when the process has
    // an application object (one round trip per table entry).
    static QList<Application> list();
    // Sends SIGTERM; false when the process is gone or not ours.
    static bool terminate(pid_t pid);

    // The bundles found below folder (not inside other bundles, never through a link), at most depth levels
    // deep: bundle identifier to canonical executable path.
    static QMap<QString, QString> bundlesBelow(const QString& folder, int depth);
};
