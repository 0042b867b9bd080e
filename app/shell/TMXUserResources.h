#pragma once

#include <QString>

// Files that the application writes beside its shipped resources. The install root is read-only, so they go
// to the per-user application-support folder, and readers look there before the bundle's resources.
class TMXUserResources
{
public:
    // Where a file of that name is written: the per-user application-support folder.
    static QString writablePath(const QString& fileName);
    // The per-user file when it exists, else the bundle's resource; null when neither exists.
    static QString pathForReading(const QString& fileName);
    // Creates the per-user folder when it is missing; false when it cannot.
    static bool makeWritableFolder();
};
