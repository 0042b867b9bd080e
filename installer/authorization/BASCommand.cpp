/*
 * Builds the command table from the installer's constants and returns it as a span over static
 * storage. The span includes the closing null entry, so its size is 2.
 */
#include "installer/authorization/BASCommand.h"

#include "installer/common/InstallerConstants.h"

namespace {

constexpr BASCommand kCommandSet[] = {
    {Installer::kExecuteCommandsCommand.data(), Installer::kExecuteCommandsRight.data(),
        Installer::kExecuteCommandsRule.data(), nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

namespace PrivilegedInstall {

std::span<const BASCommand> commandSet()
{
    return kCommandSet;
}

} // namespace PrivilegedInstall
