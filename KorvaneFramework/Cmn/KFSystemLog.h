#pragma once

namespace KorvaneFramework {

// Writes one line to the system log (syslog, facility user), the line never taken as a format.
void WriteSystemLogLine(const char* line);

} // namespace KorvaneFramework
