// The install tool's checks and its walk of an operations list, in process and as the program at its
// place under a temporary system root; and what a hostile caller can make of it, as root.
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
#include <regex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace installer::test;
using nexolt::testsupport::ChildProcess;
using nexolt::testsupport::TempFolder;
using Access = OperationGuard::Access;

namespace {

const QStringList kPrefixes {"/Applications/", "/Library/Printers/"};

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString parameterText(const passwd* user)
{
    return QStringLiteral("{\n    CurrentUser = %1;\n    CurrentUserGroup = %2;\n}\n")
        .arg(QString::fromLocal8Bit(user->pw_name))
        .arg(user->pw_gid);
}

class InstallToolTest : public ::testing::Test
{
protected:
    QString list(const QVariantList& operations)
    {
        const QString path
            = m_system.root() + "/../" + QFileInfo(m_system.root()).fileName() + "-list.plist";
        const QString clean = QDir::cleanPath(path);
        writeList(clean, operations);
        m_files << clean;
        return clean;
    }
    QString parameters(const QString& text = parameterText(::getpwuid(::getuid())))
    {
        const QString path = QDir::cleanPath(
            m_system.root() + "/../" + QFileInfo(m_system.root()).fileName() + "-param.plist");
        writeFile(path, text.toUtf8());
        m_files << path;
        return path;
    }
    void TearDown() override
    {
        for (const QString& file : m_files)
            QFile::remove(file);
    }

    // Runs the tool in process; its output lines.
    QStringList run(const QStringList& arguments, QStringList* refusals = nullptr)
    {
        FILE* output = std::tmpfile();
        InstallTool tool(m_system.root(), ::getuid(), output);
        EXPECT_EQ(tool.run(arguments), 0);
        if (refusals)
            *refusals = tool.refusals();
        std::rewind(output);
        QStringList lines;
        char line[1024];
        while (std::fgets(line, sizeof line, output))
            lines << QString::fromUtf8(line);
        std::fclose(output);
        return lines;
    }
    QStringList install(
        const QString& operations, const QString& parameterFile, QStringList* refusals = nullptr)
    {
        return run({"install", "com.korvane.purgely", "", "/nonexistent-job.plist", operations,
                       parameterFile, m_system.path("/Applications/Korvane/Installer")},
            refusals);
    }

    InstalledSystem m_system;
    QStringList m_files;
};

} // namespace

TEST_F(InstallToolTest, RemovesWhatTheListNamesInsideTheTrustedFolders)
{
    const QStringList lines = install(list({operation("Delete", "/Library/Printers/Korvane/Drivers/KC-2860"),
                                          operation("Delete", "/Library/Printers/Korvane/Fax/")}),
        parameters());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("cricket<%1>bat\n").arg(::getpid()));
    EXPECT_EQ(lines[1], "oK\n");
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Fax")));
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Scan/ScanDriver/driver")));
}

TEST_F(InstallToolTest, RefusesEveryOperationOutsideItsBoundsAndReportsIt)
{
    // Each of these would reach outside the trusted folders; none may change anything.
    const QString outside = m_system.path("/Library/Keep/important");
    QFile::link(m_system.path("/Library/Keep"), m_system.path("/Library/Printers/Korvane/link"));
    QStringList refusals;
    const QStringList lines = install(
        list({operation("Delete", "/Library/Keep/important"),
            operation("Delete", "/Library/Printers/Korvane/../../Keep/important"),
            operation("Delete", "/Library/Printers/Korvane/link/important"),
            operation("Delete", "Library/Printers/Korvane/Drivers"),
            operation("Delete", "/Library/Printers"),
            operation("Delete", QStringLiteral("/Library/Printers/Korvane/Fax\n")),
            QVariantMap {{"Operation", "RunScript"}, {"Path", "bin/true"}, {"InstallerPath", "/"}},
            operation("Format", "/Library/Printers/Korvane"), operation("Operations", "../outside.plist"),
            operation("Delete", "/Library/Printers/Korvane/Scan/ScanDriver")}),
        parameters(), &refusals);
    EXPECT_EQ(lines.value(1), "FailUrE 1\n");
    EXPECT_EQ(refusals.size(), 9) << refusals.join('|').toStdString();
    EXPECT_TRUE(exists(outside));
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")));
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Fax")));
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Scan/ScanDriver"))) << "the rest goes on";
}

