/*
 * Splits a path into an opened parent folder and a last name, and decides which owners and groups
 * may be given away. This base behaviour drops refusals and undone steps and only counts failed
 * writes; a guard set through install() can override the virtual methods. Callers reach the active
 * guard through current(), which falls back to one shared session object.
 */
#include "installer/common/OperationGuard.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

std::atomic<OperationGuard*> gInstalled {nullptr};

// A decimal id, or the id of the name that the look-up finds.
template <typename Id, typename LookUp> std::optional<Id> idOf(const QString& text, LookUp lookUp)
{
    bool number = false;
    const uint value = text.toUInt(&number);
    if (number)
        return static_cast<Id>(value);
    // The encoded name is a temporary that lives until the look-up returns, so the look-up must
    // hand back an id and keep no pointer to the text.
    return lookUp(QFile::encodeName(text).constData());
}

} // namespace

std::optional<OperationGuard::Place> OperationGuard::locate(const QString& path, Access access)
{
    if (path.isEmpty())
        return std::nullopt;
    // Cleaning works on the text alone: "/a/b/../c/" becomes "/a/c" before any folder is opened.
    const QString clean = QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    Place place;
    place.name = QFile::encodeName(clean.mid(slash + 1));
    if (!FileTree::isPlainName(place.name))
        return std::nullopt;
    // "/a/b" gives "/a", and "/a" gives "/" because at least one character is kept. A bare name
    // has no slash and uses the current folder.
    const QString parent = slash < 0 ? QStringLiteral(".") : clean.left(std::max<qsizetype>(slash, 1));
    // Only Create asks for missing parents to be made; the other kinds of access need the parent
    // to be there already.
    if (access == Access::Create) {
        const Descriptor start
            = FileTree::openFolder(parent.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : ".");
        FileTree::Walk walk;
        walk.followLinks = true;
        walk.createMissing = true;
        place.folder = FileTree::descend(start.get(), FileTree::components(parent), walk);
    } else {
        place.folder = FileTree::openFolder(parent);
    }
    if (!place.folder.isValid())
        return std::nullopt;
    return place;
}

FileTree::Rules OperationGuard::rules(Access)
{
    FileTree::Rules rules;
    // Both callbacks hold this guard's address, so the guard must outlive the rules. The calls are
    // virtual and reach an override.
    rules.refused = [this](const QByteArray& name, const char* reason) {
        refuse(QFile::decodeName(name) + QStringLiteral(": ") + QLatin1String(reason));
    };
    rules.writeFailed = [this](const QByteArray& name, int error) { writeFailed(QFile::decodeName(name), error); };
    return rules;
}

uid_t OperationGuard::callerUser() const
{
    return ::getuid();
}

gid_t OperationGuard::callerGroup() const
{
    return ::getgid();
}

void OperationGuard::refuse(const QString&)
{ }

void OperationGuard::writeFailed(const QString&, int)
{
    // The counter is private, so an override has to call this method for writeFailures() to
    // change.
    ++m_writeFailures;
}

void OperationGuard::leftUndone(Undone, const QString&, const QString&, int)
{ }

std::optional<uid_t> OperationGuard::owner(const QString& text)
{
    const std::optional<uid_t> id = idOf<uid_t>(text, [](const char* name) -> std::optional<uid_t> {
        const passwd* entry = ::getpwnam(name);
        return entry ? std::optional<uid_t>(entry->pw_uid) : std::nullopt;
    });
    // An unknown name ends in the same refusal as a forbidden id. Text that reads as a number is
    // never looked up as a name.
    if (id && (*id == 0 || *id == callerUser()))
        return id;
    refuse(QStringLiteral("owner ") + text);
    return std::nullopt;
}

std::optional<gid_t> OperationGuard::group(const QString& text)
{
    const std::optional<gid_t> id = idOf<gid_t>(text, [](const char* name) -> std::optional<gid_t> {
        const struct group* entry = ::getgrnam(name);
        return entry ? std::optional<gid_t>(entry->gr_gid) : std::nullopt;
    });
    if (id && (*id == 0 || *id == callerGroup()))
        return id;
    refuse(QStringLiteral("group ") + text);
    return std::nullopt;
}

OperationGuard& OperationGuard::current()
{
    static OperationGuard session;
    OperationGuard* guard = gInstalled.load();
    return guard ? *guard : session;
}

OperationGuard* OperationGuard::installed()
{
    return gInstalled.load();
}

void OperationGuard::install(OperationGuard* guard)
{
    // The guard must stay alive until another one or nullptr is installed, since current() hands
    // out a reference to it.
    gInstalled = guard;
}
