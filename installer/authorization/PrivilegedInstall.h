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

// polkit reads rights from the action files that the package installs, and a program cannot add one; the
// rights whose action file is missing are named on standard error.
void BASSetDefaultRules(Authorization& authorization, std::span<const BASCommand> commands,
    const QString& bundleID, const QString& promptTable);

// The root-owned place of a bundle's tool: <system root>/Library/PrivilegedHelperTools/<bundleID>/<toolName>
// (never inside the user's own copy of the bundle, which root must not run). 0, or -4960 when it is not an
// executable file there or the path is longer than 1024 bytes.
int32_t GetToolPath(const QString& bundleID, const QString& toolName, QString* toolPath);

// Runs the install tool for the uninstaller: mode 1 "enable", else "install" with a job description written
// for the run. The result code.
int32_t InstallFiles(Authorization& authorization, const QString& bundleID, const QString& installToolName,
    const QString& helperToolName, const QString& operationsList, const QString& parameterFile,
    const QString& applicationFolder, int mode, InstallDelegate& delegate);

// The uninstaller's run: alert, chooser, cut list, quitting the other applications, then the tool as root
// with its output read to the end. The fourth further argument is the operations list.
int32_t PerformInstallAsRoot(Authorization& authorization, const QString& toolPath, const QString& command,
    const QStringList& arguments, InstallDelegate& delegate);
// The same run of the tool without any of the user-interface steps.
int32_t RunInstallToolAsRoot(Authorization& authorization, const QString& toolPath, const QString& command,
    const QStringList& arguments);

// The repair of the privileged helper (BASDiagnoseFailure's code): 1 runs the install tool's "enable",
// any other code "install" with the helper's path and a job description of its units.
int32_t BASFixFailure(Authorization& authorization, const QString& bundleID, const QString& installToolName,
    const QString& helperToolName, int failCode);

} // namespace PrivilegedInstall