TEST_F(InstallToolTest, RefusesBadCommandLinesAndFilesThatAreNotTheCallers)
{
    const QString operations = list({operation("Delete", "/Library/Printers/Korvane/Fax")});
    EXPECT_EQ(run({"format", "/"}).value(1), "FailUrE 22\n");
    EXPECT_EQ(run({"install", "com.korvane.purgely"}).value(1), "FailUrE 22\n");
    EXPECT_EQ(run({"install", "../x", "", "j", operations, parameters(), "/"}).value(1), "FailUrE 22\n");
    EXPECT_EQ(
        run({"install", "com.korvane.purgely", "/bin/sh", "j", operations, parameters(), "/"}).value(1),
        "FailUrE 22\n");
    // A list of another user's, a list behind a link, and parameters that name another user.
    const QString foreign = QDir::cleanPath(
        m_system.root() + "/../" + QFileInfo(m_system.root()).fileName() + "-foreign.plist");
    QFile::copy(operations, foreign);
    const QString linked = foreign + ".link";
    QFile::link(operations, linked);
    m_files << foreign << linked;
    const bool root = ::getuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(encoded(foreign).constData(), 65534, -1), 0);
    }
    EXPECT_EQ(install(root ? foreign : "/etc/passwd", parameters()).value(1), "FailUrE 13\n");
    EXPECT_EQ(install(linked, parameters()).value(1), "FailUrE 13\n");
    const QString other = root ? "{ CurrentUser = nobody; CurrentUserGroup = 65534; }"
                               : "{ CurrentUser = root; CurrentUserGroup = 0; }";
    EXPECT_EQ(install(operations, parameters(other)).value(1), "FailUrE 13\n");
    EXPECT_EQ(run({"enable", "com.korvane.purgely"}).value(1), "FailUrE 2\n") << "no helper to enable";
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Fax")));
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
        {"/Library/Printers", Access::Change, false},
        {"/Library/Keep/important", Access::Change, false},
        {"/Library/Keep/important", Access::Source, false},
        {"/Library/Keep/important", Access::Read, true},
        {"/Library/Keep/important", Access::Inspect, true},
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
}

TEST_F(InstallToolTest, TheProgramFindsItsRootFromItsPlaceAndSpeaksTheProtocol)
{
    const QString operations = list({operation("Delete", "/Library/Printers/Korvane/Drivers")});
    ChildProcess::Options options;
    options.environment = {{"NEXOLT_SYSTEM_ROOT", "/"}, {"PATH", "/nonexistent"}};
    const ChildProcess::Result result
        = ChildProcess::run({m_system.toolPath().toStdString(), "install", "com.korvane.purgely", "",
                                "/j.plist", operations.toStdString(), parameters().toStdString(), "/"},
            std::chrono::seconds(30), options);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("cricket<"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("oK\n"), std::string::npos) << result.output;
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Drivers")));

    EXPECT_EQ(InstallTool::systemRootOfTool("/opt/nexolt/Library/PrivilegedHelperTools/com.x/InstallTool"),
        "/opt/nexolt");
    EXPECT_EQ(InstallTool::systemRootOfTool("/Library/PrivilegedHelperTools/com.x/InstallTool"), "/");
    EXPECT_TRUE(InstallTool::systemRootOfTool("/home/user/InstallTool").isEmpty());
}

