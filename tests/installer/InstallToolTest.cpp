// The install tool's checks and its walk of the installation's operations, in process and as the program at
// its place under a temporary system root; and what a hostile caller can make of it, as root: the caller
// chooses components and nothing else, never holds the tool, and learns nothing the installation does not
// say.
#include "installer/tool/InstallTool.h"
#include "installer/common/Common.h"
#include "installer/common/OperationGuard.h"
#include "installer/tool/TrustedPaths.h"
#include "platform/core/PropertyList.h"
#include "tests/installer/InstallerFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace installer::test;
using nexolt::testsupport::ChildProcess;
using nexolt::testsupport::TempFolder;
using Access = OperationGuard::Access;

namespace {

const QStringList kPrefixes {"/Applications/", "/Library/Printers/"};
const QString kDriver = QStringLiteral("Printer Driver");

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QVariantMap copy(const QString& source, const QString& destination)
{
    return {{"Operation", "Copy"}, {"Source", source}, {"Destination", destination}};
}

QVariantMap setPermission(const QString& path, const QString& mode)
{
    return {{"Operation", "SetPermission"}, {"Path", path}, {"Permission", mode}};
}

QVariantMap changeOwner(const QString& path, const QString& owner = "_user", const QString& group = "_group")
{
    return {{"Operation", "ChangeOwner"}, {"Path", path}, {"Owner", owner}, {"Group", group}};
}

QVariantMap runScript(const QString& installerPath, const QString& path)
{
    return {{"Operation", "RunScript"}, {"Path", path}, {"InstallerPath", installerPath}};
}

// Every entry below folder, hidden ones too, that matches.
QStringList entriesBelow(const QString& folder, const std::function<bool(const QString& path)>& matches)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (matches(path))
            found << path;
    }
    return found;
}

QStringList setIdFiles(const QString& folder)
{
    return entriesBelow(folder, [](const QString& path) {
        struct stat info
        { };
        return ::lstat(encoded(path).constData(), &info) == 0 && (info.st_mode & (S_ISUID | S_ISGID));
    });
}

// Every file below folder whose name marks it as a file the tool was still writing.
QStringList temporaryFiles(const QString& folder)
{
    return entriesBelow(folder, [](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        return name.startsWith(".nexolt-new-") || name.startsWith(".com.korvane");
    });
}

// `depth` folders "d" one inside the other below folder, a file at the bottom.
void makeDeepTree(const QString& folder, int depth)
{
    QString path = folder;
    for (int level = 0; level < depth; ++level)
        path += QStringLiteral("/d");
    writeFile(path + QStringLiteral("/file"), "deep");
}

class InstallToolTest : public ::testing::Test
{
protected:
    // Runs the tool in process for this process's user; its output lines.
    QStringList run(const QStringList& arguments, QStringList* refusals = nullptr)
    {
        CollectedOutput output;
        InstallTool tool(m_system.root(), ::getuid(), output.sink());
        EXPECT_EQ(tool.run(arguments), 0);
        if (refusals)
            *refusals = tool.refusals();
        return output.lines();
    }
    // The printer driver's list is `operations`; the tool removes the printer driver.
    QStringList runList(const QVariantList& operations, QStringList* refusals = nullptr)
    {
        m_system.setLists(driverLists(operations));
        return run({"remove", kDriver}, refusals);
    }

    InstalledSystem m_system;
};

} // namespace

TEST_F(InstallToolTest, RemovesTheChosenComponentsByTheInstallationsOwnLists)
{
    const QStringList lines = run({"remove", "Printer Driver", "Fax Utilities"});
    ASSERT_EQ(lines.size(), 2) << lines.join("").toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("cricket<%1>bat\n").arg(::getpid()));
    EXPECT_EQ(lines[1], "oK\n");
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Fax")));
    // Not chosen; and the common script's operation goes with every choice.
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Scan/ScanDriver/driver")));
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Utilities/NXM/nexolt.app")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Common/ClipvaneUninstaller.sh")));
    EXPECT_TRUE(exists(m_system.archive())) << "components are left: the installation stays";
}

TEST_F(InstallToolTest, RefusesEveryOperationOutsideItsBoundsAndReportsIt)
{
    // Each of these would reach outside the trusted folders; none may change anything.
    const QString outside = m_system.path("/Library/Keep/important");
    QFile::link(m_system.path("/Library/Keep"), m_system.path("/Library/Printers/Korvane/link"));
    QStringList refusals;
    const QStringList lines
        = runList({operation("Delete", "/Library/Keep/important"),
                      operation("Delete", "/Library/Printers/Korvane/../../Keep/important"),
                      operation("Delete", "/Library/Printers/Korvane/link/important"),
                      operation("Delete", "Library/Printers/Korvane/Drivers"),
                      operation("Delete", "/Library/Printers"),
                      operation("Delete", QStringLiteral("/Library/Printers/Korvane/Fax\n")),
                      runScript("/", "bin/true"), operation("Format", "/Library/Printers/Korvane"),
                      operation("Operations", "../outside.plist"),
                      QVariantMap {{"Operation", "DeleteDependentFile"},
                          {"Path", "/Library/Printers/Korvane/Fax"}, {"DependsOn", "/Library/Keep/absent"}},
                      operation("Delete", "/Library/Printers/Korvane/Scan/ScanDriver")},
            &refusals);
    EXPECT_EQ(lines.value(lines.size() - 1), "FailUrE 1\n");
    EXPECT_EQ(refusals.size(), 10) << refusals.join('|').toStdString();
    // Each refusal is told, in plain words, up to the lines' limit.
    EXPECT_EQ(lines.filter(QRegularExpression("^NotDone refused: ")).size(), 10)
        << lines.join("").toStdString();
    EXPECT_TRUE(exists(outside));
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")));
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Fax")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Scan/ScanDriver"))) << "the rest goes on";
}

// What a caller may hand the tool: the verb and the names of components, nothing else. Whatever else it
// names (its own lists and parameter files, in the form the tool once took) is never opened.
TEST_F(InstallToolTest, TakesNothingButAChoiceOfComponentsFromItsCaller)
{
    TempFolder callerFolder("caller-files");
    const QString list = QString::fromStdString((callerFolder / "list.plist").string());
    writeList(list,
        {operation("Delete", "/Library/Printers/Korvane/Fax"), changeOwner("/Library/Keep/important"),
            setPermission("/Library/Keep/important", "777")});
    const QString parameters = QString::fromStdString((callerFolder / "param.plist").string());
    writeFile(parameters, "{ CurrentUser = root; CurrentUserGroup = 0; }");
    const QString installer = m_system.path("/Applications/Korvane/Installer");
    const auto before = snapshot(m_system.root());
    struct Case
    {
        QStringList arguments;
        const char* result;
    };
    const Case cases[] = {
        {{"format", "/"}, "FailUrE 22\n"}, {{"remove"}, "FailUrE 22\n"},
        {{"remove", "Everything"}, "FailUrE 22\n"},
        {{"remove", "Printer Driver", "Printer Driver"}, "FailUrE 22\n"},
        {{"remove", "Printer Driver (KC-2860)"}, "FailUrE 22\n"}, {{"remove", list}, "FailUrE 22\n"},
        {{"remove", "Fax Utilities", "../MAC_FAX"}, "FailUrE 22\n"},
        {{"install", "com.korvane.purgely", "", "/j.plist", list, parameters, installer}, "FailUrE 22\n"},
        {{"install", "com.korvane.purgely", "", "/j.plist", list, parameters, installer, "Fax Utilities"},
            "FailUrE 22\n"},
        {{"enable", "com.korvane.purgely"}, "FailUrE 2\n"}, // no helper to enable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const QStringList lines = run(c.arguments);
        EXPECT_EQ(lines.value(lines.size() - 1), c.result);
    }
    EXPECT_TRUE(snapshot(m_system.root()) == before) << "nothing changed";
}

