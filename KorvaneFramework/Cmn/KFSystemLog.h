#pragma once

namespace KorvaneFramework {

// Writes one line to the system log (syslog, facility user), the line never taken as a format. The platform
// part implements it (Linux/KFSystemLog.cpp); code without Qt logs through it.
void WriteSystemLogLine(const char* line);

} // namespace KorvaneFramework
