#pragma once

#include <QByteArray>

// The application's debug output, switched by the main bundle's Info.plist at every call.

// The Info.plist's "DEBUG_VALUE" is the integer 1.
bool isDebugFlagSet();
// One printf-style line of at most 255 bytes to the system log, only when the debug switch is on. Never pass
// a device login or password.
void DebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// With "WRITE_SETTINGS_FILE" set to "1", keeps a copy of the status document as "GX.xml" in the per-user
// application-support folder (the install root is read-only); true when it was written.
bool saveGXXML(const QByteArray& document);
