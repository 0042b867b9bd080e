/*
 * Builds the folder trees, operation lists and zip archives that the installer tests run against,
 * and records a tree's state for comparison. Operations start as maps from operation(), become
 * property-list text in listText() and are packed by InstalledSystem::setLists() into the
 * operations archive below a temporary root. The InstalledSystem constructor uses these same
 * helpers to lay out a whole installation with the default lists, so a test that needs other
 * operations calls setLists() afterwards.
 */
#include "tests/installer/InstallerFixture.h"

#include "platform/core/PropertyList.h"
#include "tests/support/ChildProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <pwd.h>

#include <sys/stat.h>

namespace installer::test {

// Parent folders are made first because opening a QFile does not create them. An existing file is
// replaced, and a short write throws like a failed open, so a test does not go on with half a
// file.
void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void writeList(const QString& path, const QVariantList& operations)
{
    writeFile(path, PropertyList::toXml(QVariantMap {{QStringLiteral("Operations"), operations}}));
}

QVariantMap operation(const QString& kind, const QString& path)
{
    return {{QStringLiteral("Operation"), kind}, {QStringLiteral("Path"), path}};
}

std::map<QString, FileState> snapshot(const QString& folder, const QStringList& skipped)
{
    std::map<QString, FileState> states;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The comparison is on text, not on path parts: skipping "/r/Fax" leaves out "/r/Fax"
        // itself and "/r/Fax/a", but "/r/FaxOld" as well.
        if (std::any_of(
                skipped.cbegin(), skipped.cend(), [&](const QString& s) { return path.startsWith(s); }))
            continue;
        // lstat describes a symbolic link itself, so a link that is swapped for a copy of its
        // target shows up as a change.
        struct stat info
        { };
        ::lstat(QFile::encodeName(path).constData(), &info);
        QFile file(path);
        QByteArray digest;
        // The type is checked before opening, since opening a FIFO could block. The digest stays
        // empty for folders, links and files that cannot be read.
        if (S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        // Times are not recorded: rewriting a file in place with the same bytes, mode and owner
        // leaves its state equal.
        states[path] = {
            info.st_mode, info.st_uid, info.st_gid, info.st_nlink, digest, QFileInfo(path).symLinkTarget()};
    }
    return states;
}

// Entries are written in the order given and parent folders are not added, so a caller that wants
// folder entries lists them, ahead of their contents.
void writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries)
{
    QDir().mkpath(QFileInfo(path).path());
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    if (archive_write_open_filename(zip, QFile::encodeName(path).constData()) != ARCHIVE_OK) {
        // Nothing else owns the handle, so it is released before the throw.
        archive_write_free(zip);
        throw std::runtime_error("cannot make " + path.toStdString());
    }
    for (const auto& [name, contents] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.toUtf8().constData());
        // The trailing slash alone decides: "CommonInstaller/" becomes a folder with mode 0755 and
        // no data, while "CommonInstaller/Operations/Operation.plist" becomes a file with mode
        // 0644.
        const bool folder = name.endsWith(QLatin1Char('/'));
        archive_entry_set_filetype(entry, folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, folder ? 0755 : 0644);
        // The size belongs to the entry's header, so it has to be set before archive_write_header;
        // the data that follows is held to it.
        archive_entry_set_size(entry, folder ? 0 : contents.size());
        archive_write_header(zip, entry);
        if (!folder)
            archive_write_data(zip, contents.constData(), static_cast<size_t>(contents.size()));
        archive_entry_free(entry);
    }
    archive_write_close(zip);
    archive_write_free(zip);
}

