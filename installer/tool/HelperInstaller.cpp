#include "installer/tool/HelperInstaller.h"

#include "installer/authorization/HelperConstants.h"
#include "installer/authorization/HelperUnits.h"
#include "installer/common/InstallerConstants.h"
#include "installer/common/TemporaryFile.h"
#include "installer/common/ToolRunner.h"
#include "platform/core/FileTree.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <systemd/sd-daemon.h>

namespace {

constexpr const char* kSystemctl = "/bin/systemctl";
constexpr mode_t kUnitMode = 0644;

// A value the tool's failure line can carry.
int carried(int error)
{
    return error > 0 && error <= Installer::kLargestCarriedErrno ? error : EIO;
}

// Every folder opened on the way must be root's alone; missing ones are made (root's, 0755) when asked.
Descriptor walkTrusted(int root, const QList<QByteArray>& components, bool createMissing)
{
    FileTree::Walk walk;
    walk.admitFolder = &FileTree::isTrusted;
    walk.createMissing = createMissing;
    return FileTree::descend(root, components, walk);
}

// Writes every byte, again after interruptions: 0, or the errno value of the write that failed (with
// SIGXFSZ ignored, a write past the file size limit fails with EFBIG).
int writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n
            = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        written += n;
    }
    return 0;
}

// folder/name replaced, in one rename, by a new file that holds bytes: readers see the old unit or the new
// one whole, and whatever stood at the name (a link, say) is replaced, never written through. A write that
// fails removes the new file and gives its errno value.
int replaceAt(int folder, const QByteArray& name, const QByteArray& bytes)
{
    QByteArray temporary;
    const Descriptor fd = TemporaryFile::createAt(
        folder, QLatin1Char('.') + QFile::decodeName(name) + ".XXXXXXXX", &temporary);
    if (!fd.isValid())
        return carried(errno);
    int error = writeAll(fd.get(), bytes);
    if (error == 0 && ::fchmod(fd.get(), kUnitMode) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd.get()) != 0)
        error = errno;
    if (error == 0 && ::renameat(folder, temporary.constData(), folder, name.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(folder, temporary.constData(), 0);
        return carried(error);
    }
    ::fsync(folder);
    return 0;
}

} // namespace

HelperInstaller::Systemd HelperInstaller::Systemd::system()
{
    return {[] { return ::sd_booted() > 0; },
        [](const QStringList& arguments) {
            return ToolRunner::run(
                       QString::fromLatin1(kSystemctl), arguments, ToolRunner::Output::ToStandardError)
                == 0;
        },
        HelperUnits::packagedUnitFolder()};
}

HelperInstaller::HelperInstaller(QString systemRoot, Systemd systemd)
    : m_root(std::move(systemRoot)), m_systemd(std::move(systemd))
{ }

QList<QByteArray> HelperInstaller::helperComponents(const QString& bundleID)
{
    return FileTree::components(Installer::kPrivilegedHelperToolsFolder)
        << QFile::encodeName(bundleID) << QFile::encodeName(Installer::kHelperToolName);
}

int HelperInstaller::enable(const QString& bundleID, QString* note)
{
    if (!HelperUnits::isBundleIdentifier(bundleID))
        return EINVAL;
    const QString socketName = bundleID + Helper::kSocketUnitSuffix;
    const QString serviceName = bundleID + Helper::kServiceUnitSuffix;
    const QByteArray socketUnit = HelperUnits::socketUnit(bundleID, m_root);
    const QByteArray serviceUnit = HelperUnits::serviceUnit(bundleID, m_root);
    if (socketUnit.isEmpty() || serviceUnit.isEmpty())
        return EINVAL;

    const Descriptor root = FileTree::openFolder(m_root);
    struct stat info
    { };
    if (!root.isValid() || ::fstat(root.get(), &info) != 0 || !FileTree::isTrusted(info))
        return EACCES;
    if (const int error = checkHelper(root.get(), bundleID))
        return error;

    if (packagedUnitIs(socketName, socketUnit) && packagedUnitIs(serviceName, serviceUnit)) {
        if (!m_systemd.isRunning()) {
            *note = QStringLiteral("The helper's units are in place but not enabled, as systemd is not "
                                   "running: an administrator enables them with systemctl enable --now %1")
                        .arg(socketName);
            return 0;
        }
        return m_systemd.systemctl({QStringLiteral("enable"), QStringLiteral("--now"), socketName}) ? 0
                                                                                                    : EIO;
    }

    const Descriptor jobs
        = walkTrusted(root.get(), FileTree::components(Installer::kLaunchDaemonsFolder), true);
    if (!jobs.isValid())
        return EACCES;
    if (const int error = replaceAt(jobs.get(), QFile::encodeName(socketName), socketUnit))
        return error;
    if (const int error = replaceAt(jobs.get(), QFile::encodeName(serviceName), serviceUnit))
        return error;

    const QStringList units {HelperUnits::unitPath(bundleID, Helper::kSocketUnitSuffix, m_root),
        HelperUnits::unitPath(bundleID, Helper::kServiceUnitSuffix, m_root)};
    if (!m_systemd.isRunning()) {
        *note = QStringLiteral(
            "The helper's units are in place but not enabled, as systemd is not running: an "
            "administrator enables them with systemctl link %1 and systemctl enable --now %2")
                    .arg(units.join(QLatin1Char(' ')), socketName);
        return 0;
    }
    if (!m_systemd.systemctl(QStringList {QStringLiteral("link")} + units)
        || !m_systemd.systemctl({QStringLiteral("enable"), QStringLiteral("--now"), socketName}))
        return EIO;
    return 0;
}

bool HelperInstaller::packagedUnitIs(const QString& name, const QByteArray& unit) const
{
    if (m_systemd.packagedUnits.isEmpty())
        return false;
    // The system's unit folder, never one a caller named: nobody but root may change what lies in it.
    const Descriptor folder = FileTree::openFolder(m_systemd.packagedUnits);
    struct stat info
    { };
    if (!folder.isValid() || ::fstat(folder.get(), &info) != 0 || !FileTree::isTrusted(info))
        return false;
    const QByteArray fileName = QFile::encodeName(name);
    const std::optional<struct stat> file = FileTree::statusAt(folder.get(), fileName);
    return file && FileTree::isTrusted(*file)
        && FileTree::readAt(folder.get(), fileName, unit.size()) == std::optional<QByteArray>(unit);
}

int HelperInstaller::checkHelper(int root, const QString& bundleID) const
{
    // Checked by name: nobody but root can change what lies on a way that is root's alone, and systemd
    // will start the helper by that same name.
    QList<QByteArray> place = helperComponents(bundleID);
    const QByteArray name = place.takeLast();
    const Descriptor folder = walkTrusted(root, place, false);
    if (!folder.isValid())
        return errno == ENOENT ? ENOENT : EACCES;
    const std::optional<struct stat> helper = FileTree::statusAt(folder.get(), name);
    if (!helper)
        return ENOENT;
    return S_ISREG(helper->st_mode) && FileTree::isTrusted(*helper) && (helper->st_mode & S_IXUSR) ? 0
                                                                                                   : EACCES;
}
