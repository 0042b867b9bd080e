#pragma once

#include <QString>

// Absolute system paths ("/Library/Printers/...", "/Applications/...") are kept as the system writes them and
// resolved under one root: $NEXOLT_SYSTEM_ROOT, else the installation's (/opt/nexolt unless the build chose
// another).
class SystemRoot
{
public:
    // The environment variable that names the root.
    static constexpr const char* kEnvironmentVariable = "NEXOLT_SYSTEM_ROOT";

    static QString path();
    // The installation's own root, which the build chose (NEXOLT_INSTALL_SYSTEM_ROOT).
    static QString installedPath();
    // The root followed by an absolute path; a relative path is returned unchanged.
    static QString resolve(const QString& absolutePath);
};
