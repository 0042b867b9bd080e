/*
 * Keeps a command table of literal strings in static storage; the span returned has two entries,
 * the second being the null terminator.
 */
#include "installer/authorization/BASCommandSpec.h"

namespace {

constexpr BASCommandSpec kCommandSet[] = {
    {"ExecuteCommands", "com.korvane.printerDriverInstaller.ExecuteCommands", "is-admin", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

namespace PrivilegedInstall {

std::span<const BASCommandSpec> commandSet()
{
    return kCommandSet;
}

} // namespace PrivilegedInstall
