/*
 * Carries out one command line as root and reports the outcome as text lines. run() picks the
 * verb; each verb's method gives an errno value, zero for success, and finish() turns that and the
 * gathered notes into the closing lines. The guard m_guard is shared state: it resolves paths,
 * collects refusals and holds the error that decides whether a removal succeeded. A removal takes
 * its lists from Installation, and perform() finds a handler for each operation by kind; the
 * library's functions then run while the guard is registered.
 */
#include "installer/tool/InstallTool.h"

#include "installer/authorization/HelperConstants.h"
#include "installer/authorization/HelperUnits.h"
#include "installer/common/Common.h"
#include "installer/common/ComponentTable.h"
#include "installer/common/InstallerConstants.h"
#include "installer/common/OperationsList.h"
#include "installer/tool/InstallToolConstants.h"
#include "installer/tool/Installation.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/SystemRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>

#include <pwd.h>
#include <syslog.h>
#include <unistd.h>

namespace {

// A value the failure line can carry (1 to 102); EIO for any other.
int carried(int error)
{
    // Zero and negative values are out of range as well, so a failure line never carries 0. The
    // system log gets the real number, the caller only this one.
    return error > 0 && error <= Installer::kLargestCarriedErrno ? error : EIO;
}

bool isSessionOnly(const QString& kind)
{
    return std::find(InstallToolPolicy::kSessionOnlyOperations.cbegin(),
               InstallToolPolicy::kSessionOnlyOperations.cend(), kind)
        != InstallToolPolicy::kSessionOnlyOperations.cend();
}

// A choice of components: names of the table, each once, at least one.
bool isChoice(const QStringList& names)
{
    const auto named = [](const QString& name) {
        const std::span<const ComponentTable::Component> all = ComponentTable::all();
        return std::any_of(all.begin(), all.end(), [&name](const auto& c) { return c.name == name; });
    };
    // An empty list fails first. The set drops repeats, so [A, B, A] has 3 names but only 2 in the
    // set and is no choice.
    return !names.isEmpty() && std::all_of(names.cbegin(), names.cend(), named)
        && QSet<QString>(names.cbegin(), names.cend()).size() == names.size();
}

// A line of the result: its text, control characters made blanks and cut to fit the reader's lines.
QByteArray line(const char* prefix, const QString& text)
{
    QString printable = text;
    // A newline in a file name would otherwise start a line of its own in a result that is made of
    // lines.
    for (QChar& c : printable)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    // The prefix counts towards the limit, which is in bytes of UTF-8 rather than characters. The
    // one byte held back is for the newline.
    QByteArray bytes = prefix + printable.toUtf8();
    bytes.truncate(Installer::kLargestOutputLine - 1);
    return bytes + '\n';
}

} // namespace

// Goes up two folders from the tool and cuts the fixed folder off the end:
// /mnt/a/Library/PrivilegedHelperTools/x/InstallTool gives /mnt/a. With nothing in front the
// remainder is empty and becomes "/", so an empty result always means a tool in another place or
// with another file name.
QString InstallTool::systemRootOfTool(const QString& toolPath)
{
    // <root>/Library/PrivilegedHelperTools/<id>/InstallTool
    const QString helperTools = QFileInfo(QFileInfo(toolPath).path()).path();
    const QString expected = QDir::cleanPath(Installer::kPrivilegedHelperToolsFolder);
    if (!helperTools.endsWith(expected) || QFileInfo(toolPath).fileName() != Installer::kInstallToolName)
        return {};
    const QString root = helperTools.left(helperTools.size() - expected.size());
    return root.isEmpty() ? QStringLiteral("/") : root;
}

// Whatever the caller's environment holds is gone after this, PKEXEC_UID included, so anything
// needed from it must be read before the call.
void InstallTool::replaceEnvironment(const QString& systemRoot)
{
    ::clearenv();
    ::setenv("PATH", InstallToolPolicy::kEnvironmentPath, 1);
    ::setenv("LC_ALL", "C", 1);
    ::setenv("HOME", "/", 1);
    ::setenv(SystemRoot::kEnvironmentVariable, QFile::encodeName(systemRoot).constData(), 1);
}

