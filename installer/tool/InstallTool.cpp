#include "installer/tool/InstallTool.h"

#include "installer/common/Common.h"
#include "installer/common/FileTree.h"
#include "installer/common/InstallerConstants.h"
#include "installer/common/ParameterFile.h"
#include "installer/tool/InstallToolConstants.h"
#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

extern char** environ;

namespace {

bool isBundleIdentifier(const QString& text)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.-]*$"));
    return text.size() <= InstallToolPolicy::kLongestBundleIdentifier && identifier.match(text).hasMatch();
}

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
    const QByteArray caller = qgetenv(InstallToolPolicy::kCallerVariable);
    ::clearenv();
    ::setenv("PATH", InstallToolPolicy::kEnvironmentPath, 1);
    ::setenv("LC_ALL", "C", 1);
    ::setenv("HOME", "/", 1);
    ::setenv("NEXOLT_SYSTEM_ROOT", QFile::encodeName(systemRoot).constData(), 1);
    if (!caller.isEmpty())
        ::setenv(InstallToolPolicy::kCallerVariable, caller.constData(), 1);
}

InstallTool::InstallTool(QString systemRoot, uid_t caller, FILE* output)
    : m_guard(std::move(systemRoot),
        QStringList(
            InstallToolPolicy::kTrustedPrefixes.cbegin(), InstallToolPolicy::kTrustedPrefixes.cend())),
      m_caller(caller), m_output(output)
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
            [this](
                const QVariantMap& operation) { Common::performChangeOwner(operation, m_parameterFile); }},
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
    if (arguments.size() == InstallToolPolicy::kEnableArgumentCount
        && arguments.first() == Installer::kEnableCommand) {
        // There is no on-demand helper to enable: the tool itself is the whole privileged part.
        finish(isBundleIdentifier(arguments.at(1)) ? 0 : EINVAL);
        return 0;
    }
    if (arguments.size() == InstallToolPolicy::kInstallArgumentCount
        && arguments.first() == Installer::kInstallCommand) {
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
    m_parameterFile = arguments.at(5);
    m_applicationFolder = arguments.at(6);
    if (!isBundleIdentifier(arguments.at(1)) || !arguments.at(2).isEmpty())
        return EINVAL;
    if (!m_guard.admitCallerFile(operationsList, m_caller)
        || !m_guard.admitCallerFile(m_parameterFile, m_caller))
        return EACCES;

    // The parameter file names the user the files are handed back to: it must be the caller.
    const std::optional<QByteArray> parameterText
        = FileTree::readFile(m_parameterFile, ParameterFile::kLargestFile);
    const QVariantMap parameters = ParameterFile::parse(parameterText.value_or(QByteArray()));
    if (parameters.value(Installer::kCurrentUserKey).toString() != userName(m_caller)
        || parameters.value(Installer::kCurrentUserGroupKey).toString()
            != QString::number(groupOf(m_caller))) {
        m_guard.refuse(QStringLiteral("parameters ") + m_parameterFile);
        return EACCES;
    }

    OperationGuard::install(&m_guard);
    m_listFolder = QFileInfo(operationsList).path();
    perform(readOperations(operationsList), 0);
    OperationGuard::install(nullptr);
    return m_guard.refusals().isEmpty() ? 0 : EPERM;
}

QVariantList InstallTool::readOperations(const QString& path)
{
    const std::optional<QString> admitted = OperationGuard::check(path, OperationGuard::Access::Read);
    const std::optional<QByteArray> bytes
        = admitted ? FileTree::readFile(*admitted, kLargestOperationsList) : std::nullopt;
    if (!bytes) {
        m_guard.refuse(QStringLiteral("list ") + path);
        return {};
    }
    const QVariantList operations
        = PropertyList::fromData(*bytes).toMap().value(Installer::kOperationsKey).toList();
    if (operations.size() > kMostOperations) {
        m_guard.refuse(QStringLiteral("list ") + path);
        return {};
    }
    return operations;
}

void InstallTool::perform(const QVariantList& operations, int depth)
{
    for (const QVariant& entry : operations) {
        QVariantMap operation = entry.toMap();
        const QString kind = operation.value(Installer::kOperationKey).toString();
        if (!operation.contains(Installer::kInstallerPathKey) && !m_applicationFolder.isEmpty())
            operation.insert(Installer::kInstallerPathKey, m_applicationFolder);

        if (kind == InstallToolPolicy::kOperationsOperation && depth == 0) {
            // A component's own list, named relative to the common list's folder or by a path of the
            // caller's.
            QString path = operation.value(Installer::kPathKey).toString();
            if (!path.startsWith(QLatin1Char('/')))
                path = m_listFolder + QLatin1Char('/') + path;
            const bool relativeSafe = !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
            if (relativeSafe && m_guard.admitCallerFile(path, m_caller))
                perform(readOperations(path), depth + 1);
            else
                m_guard.refuse(QStringLiteral("list ") + path);
            continue;
        }
        if (std::find(InstallToolPolicy::kSessionOnlyOperations.cbegin(),
                InstallToolPolicy::kSessionOnlyOperations.cend(), kind)
            != InstallToolPolicy::kSessionOnlyOperations.cend())
            continue;
        const auto handler = m_handlers.find(kind);
        if (handler == m_handlers.end()) {
            m_guard.refuse(QStringLiteral("operation ") + kind);
            continue;
        }
        handler->second(operation);
    }
}

void InstallTool::finish(int error)
{
    for (const QString& refusal : m_guard.refusals())
        std::fprintf(stderr, "InstallTool: refused %s\n", qUtf8Printable(refusal));
    if (error == 0)
        std::fputs(Installer::kSuccessLine, m_output);
    else
        std::fprintf(m_output, Installer::kFailureLineFormat, error);
    std::fflush(m_output);
}
