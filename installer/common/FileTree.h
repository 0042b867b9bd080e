#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>

// File-system primitives that never follow a symbolic link in the last component of a path, nor anywhere
// inside a tree that they walk: a link is examined, listed and removed as the link itself.
class FileTree
{
public:
    // lstat of the path; nothing when it does not exist.
    static std::optional<struct stat> status(const QString& path);
    static bool exists(const QString& path) { return status(path).has_value(); }
    static bool isDirectory(const QString& path);
    static bool isRegularFile(const QString& path);
    // The names in a folder (no "." and ".."), sorted as the original platform listed them; empty when the
    // path is no folder or is a link.
    static QStringList entries(const QString& folder);
    // Removes the file, link or folder with everything below it; true when nothing is left.
    static bool removeTree(const QString& path);
    // Makes the folder and its missing parents (mode 0755 less the umask); false when the path exists
    // already or a folder cannot be made.
    static bool makeDirectories(const QString& path);
    // The bytes of a regular file that is no link and holds at most `largest` bytes.
    static std::optional<QByteArray> readFile(const QString& path, qint64 largest);
    // At most the first count bytes of a regular file that is no link.
    static std::optional<QByteArray> readStart(const QString& path, qint64 count);
};