bool exists(const QString& path)
{
    // QFileInfo::exists follows links and is false for a dangling one; the second check still
    // counts such a link as present.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

QByteArray listText(const QVariantList& operations, const QVariantMap& more)
{
    QVariantMap list = more;
    // Inserted last, so the operations given replace an "Operations" key in `more`.
    list.insert(QStringLiteral("Operations"), operations);
    return PropertyList::toXml(list);
}

Lists driverLists(const QVariantList& operations)
{
    return {{"Operation.plist", listText({operation("Operations", "MAC_Printer/Uninstall.plist")})},
        {"MAC_Printer/Uninstall.plist", listText(operations)}};
}

// Without root the loop is not entered and this is a plain lookup. The result points to storage
// that getpwnam reuses, so a later lookup of a user may overwrite it.
const passwd* testCaller()
{
    constexpr const char* kName = "nexolt-caller";
    for (int attempt = 0; attempt < 20 && !::getpwnam(kName) && ::geteuid() == 0; ++attempt) {
        // Runs of other trees may make it at the same time; useradd then fails on its lock, and the user
        // is there a moment later.
        nexolt::testsupport::ChildProcess::run({"useradd", "--system", "--user-group", "--no-create-home",
                                                   "--shell", "/usr/sbin/nologin", kName},
            std::chrono::seconds(30));
        // Waits only while the user is still missing, which adds at most 20 times 100 ms, two
        // seconds, to the time useradd takes.
        if (!::getpwnam(kName))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return ::getpwnam(kName);
}

QStringList CollectedOutput::lines() const
{
    QStringList lines;
    for (const QByteArray& line : m_text.split('\n'))
        lines << QString::fromUtf8(line) + '\n';
    // Splitting "a\nb\n" gives "a", "b" and an empty piece after the last line feed, which is
    // dropped here. Text that ends in the middle of a line loses that unfinished part, and empty
    // text gives no lines.
    lines.removeLast();
    return lines;
}

// The common list names five component lists and then deletes one shared script itself. NXM's
// DeleteIfFolderIsEmpty stands after the deletion of nexolt.app inside it, as the folder is not
// empty before that. MAC_ICDM has a list without operations.
Lists uninstallLists()
{
    const auto list = [](const QVariantList& operations) { return listText(operations); };
    const QString del = QStringLiteral("Delete");
    const QString ops = QStringLiteral("Operations");
    return {
        {"Operation.plist",
            list({operation(ops, "MAC_Printer/Uninstall.plist"),
                operation(ops, "MAC_PrinterManager/Uninstall.plist"),
                operation(ops, "MAC_FAX/Uninstall.plist"), operation(ops, "MAC_Twain/Uninstall.plist"),
                operation(ops, "MAC_ICDM/Uninstall.plist"),
                operation(del, "/Library/Printers/Korvane/Common/ClipvaneUninstaller.sh")})},
        {"MAC_Printer/Uninstall.plist", list({operation(del, "/Library/Printers/Korvane/Drivers/KC-2860")})},
        {"MAC_PrinterManager/Uninstall.plist",
            list({operation(del, "/Library/Printers/Korvane/Utilities/NXM/nexolt.app"),
                operation("DeleteIfFolderIsEmpty", "/Library/Printers/Korvane/Utilities/NXM")})},
        {"MAC_FAX/Uninstall.plist", list({operation(del, "/Library/Printers/Korvane/Fax")})},
        {"MAC_Twain/Uninstall.plist", list({operation(del, "/Library/Printers/Korvane/Scan/ScanDriver")})},
        {"MAC_ICDM/Uninstall.plist", list({})},
    };
}

// m_root is read from m_folder, which works because m_folder is declared first and so is
// constructed first. "/Library/Keep/important" is named by none of the default lists and should
// outlast their run.
InstalledSystem::InstalledSystem() : m_root(QString::fromStdString(m_folder.path().string()))
{
    // What the suite put in place.
    for (const char* file : {"/Library/Printers/Korvane/Drivers/KC-2860/filter",
             "/Library/Printers/Korvane/Utilities/NXM/nexolt.app/Contents/Info.plist",
             "/Library/Printers/Korvane/Fax/FaxUtility.app/Contents/Info.plist",
             "/Library/Printers/Korvane/Scan/ScanDriver/driver",
             "/Library/Printers/Korvane/Common/ClipvaneUninstaller.sh", "/Library/Keep/important"})
        writeFile(path(QString::fromLatin1(file)));

    // The installation folder.
    for (const char* folder : {"MAC_Printer", "MAC_PrinterManager", "MAC_FAX", "MAC_Twain", "MAC_ICDM"})
        QDir().mkpath(macInstaller() + QLatin1Char('/') + QLatin1String(folder));
    writeFile(macInstaller()
            + "/Wendaro.mpkg/Contents/Plugins/UserOptions.bundle/Contents/Resources/InstallOptions.plist",
        PropertyList::toXml(QVariantMap {{QStringLiteral("MODELFOLDER"), QStringLiteral("KC-2860")}}));
    const QString built = QStringLiteral(PURGELY_BUNDLE);
    // Going through writeFile creates the bundle's folders on the way, which QFile::copy would not
    // do.
    writeFile(bundle() + "/Contents/Info.plist", [&] {
        QFile info(built + "/Contents/Info.plist");
        info.open(QIODevice::ReadOnly);
        return info.readAll();
    }());
    QFile strings(built + "/Contents/Resources/en.lproj/Localizable.plist");
    strings.open(QIODevice::ReadOnly);
    writeFile(bundle() + "/Contents/Resources/en.lproj/Localizable.plist", strings.readAll());

    setLists(uninstallLists());

    // The install tool at its place, as the package installs it.
    QDir().mkpath(QFileInfo(toolPath()).path());
    // QFile::copy needs the folder to exist, does not overwrite, and carries the permissions over,
    // so the copy stays executable.
    if (!QFile::copy(QStringLiteral(INSTALL_TOOL), toolPath()))
        throw std::runtime_error("cannot copy the install tool");
}

void InstalledSystem::setLists(const Lists& lists)
{
    std::vector<std::pair<QString, QByteArray>> entries {
        {"CommonInstaller/", {}}, {"CommonInstaller/Operations/", {}}};
    for (const auto& [name, contents] : lists)
        entries.emplace_back("CommonInstaller/Operations/" + name, contents);
    // Opening an existing file for writing would keep its mode and follow a link; removing it
    // first makes the archive a new file.
    QFile::remove(archive());
    writeZip(archive(), entries);
}

QString InstalledSystem::toolPath() const
{
    return path(QStringLiteral("/Library/PrivilegedHelperTools/com.korvane.purgely/InstallTool"));
}

} // namespace installer::test