// A root /srv/stage/opt/app for an installation made for /opt/app gives /srv/stage. An
// installation made for "/" gives the root itself, and equal paths give "/". An empty or relative
// madeForRoot gives an empty result, and remove() then admits no path outside the root.
QString InstallTool::outsideBase(const QString& systemRoot, const QString& madeForRoot)
{
    // Both are brought to the same form, since a trailing slash or a ".." would defeat the
    // comparisons below.
    const QString root = QDir::cleanPath(systemRoot);
    const QString madeFor = QDir::cleanPath(madeForRoot);
    if (!madeFor.startsWith(QLatin1Char('/')))
        return {};
    if (root == madeFor)
        return QStringLiteral("/");
    // Needs its own case: a cleaned root other than "/" has no trailing slash, so the suffix test
    // below would fail for it.
    if (madeFor == QLatin1String("/"))
        return root;
    // madeFor begins with "/": what stands before it in the root is whole folders.
    if (root.size() > madeFor.size() && root.endsWith(madeFor))
        return root.left(root.size() - madeFor.size());
    return {};
}

// Looks the caller up in the user database and fills the table of operations. The table's
// ChangeOwner entry keeps a pointer to this object, so the tool must stay where it was built for
// as long as it is used.
InstallTool::InstallTool(QString systemRoot, uid_t caller, Output output)
    : m_caller(caller), m_output(std::move(output)),
      m_guard(std::move(systemRoot),
          QStringList(
              InstallToolPolicy::kTrustedPrefixes.cbegin(), InstallToolPolicy::kTrustedPrefixes.cend()),
          caller,
          [caller] {
              const passwd* entry = ::getpwuid(caller);
              return entry ? entry->pw_gid : gid_t(-1);
          }()),
      m_systemVersion(SystemInfo::systemVersion())
{
    // For a user without an account both names stay empty, and remove() takes the empty m_user as
    // its sign to stop.
    if (const passwd* entry = ::getpwuid(caller)) {
        m_user = QString::fromLocal8Bit(entry->pw_name);
        m_group = QString::number(entry->pw_gid);
    }
    // The library's functions are bare function pointers; wrapping them gives them the same type
    // as the one handler that needs this object.
    const auto plain = [](void (*handler)(const QVariantMap&)) { return Handler(handler); };
    m_handlers = {
        {QStringLiteral("Unzip"), plain(&Common::performUnzip)},
        {QStringLiteral("Copy"), plain(&Common::performCopy)},
        {QStringLiteral("Delete"), plain(&Common::performDelete)},
        {QStringLiteral("RunScript"), plain(&Common::performRunScript)},
        {QStringLiteral("DeleteModelFolder"), plain(&Common::performDeleteModelFolder)},
        {QStringLiteral("DeleteShortcut"), plain(&Common::performDeleteShortcut)},
        {QStringLiteral("CreateFolder"), plain(&Common::performCreateFolder)},
        {InstallToolPolicy::kChangeOwnerOperation,
            [this](const QVariantMap& operation) {
                // "_user" and "_group" stand for the user pkexec names; no file says who that is.
                QVariantMap named = operation;
                // The placeholders are looked for in the original and replaced in the copy. The
                // user goes in by name, the group as a decimal number.
                if (operation.value(Installer::kOwnerKey).toString() == Installer::kCurrentUserOwner)
                    named.insert(Installer::kOwnerKey, m_user);
                if (operation.value(Installer::kGroupKey).toString() == Installer::kCurrentUserGroup)
                    named.insert(Installer::kGroupKey, m_group);
                Common::performChangeOwner(named, QString());
            }},
        {QStringLiteral("SetPermission"), plain(&Common::performSetPermission)},
        {QStringLiteral("UninstallQuillon"), plain(&Common::performUninstallQuillon)},
        {QStringLiteral("DeleteAutoSetup"), plain(&Common::performDeleteAutoSetup)},
        {QStringLiteral("DeleteZarvin"), plain(&Common::performDeleteZarvin)},
        {QStringLiteral("DeleteIfFolderIsEmpty"), plain(&Common::performDeleteIfFolderIsEmpty)},
        {QStringLiteral("DeleteNXM"), plain(&Common::performDeleteNXM)},
        {QStringLiteral("DeleteDependentFile"), plain(&Common::performDeleteDependentFile)},
        {QStringLiteral("RemoveLoginItem"), plain(&Common::performRemoveLoginItem)},
        {QStringLiteral("RemoveFromDock"), plain(&Common::performRemoveFromDock)},
        {QStringLiteral("CopyInstallFiles"), plain(&Common::performCopyInstallFiles)},
    };
}

