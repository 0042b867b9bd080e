#pragma once

#include <QList>
#include <QString>

#include <optional>

// The running processes, as the original platform's process manager listed them: each with the bundle
// identifier of the application it runs. A process counts as an application when its executable is
// X.app/Contents/MacOS/<name>; its identifier is then the "CFBundleIdentifier" of X.app's Info.plist. Read
// from /proc at each call; processes whose executable cannot be read (another user's) are left out.
class RunningProcesses
{
public:
    struct Process
    {
        qint64 pid = 0;
        QString executable;
    };

    // Every process whose executable can be read, in the order /proc lists them.
    static QList<Process> list();
    // The identifier of the bundle around an executable; empty when it is not inside one or has none.
    static QString bundleIdentifierOfExecutable(const QString& executable);
    // The first process that runs the application with that identifier (exact comparison).
    static std::optional<qint64> processWithBundleIdentifier(const QString& bundleIdentifier);
};
