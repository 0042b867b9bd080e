#include "installer/tool/InstallTool.h"

#include "installer/authorization/HelperConstants.h"
#include "installer/authorization/HelperUnits.h"
#include "installer/common/Common.h"
#include "installer/common/InstallerConstants.h"
#include "installer/common/ParameterFile.h"
#include "installer/tool/InstallToolConstants.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SystemRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <pwd.h>
#include <unistd.h>

namespace {

QString userName(uid_t uid)
{
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

gid_t groupOf(uid_t uid)
{
    const passwd* entry = ::getpwuid(uid);
    return entry ? entry->pw_gid : gid_t(-1);
}

// A value the failure line can carry (1 to 102); EIO for any other.
int carried(int error)
{
    return error > 0 && error <= Installer::kLargestCarriedErrno ? error : EIO;
}

bool isSessionOnly(const QString& kind)
{
    return std::find(InstallToolPolicy::kSessionOnlyOperations.cbegin(),
               InstallToolPolicy::kSessionOnlyOperations.cend(), kind)
        != InstallToolPolicy::kSessionOnlyOperations.cend();
}

} // namespace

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

void InstallTool::replaceEnvironment(const QString& systemRoot)
{
    ::clearenv();
    ::setenv("PATH", InstallToolPolicy::kEnvironmentPath, 1);
    ::setenv("LC_ALL", "C", 1);
    ::setenv("HOME", "/", 1);
    ::setenv(SystemRoot::kEnvironmentVariable, QFile::encodeName(systemRoot).constData(), 1);
}

InstallTool::InstallTool(QString systemRoot, uid_t caller, FILE* output)
    : m_caller(caller), m_output(output), m_guard(std::move(systemRoot),
                                              QStringList(InstallToolPolicy::kTrustedPrefixes.cbegin(),
                                                  InstallToolPolicy::kTrustedPrefixes.cend()),
                                              caller, groupOf(caller))
{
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
                // "_user" and "_group" stand for the caller the verified parameter file names; the file is
                // never read again.
                QVariantMap verified = operation;
                if (operation.value(Installer::kOwnerKey).toString() == Installer::kCurrentUserOwner)
                    verified.insert(Installer::kOwnerKey, m_user);
                if (operation.value(Installer::kGroupKey).toString() == Installer::kCurrentUserGroup)
                    verified.insert(Installer::kGroupKey, m_group);
                Common::performChangeOwner(verified, QString());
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

int InstallTool::run(const QStringList& arguments)
{
    std::fprintf(m_output, Installer::kPidLineFormat, static_cast<long>(::getpid()));
    std::fflush(m_output);
    const QString verb = arguments.value(0);
    if (arguments.size() == InstallToolPolicy::kEnableArgumentCount && verb == Installer::kEnableCommand) {
        finish(enableHelper(arguments.at(1)));
        return 0;
    }
    if (arguments.size() == InstallToolPolicy::kHelperInstallArgumentCount
        && verb == Installer::kInstallCommand) {
        finish(installHelper(arguments));
        return 0;
    }
    if (arguments.size() == InstallToolPolicy::kInstallArgumentCount && verb == Installer::kInstallCommand) {
        finish(install(arguments));
        return 0;
    }
    m_guard.refuse(QStringLiteral("verb ") + arguments.value(0));
    finish(EINVAL);
    return 0;
}

int InstallTool::install(const QStringList& arguments)
{
    // install BUNDLE-ID HELPER-PATH JOB-DESCRIPTION OPERATIONS-LIST PARAMETER-FILE APPLICATION-FOLDER
    const QString& operationsList = arguments.at(4);
    const QString& parameterFile = arguments.at(5);
    m_applicationFolder = arguments.at(6);
    if (!HelperUnits::isBundleIdentifier(arguments.at(1)) || !arguments.at(2).isEmpty())
        return EINVAL;

    // The parameter file names the user the files are handed back to: it must be the caller.
    const std::optional<QByteArray> parameterText
        = TrustedPaths::readCallerFile(parameterFile, m_caller, ParameterFile::kLargestFile);
    const QVariantMap parameters = ParameterFile::parse(parameterText.value_or(QByteArray()));
    m_user = parameters.value(Installer::kCurrentUserKey).toString();
    m_group = parameters.value(Installer::kCurrentUserGroupKey).toString();
    if (m_user.isEmpty() || m_user != userName(m_caller) || m_group != QString::number(groupOf(m_caller))) {
        m_guard.refuse(QStringLiteral("parameters ") + parameterFile);
        return EACCES;
    }

    // Every list is read, whole and once, before anything is done.
    m_listFolder = QFileInfo(operationsList).path();
    const std::optional<QVariantList> operations = readOperations(operationsList, true);
    if (!operations)
        return EACCES;

    OperationGuard::install(&m_guard);
    perform(*operations);
    OperationGuard::install(nullptr);
    // A write that failed (a full disk, the file size limit) is told by its own errno value.
    if (m_guard.firstWriteError() != 0)
        return carried(m_guard.firstWriteError());
    return m_guard.refusals().isEmpty() ? 0 : EPERM;
}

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
    if (PropertyList::fromData(*description).toMap().value(Helper::kLabelKey).toString() != bundleID) {
        m_guard.refuse(QStringLiteral("job description ") + job);
        return EINVAL;
    }
    return enableHelper(bundleID);
}

int InstallTool::enableHelper(const QString& bundleID)
{
    QString note;
    const int error = HelperInstaller(m_guard.systemRoot(), m_systemd).enable(bundleID, &note);
    if (error)
        m_guard.refuse(QStringLiteral("helper units of ") + bundleID);
    if (!note.isEmpty())
        std::fprintf(m_output, "%s\n", qUtf8Printable(note));
    return error;
}

std::optional<QVariantList> InstallTool::readOperations(const QString& path, bool expandLists)
{
    const std::optional<QByteArray> bytes
        = TrustedPaths::readCallerFile(path, m_caller, kLargestOperationsList);
    if (!bytes)
        return std::nullopt;
    const QVariantList operations
        = PropertyList::fromData(*bytes).toMap().value(Installer::kOperationsKey).toList();
    QVariantList expanded;
    for (const QVariant& entry : operations) {
        const QVariantMap operation = entry.toMap();
        if (!expandLists
            || operation.value(Installer::kOperationKey).toString()
                != InstallToolPolicy::kOperationsOperation) {
            expanded.append(entry);
            continue;
        }
        // A component's own list, named relative to the common list's folder or by a path of the caller's:
        // data like the list itself, one level deep.
        QString listPath = operation.value(Installer::kPathKey).toString();
        if (!listPath.startsWith(QLatin1Char('/')))
            listPath = m_listFolder + QLatin1Char('/') + listPath;
        const std::optional<QVariantList> component
            = listPath.split(QLatin1Char('/')).contains(QStringLiteral(".."))
            ? std::nullopt
            : readOperations(listPath, false);
        if (component)
            expanded += *component;
        else
            m_guard.refuse(QStringLiteral("list ") + listPath);
    }
    if (expanded.size() > kMostOperations) {
        m_guard.refuse(QStringLiteral("list ") + path);
        return QVariantList();
    }
    return expanded;
}

void InstallTool::perform(const QVariantList& operations)
{
    int step = 0;
    for (const QVariant& entry : operations) {
        QVariantMap operation = entry.toMap();
        const QString kind = operation.value(Installer::kOperationKey).toString();
        if (!operation.contains(Installer::kInstallerPathKey) && !m_applicationFolder.isEmpty())
            operation.insert(Installer::kInstallerPathKey, m_applicationFolder);
        const auto handler = m_handlers.find(kind);
        if (handler != m_handlers.end())
            handler->second(operation);
        else if (!isSessionOnly(kind))
            m_guard.refuse(QStringLiteral("operation ") + kind);
        if (m_stepHook)
            m_stepHook(++step);
    }
}

void InstallTool::finish(int error)
{
    for (const QString& refusal : m_guard.refusals())
        std::fprintf(stderr, "InstallTool: refused %s\n", qUtf8Printable(refusal));
    for (const QString& failure : m_guard.failedWrites())
        std::fprintf(stderr, "InstallTool: could not write %s\n", qUtf8Printable(failure));
    if (error == 0)
        std::fputs(Installer::kSuccessLine, m_output);
    else
        std::fprintf(m_output, Installer::kFailureLineFormat, error);
    std::fflush(m_output);
}
