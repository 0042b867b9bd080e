#pragma once

#include "installer/authorization/BASCommand.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

class Authorization;
class InstallDelegate;

// Running the install tool with administrator rights (polkit's pkexec, see Elevator) and reading its result
// from its output. Main thread; the caller blocks while the tool runs.
namespace PrivilegedInstall {

// What a run of the install tool came to: its result code, whether it was started at all or its rights
// were refused, and the steps it named as left undone ("NotDone" lines).
struct ToolReport
{
    int32_t result = 0;
    bool started = false;
    bool refused = false;
    QStringList notes;
};

// polkit reads rights from the action files that the package installs, and a program cannot add one; the
// rights whose action file is missing are named on standard error.
void BASSetDefaultRules(Authorization& authorization, std::span<const BASCommand> commands,
    const QString& bundleID, const QString& promptTable);

// The root-owned place of a bundle's tool: <system root>/Library/PrivilegedHelperTools/<bundleID>/<toolName>
// (never inside the user's own copy of the bundle, which root must not run). 0, or -4960 when it is not an
// executable file there or the path is longer than 1024 bytes.
int32_t GetToolPath(const QString& bundleID, const QString& toolName, QString* toolPath);

// Runs the install tool for the uninstaller: mode 1 "enable", else "remove" with the components the
// delegate's chooser gives, which is all the tool takes from its caller. The result code.
int32_t InstallFiles(Authorization& authorization, const QString& bundleID, const QString& installToolName,
    const QString& helperToolName, int mode, InstallDelegate& delegate, ToolReport* report = nullptr);

// The uninstaller's run: alert, chooser, quitting the other applications, then the tool as root with the
// chosen components after the given arguments. Once the tool is started its output is read to its end,
// whatever else happens: its result is the real one.
int32_t PerformInstallAsRoot(Authorization& authorization, const QString& toolPath, const QString& command,
    const QStringList& arguments, InstallDelegate& delegate, ToolReport* report = nullptr);
// The same run of the tool without any of the user-interface steps.
int32_t RunInstallToolAsRoot(Authorization& authorization, const QString& toolPath, const QString& command,
    const QStringList& arguments, ToolReport* report = nullptr);

// The repair of the privileged helper (BASDiagnoseFailure's code): 1 runs the install tool's "enable",
// any other code "install" with the helper's path and a job description of its units.
int32_t BASFixFailure(Authorization& authorization, const QString& bundleID, const QString& installToolName,
    const QString& helperToolName, int failCode);

} // namespace PrivilegedInstall