// The exit status is 0 whether the verb succeeded or not; the outcome is told only by the result
// lines.
int InstallTool::run(const QStringList& arguments)
{
    // Goes out before the verb is looked at, so the caller has the process number even when the
    // command line is refused.
    m_output(QByteArray(Installer::kPidLinePrefix) + QByteArray::number(qint64(::getpid()))
        + Installer::kPidLineSuffix);
    // Without arguments this is an empty string, which matches no verb and ends in the refusal
    // below.
    const QString verb = arguments.value(0);
    syslog(LOG_NOTICE, "%s for user %ld", qUtf8Printable(verb.left(32)), long(m_caller));
    if (verb == Installer::kRemoveCommand) {
        finish(remove(arguments.mid(1)));
        return 0;
    }
    // The counts include the verb itself: 2 is "enable" and one identifier. "remove" has no fixed
    // count, so remove() checks its names.
    if (arguments.size() == InstallToolPolicy::kEnableArgumentCount && verb == Installer::kEnableCommand) {
        finish(enableHelper(arguments.at(1)));
        return 0;
    }
    if (arguments.size() == InstallToolPolicy::kHelperInstallArgumentCount
        && verb == Installer::kInstallCommand) {
        finish(installHelper(arguments));
        return 0;
    }
    // Recorded before finish(), which turns refusals into note lines; the caller thus sees which
    // verb was not accepted.
    m_guard.refuse(QStringLiteral("verb ") + verb);
    finish(EINVAL);
    return 0;
}

// Checks the choice and the user, reads the installation, then performs its operations. The early
// returns all come before the first operation, so in those cases nothing has been changed.
int InstallTool::remove(const QStringList& components)
{
    if (!isChoice(components)) {
        m_guard.refuse(QStringLiteral("components ") + components.join(QLatin1Char(',')));
        return EINVAL;
    }
    if (m_user.isEmpty()) {
        note(QStringLiteral("nothing was removed: user %1 is unknown").arg(m_caller));
        return EACCES;
    }
    // The lists are in memory once this is built, so the installation's own list can still be
    // carried out after an operation has deleted the archive.
    const Installation installation(m_guard.rootFolder(), m_guard.rootIsTrusted(), m_guard.systemRoot());
    switch (installation.state()) {
    case Installation::State::Read:
        break;
    case Installation::State::Missing:
        note(installation.problem());
        return ENOENT;
    case Installation::State::NotRootsAlone:
        note(installation.problem());
        return EACCES;
    case Installation::State::Unreadable:
        note(installation.problem());
        return EIO;
    }

    const int version = OperationsList::versionNumber(m_systemVersion);
    // Paths outside the root are admitted only when the base is known, and before the operations
    // that name them run.
    const QString base = outsideBase(m_guard.systemRoot(), installation.madeForRoot(version));
    if (!base.isEmpty())
        m_guard.admitOutside(base, installation.outsidePaths());
    QStringList missing;
    const QVariantList operations = installation.operationsFor(components, version, &missing);
    // The operations are functions that take only a map, so the guard reaches them through this
    // registration. It must stand before the first operation and is taken back after the last.
    OperationGuard::install(&m_guard);
    perform(operations);
    // The uninstaller goes last, with the last component, and only when everything else went.
    if (m_guard.error() == 0 && missing.isEmpty() && !componentsLeft())
        perform(installation.ownOperations(&missing));
    OperationGuard::install(nullptr);
    // Missing lists become refusals only here, which is why the condition for the own list tests
    // them apart from the guard's error. From here on they count in that error too.
    for (const QString& list : missing)
        m_guard.refuse(QStringLiteral("list ") + list);
    return m_guard.error();
}

// Checks that the arguments agree on one identifier and passes on nothing else: the job
// description's content is dropped after the comparison. An empty helper path skips the check of
// its place.
int InstallTool::installHelper(const QStringList& arguments)
{
    // install BUNDLE-ID HELPER-PATH JOB-DESCRIPTION
    const QString& bundleID = arguments.at(1);
    const QString& helper = arguments.at(2);
    const QString& job = arguments.at(3);
    if (!HelperUnits::isBundleIdentifier(bundleID))
        return EINVAL;
    // Nothing is taken from where the caller points: the helper named must be the one at its place.
    if (!helper.isEmpty() && m_guard.resolve(helper) != HelperInstaller::helperComponents(bundleID)) {
        m_guard.refuse(QStringLiteral("helper ") + helper);
        return EINVAL;
    }
    const std::optional<QByteArray> description
        = TrustedPaths::readCallerFile(job, m_caller, InstallToolPolicy::kLargestJobDescription);
    if (!description) {
        m_guard.refuse(QStringLiteral("job description ") + job);
        return EACCES;
    }
    // Data that is no dictionary, or has no label, gives an empty string here and is turned down
    // like a wrong label.
    if (PropertyList::fromData(*description).toMap().value(Helper::kLabelKey).toString() != bundleID) {
        m_guard.refuse(QStringLiteral("job description ") + job);
        return EINVAL;
    }
    return enableHelper(bundleID);
}

