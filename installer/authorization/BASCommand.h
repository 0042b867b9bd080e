#pragma once

#include <span>

// One privileged command of the suite, with the right that guards it. A table ends with an entry without a
// command name.
struct BASCommand
{
    const char* commandName;
    const char* rightName;
    const char* rightDefaultRule;
    const char* rightDescriptionKey;
    const void* userData;
};

namespace PrivilegedInstall {

// The suite's table: "ExecuteCommands" guarded by its right, "is-admin" by default.
std::span<const BASCommand> commandSet();

} // namespace PrivilegedInstall
