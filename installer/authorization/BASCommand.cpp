#include "installer/authorization/BASCommand.h"

namespace {

constexpr BASCommand kCommandSet[] = {
    {"ExecuteCommands", "com.korvane.printerDriverInstaller.ExecuteCommands", "is-admin", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

namespace PrivilegedInstall {

std::span<const BASCommand> commandSet()
{
    return kCommandSet;
}

} // namespace PrivilegedInstall
