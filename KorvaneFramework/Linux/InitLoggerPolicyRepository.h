#pragma once

#include <cstdint>

namespace KorvaneFramework::Logger {

// Reads one module's policy from "./Debug.plist": its mode from "Modules" and the three column flags from
// "Format". Every output starts at 0 or false; false when the file cannot be read as a property list.
bool InitLoggerPolicyRepository(
    const char* module, uint32_t& mode, bool& showTime, bool& showModule, bool& showThread);

} // namespace KorvaneFramework::Logger
