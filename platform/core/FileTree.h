#pragma once

#include "platform/core/Descriptor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/stat.h>

// Files and folders reached and changed through descriptors only: a path is walked one component at a time
// from an opened folder with openat(O_NOFOLLOW | O_DIRECTORY), and what a walk checked is what it changes
// (unlinkat on the folder it opened, fchown and fchmod on the entry it opened), so nothing can be swapped
// for a link in between. Inside a tree a link is never followed: it is removed, copied or left alone as the
// link itself. Nothing is opened for reading before it was checked: an entry is first opened as a path only
// (O_PATH | O_NOFOLLOW, which opens no device, FIFO or socket and follows no link), its status taken on that
// descriptor, and only a regular file or a folder is then opened for reading through it. A file is written
// under a new hidden name beside its place and renamed into it at the end, so that a write that fails leaves
// the old file as it was and nothing half-written behind. Whatever the walker makes gets no set-id, sticky
// or other-writable bit. Trees deeper than kDeepestTree are not walked (what lies deeper is left and told as
// ELOOP). A walk keeps a few hundred bytes on the stack per level and its buffers on the heap, so it runs
// within a small stack. Every call blocks on the file system; any thread.
class FileTree
{
public:
    static constexpr int kDeepestTree = 128;

    // How descend() goes down.
    struct Walk
    {
        // Links on the way are followed: only for paths that the user names in their own session.
        bool followLinks = false;
        // Missing folders are made (mode 0755).
        bool createMissing = false;
        // Each folder opened on the way (not the one the walk starts from) must pass this, when set.
        std::function<bool(const struct stat&)> admitFolder;
    };

    // What a copy or a change of a tree may touch.
    struct Rules
    {
        // Everything read as a source must belong to root (or this process's user) and be writable by
        // nobody else: what an unprivileged user could have written is never copied, unpacked or run.
        bool trustedSourcesOnly = false;
        // Told of every entry that a rule left alone, with the reason.
        std::function<void(const QByteArray& name, const char* reason)> refused;
        // Told of a write that failed (a full disk, the file size limit), with its errno value; the copy
        // ends there.
        std::function<void(const QByteArray& name, int error)> writeFailed;
        // Told of every entry that a removal, copy or change left as it was because a call failed, by its
        // path below the entry the walk began at (empty for that entry itself), with the errno value. A
        // folder whose contents were told of is not told of again.
        std::function<void(const QByteArray& path, int error)> failed;
    };

    // Called for each entry of a tree opened by changeTree(): 0 when the change was made, the errno value
    // when it failed, kRefused when a rule refused it (and told rules.refused).
    using Change = std::function<int(int fd, const struct stat& info)>;
    static constexpr int kRefused = -1;

    // The components of a path, empty ones dropped.
    static QList<QByteArray> components(const QString& path);
    // A name that can stand as one component: not empty, ".", ".." and without "/".
    static bool isPlainName(const QByteArray& name);
    // The folder at path, opened as named (links on the way followed); for a base that the caller trusts.
    static Descriptor openFolder(const QString& path);
    // The folder reached from folder through components, each opened without following a link unless the
    // walk says so. Invalid (errno set) when a component is missing, a link, no folder or not admitted.
    static Descriptor descend(int folder, const QList<QByteArray>& components, const Walk& walk);
    static Descriptor descend(int folder, const QList<QByteArray>& components);
    // The folder folder/name, never through a link.
    static Descriptor openFolderAt(int folder, const QByteArray& name);
    // The entry's own status (a link is not followed).
    static std::optional<struct stat> statusAt(int folder, const QByteArray& name);
    // folder/name opened as a path only (O_PATH | O_NOFOLLOW | O_CLOEXEC): for taking its status, never its
    // contents; a final link is opened as the link. name may hold "/" (a path from folder, or AT_FDCWD).
    static Descriptor openPath(int folder, const QByteArray& name);
    // The file or folder that pathFd (openPath) holds, whose status `checked` was taken on it, opened for
    // reading through that descriptor: the very file checked, whatever its name now leads to. Invalid (errno
    // set) for any other kind: no device, FIFO or socket is ever opened.
    static Descriptor reopenForReading(int pathFd, const struct stat& checked);
    // Makes pattern as a new file inside the folder (never an existing one, never through a link), readable
    // and writable by its owner alone: every "X" of its last component is replaced by a random letter or
    // digit. Its descriptor, and its name in *name; invalid, errno set, when it cannot.
    static Descriptor createUnique(int folder, const QByteArray& pattern, QByteArray* name);
    // A new empty file in the folder under a random hidden name, for a file that is renamed into its place
    // once written whole.
    static Descriptor createTemporaryFile(int folder, QByteArray* name);
    // The folder's entry names, without "." and "..", sorted.
    static QList<QByteArray> namesIn(int folder);
    // The bytes of folder/name, a regular file (no link) of at most `largest` bytes.
    static std::optional<QByteArray> readAt(int folder, const QByteArray& name, qint64 largest);
    // Everything an opened file holds, when that is at most `largest` bytes.
    static std::optional<QByteArray> readAll(int fd, qint64 largest);

    // Makes the folder folder/name (mode 0755); false when something stands there already.
    static bool makeFolder(int folder, const QByteArray& name);
    // Removes folder/name: a file or link, or a folder with everything below it. True when nothing is left;
    // what is left is told to rules.failed.
    static bool removeEntry(int folder, const QByteArray& name, const Rules& rules);
    static bool removeEntry(int folder, const QByteArray& name);
    // Removes every entry of the folder but those named in kept; true when nothing else is left.
    static bool removeEntries(int folder, const QList<QByteArray>& kept);
    // Copies fromFolder/fromName (a file, a link as a link, or a folder with everything below it) to
    // toFolder/toName: an existing file there is replaced (a new file renamed over it), an existing folder
    // is copied into. True when everything was copied; a write that fails ends the copy (rules.writeFailed),
    // and every other entry that could not be copied is told to rules.failed.
    static bool copyEntry(int fromFolder, const QByteArray& fromName, int toFolder, const QByteArray& toName,
        const Rules& rules);
    // Calls change for folder/name and, for a folder, for everything below it (a folder before its
    // entries), each opened without following a link. Links are left alone; a file with more than one name
    // is refused (changing it would change a file elsewhere), and so is anything that is neither a file nor
    // a folder. True when every change was made; an entry whose change failed is told to rules.failed.
    static bool changeTree(int folder, const QByteArray& name, const Change& change, const Rules& rules);

    // A mode without set-id, sticky and other-writable bits.
    static mode_t safeMode(mode_t mode);
    // Owned by root or by this process's user, and writable by nobody else.
    static bool isTrusted(const struct stat& info);

    // Views of the user's own paths for unprivileged code; the last component is never followed.
    static std::optional<struct stat> status(const QString& path);
    static bool exists(const QString& path) { return status(path).has_value(); }
    static bool isDirectory(const QString& path);
    static bool isRegularFile(const QString& path);
    // The folder's entry names, sorted; empty when it is no folder or a link.
    static QStringList entries(const QString& folder);
    // removeEntry() of the path's last component, inside its folder opened as named.
    static bool removeTree(const QString& path);
};
