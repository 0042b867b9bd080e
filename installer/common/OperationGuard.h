#pragma once

#include <QString>

#include <optional>

// What the operation library may do to a path. The uninstaller installs none and its paths are taken as they
// are; the install tool, which runs as root, installs one that resolves system paths under its system root
// and refuses everything outside the folders that the installation put in place.
class OperationGuard
{
public:
    enum class Access {
        Inspect, // existence, kind, listing
        Read,    // a file's contents
        Change,  // make, copy into, remove, change owner or mode
        Run,     // start as a program
    };

    virtual ~OperationGuard() = default;

    // The path to act on, or nothing when the library may not do that to it.
    virtual std::optional<QString> admit(const QString& path, Access access) = 0;

    // The installed guard; nullptr when none.
    static OperationGuard* installed();
    // Installs a guard for the whole process (not owned); nullptr removes it.
    static void install(OperationGuard* guard);
    // The path itself without a guard, else the guard's answer.
    static std::optional<QString> check(const QString& path, Access access);
};