// Shared by "enable" and "install". Its text is written at once, without a prefix, so it comes
// before the lines of finish().
int InstallTool::enableHelper(const QString& bundleID)
{
    QString note;
    const int error = HelperInstaller(m_guard.systemRoot(), m_systemd).enable(bundleID, &note);
    if (error)
        m_guard.refuse(QStringLiteral("helper units of ") + bundleID);
    if (!note.isEmpty())
        m_output(line("", note));
    return error;
}

// Runs the operations in order and does not stop at a refused one; remove() reads the outcome from
// the guard. Lists are expanded one level only, so an "Operations" entry nested deeper has no
// handler and is refused here.
void InstallTool::perform(const QVariantList& operations)
{
    for (const QVariant& entry : operations) {
        QVariantMap operation = entry.toMap();
        const QString kind = operation.value(Installer::kOperationKey).toString();
        // The application folder is the installation's, where the uninstaller lies.
        if (!operation.contains(Installer::kInstallerPathKey))
            operation.insert(Installer::kInstallerPathKey, QString(Installer::kInstallationFolder));
        const auto handler = m_handlers.find(kind);
        if (handler != m_handlers.end())
            handler->second(operation);
        else if (!isSessionOnly(kind))
            m_guard.refuse(QStringLiteral("operation ") + kind);
        // Skipped and refused operations are counted too. The count is a member, so the own list
        // goes on from the number the components' operations reached.
        if (m_stepHook)
            m_stepHook(++m_step);
    }
}

bool InstallTool::componentsLeft()
{
    const std::optional<OperationGuard::Place> place
        = m_guard.locate(Installer::kInstallationFolder, OperationGuard::Access::Inspect);
    const Descriptor folder
        = place ? FileTree::openFolderAt(place->folder.get(), place->name) : Descriptor();
    // Only a folder that does not exist means nothing is left. Any other failure counts as
    // components left, which keeps the uninstaller in place.
    if (!folder.isValid())
        return errno != ENOENT;
    const QList<QByteArray> names = FileTree::namesIn(folder.get());
    // Stray files and folders that the table does not know do not hold the uninstaller back.
    return std::any_of(names.cbegin(), names.cend(), [&folder](const QByteArray& name) {
        const std::optional<struct stat> info = FileTree::statusAt(folder.get(), name);
        return info && S_ISDIR(info->st_mode) && ComponentTable::ofFolder(QFile::decodeName(name));
    });
}

void InstallTool::note(const QString& text)
{
    m_notes.append(text);
}

// Must come last in a run, since it gathers what the guard has recorded until then.
void InstallTool::finish(int error)
{
    QStringList notes = m_notes + m_guard.undone();
    for (const QString& refusal : m_guard.refusals())
        notes.append(QStringLiteral("refused: ") + refusal);
    // The log gets all the notes; the limit applies only to the caller's lines. With 3 notes above
    // it, the caller reads "and 3 more".
    for (const QString& text : notes)
        syslog(LOG_WARNING, "%s", qUtf8Printable(text));
    QByteArray lines;
    for (qsizetype i = 0; i < notes.size() && i < Installer::kMostNoteLines; ++i)
        lines += line(Installer::kNoteLinePrefix, notes.at(i));
    if (notes.size() > Installer::kMostNoteLines)
        lines += line(Installer::kNoteLinePrefix,
            QStringLiteral("and %1 more").arg(notes.size() - Installer::kMostNoteLines));
    if (error == 0) {
        lines += Installer::kSuccessLine;
        syslog(LOG_NOTICE, "done");
    } else {
        lines += QByteArray(Installer::kFailureLinePrefix) + ' ' + QByteArray::number(carried(error)) + '\n';
        syslog(LOG_WARNING, "failed: %s", std::strerror(error));
    }
    // Notes and outcome go out in one call, the outcome line last.
    m_output(lines);
}