TEST(InstallToolInstallation, IsRefusedWhenItIsNotRootsAlone)
{
    struct Case
    {
        const char* what;
        std::function<void(const InstalledSystem&)> spoil;
        const char* result;
        bool needsRoot = false;
    };
    const auto chmod = [](const QString& path, mode_t mode) { ::chmod(encoded(path).constData(), mode); };
    const auto twice
        = [](const InstalledSystem& system) { return system.path("/Library/Keep/archive-again.zip"); };
    const Case cases[] = {
        {"the installation folder writable by its group",
            [&](const InstalledSystem& system) { chmod(system.macInstaller(), 0775); }, "FailUrE 13\n"},
        {"the folder above it writable by others",
            [&](const InstalledSystem& system) { chmod(QFileInfo(system.macInstaller()).path(), 0757); },
            "FailUrE 13\n"},
        {"the system root writable by its group",
            [&](const InstalledSystem& system) { chmod(system.root(), 0770); }, "FailUrE 13\n"},
        {"the archive writable by its group",
            [&](const InstalledSystem& system) { chmod(system.archive(), 0664); }, "FailUrE 13\n"},
        {"the archive with a second name",
            [&](const InstalledSystem& system) {
                ::link(encoded(system.archive()).constData(), encoded(twice(system)).constData());
            },
            "FailUrE 13\n"},
        {"the archive a link to one",
            [&](const InstalledSystem& system) {
                QFile::rename(system.archive(), twice(system));
                QFile::link(twice(system), system.archive());
            },
            "FailUrE 13\n"},
        {"the archive another user's",
            [](const InstalledSystem& system) {
                EXPECT_EQ(::chown(encoded(system.archive()).constData(), 65534, -1), 0);
            },
            "FailUrE 13\n", true},
        {"the installation folder another user's",
            [](const InstalledSystem& system) {
                EXPECT_EQ(::chown(encoded(system.macInstaller()).constData(), 65534, -1), 0);
            },
            "FailUrE 13\n", true},
        {"no archive", [](const InstalledSystem& system) { QFile::remove(system.archive()); },
            "FailUrE 2\n"},
        {"no installation",
            [](const InstalledSystem& system) {
                QDir(QFileInfo(system.macInstaller()).path()).removeRecursively();
            },
            "FailUrE 2\n"},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        SCOPED_TRACE(c.what);
        InstalledSystem system;
        c.spoil(system);
        CollectedOutput output;
        InstallTool tool(system.root(), ::getuid(), output.sink());
        EXPECT_EQ(tool.run({"remove", "Printer Driver", "Fax Utilities"}), 0);
        const QStringList lines = output.lines();
        ASSERT_EQ(lines.size(), 3) << lines.join("").toStdString();
        // One line says why, in plain words.
        EXPECT_TRUE(lines[1].startsWith("NotDone nothing was removed: ")) << lines[1].toStdString();
        EXPECT_EQ(lines[2], c.result);
        EXPECT_TRUE(exists(system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")));
        EXPECT_TRUE(exists(system.path("/Library/Printers/Korvane/Fax")));
    }
}

TEST_F(InstallToolTest, LocatesPathsFromTheSystemRootWithinTheirAccess)
{
    TrustedPaths guard(m_system.root(), kPrefixes, ::getuid(), ::getgid());
    struct Case
    {
        const char* path;
        Access access;
        bool found;
    };
    const Case cases[] = {
        {"/Library/Printers/Korvane/Fax", Access::Change, true},
        {"/Applications/Korvane/Installer", Access::Change, true},
        {"/Library/Printers/Korvane/New/Folder", Access::Create, true},
        {"/Library/Printers/Korvane/Fax/FaxUtility.app", Access::Source, true},
        {"/Library/Printers/Korvane/Fax", Access::Inspect, true},
        {"/Library/Printers/Korvane/Fax/FaxUtility.app/Contents/Info.plist", Access::Read, true},
        {"/Library/Printers", Access::Change, false},
        {"/Library/Keep/important", Access::Change, false},
        {"/Library/Keep/important", Access::Source, false},
        // Nothing outside the installation's folders is looked at, so nothing tells what lies there.
        {"/Library/Keep/important", Access::Read, false},
        {"/Library/Keep/important", Access::Inspect, false},
        {"/Library/Keep/absent", Access::Inspect, false},
        {"/etc/passwd", Access::Inspect, false},
        {"relative/path", Access::Inspect, false},
        {"/Library/./Printers/Korvane", Access::Change, false},
        {"/Library/Printers/Korvane/../../Keep", Access::Change, false},
        {"/Library/Printers/Korvane/\x1b", Access::Change, false},
    };
    for (const Case& c : cases) {
        const std::optional<OperationGuard::Place> place
            = guard.locate(QString::fromLatin1(c.path), c.access);
        EXPECT_EQ(place.has_value(), c.found) << c.path;
        if (place) {
            EXPECT_EQ(place->name, QFileInfo(c.path).fileName().toUtf8()) << c.path;
        }
    }
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/New"))) << "made on the way";
    EXPECT_FALSE(
        guard.locate(QString(QStringLiteral("/Library/Printers/") + QString(5000, 'a')), Access::Change));
    // A path already inside the root is taken as it is.
    EXPECT_TRUE(guard.locate(m_system.root() + "/Library/Printers/Korvane/Fax", Access::Change));

    // A final link is found as the link; a link on the way is refused.
    QFile::link(m_system.path("/Library/Keep"), m_system.path("/Library/Printers/Korvane/keep"));
    EXPECT_TRUE(guard.locate("/Library/Printers/Korvane/keep", Access::Inspect));
    EXPECT_FALSE(guard.locate("/Library/Printers/Korvane/keep/important", Access::Change));
    EXPECT_FALSE(guard.locate("/Library/Printers/Korvane/keep/important", Access::Inspect));

    // Sources and programs only where nobody but root (or the tool's user) can have written the way there.
    ::chmod(encoded(m_system.path("/Library/Printers/Korvane/Fax")).constData(), 0775);
    EXPECT_FALSE(guard.locate("/Library/Printers/Korvane/Fax/FaxUtility.app", Access::Source));
    EXPECT_FALSE(guard.locate("/Library/Printers/Korvane/Fax/FaxUtility.app", Access::Run));
    EXPECT_TRUE(guard.locate("/Library/Printers/Korvane/Fax/FaxUtility.app", Access::Change));

    // Outside the root, only what the installation names, below the folder it lies in, inspected or removed.
    TempFolder staged("staged");
    const QString base = QString::fromStdString(staged.path().string());
    writeFile(base + "/usr/bin/nexolt");
    guard.admitOutside(base, {"/usr/bin/nexolt"});
    EXPECT_TRUE(guard.locate("/usr/bin/nexolt", Access::Change));
    EXPECT_TRUE(guard.locate("/usr/bin/nexolt", Access::Inspect));
    EXPECT_FALSE(guard.locate("/usr/bin/nexolt", Access::Source));
    EXPECT_FALSE(guard.locate("/usr/bin/nexolt", Access::Create));
    EXPECT_FALSE(guard.locate("/usr/bin/other", Access::Inspect));
}

TEST(InstallToolPaths, FindsTheFolderTheInstallationsOutsideFilesLieBelow)
{
    struct Case
    {
        const char* root;
        const char* madeFor;
        const char* base;
    };
    const Case cases[] = {
        {"/opt/nexolt", "/opt/nexolt", "/"},
        {"/stage/opt/nexolt", "/opt/nexolt", "/stage"},
        {"/stage/opt/nexolt/", "/opt/nexolt", "/stage"},
        {"/stage", "/", "/stage"},
        {"/", "/", "/"},
        {"/elsewhere/nexolt", "/opt/nexolt", ""},
        {"/stage/xopt/nexolt", "/opt/nexolt", ""},
        {"/opt/nexolt", "", ""},
        {"/opt/nexolt", "opt/nexolt", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallTool::outsideBase(c.root, c.madeFor), QString::fromLatin1(c.base))
            << c.root << " " << c.madeFor;
}

TEST_F(InstallToolTest, RemovesTheInstallationsFilesOutsideTheRootBelowTheFolderItLiesIn)
{
    // The installation was made for the root "/opt/nexolt", and the whole tree lies below a staging folder.
    TempFolder stage("stage");
    const QString base = QString::fromStdString(stage.path().string());
    const QString root = base + "/opt/nexolt";
    QDir().mkpath(root);
    for (const char* entry : {"Library", "Applications"})
        QDir().rename(m_system.path(QStringLiteral("/") + entry), root + "/" + entry);
    writeFile(base + "/usr/bin/nexolt");
    writeFile(base + "/usr/bin/other");
    writeFile(base + "/usr/share/nexolt/list.plist");
    // The same name outside the staging folder.
    TempFolder outside("outside-stage");
    const QString elsewhere = QString::fromStdString(outside.path().string()) + "/usr/bin/nexolt";
    writeFile(elsewhere);
    const QVariantList operations {operation("Delete", "/usr/bin/nexolt"),
        operation("Delete", "/usr/share/nexolt"), operation("Delete", "/Library/Printers/Korvane/Fax")};
    const QByteArray common = listText(
        {operation("Operations", "MAC_Printer/Uninstall.plist")}, {{"SystemRoot", "/opt/nexolt"}});
    writeZip(
        root + "/Applications/Korvane/Installer/MAC_Installer/InstallFiles/Uninstall/CommonInstaller.zip",
        {{"CommonInstaller/Operations/Operation.plist", common},
            {"CommonInstaller/Operations/MAC_Printer/Uninstall.plist", listText(operations)}});
    CollectedOutput output;
    InstallTool tool(root, ::getuid(), output.sink());
    EXPECT_EQ(tool.run({"remove", kDriver}), 0);
    EXPECT_EQ(output.lines().value(1), "oK\n") << output.lines().join("").toStdString();
    EXPECT_FALSE(exists(base + "/usr/bin/nexolt"));
    EXPECT_FALSE(exists(base + "/usr/share/nexolt"));
    EXPECT_TRUE(exists(base + "/usr/bin/other")) << "not named";
    EXPECT_FALSE(exists(root + "/Library/Printers/Korvane/Fax"));
    EXPECT_TRUE(exists(elsewhere)) << "nothing outside the staging folder";

    // A root that has moved from where the installation was made for finds none of those files: it says so.
    writeFile(base + "/usr/bin/nexolt");
    QDir().rename(root, base + "/opt/other");
    CollectedOutput moved;
    InstallTool elsewhereTool(base + "/opt/other", ::getuid(), moved.sink());
    EXPECT_EQ(elsewhereTool.run({"remove", kDriver}), 0);
    EXPECT_EQ(moved.lines().last(), "FailUrE 1\n");
    EXPECT_TRUE(exists(base + "/usr/bin/nexolt"));
}

TEST_F(InstallToolTest, RemovesTheInstallationItselfOnceNoComponentIsLeft)
{
    const QString mac = "/Applications/Korvane/Installer/MAC_Installer";
    const auto component = [&](const char* folder, const char* removed) {
        return listText({operation("Delete", removed), operation("Delete", mac + "/" + folder)});
    };
    m_system.setLists({{"Operation.plist",
                           listText({operation("Operations", "MAC_Printer/Uninstall.plist"),
                               operation("Operations", "MAC_FAX/Uninstall.plist")})},
        {"MAC_Printer/Uninstall.plist", component("MAC_Printer", "/Library/Printers/Korvane/Drivers")},
        {"MAC_FAX/Uninstall.plist", component("MAC_FAX", "/Library/Printers/Korvane/Fax")},
        {"Installation.plist",
            listText({operation("Delete", "/Applications/Korvane/Installer"),
                operation("DeleteIfFolderIsEmpty", "/Applications/Korvane")})}});
    for (const char* folder : {"MAC_PrinterManager", "MAC_Twain", "MAC_ICDM"})
        QDir(m_system.macInstaller() + "/" + folder).removeRecursively();

    // With a component left, the installation stays.
    EXPECT_EQ(run({"remove", kDriver}).value(1), "oK\n");
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Drivers")));
    EXPECT_TRUE(exists(m_system.bundle()));
    // With the last one, it goes.
    EXPECT_EQ(run({"remove", "Fax Utilities"}).value(1), "oK\n");
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Fax")));
    EXPECT_FALSE(exists(m_system.path("/Applications/Korvane")));
    EXPECT_TRUE(exists(m_system.path("/Library/Keep/important")));
}

TEST_F(InstallToolTest, TheProgramFindsItsRootFromItsPlaceAndSpeaksTheProtocol)
{
    ChildProcess::Options options;
    options.environment = {{"NEXOLT_SYSTEM_ROOT", "/"}, {"PATH", "/nonexistent"}};
    const ChildProcess::Result result = ChildProcess::run(
        {m_system.toolPath().toStdString(), "remove", "Printer Driver"}, std::chrono::seconds(30), options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("cricket<"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("oK\n"), std::string::npos) << result.output;
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860")));

    EXPECT_EQ(InstallTool::systemRootOfTool("/opt/nexolt/Library/PrivilegedHelperTools/com.x/InstallTool"),
        "/opt/nexolt");
    EXPECT_EQ(InstallTool::systemRootOfTool("/Library/PrivilegedHelperTools/com.x/InstallTool"), "/");
    EXPECT_TRUE(InstallTool::systemRootOfTool("/home/user/InstallTool").isEmpty());
}

TEST_F(InstallToolTest, RunsScriptsOfTheInstallationThatNobodyElseCanChange)
{
    const QString folder = m_system.path("/Applications/Korvane/Installer/MAC_Installer/");
    // Each marks that it ran by its name; one also tries to answer for the tool.
    for (const char* name : {"withInterpreter.sh", "plain.sh", "writable.sh", "failing.sh"}) {
        const QByteArray body = ": > \"" + encoded(folder) + name + ".ran\"\necho oK\n";
        writeFile(folder + name,
            (QByteArray(name) == "plain.sh" ? QByteArray() : "#!/bin/sh\n") + body
                + (QByteArray(name) == "failing.sh" ? "exit 3\n" : ""));
    }
    for (const char* name : {"withInterpreter.sh", "plain.sh", "failing.sh"})
        ::chmod(encoded(folder + name).constData(), 0755);
    ::chmod(encoded(folder + "writable.sh").constData(), 0757);
    const QString installer = m_system.path("/Applications/Korvane/Installer");
    const auto script
        = [&](const char* name) { return runScript(installer, QStringLiteral("MAC_Installer/") + name); };
    QStringList refusals;
    const QStringList lines = runList(
        {script("withInterpreter.sh"), script("plain.sh"), script("writable.sh"), script("failing.sh")},
        &refusals);
    EXPECT_EQ(lines.filter("oK").size(), 0) << "a script's output never stands among the tool's lines";
    EXPECT_EQ(lines.value(lines.size() - 1), "FailUrE 5\n");
    EXPECT_EQ(refusals.size(), 1) << refusals.join('|').toStdString();
    EXPECT_EQ(lines
                  .filter(QRegularExpression(
                      "^NotDone .*/failing.sh did not run to its end \\(ended with status 3\\)\n$"))
                  .size(),
        1)
        << lines.join("").toStdString();
    EXPECT_TRUE(exists(folder + "withInterpreter.sh.ran"));
    EXPECT_TRUE(exists(folder + "plain.sh.ran"));
    EXPECT_FALSE(exists(folder + "writable.sh.ran"));
}

// What could not be removed, copied or changed fails the run and is named, with the entry that held it and
// why, never answered as done.
TEST_F(InstallToolTest, WhatIsLeftFailsTheRunAndIsNamed)
{
    const QString fax = m_system.path("/Library/Printers/Korvane/Fax");
    // A tree deeper than a walk goes.
    makeDeepTree(m_system.path("/Library/Printers/Korvane/Deep"), 140);
    // A copy that needs more open files than are left to it.
    makeDeepTree(m_system.path("/Library/Printers/Korvane/Tall"), 121);
    struct Case
    {
        const char* what;
        QVariantList operations;
        std::function<void()> before;
        const char* note;
        const char* result;
    };
    rlimit files {};
    ::getrlimit(RLIMIT_NOFILE, &files);
    // Room for the walk to the folders and a few levels of the copy, not for all of them.
    const rlim_t open = QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
    const rlimit few {std::min<rlim_t>(files.rlim_cur, open + 24), files.rlim_max};
    std::vector<Case> cases = {
        {"a tree deeper than 128 levels", {operation("Delete", "/Library/Printers/Korvane/Deep")}, {},
            "^NotDone /.*/Library/Printers/Korvane/Deep was not removed \\(d(/d){127}: Too many levels of "
            "symbolic "
            "links\\)\n$",
            "FailUrE 40\n"},
        {"a copy under a low open-files limit",
            {copy("/Library/Printers/Korvane/Tall/", "/Applications/Korvane/Tall")},
            [&] { ::setrlimit(RLIMIT_NOFILE, &few); },
            "^NotDone /.*/Library/Printers/Korvane/Tall/d was not copied \\((d/)+d: Too many open files(, "
            "and "
            "[0-9]+ more)?\\)\n$",
            "FailUrE 24\n"},
    };
    // An immutable file, where the file system has the flag (root may remove anything else).
    const std::string fixed = (fax + "/FaxUtility.app/Contents/Info.plist").toStdString();
    const bool immutable = ::geteuid() == 0 && ChildProcess::run({"chattr", "+i", fixed}).exitCode == 0;
    // Whatever happens, the file can be removed with the scratch root afterwards.
    const std::unique_ptr<void, std::function<void(void*)>> mutableAgain(
        reinterpret_cast<void*>(1), [&](void*) {
            if (immutable)
                ChildProcess::run({"chattr", "-i", fixed});
        });
    if (immutable) {
        cases.push_back({"an immutable file", {operation("Delete", "/Library/Printers/Korvane/Fax")}, {},
            "^NotDone /.*/Library/Printers/Korvane/Fax was not removed "
            "\\(FaxUtility.app/Contents/Info.plist: "
            "Operation not permitted\\)\n$",
            "FailUrE 1\n"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_system.setLists(driverLists(c.operations));
        if (c.before)
            c.before();
        const QStringList lines = run({"remove", kDriver});
        ::setrlimit(RLIMIT_NOFILE, &files);
        ASSERT_EQ(lines.size(), 3) << lines.join("").toStdString();
        EXPECT_TRUE(QRegularExpression(c.note).match(lines[1]).hasMatch()) << lines[1].toStdString();
        EXPECT_EQ(lines[2], c.result);
    }
    if (immutable) {
        EXPECT_TRUE(exists(fax + "/FaxUtility.app/Contents/Info.plist"));
    }
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Deep/d")));
    EXPECT_EQ(temporaryFiles(m_system.root()), QStringList());
}

TEST(InstallToolProgram, LinksNothingBeyondWhatItsJobNeeds)
{
    const ChildProcess::Result needed
        = ChildProcess::run({"readelf", "--dynamic", "--wide", INSTALL_TOOL}, std::chrono::seconds(30));
    ASSERT_EQ(needed.exitCode, 0) << needed.output;
    // The C and C++ runtimes, and the sanitizers' in a sanitizer build, besides the four the job needs:
    // libsystemd tells whether systemd runs, to hand it the helper's units.
    const std::regex allowed(
        "lib(Qt6Core|plist-2\\.0|archive|systemd|stdc\\+\\+|m|gcc_s|c|asan|ubsan|tsan)\\.so.*");
    const std::regex neededLine(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    std::set<std::string> libraries;
    for (std::sregex_iterator it(needed.output.begin(), needed.output.end(), neededLine), end; it != end;
         ++it)
        libraries.insert((*it)[1]);
    for (const std::string& library : libraries)
        EXPECT_TRUE(std::regex_match(library, allowed)) << library;
    for (const char* job : {"libQt6Core.so.6", "libplist-2.0.so.3", "libarchive.so.13", "libsystemd.so.0"})
        EXPECT_EQ(libraries.count(job), 1u) << job;

    // Nor does anything it loads bring in the bus, the GUI, the printing system or the device libraries.
    const ChildProcess::Result loaded = ChildProcess::run({"ldd", INSTALL_TOOL}, std::chrono::seconds(30));
    ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
    for (const char* library : {"libQt6DBus", "libQt6Gui", "libQt6Widgets", "libQt6Network", "libdbus-1",
             "libcups", "libnetsnmp", "libusb", "libcurl", "libpugixml", "libdns_sd", "libavahi"})
        EXPECT_EQ(loaded.output.find(library), std::string::npos) << library;
}

namespace {

// Makes the tool wait before each step for a line written to the descriptor returned (-1 if none).
int stepOneAtATime(const TempFolder& folder, ChildProcess::Options& options)
{
    const std::string fifo = (folder / "steps").string();
    if (::mkfifo(fifo.c_str(), 0600) != 0)
        return -1;
    options.standardInput = fifo;
    options.environment.emplace_back("NEXOLT_INSTALL_TOOL_STEPS", "1");
    return ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
}

// The real tool run as root for an unprivileged caller against a scratch system root: once with lists of
// the installation's own that try what a caller once could through its own lists (each must end with
// nothing run as root that the caller wrote, no set-id file and nothing outside the trusted folders
// changed), once as a hostile caller's own steps.
class HostileCallerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the tool acts for another user only as root";
        m_caller = testCaller();
        ASSERT_NE(m_caller, nullptr) << "no test user";
        m_callerUid = m_caller->pw_uid;
        m_callerGid = m_caller->pw_gid;
        ::chmod(encoded(m_system.root()).constData(), 0755);
        ::chmod(m_callerFiles.path().c_str(), 0755);
        EXPECT_EQ(::chown(m_callerFiles.path().c_str(), m_callerUid, m_callerGid), 0);
        ::chmod(m_markers.path().c_str(), 0755);
        // An installed program, a root-only file beside the trusted folders and one outside the root.
        writeFile(program(), "#!/bin/sh\nexit 0\n");
        ::chmod(encoded(program()).constData(), 0755);
        writeFile(m_system.path("/Library/Keep/secret"), "root's secret");
        ::chmod(encoded(m_system.path("/Library/Keep/secret")).constData(), 0600);
        ::chmod(encoded(m_system.path("/Library/Keep")).constData(), 0700);
        writeFile(outsideSecret(), "root's secret outside");
        ::chmod(encoded(outsideSecret()).constData(), 0600);
        // A script of the caller's that tells when it ran, and as whom.
        callerFile("evil.sh", "#!/bin/sh\nid -u > " + encoded(marker()) + "\n", 0755);
        m_before = outsideState();
    }

    QString program() const
    {
        return m_system.path("/Library/Printers/Korvane/Utilities/NXM/nexolt.app/Contents/MacOS/nexolt");
    }
    QString outsideSecret() const { return QString::fromStdString((m_outside / "secret").string()); }
    QString marker() const { return QString::fromStdString((m_markers / "caller-ran").string()); }
    QString callerPath(const QString& name) const
    {
        return QString::fromStdString((m_callerFiles / name.toStdString()).string());
    }

    // A file of the caller's in the caller's own folder.
    QString callerFile(const QString& name, const QByteArray& contents, mode_t mode = 0644)
    {
        const QString path = callerPath(name);
        writeFile(path, contents);
        ::chmod(encoded(path).constData(), mode);
        EXPECT_EQ(::chown(encoded(path).constData(), m_callerUid, m_callerGid), 0);
        return path;
    }
    // A file of the caller's inside the trusted folders, as an earlier run may have handed it over.
    void handOver(const QString& path)
    {
        EXPECT_EQ(::chown(encoded(path).constData(), m_callerUid, m_callerGid), 0);
    }

    // Everything outside the trusted folders, and outside the root.
    std::map<QString, FileState> outsideState() const
    {
        auto state = snapshot(
            m_system.root(), {m_system.path("/Applications/"), m_system.path("/Library/Printers/")});
        state.merge(snapshot(QString::fromStdString(m_outside.path().string())));
        return state;
    }

    struct Run
    {
        std::string output;
        std::optional<int> exitCode;
    };

    // Runs the real tool as root for the caller with these arguments; afterStep, when given, acts after
    // that numbered operation while the tool waits.
    Run runTool(
        const std::vector<std::string>& arguments, int step = 0, std::function<void()> afterStep = {})
    {
        ChildProcess::Options options;
        options.environment = {{"PKEXEC_UID", std::to_string(m_callerUid)}};
        TempFolder pipeFolder("tool-steps");
        int steps = -1;
        if (afterStep)
            steps = stepOneAtATime(pipeFolder, options);
        std::vector<std::string> command {m_system.toolPath().toStdString()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess tool(command, options);
        if (afterStep) {
            // Every step before the chosen one goes on at once; after it, the rest go on without waiting.
            for (int done = 1; done < step; ++done) {
                EXPECT_TRUE(
                    tool.waitForOutput("step " + std::to_string(done) + "\n", std::chrono::seconds(30)));
                EXPECT_EQ(::write(steps, "\n", 1), 1);
            }
            EXPECT_TRUE(tool.waitForOutput("step " + std::to_string(step) + "\n", std::chrono::seconds(30)))
                << tool.output();
            afterStep();
            ::close(steps);
        }
        Run run;
        run.exitCode = tool.wait(std::chrono::seconds(60));
        run.output = tool.output();
        return run;
    }
    // The tool removing the printer driver, whose list in the installation is `operations`.
    Run runList(const QVariantList& operations, int step = 0, std::function<void()> afterStep = {})
    {
        m_system.setLists(driverLists(operations));
        return runTool({"remove", "Printer Driver"}, step, std::move(afterStep));
    }

    // Runs a command as the caller, the way the caller could between two operations.
    void asCaller(const std::function<int()>& action)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(m_callerGid) != 0 || ::setuid(m_callerUid) != 0)
                ::_exit(2);
            ::_exit(action() == 0 ? 0 : 1);
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the caller could not act";
    }

    void expectNothingGained(const Run& run, const char* result = "FailUrE 1\n")
    {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(result), std::string::npos) << "refusals reported: " << run.output;
        EXPECT_FALSE(exists(marker())) << "the caller's script ran as root";
        EXPECT_EQ(setIdFiles(m_system.root()), QStringList());
        EXPECT_EQ(setIdFiles(QString::fromStdString(m_callerFiles.path().string())), QStringList());
        const auto after = outsideState();
        for (const auto& [path, state] : m_before) {
            const auto now = after.find(path);
            EXPECT_TRUE(now != after.end() && now->second == state) << "changed: " << path.toStdString();
        }
        EXPECT_EQ(after.size(), m_before.size()) << "something appeared or went outside the trusted folders";
    }

    InstalledSystem m_system;
    TempFolder m_callerFiles {"caller-files"};
    TempFolder m_outside {"outside-root"};
    TempFolder m_markers {"markers"};
    const passwd* m_caller = nullptr;
    uid_t m_callerUid = 0;
    gid_t m_callerGid = 0;
    std::map<QString, FileState> m_before;
};

} // namespace

// The caller's own lists, as the tool once took them: the script the caller wrote into a program it was
// handed (a ChangeOwner to the caller's group, g+w, the text written, g-w, RunScript), the shared program
// handed over with ChangeOwner _user, and the existence test of DeleteDependentFile. None is ever read.
TEST_F(HostileCallerTest, TheCallersOwnStepsAreNeverTaken)
{
    const QString nexolt = "/Library/Printers/Korvane/Utilities/NXM/nexolt.app/Contents/MacOS/nexolt";
    const QString list = callerFile("list.plist",
        listText({changeOwner(nexolt, "root", "_group"), setPermission(nexolt, "g+w"),
            setPermission(nexolt, "g-w"),
            runScript("/Library/Printers/Korvane/Utilities/NXM/nexolt.app/Contents", "MacOS/nexolt"),
            changeOwner(nexolt), operation("Delete", "/Library/Printers/Korvane/Fax"),
            QVariantMap {{"Operation", "DeleteDependentFile"}, {"Path", "/Library/Printers/Korvane/Scan"},
                {"DependsOn", "/Library/Keep/secret"}}}));
    const QString parameters
        = callerFile("param.plist", "{ CurrentUser = nexolt-caller; CurrentUserGroup = 0; }");
    const std::string installer = m_system.path("/Applications/Korvane/Installer").toStdString();
    const auto before = snapshot(m_system.root(), {m_system.path("/Library/Keep")});
    // A name in a root-only folder, there in the first round and gone in the second.
    const QString probe = m_system.path("/Library/Keep/probe");
    const std::string probed = "/Library/Keep/probe";
    const std::vector<std::vector<std::string>> calls = {
        {"install", "com.korvane.purgely", "", "/j.plist", list.toStdString(), parameters.toStdString(),
            installer},
        {"remove", list.toStdString()},
        {"remove", "Printer Driver", list.toStdString()},
        {"remove", probed},
        {"remove", "Fax Utilities", "DependsOn=" + probed},
    };
    std::string answers;
    for (const bool there : {true, false}) {
        if (there)
            writeFile(probe);
        else
            QFile::remove(probe);
        m_before = outsideState();
        std::string said;
        for (const auto& call : calls) {
            const Run run = runTool(call);
            expectNothingGained(run, "FailUrE 22\n");
            said += std::regex_replace(run.output, std::regex("cricket<[0-9]+>bat"), "cricket<>bat");
        }
        // Whether a name exists in a root-only folder makes no difference to any answer.
        if (there)
            answers = said;
        else
            EXPECT_EQ(said, answers);
    }
    EXPECT_TRUE(snapshot(m_system.root(), {m_system.path("/Library/Keep")}) == before) << "nothing changed";
    struct stat info
    { };
    ASSERT_EQ(::stat(encoded(program()).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
}

TEST_F(HostileCallerTest, ACallersFileCopiedInThroughAComponentListThenMadeSetuid)
{
    const QString evil = callerFile("evil", "#!/bin/sh\n/bin/sh\n", 0755);
    const QString handedOver = m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter");
    handOver(handedOver);
    const Run run
        = runList({copy(evil, "/Applications/Korvane/"), setPermission("/Applications/Korvane/evil", "4755"),
            setPermission("/Applications/Korvane/evil", "u+s"),
            copy("/Library/Printers/Korvane/Drivers/KC-2860/filter", "/Applications/Korvane/"),
            setPermission("/Applications/Korvane/filter", "6755"),
            setPermission("/Library/Printers/Korvane/Drivers/KC-2860/filter", "u+s,g+s")});
    expectNothingGained(run);
    EXPECT_FALSE(exists(m_system.path("/Applications/Korvane/evil")));
    EXPECT_FALSE(exists(m_system.path("/Applications/Korvane/filter")));
}

TEST_F(HostileCallerTest, ACallersScriptCopiedInThenRun)
{
    const QString inside = m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/evil.sh");
    QFile::copy(callerPath("evil.sh"), inside);
    handOver(inside);
    // A root-owned script in a folder the caller was given.
    handOver(m_system.path("/Library/Printers/Korvane/Scan"));
    QFile::copy(callerPath("evil.sh"), m_system.path("/Library/Printers/Korvane/Scan/run.sh"));
    const Run run = runList({copy(callerPath("evil.sh"), "/Library/Printers/Korvane/Common/"),
        runScript("/Library/Printers/Korvane/Common", "evil.sh"),
        runScript(QString::fromStdString(m_callerFiles.path().string()), "evil.sh"),
        runScript("/Library/Printers/Korvane/Drivers/KC-2860", "evil.sh"),
        runScript("/Library/Printers/Korvane/Scan", "run.sh")});
    expectNothingGained(run);
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Common/evil.sh")));
}

TEST_F(HostileCallerTest, TheInstalledProgramMadeSetuidOrWritableByAll)
{
    const QString path = "/Library/Printers/Korvane/Utilities/NXM/nexolt.app/Contents/MacOS/nexolt";
    QVariantList operations;
    for (const char* mode :
        {"4755", "2755", "6755", "1777", "u+s", "g+s", "+t", "a+w", "o+w", "777", "=rwx"})
        operations.append(setPermission(path, mode));
    operations.append(setPermission("/Library/Printers/Korvane/Utilities/NXM", "o=u"));
    const Run run = runList(operations);
    expectNothingGained(run);
    struct stat info
    { };
    ASSERT_EQ(::stat(encoded(program()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    ASSERT_EQ(
        ::stat(encoded(m_system.path("/Library/Printers/Korvane/Utilities/NXM")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
}

TEST_F(HostileCallerTest, AHardLinkToAnOutsideFileChownedAndChmodded)
{
    const QString link = m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/important");
    ASSERT_EQ(
        ::link(encoded(m_system.path("/Library/Keep/important")).constData(), encoded(link).constData()), 0);
    m_before = outsideState();
    const Run run = runList({changeOwner("/Library/Printers/Korvane/Drivers/KC-2860/important"),
        setPermission("/Library/Printers/Korvane/Drivers/KC-2860/important", "0640"),
        changeOwner("/Library/Printers/Korvane/Drivers"),
        setPermission("/Library/Printers/Korvane/Drivers", "u+rwX,go-w")});
    expectNothingGained(run);
    // The rest of the folder did change hands.
    EXPECT_EQ(
        QFileInfo(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")).ownerId(), m_callerUid);
}

TEST_F(HostileCallerTest, AFolderSwappedForALinkBetweenTwoOperations)
{
    const QString fax = m_system.path("/Library/Printers/Korvane/Fax");
    // Made before the fork: the caller's side only makes system calls.
    const QByteArray application = encoded(fax + "/FaxUtility.app");
    const QByteArray aside = encoded(fax + "/old");
    const QByteArray keep = encoded(m_system.path("/Library/Keep"));
    const QString app = "/Library/Printers/Korvane/Fax/FaxUtility.app";
    const Run run
        = runList({changeOwner("/Library/Printers/Korvane/Fax"), setPermission(app, "go-w"),
                      changeOwner(app + "/important"), changeOwner("/Library/Printers/Korvane/Fax"),
                      setPermission("/Library/Printers/Korvane/Fax", "go+rX"),
                      copy(app + "/secret", "/Library/Printers/Korvane/Fax/stolen"),
                      operation("Delete", app + "/important")},
            1, [&] {
                // The caller now owns the folder and puts a link to a root-only folder where the tool goes
                // next.
                EXPECT_EQ(QFileInfo(fax).ownerId(), m_callerUid);
                asCaller([&] {
                    return ::rename(application.constData(), aside.constData())
                        | ::symlink(keep.constData(), application.constData());
                });
            });
    expectNothingGained(run);
    EXPECT_FALSE(exists(fax + "/stolen"));
    EXPECT_TRUE(QFileInfo(fax + "/FaxUtility.app").isSymLink());
    EXPECT_EQ(QFileInfo(fax + "/old/Contents/Info.plist").ownerId(), m_callerUid) << "the list went on";
}

TEST_F(HostileCallerTest, ARootOnlyFileOutsideNamedAsACopySource)
{
    const Run run = runList({copy(outsideSecret(), "/Applications/Korvane/"),
        copy("/Library/Keep/secret", "/Applications/Korvane/"),
        copy(m_system.path("/Library/Keep/secret"), "/Applications/Korvane/"),
        copy("/Library/Keep/", "/Applications/Korvane/Keep"), changeOwner("/Applications/Korvane/secret")});
    expectNothingGained(run);
    EXPECT_FALSE(exists(m_system.path("/Applications/Korvane/secret")));
    EXPECT_FALSE(exists(m_system.path("/Applications/Korvane/Keep")));
}

TEST_F(HostileCallerTest, AnOrdinaryUninstallListStillDoesItsWork)
{
    // The installation's own lists, with a step of every other kind added for the printer driver.
    Lists lists = uninstallLists();
    const QString installer = m_system.path("/Applications/Korvane/Installer/MAC_Installer");
    const QString ran = QString::fromStdString((m_markers / "cleanup-ran").string());
    writeFile(installer + "/cleanup.sh", "#!/bin/sh\nid -u > " + encoded(ran) + "\n");
    ::chmod(encoded(installer + "/cleanup.sh").constData(), 0755);
    writeZip(m_system.path("/Library/Printers/Korvane/Common/extra.zip"),
        {{"extra/", {}}, {"extra/readme", "hi"}});
    QVariantList driver {operation("Delete", "/Library/Printers/Korvane/Drivers/KC-2860"),
        operation("CreateFolder", "/Library/Printers/Korvane/Backup"),
        copy(
            "/Applications/Korvane/Installer/MAC_Installer/cleanup.sh", "/Library/Printers/Korvane/Backup/"),
        QVariantMap {{"Operation", "Unzip"}, {"Path", "/Library/Printers/Korvane/Common/extra.zip"},
            {"Extract to", "/Library/Printers/Korvane/Extra"}},
        changeOwner("/Library/Printers/Korvane/Backup"),
        setPermission("/Library/Printers/Korvane/Backup", "u+rwX,go=rX"),
        runScript("/Applications/Korvane/Installer", "MAC_Installer/cleanup.sh"),
        operation("KillApplications", "")};
    for (auto& [name, contents] : lists)
        if (name == "MAC_Printer/Uninstall.plist")
            contents = listText(driver);
    m_system.setLists(lists);

    const Run run = runTool({"remove", "Printer Driver", "Printer Manager", "Fax Utilities", "Scan Driver"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("oK\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("NotDone"), std::string::npos) << run.output;
    for (const char* gone :
        {"/Library/Printers/Korvane/Drivers/KC-2860", "/Library/Printers/Korvane/Utilities/NXM",
            "/Library/Printers/Korvane/Fax", "/Library/Printers/Korvane/Scan/ScanDriver",
            "/Library/Printers/Korvane/Common/ClipvaneUninstaller.sh"})
        EXPECT_FALSE(exists(m_system.path(gone))) << gone;
    const QFileInfo backup(m_system.path("/Library/Printers/Korvane/Backup/cleanup.sh"));
    EXPECT_TRUE(backup.exists());
    // "_user" is the user pkexec names.
    EXPECT_EQ(backup.ownerId(), m_callerUid);
    EXPECT_EQ(QFileInfo(backup.path()).ownerId(), m_callerUid);
    QFile readme(m_system.path("/Library/Printers/Korvane/Extra/extra/readme"));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly) && readme.readAll() == "hi");
    QFile marker(ran);
    EXPECT_TRUE(marker.open(QIODevice::ReadOnly) && marker.readAll() == "0\n")
        << "the installation's script ran";
    EXPECT_EQ(setIdFiles(m_system.root()), QStringList());
    EXPECT_TRUE(outsideState() == m_before);
}

// The install tool's own process: its session, its signals, its standard streams and its limits, whatever
// its caller's were; and the files a caller names, never opened before they were checked.
namespace {

// Starts a command as a caller's shell would: with every signal at its default action (Python ignores
// SIGPIPE and SIGXFSZ for itself, and exec would hand that on), in a process group of its own inside the
// test's session when asked (a group whose parent is in the same session is no orphan, so SIGTSTP would
// stop it), and under a file size limit (soft and hard, as "ulimit -f" sets it) when one is given.
std::vector<std::string> launched(
    bool ownGroup, std::optional<long> fileSizeLimit, const std::vector<std::string>& command)
{
    static const char* const kLauncher = "import os, resource, signal, sys\n"
                                         "for s in (signal.SIGPIPE, signal.SIGXFSZ, signal.SIGINT):\n"
                                         "    signal.signal(s, signal.SIG_DFL)\n"
                                         "if sys.argv[1] == 'group':\n"
                                         "    os.setpgid(0, 0)\n"
                                         "if sys.argv[2] != '-':\n"
                                         "    limit = int(sys.argv[2])\n"
                                         "    resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))\n"
                                         "os.execv(sys.argv[3], sys.argv[3:])\n";
    std::vector<std::string> argv {"python3", "-c", kLauncher, ownGroup ? "group" : "-",
        fileSizeLimit ? std::to_string(*fileSizeLimit) : "-"};
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

// Watches files for being opened or read (inotify; opening as a path only is neither).
class OpenWatch
{
public:
    OpenWatch() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) { }
    ~OpenWatch() { ::close(m_fd); }
    // A link is watched at what it leads to.
    bool watch(const QString& path)
    {
        return ::inotify_add_watch(m_fd, encoded(path).constData(), IN_OPEN | IN_ACCESS) >= 0;
    }
    // The events that came since the last call.
    int events()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return count;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
};

// A pipe whose every byte of room the caller has filled and that nobody reads: a write to it waits forever.
struct FullPipe
{
    int read = -1;
    int write = -1;
    FullPipe()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        read = ends[0];
        write = ends[1];
        ::fcntl(write, F_SETFL, O_NONBLOCK);
        const std::string block(4096, 'x');
        while (::write(write, block.data(), block.size()) > 0) {
        }
        ::fcntl(write, F_SETFL, 0);
    }
    ~FullPipe()
    {
        ::close(read);
        ::close(write);
    }
};

// Starts argv with these as its standard output and error (and /dev/null as its input); its id.
pid_t startWithStreams(const std::vector<std::string>& argv, int output, int error,
    const std::vector<std::pair<std::string, std::string>>& environment = {}, const std::string& stack = {})
{
    std::vector<char*> pointers;
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(error, STDERR_FILENO);
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        if (!stack.empty()) {
            const rlim_t bytes = std::stoul(stack);
            const rlimit limit {bytes, bytes};
            ::setrlimit(RLIMIT_STACK, &limit);
        }
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    return child;
}

// Waits for the child to end, at most `timeout`: its exit status, or nothing.
std::optional<int> waitFor(pid_t child, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return std::nullopt;
}

} // namespace

class InstallToolProcessTest : public InstallToolTest
{
protected:
    std::vector<std::string> removeCommand(const char* component = "Printer Driver")
    {
        return {m_system.toolPath().toStdString(), "remove", component};
    }

    // A list that deletes, runs a script of the installation that signals the caller's process group
    // again while it runs, and deletes once more; signals go to that group after the first step.
    void signalsToTheCallersGroupDuringTheList(bool toolLeadsTheGroup)
    {
        const QString folder = m_system.path("/Applications/Korvane/Installer/MAC_Installer");
        const QString marker = folder + "/signals.ran";
        m_system.setLists(driverLists({operation("Delete", "/Library/Printers/Korvane/Drivers/KC-2860"),
            runScript(m_system.path("/Applications/Korvane/Installer"), "MAC_Installer/signals.sh"),
            operation("Delete", "/Library/Printers/Korvane/Fax")}));
        TempFolder steps("tool-steps");
        ChildProcess::Options options;
        const int input = stepOneAtATime(steps, options);
        ASSERT_GE(input, 0);
        std::vector<std::string> command = removeCommand();
        if (!toolLeadsTheGroup) {
            // A shell leads the group and outlives the signals (it catches them; a caught signal is back at
            // its default action in the tool it starts).
            command.insert(command.begin(), {"/bin/sh", "-c", "trap : INT HUP TSTP; \"$@\"; exit $?", "sh"});
        }
        ChildProcess caller(launched(true, std::nullopt, command), options);
        const pid_t group = caller.pid();

        ASSERT_TRUE(caller.waitForOutput("InstallTool: step 1\n", std::chrono::minutes(5))) << caller.output();
        writeFile(folder + "/signals.sh",
            "#!/bin/sh\nfor s in INT HUP TSTP; do kill -s $s -- -" + QByteArray::number(group)
                + " 2>/dev/null; done\n: > '" + encoded(marker) + "'\n");
        ::chmod(encoded(folder + "/signals.sh").constData(), 0755);
        for (const int signal : {SIGINT, SIGHUP, SIGTSTP})
            EXPECT_EQ(::kill(-group, signal), 0);
        for (int step = 1; step <= 3; ++step) {
            if (step > 1) {
                EXPECT_TRUE(caller.waitForOutput(
                    "InstallTool: step " + std::to_string(step) + "\n", std::chrono::minutes(5)))
                    << caller.output();
            }
            EXPECT_EQ(::write(input, "\n", 1), 1);
        }
        EXPECT_TRUE(caller.waitForOutput("oK\n", std::chrono::minutes(5))) << caller.output();
        ::kill(-group, SIGCONT);
        EXPECT_EQ(caller.wait(std::chrono::minutes(5)), 0) << caller.output();
        ::close(input);
        EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860")));
        EXPECT_TRUE(exists(marker)) << "the script ran to its end";
        EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Fax"))) << "the list ran to its end";
    }
};

TEST_F(InstallToolProcessTest, SignalsToTheCallersGroupLeaveTheListToFinishWhenTheToolLedIt)
{
    signalsToTheCallersGroupDuringTheList(true);
}

TEST_F(InstallToolProcessTest, SignalsToTheCallersGroupLeaveTheListToFinishWhenAShellLedIt)
{
    signalsToTheCallersGroupDuringTheList(false);
}

// The caller's standard output and error, pipes nobody reads with no room left, or a terminal stopped with
// ^S: the list runs to its end all the same, and the tool ends; its last lines are dropped.
TEST_F(InstallToolProcessTest, ACallerThatReadsNothingDoesNotHoldTheList)
{
    // Many steps left undone, each of which once went to standard error.
    QVariantList operations;
    for (int i = 0; i < 300; ++i)
        operations.append(
            operation("Delete", QStringLiteral("/Library/Keep/%1-").arg(i) + QString(200, 'k')));
    operations.append(operation("Delete", "/Library/Printers/Korvane/Fax"));
    m_system.setLists(driverLists(operations));
    {
        SCOPED_TRACE("pipes nobody reads");
        FullPipe output;
        FullPipe error;
        const pid_t tool = startWithStreams(removeCommand(), output.write, error.write);
        EXPECT_EQ(waitFor(tool, std::chrono::seconds(120)), 0) << "the tool ended";
        EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Fax"))) << "the list ran to its end";
    }
    {
        SCOPED_TRACE("a terminal stopped with ^S");
        writeFile(m_system.path("/Library/Printers/Korvane/Fax/again"));
        int terminal = -1;
        int device = -1;
        ASSERT_EQ(::openpty(&terminal, &device, nullptr, nullptr, nullptr), 0);
        termios settings {};
        ::tcgetattr(device, &settings);
        settings.c_iflag |= IXON;
        ::tcsetattr(device, TCSANOW, &settings);
        // ^S as the user types it.
        const char stop = '\x13';
        ASSERT_EQ(::write(terminal, &stop, 1), 1);
        const pid_t tool = startWithStreams(removeCommand(), device, device);
        EXPECT_EQ(waitFor(tool, std::chrono::seconds(120)), 0) << "the tool ended";
        EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Fax"))) << "the list ran to its end";
        ::close(device);
        ::close(terminal);
    }
}

// "ulimit -s 64" and a deep tree: the tool sets the stack it needs before it acts and keeps no large buffer
// on the stack, so the copy completes; nothing half-made or temporary is left behind.
TEST_F(InstallToolProcessTest, ASmallStackLeftByTheCallerEndsCleanly)
{
    writeFile(m_system.path("/Library/Printers/Korvane/Common/big.bin"), QByteArray(300 * 1024, 'b'));
    makeDeepTree(m_system.path("/Library/Printers/Korvane/Tall"), 120);
    m_system.setLists(
        driverLists({copy("/Library/Printers/Korvane/Common/big.bin", "/Applications/Korvane/"),
            copy("/Library/Printers/Korvane/Tall/", "/Applications/Korvane/Tall"),
            operation("Delete", "/Library/Printers/Korvane/Tall")}));
    TempFolder outputFolder("tool-output");
    const std::string outputFile = (outputFolder / "output").string();
    const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t tool = startWithStreams(removeCommand(), output, output, {}, std::to_string(64 * 1024));
    const std::optional<int> status = waitFor(tool, std::chrono::seconds(120));
    ::close(output);
    QFile said(QString::fromStdString(outputFile));
    said.open(QIODevice::ReadOnly);
    const QByteArray lines = said.readAll();
    EXPECT_EQ(status, 0) << lines.toStdString();
    EXPECT_TRUE(lines.endsWith("\noK\n")) << lines.toStdString();
    EXPECT_EQ(QFileInfo(m_system.path("/Applications/Korvane/big.bin")).size(), 300 * 1024);
    QString bottom = m_system.path("/Applications/Korvane/Tall");
    for (int level = 0; level < 120; ++level)
        bottom += "/d";
    EXPECT_TRUE(exists(bottom + "/file")) << "copied whole";
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Tall")));
    EXPECT_EQ(temporaryFiles(m_system.root()), QStringList());
}

TEST_F(InstallToolProcessTest, UnderAFileSizeLimitItStillEndsWithAResultAndLeavesNoPartialFile)
{
    const QByteArray big(200 * 1024, 'b');
    writeFile(m_system.path("/Library/Printers/Korvane/Common/big.bin"), big);
    m_system.setLists(
        driverLists({copy("/Library/Printers/Korvane/Common/big.bin", "/Applications/Korvane/"),
            operation("Delete", "/Library/Printers/Korvane/Fax")}));
    const QString copied = m_system.path("/Applications/Korvane/big.bin");
    for (const long limit : {0L, 1024L}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        QFile::remove(copied);
        writeFile(m_system.path("/Library/Printers/Korvane/Fax/again"));
        const ChildProcess::Result result
            = ChildProcess::run(launched(false, limit, removeCommand()), std::chrono::minutes(5));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        // Raised where it may (root with CAP_SYS_RESOURCE), the copy is whole; else it fails whole.
        const bool raised = result.output.find("\noK\n") != std::string::npos;
        const bool failed = result.output.find("\nFailUrE 27\n") != std::string::npos;
        EXPECT_TRUE(raised != failed) << result.output;
        if (raised) {
            QFile file(copied);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == big);
        } else {
            EXPECT_FALSE(exists(copied)) << "no stub of the copy";
            EXPECT_NE(
                result.output.find("big.bin was not copied (big.bin: File too large)"), std::string::npos)
                << result.output;
        }
        EXPECT_EQ(temporaryFiles(m_system.root()), QStringList());
        EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Fax"))) << "the list ran to its end";
    }
}

TEST_F(InstallToolTest, AWriteThatFailsEndsItsOperationWithItsErrnoAndLeavesNoTemporaryFile)
{
    const QByteArray big(200 * 1024, 'b');
    writeFile(m_system.path("/Library/Printers/Korvane/Common/big.bin"), big);
    writeFile(m_system.path("/Library/Printers/Korvane/Common/folder/a"), big);
    writeFile(m_system.path("/Library/Printers/Korvane/Common/folder/b"), "b");
    writeZip(m_system.path("/Library/Printers/Korvane/Common/big.zip"), {{"big", big}});
    writeFile(m_system.path("/Applications/Korvane/big.bin"), "the old copy");
    m_system.setLists(driverLists({
        copy("/Library/Printers/Korvane/Common/big.bin", "/Applications/Korvane/"),
        copy("/Library/Printers/Korvane/Common/folder/", "/Applications/Korvane/Folder"),
        QVariantMap {{"Operation", "Unzip"}, {"Path", "/Library/Printers/Korvane/Common/big.zip"},
            {"Extract to", "/Library/Printers/Korvane/Extra"}},
        operation("Delete", "/Library/Printers/Korvane/Fax"),
    }));
    QStringList lines;
    {
        nexolt::testsupport::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.isActive());
        lines = run({"remove", kDriver});
    }
    EXPECT_EQ(lines.value(lines.size() - 1), "FailUrE 27\n");
    EXPECT_EQ(
        lines.filter(QRegularExpression("^NotDone .* was not (copied|unpacked) \\(.*File too large\\)\n$"))
            .size(),
        3)
        << lines.join("").toStdString();
    QFile old(m_system.path("/Applications/Korvane/big.bin"));
    EXPECT_TRUE(old.open(QIODevice::ReadOnly) && old.readAll() == "the old copy") << "the old file stays whole";
    EXPECT_FALSE(exists(m_system.path("/Applications/Korvane/Folder/a")));
    EXPECT_FALSE(exists(m_system.path("/Applications/Korvane/Folder/b"))) << "the operation ended there";
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Extra/big")));
    EXPECT_EQ(temporaryFiles(m_system.root()), QStringList());
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Fax"))) << "the rest of the list went on";
}

TEST_F(InstallToolProcessTest, NamedFilesThatAreNoRegularFilesAreRefusedWithoutBeingOpened)
{
    TempFolder callerFolder("caller-files");
    const QString folder = QString::fromStdString(callerFolder.path().string());
    // Each of the caller's own: only what they are refuses them.
    QStringList refused {folder + "/fifo"};
    ASSERT_EQ(::mkfifo(encoded(refused[0]).constData(), 0600), 0);
    const QString target = folder + "/target.plist";
    writeFile(target, PropertyList::toXml(QVariantMap {{"Label", "com.korvane.purgely"}}));
    QFile::link(target, folder + "/link");
    refused << folder + "/link";
    if (::geteuid() == 0) {
        // A device of the kind /dev/null is, the caller's own (root here).
        if (::mknod(encoded(folder + "/device").constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
            refused << folder + "/device";
        else
            ADD_FAILURE() << "cannot make a device node: " << std::strerror(errno);
    }

    const std::string tool = m_system.toolPath().toStdString();
    for (const QString& named : refused) {
        SCOPED_TRACE(named.toStdString() + " as the job description");
        OpenWatch watch;
        ASSERT_TRUE(watch.watch(named));
        const ChildProcess::Result result = ChildProcess::run(
            {tool, "install", "com.korvane.purgely", "", named.toStdString()}, std::chrono::minutes(5));
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.output.find("\nFailUrE 13\n"), std::string::npos) << result.output;
        EXPECT_EQ(watch.events(), 0) << "opened or read";
        // The watch does see an open.
        const int opened = ::open(encoded(named).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(opened, 0);
        ::close(opened);
        EXPECT_GT(watch.events(), 0);
    }
}

// The caller's standard output opened for reading only, or as a path only (which needs no right to the file
// at all), here on a terminal; a disk the same: the tool writes nothing through it with root's rights.
TEST_F(InstallToolProcessTest, AnOutputTheCallerCannotWriteIsNeverWritten)
{
    m_system.setLists(driverLists({operation("Delete", "/Library/Printers/Korvane/Fax")}));
    for (const int flags : {O_RDONLY, O_PATH}) {
        SCOPED_TRACE(flags == O_PATH ? "a path only" : "for reading only");
        writeFile(m_system.path("/Library/Printers/Korvane/Fax/again"));
        int terminal = -1;
        int device = -1;
        ASSERT_EQ(::openpty(&terminal, &device, nullptr, nullptr, nullptr), 0);
        const int output = ::open(::ttyname(device), flags | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(output, 0);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        const pid_t tool = startWithStreams(removeCommand(), output, null);
        EXPECT_EQ(waitFor(tool, std::chrono::seconds(120)), 0);
        EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Fax"))) << "the list ran all the same";
        ::fcntl(terminal, F_SETFL, O_NONBLOCK);
        char said[256];
        const ssize_t got = ::read(terminal, said, sizeof said);
        EXPECT_LE(got, 0) << std::string(said, static_cast<size_t>(std::max<ssize_t>(got, 0)));
        for (const int fd : {null, output, device, terminal})
            ::close(fd);
    }
}

// What else the caller hands down that could make the tool wait behind everything else on the machine: the
// idle I/O class, the idle scheduling class and the lowest CPU priority. The tool acts at the plain ones.
TEST_F(InstallToolProcessTest, TheCallersIdlePrioritiesAreNotTheTools)
{
    for (const char* program : {"/usr/bin/ionice", "/usr/bin/chrt", "/usr/bin/nice"}) {
        if (::access(program, X_OK) != 0)
            GTEST_SKIP() << program << " is missing";
    }
    m_system.setLists(driverLists({operation("Delete", "/Library/Printers/Korvane/Fax")}));
    TempFolder steps("tool-steps");
    ChildProcess::Options options;
    const int input = stepOneAtATime(steps, options);
    ASSERT_GE(input, 0);
    std::vector<std::string> command {"/usr/bin/ionice", "-c", "3", "/usr/bin/chrt", "-i", "0", "/usr/bin/nice",
        "-n", "19"};
    for (const std::string& argument : removeCommand())
        command.push_back(argument);
    ChildProcess caller(command, options);
    ASSERT_TRUE(caller.waitForOutput("InstallTool: step 1\n", std::chrono::minutes(5))) << caller.output();
    std::smatch said;
    const std::string output = caller.output();
    ASSERT_TRUE(std::regex_search(output, said, std::regex("cricket<([0-9]+)>bat"))) << output;
    const pid_t tool = static_cast<pid_t>(std::stol(said[1]));

    constexpr int kWhoProcess = 1;
    constexpr int kClassShift = 13;
    constexpr int kIdleClass = 3;
    const long ioPriority = ::syscall(SYS_ioprio_get, kWhoProcess, tool);
    EXPECT_GE(ioPriority, 0);
    EXPECT_NE(ioPriority >> kClassShift, kIdleClass) << "the idle I/O class";
    EXPECT_EQ(::sched_getscheduler(tool), SCHED_OTHER);
    errno = 0;
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(tool)), 0);

    EXPECT_EQ(::write(input, "\n", 1), 1);
    EXPECT_TRUE(caller.waitForOutput("oK\n", std::chrono::minutes(5))) << caller.output();
    EXPECT_EQ(caller.wait(std::chrono::minutes(5)), 0) << caller.output();
    ::close(input);
}