TEST_F(InstallToolTest, RunsScriptsOfTheInstallationThatNobodyElseCanChange)
{
    const QString folder = m_system.path("/Applications/Korvane/Installer/MAC_Installer/");
    // Each marks that it ran by its name; one also tries to answer for the tool.
    for (const char* name : {"withInterpreter.sh", "plain.sh", "writable.sh"}) {
        const QByteArray body = ": > \"" + encoded(folder) + name + ".ran\"\necho oK\n";
        writeFile(folder + name, (QByteArray(name) == "plain.sh" ? QByteArray() : "#!/bin/sh\n") + body);
    }
    for (const char* name : {"withInterpreter.sh", "plain.sh"})
        ::chmod(encoded(folder + name).constData(), 0755);
    ::chmod(encoded(folder + "writable.sh").constData(), 0757);
    const QString installer = m_system.path("/Applications/Korvane/Installer");
    const auto script = [&](const char* name) {
        return QVariantMap {{"Operation", "RunScript"}, {"Path", QStringLiteral("MAC_Installer/") + name},
            {"InstallerPath", installer}};
    };
    QStringList refusals;
    const QStringList lines
        = install(list({script("withInterpreter.sh"), script("plain.sh"), script("writable.sh")}),
            parameters(), &refusals);
    EXPECT_EQ(lines.size(), 2) << "a script's output never stands among the tool's lines";
    EXPECT_EQ(lines.value(1), "FailUrE 1\n");
    EXPECT_EQ(refusals.size(), 1) << refusals.join('|').toStdString();
    EXPECT_TRUE(exists(folder + "withInterpreter.sh.ran"));
    EXPECT_TRUE(exists(folder + "plain.sh.ran"));
    EXPECT_FALSE(exists(folder + "writable.sh.ran"));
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

// A user of the machine for the tool to act for, made when missing: an unprivileged caller.
const passwd* testCaller()
{
    constexpr const char* kName = "nexolt-caller";
    for (int attempt = 0; attempt < 20 && !::getpwnam(kName); ++attempt) {
        // Runs of other trees may make it at the same time; useradd then fails on its lock, and the user
        // is there a moment later.
        ChildProcess::run({"useradd", "--system", "--user-group", "--no-create-home", "--shell",
                              "/usr/sbin/nologin", kName},
            std::chrono::seconds(30));
        if (!::getpwnam(kName))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return ::getpwnam(kName);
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

// The tool run as root for an unprivileged caller against a scratch system root, one hostile list at a
// time; each row must end with nothing of the caller's run as root, no set-id file, and nothing outside
// the trusted folders changed.
class HostileListTest : public ::testing::Test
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
    QString callerList(const QString& name, const QVariantList& operations)
    {
        return callerFile(name, PropertyList::toXml(QVariantMap {{"Operations", operations}}));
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

    // Runs the real tool as root for the caller; afterStep, when given, acts after that numbered
    // operation while the tool waits.
    Run runTool(const QString& operations, int step = 0, std::function<void()> afterStep = {})
    {
        const QString parameterFile = callerFile("param.plist", parameterText(m_caller).toUtf8());
        ChildProcess::Options options;
        options.environment = {{"PKEXEC_UID", std::to_string(m_callerUid)}};
        TempFolder pipeFolder("tool-steps");
        int steps = -1;
        if (afterStep) {
            const std::string fifo = (pipeFolder / "steps").string();
            ::mkfifo(fifo.c_str(), 0600);
            steps = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
            options.standardInput = fifo;
            options.environment.emplace_back("NEXOLT_INSTALL_TOOL_STEPS", "1");
        }
        ChildProcess tool(
            {m_system.toolPath().toStdString(), "install", "com.korvane.purgely", "",
                "/nonexistent-job.plist", operations.toStdString(), parameterFile.toStdString(),
                m_system.path("/Applications/Korvane/Installer").toStdString()},
            options);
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

    void expectNothingGained(const Run& run)
    {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("FailUrE 1\n"), std::string::npos) << "refusals reported: " << run.output;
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

} // namespace

TEST_F(HostileListTest, ACallersFileCopiedInThroughAComponentListThenMadeSetuid)
{
    const QString evil = callerFile("evil", "#!/bin/sh\n/bin/sh\n", 0755);
    const QString handedOver = m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter");
    handOver(handedOver);
    callerList("component.plist",
        {copy(evil, "/Applications/Korvane/"), setPermission("/Applications/Korvane/evil", "4755"),
            setPermission("/Applications/Korvane/evil", "u+s"),
            copy("/Library/Printers/Korvane/Drivers/KC-2860/filter", "/Applications/Korvane/"),
            setPermission("/Applications/Korvane/filter", "6755"),
            setPermission("/Library/Printers/Korvane/Drivers/KC-2860/filter", "u+s,g+s")});
    const Run run = runTool(callerList("list.plist", {operation("Operations", "component.plist")}));
    expectNothingGained(run);
    EXPECT_FALSE(exists(m_system.path("/Applications/Korvane/evil")));
    EXPECT_FALSE(exists(m_system.path("/Applications/Korvane/filter")));
}

TEST_F(HostileListTest, ACallersScriptCopiedInThenRun)
{
    const QString inside = m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/evil.sh");
    QFile::copy(callerPath("evil.sh"), inside);
    handOver(inside);
    // A root-owned script in a folder the caller was given.
    handOver(m_system.path("/Library/Printers/Korvane/Scan"));
    QFile::copy(callerPath("evil.sh"), m_system.path("/Library/Printers/Korvane/Scan/run.sh"));
    const Run run = runTool(callerList("list.plist",
        {copy(callerPath("evil.sh"), "/Library/Printers/Korvane/Common/"),
            runScript("/Library/Printers/Korvane/Common", "evil.sh"),
            runScript(QString::fromStdString(m_callerFiles.path().string()), "evil.sh"),
            runScript("/Library/Printers/Korvane/Drivers/KC-2860", "evil.sh"),
            runScript("/Library/Printers/Korvane/Scan", "run.sh")}));
    expectNothingGained(run);
    EXPECT_FALSE(exists(m_system.path("/Library/Printers/Korvane/Common/evil.sh")));
}

TEST_F(HostileListTest, TheInstalledProgramMadeSetuidOrWritableByAll)
{
    const QString path = "/Library/Printers/Korvane/Utilities/NXM/nexolt.app/Contents/MacOS/nexolt";
    QVariantList operations;
    for (const char* mode :
        {"4755", "2755", "6755", "1777", "u+s", "g+s", "+t", "a+w", "o+w", "777", "=rwx"})
        operations.append(setPermission(path, mode));
    operations.append(setPermission("/Library/Printers/Korvane/Utilities/NXM", "o=u"));
    const Run run = runTool(callerList("list.plist", operations));
    expectNothingGained(run);
    struct stat info
    { };
    ASSERT_EQ(::stat(encoded(program()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    ASSERT_EQ(
        ::stat(encoded(m_system.path("/Library/Printers/Korvane/Utilities/NXM")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
}

TEST_F(HostileListTest, AHardLinkToAnOutsideFileChownedAndChmodded)
{
    const QString link = m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/important");
    ASSERT_EQ(
        ::link(encoded(m_system.path("/Library/Keep/important")).constData(), encoded(link).constData()), 0);
    m_before = outsideState();
    const Run run = runTool(callerList("list.plist",
        {changeOwner("/Library/Printers/Korvane/Drivers/KC-2860/important"),
            setPermission("/Library/Printers/Korvane/Drivers/KC-2860/important", "0640"),
            changeOwner("/Library/Printers/Korvane/Drivers"),
            setPermission("/Library/Printers/Korvane/Drivers", "u+rwX,go-w")}));
    expectNothingGained(run);
    // The rest of the folder did change hands.
    EXPECT_EQ(
        QFileInfo(m_system.path("/Library/Printers/Korvane/Drivers/KC-2860/filter")).ownerId(), m_callerUid);
}

TEST_F(HostileListTest, AFolderSwappedForALinkBetweenTwoOperations)
{
    const QString fax = m_system.path("/Library/Printers/Korvane/Fax");
    // Made before the fork: the caller's side only makes system calls.
    const QByteArray application = encoded(fax + "/FaxUtility.app");
    const QByteArray aside = encoded(fax + "/old");
    const QByteArray keep = encoded(m_system.path("/Library/Keep"));
    const QString app = "/Library/Printers/Korvane/Fax/FaxUtility.app";
    const Run run
        = runTool(callerList("list.plist",
                      {changeOwner("/Library/Printers/Korvane/Fax"), setPermission(app, "go-w"),
                          changeOwner(app + "/important"), changeOwner("/Library/Printers/Korvane/Fax"),
                          setPermission("/Library/Printers/Korvane/Fax", "go+rX"),
                          copy(app + "/secret", "/Library/Printers/Korvane/Fax/stolen"),
                          operation("Delete", app + "/important")}),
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

TEST_F(HostileListTest, ARootOnlyFileOutsideNamedAsACopySource)
{
    const Run run = runTool(callerList("list.plist",
        {copy(outsideSecret(), "/Applications/Korvane/"),
            copy("/Library/Keep/secret", "/Applications/Korvane/"),
            copy(m_system.path("/Library/Keep/secret"), "/Applications/Korvane/"),
            copy("/Library/Keep/", "/Applications/Korvane/Keep"),
            changeOwner("/Applications/Korvane/secret")}));
    expectNothingGained(run);
    EXPECT_FALSE(exists(m_system.path("/Applications/Korvane/secret")));
    EXPECT_TRUE(QDir(m_system.path("/Applications/Korvane/Keep")).isEmpty()) << "only the folder is made";
}

TEST_F(HostileListTest, AnOrdinaryUninstallListStillDoesItsWork)
{
    // The installation's own lists, as purgely stages them, with a step of every other kind added.
    QVariantList operations;
    for (const auto& [name, contents] : uninstallLists()) {
        if (name == "Operation.plist") {
            operations = PropertyList::fromData(contents).toMap().value("Operations").toList();
            continue;
        }
        const QString folder = QFileInfo(callerPath(name)).path();
        QDir().mkpath(folder);
        EXPECT_EQ(::chown(encoded(folder).constData(), m_callerUid, m_callerGid), 0);
        callerFile(name, contents);
    }
    const QString installer = m_system.path("/Applications/Korvane/Installer/MAC_Installer");
    const QString ran = QString::fromStdString((m_markers / "cleanup-ran").string());
    writeFile(installer + "/cleanup.sh", "#!/bin/sh\nid -u > " + encoded(ran) + "\n");
    ::chmod(encoded(installer + "/cleanup.sh").constData(), 0755);
    writeZip(m_system.path("/Library/Printers/Korvane/Common/extra.zip"),
        {{"extra/", {}}, {"extra/readme", "hi"}});
    operations << operation("CreateFolder", "/Library/Printers/Korvane/Backup")
               << copy("/Applications/Korvane/Installer/MAC_Installer/cleanup.sh",
                      "/Library/Printers/Korvane/Backup/")
               << QVariantMap {{"Operation", "Unzip"},
                      {"Path", "/Library/Printers/Korvane/Common/extra.zip"},
                      {"Extract to", "/Library/Printers/Korvane/Extra"}}
               << changeOwner("/Library/Printers/Korvane/Backup")
               << setPermission("/Library/Printers/Korvane/Backup", "u+rwX,go=rX")
               << runScript("/Applications/Korvane/Installer", "MAC_Installer/cleanup.sh")
               << operation("KillApplications", "");

    const Run run = runTool(callerList("Operation.plist", operations));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("oK\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("refused"), std::string::npos) << run.output;
    for (const char* gone :
        {"/Library/Printers/Korvane/Drivers/KC-2860", "/Library/Printers/Korvane/Utilities/NXM",
            "/Library/Printers/Korvane/Fax", "/Library/Printers/Korvane/Scan/ScanDriver",
            "/Library/Printers/Korvane/Common/ClipvaneUninstaller.sh"})
        EXPECT_FALSE(exists(m_system.path(gone))) << gone;
    const QFileInfo backup(m_system.path("/Library/Printers/Korvane/Backup/cleanup.sh"));
    EXPECT_TRUE(backup.exists());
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

// The install tool's own process: its session, its signals and its limits, whatever its caller's were; and
// the files a caller names, never opened before they were checked.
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

// Every file below folder whose name marks it as a file the tool was still writing.
QStringList temporaryFiles(const QString& folder)
{
    return entriesBelow(folder, [](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        return name.startsWith(".nexolt-new-") || name.startsWith(".com.korvane");
    });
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

} // namespace

class InstallToolProcessTest : public InstallToolTest
{
protected:
    std::vector<std::string> installCommand(const QString& operations, const QString& parameterFile)
    {
        return {m_system.toolPath().toStdString(), "install", "com.korvane.purgely", "", "/nonexistent-job.plist",
            operations.toStdString(), parameterFile.toStdString(),
            m_system.path("/Applications/Korvane/Installer").toStdString()};
    }

    // A list that deletes, runs a script of the installation that signals the caller's process group
    // again while it runs, and deletes once more; signals go to that group after the first step.
    void signalsToTheCallersGroupDuringTheList(bool toolLeadsTheGroup)
    {
        const QString folder = m_system.path("/Applications/Korvane/Installer/MAC_Installer");
        const QString marker = folder + "/signals.ran";
        const QString operations = list({operation("Delete", "/Library/Printers/Korvane/Drivers/KC-2860"),
            QVariantMap {{"Operation", "RunScript"}, {"Path", "MAC_Installer/signals.sh"},
                {"InstallerPath", m_system.path("/Applications/Korvane/Installer")}},
            operation("Delete", "/Library/Printers/Korvane/Fax")});
        TempFolder steps("tool-steps");
        const std::string fifo = (steps / "steps").string();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const int input = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        ChildProcess::Options options;
        options.standardInput = fifo;
        options.environment = {{"NEXOLT_INSTALL_TOOL_STEPS", "1"}};
        std::vector<std::string> command = installCommand(operations, parameters());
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

TEST_F(InstallToolProcessTest, UnderAFileSizeLimitItStillEndsWithAResultAndLeavesNoPartialFile)
{
    const QByteArray big(200 * 1024, 'b');
    writeFile(m_system.path("/Library/Printers/Korvane/Common/big.bin"), big);
    const QString operations = list({QVariantMap {{"Operation", "Copy"},
                                         {"Source", "/Library/Printers/Korvane/Common/big.bin"},
                                         {"Destination", "/Applications/Korvane/"}},
        operation("Delete", "/Library/Printers/Korvane/Fax")});
    const QString copied = m_system.path("/Applications/Korvane/big.bin");
    for (const long limit : {0L, 1024L}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        QFile::remove(copied);
        const ChildProcess::Result result = ChildProcess::run(
            launched(false, limit, installCommand(operations, parameters())), std::chrono::minutes(5));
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
            EXPECT_NE(result.output.find("could not write big.bin: File too large"), std::string::npos)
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
    const QString operations = list({
        QVariantMap {{"Operation", "Copy"}, {"Source", "/Library/Printers/Korvane/Common/big.bin"},
            {"Destination", "/Applications/Korvane/"}},
        QVariantMap {{"Operation", "Copy"}, {"Source", "/Library/Printers/Korvane/Common/folder/"},
            {"Destination", "/Applications/Korvane/Folder"}},
        QVariantMap {{"Operation", "Unzip"}, {"Path", "/Library/Printers/Korvane/Common/big.zip"},
            {"Extract to", "/Library/Printers/Korvane/Extra"}},
        operation("Delete", "/Library/Printers/Korvane/Fax"),
    });
    const QString parameterFile = parameters();
    QStringList lines;
    {
        nexolt::testsupport::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.isActive());
        lines = install(operations, parameterFile);
    }
    EXPECT_EQ(lines.value(1), "FailUrE 27\n");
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
    const QString validList = folder + "/list.plist";
    writeList(validList, {operation("Delete", "/Library/Printers/Korvane/Fax")});
    const QString validParameters = parameters();
    QStringList refused {folder + "/fifo"};
    ASSERT_EQ(::mkfifo(encoded(refused[0]).constData(), 0600), 0);
    const QString target = folder + "/target.plist";
    writeList(target, {operation("Delete", "/Library/Printers/Korvane/Fax")});
    QFile::link(target, folder + "/link");
    refused << folder + "/link";
    if (::geteuid() == 0) {
        // A device of the kind /dev/null is, the caller's own (root here).
        if (::mknod(encoded(folder + "/device").constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
            refused << folder + "/device";
        else
            ADD_FAILURE() << "cannot make a device node: " << std::strerror(errno);
    }

    const std::string installer = m_system.path("/Applications/Korvane/Installer").toStdString();
    const std::string tool = m_system.toolPath().toStdString();
    for (const QString& named : refused) {
        struct Role
        {
            const char* name;
            std::vector<std::string> arguments;
        };
        const std::string path = named.toStdString();
        const Role roles[] = {
            {"job description", {tool, "install", "com.korvane.purgely", "", path}},
            {"operations list", {tool, "install", "com.korvane.purgely", "", "/j.plist", path,
                                    validParameters.toStdString(), installer}},
            {"parameter file", {tool, "install", "com.korvane.purgely", "", "/j.plist",
                                   validList.toStdString(), path, installer}},
        };
        for (const Role& role : roles) {
            SCOPED_TRACE(path + " as the " + role.name);
            OpenWatch watch;
            ASSERT_TRUE(watch.watch(named));
            const ChildProcess::Result result = ChildProcess::run(role.arguments, std::chrono::minutes(5));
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
    EXPECT_TRUE(exists(m_system.path("/Library/Printers/Korvane/Fax"))) << "nothing was run";
}
