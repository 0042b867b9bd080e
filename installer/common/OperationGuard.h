#pragma once

#include "platform/core/FileTree.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

// Where the operation library finds what a path names, and what it may do there. It hands out the folder
// that holds the entry, opened, and the entry's name in it, so that the library checks and changes the
// entry through descriptors (FileTree) and never acts on a path string again.
//
// The base guard serves the user's own session (the uninstaller): paths as the user names them, links on
// the way to the folder followed, the entry itself never. The install tool installs its own guard
// (TrustedPaths), which walks from the opened system root without following any link and refuses what lies
// outside the folders that the installation put in place.
class OperationGuard
{
public:
    enum class Access {
        Inspect, // existence, kind, listing
        Read,    // a data file's contents
        Change,  // remove, copy onto, change owner or mode
        Create,  // make, with the folders missing on the way
        Source,  // copy or unpack from
        Run,     // start as a program
    };

    // An entry named by a path: the folder that holds it, opened, and the entry's name there.
    struct Place
    {
        Descriptor folder;
        QByteArray name;
    };

    virtual ~OperationGuard() = default;

    // The place of path for that access; nothing (and a refusal) when the library may not go there.
    virtual std::optional<Place> locate(const QString& path, Access access);
    // What a copy, an unpacking or a change of a tree, opened for that access, may touch.
    virtual FileTree::Rules rules(Access access);
    // Whom owners and groups may be given to: root, and the user the library acts for.
    virtual uid_t callerUser() const;
    virtual gid_t callerGroup() const;
    // Notes something the library refused to do.
    virtual void refuse(const QString& what);
    // How many refusals were noted so far: a test that sees the count change knows nothing of the answer.
    virtual int refusalCount() const { return 0; }
    // Notes a write that failed (a full disk, the file size limit), with its errno value: the operation it
    // belongs to ends there, having removed the file it was writing.
    virtual void writeFailed(const QString& what, int error);
    // How many writes failed so far under this guard: an operation that sees the count change ends.
    int writeFailures() const { return m_writeFailures; }

    // What a step left undone.
    enum class Undone { NotRemoved, NotCopied, NotChanged, NotMade, NotUnpacked, NotRun };
    // Notes that a step left the entry at path (as the step named it) undone, with the cause ("sub/file:
    // Operation not permitted") and its errno value: the run has failed, and says what is left.
    virtual void leftUndone(Undone what, const QString& path, const QString& cause, int error);

    // The user or group id an owner or group text names (a name or a number), when it may be given;
    // otherwise nothing, and a refusal.
    std::optional<uid_t> owner(const QString& text);
    std::optional<gid_t> group(const QString& text);

    // The installed guard, else the session's.
    static OperationGuard& current();
    // The installed guard; nullptr when the library runs in the user's session.
    static OperationGuard* installed();
    // Installs a guard for the whole process (not owned); nullptr restores the session's.
    static void install(OperationGuard* guard);

private:
    int m_writeFailures = 0;
};
