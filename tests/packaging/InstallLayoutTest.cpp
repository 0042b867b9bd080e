// The installation as a packager stages it (DESTDIR=... cmake --install build --prefix /usr --strip), with a
// prefix other than the configured one, from a build folder it cannot write: what lands where, that nothing
// names the configured prefix, that the manifest lists the installed paths, that the binaries are hardened,
// that the distribution's own checkers accept it, and that every installed program answers its command
// line, or says it has no display, whatever the display setting; and that two installs of one build write
// the same operations archive.
#include "installer/authorization/HelperUnits.h"
#include "installer/common/ZipArchive.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/InstallScript.h"
#include "tests/support/TempFolder.h"

#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <fnmatch.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The prefix given to the install, which the build was not configured with.
const std::string kConfiguredPrefix = NEXOLT_INSTALL_PREFIX;
const std::string kPrefix = kConfiguredPrefix == "/usr" ? "/usr/local" : "/usr";

// An installation folder as the build names it: absolute, or relative to the prefix.
std::string underPrefix(const std::string& folder, const std::string& prefix = kPrefix)
{
    return folder.front() == '/' ? folder : prefix + "/" + folder;
}

const std::string kBin = underPrefix(NEXOLT_INSTALL_BINDIR);
const std::string kData = underPrefix(NEXOLT_INSTALL_DATADIR);
const std::string kLib = underPrefix(NEXOLT_INSTALL_LIBDIR);
const std::string kLibexec = underPrefix(NEXOLT_INSTALL_LIBEXECDIR);
const std::string kMan = underPrefix(NEXOLT_INSTALL_MANDIR);
const std::string kRoot = NEXOLT_INSTALL_SYSTEM_ROOT;
const std::string kAppId = NEXOLT_APP_ID;
const std::string kToolFolder = kRoot + "/Library/PrivilegedHelperTools/com.korvane.purgely";
const std::string kPurgely = kRoot + "/Applications/Korvane/Installer/MAC_Installer/purgely.app";

std::string read(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

struct Streams
{
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
};

// Runs a command with its standard output and error apart, and without a display.
Streams run(const fs::path& folder, std::vector<std::string> argv,
    std::vector<std::pair<std::string, std::string>> environment = {})
{
    argv.insert(argv.begin(), {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"});
    ChildProcess::Options options;
    options.standardOutput = folder / "stdout";
    options.environment = std::move(environment);
    const ChildProcess::Result result = ChildProcess::run(argv, 120s, options);
    return {result.exitCode, read(folder / "stdout"), result.output};
}

class InstallLayoutTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = new TempFolder("nexolt-install");
        s_stage = new fs::path(s_folder->path() / "stage");
        s_unitsStage = new fs::path(s_folder->path() / "units");
        const std::string script = installScriptBeside(NEXOLT_BUILD_DIR, s_folder->path());
        if (script.empty()) {
            s_install = new Streams {1, {}, "the build's install script writes no manifest as expected"};
            return;
        }
        // Everything, then the helper's systemd units as a package installs them, each into a staging
        // folder of its own, with the build folder read-only (in a mount namespace of its own, which needs
        // root): nothing the install does may write there. The units come from the build folder itself, as
        // a packager installs them, where CMake cannot write its manifest.
        const std::string steps = "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
                                  "DESTDIR=\"$2\" \"$4\" -DCMAKE_INSTALL_PREFIX=\"$5\" "
                                  "-DCMAKE_INSTALL_DO_STRIP=1 -P \"$6\" && "
                                  "DESTDIR=\"$3\" \"$4\" --install \"$1\" --prefix \"$5\" "
                                  "--component systemd-units";
        s_install = new Streams(run(s_folder->path(),
            {"unshare", "--mount", "--propagation", "private", "sh", "-c", steps, "sh", NEXOLT_BUILD_DIR,
                s_stage->string(), s_unitsStage->string(), CMAKE_COMMAND, kPrefix, script}));
    }

    static void TearDownTestSuite()
    {
        delete s_install;
        delete s_unitsStage;
        delete s_stage;
        delete s_folder;
    }

    void SetUp() override
    {
        ASSERT_EQ(::geteuid(), 0u) << "needs root for the mount namespace";
        ASSERT_EQ(s_install->exitCode, 0) << s_install->standardOutput << s_install->standardError;
    }

    static fs::path staged(const std::string& path) { return *s_stage / fs::path(path).relative_path(); }

    static TempFolder* s_folder;
    static fs::path* s_stage;
    static fs::path* s_unitsStage;
    static Streams* s_install;
};

TempFolder* InstallLayoutTest::s_folder = nullptr;
fs::path* InstallLayoutTest::s_stage = nullptr;
fs::path* InstallLayoutTest::s_unitsStage = nullptr;
Streams* InstallLayoutTest::s_install = nullptr;

// Whether a TCP connection to this port of this machine is refused at once: nothing listens there.
bool refusesConnections(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool refused = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        && errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

bool hasDebugSections(const fs::path& program)
{
    const ChildProcess::Result sections
        = ChildProcess::run({"readelf", "--section-headers", "--wide", program});
    return sections.exitCode != 0 || sections.output.find(".debug_") != std::string::npos;
}

} // namespace

TEST_F(InstallLayoutTest, WhatLandsWhere)
{
    enum class Kind { File, Program, Library, Link, Folder };
    struct Place
    {
        std::string path;
        Kind kind;
    };
    const std::string bundles = kRoot + "/Applications/";
    const std::string cautela = kLib + "/nexolt/Plugins/cautela.bundle";
    std::vector<Place> places = {
        // The programs in their bundles, and links to them on PATH.
        {bundles + NEXOLT_EDITION "/nexolt.app/Contents/MacOS/nexolt", Kind::Program},
        {bundles + NEXOLT_EDITION "/nexolt.app/Contents/Info.plist", Kind::File},
        {bundles + NEXOLT_EDITION "/nexolt.app/Contents/Resources/app.icns", Kind::File},
        {bundles + NEXOLT_EDITION "/LANG", Kind::Folder},
        {bundles + "Vorn/ordalis.app/Contents/MacOS/ordalis", Kind::Program},
        {bundles + "Vorn/ordalis.app/Contents/Resources/Torder.dat", Kind::File},
        {kPurgely + "/Contents/MacOS/purgely", Kind::Program},
        // The installation folder that purgely removes the suite from.
        {kPurgely + "/../InstallFiles/Uninstall/CommonInstaller.zip", Kind::File},
        {kBin + "/nexolt", Kind::Link},
        {kBin + "/ordalis", Kind::Link},
        {kBin + "/purgely", Kind::Link},
        // The command filter where the scheduler runs filters.
        {NEXOLT_CUPS_SERVERBIN "/filter/trellick", Kind::Program},
        // The install tool where polkit's action names it, and the action.
        {kToolFolder + "/InstallTool", Kind::Program},
        {NEXOLT_POLKIT_ACTIONS_DIR "/com.korvane.printerdriverinstaller.executecommands.policy", Kind::File},
        // The installer pane's bundle with its library, and its host.
        {cautela + "/Contents/MacOS/libcautela.so", Kind::Library},
        {cautela + "/Contents/Info.plist", Kind::File},
        {kLibexec + "/nexolt/cautela-host", Kind::Program},
        // The desktop's files.
        {kData + "/applications/" + kAppId + ".desktop", Kind::File},
        {kData + "/metainfo/" + kAppId + ".metainfo.xml", Kind::File},
        {kMan + "/man1/nexolt.1", Kind::File},
        {kMan + "/man1/ordalis.1", Kind::File},
        {kMan + "/man1/purgely.1", Kind::File},
        {kMan + "/man8/trellick.8", Kind::File},
        // The sample queue and the USB access rule.
        {kData + "/ppd/nexolt/Korvane-KC2860.ppd", Kind::File},
        {kData + "/nexolt/KorvaneWarningStatus.plist", Kind::File},
        {NEXOLT_UDEV_RULES_DIR "/70-nexolt-korvane-usb.rules", Kind::File},
    };
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string edge = std::to_string(size);
        places.push_back(
            {kData + "/icons/hicolor/" + edge + "x" + edge + "/apps/" + kAppId + ".png", Kind::File});
    }

    for (const Place& place : places) {
        SCOPED_TRACE(place.path);
        const fs::path path = staged(place.path);
        switch (place.kind) {
        case Kind::File:
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
            break;
        case Kind::Folder:
            EXPECT_TRUE(fs::is_directory(path));
            break;
        case Kind::Program:
        case Kind::Library:
            ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
            EXPECT_EQ(::access(path.c_str(), X_OK) == 0, place.kind == Kind::Program);
            EXPECT_FALSE(hasDebugSections(path)) << "not stripped";
            break;
        case Kind::Link: {
            // Relative, so the staged link leads to the staged program.
            ASSERT_TRUE(fs::is_symlink(path));
            EXPECT_TRUE(fs::read_symlink(path).is_relative());
            const fs::path program = fs::path(place.path).filename();
            EXPECT_EQ(fs::canonical(path).filename(), program);
            EXPECT_TRUE(fs::canonical(path).string().starts_with(fs::canonical(staged(kRoot)).string()));
            break;
        }
        }
    }
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string edge = std::to_string(size);
        const fs::path icon
            = staged(kData + "/icons/hicolor/" + edge + "x" + edge + "/apps/" + kAppId + ".png");
        EXPECT_EQ(QImageReader(QString::fromStdString(icon.string())).size(), QSize(size, size)) << icon;
    }

    // Nothing lands outside these folders, and no library under share/.
    const std::vector<std::string> folders
        = {kRoot, kBin, kData, kLib + "/nexolt", kLibexec + "/nexolt", kMan, NEXOLT_CUPS_SERVERBIN "/filter",
            NEXOLT_POLKIT_ACTIONS_DIR, NEXOLT_UDEV_RULES_DIR, NEXOLT_SYSTEMD_UNIT_DIR};
    for (const auto& entry : fs::recursive_directory_iterator(*s_stage)) {
        if (entry.is_directory() && !entry.is_symlink())
            continue;
        const std::string path
            = fs::path("/").concat(fs::relative(entry.path(), *s_stage).string()).string();
        SCOPED_TRACE(path);
        EXPECT_TRUE(std::any_of(folders.begin(), folders.end(),
            [&path](const std::string& folder) { return path.starts_with(folder + "/"); }));
        EXPECT_FALSE(path.starts_with(kData) && path.ends_with(".so"));
    }

    // purgely shows no pictures, and its bundle carries none.
    for (const auto& entry : fs::recursive_directory_iterator(staged(kPurgely))) {
        EXPECT_NE(entry.path().extension(), ".png") << entry.path();
    }
}

// Whether text names a place under `configured`, apart from the folders the build was given on their own
// (a distribution's system root under /usr/lib, its scheduler's, polkit's, udev's and systemd's) and this
// install's prefix, which may lie under the configured one ("/usr/local" under "/usr").
bool namesConfigured(const std::string& text, const std::string& configured)
{
    const std::string given[] = {kPrefix, kRoot, NEXOLT_CUPS_SERVERBIN, NEXOLT_POLKIT_ACTIONS_DIR,
        NEXOLT_UDEV_RULES_DIR, NEXOLT_SYSTEMD_UNIT_DIR, NEXOLT_RUNTIME_DIR};
    // The folder itself, or a place in it, and not another whose name starts alike.
    const auto namesFolder = [&text](size_t at, const std::string& folder) {
        if (text.compare(at, folder.size(), folder) != 0)
            return false;
        const size_t end = at + folder.size();
        return end == text.size() || !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-'
                                          || text[end] == '_');
    };
    for (size_t at = text.find(configured); at != std::string::npos; at = text.find(configured, at + 1)) {
        if (std::none_of(std::begin(given), std::end(given),
                [&](const std::string& folder) { return namesFolder(at, folder); }))
            return true;
    }
    return false;
}

TEST_F(InstallLayoutTest, NothingNamesTheConfiguredPrefix)
{
    // The programs find their shared files through the PPD and the system root: only the files that the
    // build fills in may name folders under the prefix, and the binaries none under the data folder.
    const std::string configured = kConfiguredPrefix + "/";
    const std::string configuredData = underPrefix(NEXOLT_INSTALL_DATADIR, kConfiguredPrefix) + "/";
    for (const auto& entry : fs::recursive_directory_iterator(*s_stage)) {
        if (!fs::is_regular_file(entry.symlink_status()))
            continue;
        const std::string text = read(entry.path());
        const bool binary = text.starts_with("\177ELF");
        EXPECT_FALSE(namesConfigured(text, binary ? configuredData : configured)) << entry.path();
    }

    // What the files name is where it was installed.
    const std::string ppdPath = kData + "/ppd/nexolt/Korvane-KC2860.ppd";
    const std::string ppd = read(staged(ppdPath));
    const std::string list = kData + "/nexolt/KorvaneWarningStatus.plist";
    EXPECT_NE(ppd.find("\n*KYRWarningStatusPath: \"" + list + "\"\n"), std::string::npos) << ppd;
    EXPECT_TRUE(fs::is_regular_file(staged(list)));
    const std::string manual = read(staged(kMan + "/man8/trellick.8"));
    EXPECT_NE(manual.find("\nPPD=" + kData + "/ppd/nexolt/Korvane\\-KC2860.ppd \\e\n"), std::string::npos)
        << manual;
}

TEST_F(InstallLayoutTest, TheManifestListsEveryInstalledPathAsItIsOnTheSystem)
{
    std::set<std::string> listed;
    std::ifstream manifest(s_folder->path() / "install_manifest.txt");
    for (std::string line; std::getline(manifest, line);) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(line.starts_with("/"));
        EXPECT_FALSE(line.starts_with(s_stage->string()));
        EXPECT_TRUE(fs::exists(fs::symlink_status(staged(line))));
        listed.insert(line);
    }
    for (const auto& entry : fs::recursive_directory_iterator(*s_stage)) {
        if (entry.is_directory() && !entry.is_symlink())
            continue;
        const std::string path
            = fs::path("/").concat(fs::relative(entry.path(), *s_stage).string()).string();
        EXPECT_TRUE(listed.contains(path)) << path;
    }
}

TEST_F(InstallLayoutTest, APackageInstallsTheHelpersUnitsWithItsSocketInTheRuntimeFolder)
{
    const std::string bundleID = "com.korvane.purgely";
    const QString id = QString::fromStdString(bundleID);
    const QString root = QString::fromStdString(kRoot);
    const std::string unitFolder = NEXOLT_SYSTEMD_UNIT_DIR;
    const std::string socketLine = "\nListenStream=" NEXOLT_RUNTIME_DIR "/" + bundleID + ".socket\n";
    const std::string serviceLine = "\nExecStart=" + kToolFolder + "/HelperTool\n";
    // Beside the helper, and in systemd's unit folder: what the install tool's enable step would write for
    // the installation, so that it finds them in place.
    for (const fs::path& folder :
        {staged(kToolFolder), *s_unitsStage / fs::path(unitFolder).relative_path()}) {
        SCOPED_TRACE(folder);
        const std::string socket = read(folder / (bundleID + ".socket"));
        const std::string service = read(folder / (bundleID + ".service"));
        EXPECT_NE(socket.find(socketLine), std::string::npos) << socket;
        EXPECT_NE(service.find(serviceLine), std::string::npos) << service;
        EXPECT_EQ(socket, HelperUnits::socketUnit(id, root).toStdString());
        EXPECT_EQ(service, HelperUnits::serviceUnit(id, root).toStdString());
    }
    EXPECT_EQ(
        HelperUnits::socketPath(id, root).toStdString(), NEXOLT_RUNTIME_DIR "/" + bundleID + ".socket");
    EXPECT_NE(s_install->standardOutput.find("Not listing what was installed"), std::string::npos)
        << s_install->standardOutput;
    // The build installs them with everything else when it was configured to.
    EXPECT_EQ(
        fs::exists(staged(unitFolder + "/" + bundleID + ".socket")), bool(NEXOLT_INSTALL_SYSTEMD_UNITS));
}

TEST_F(InstallLayoutTest, EveryBinaryIsHardened)
{
    struct Binary
    {
        std::string path;
        bool program;
    };
    const Binary binaries[] = {
        {kRoot + "/Applications/" NEXOLT_EDITION "/nexolt.app/Contents/MacOS/nexolt", true},
        {kRoot + "/Applications/Vorn/ordalis.app/Contents/MacOS/ordalis", true},
        {kPurgely + "/Contents/MacOS/purgely", true},
        {NEXOLT_CUPS_SERVERBIN "/filter/trellick", true},
        {kToolFolder + "/InstallTool", true},
        {kToolFolder + "/HelperTool", true},
        {kLibexec + "/nexolt/cautela-host", true},
        {kLib + "/nexolt/Plugins/cautela.bundle/Contents/MacOS/libcautela.so", false},
    };
    for (const Binary& binary : binaries) {
        SCOPED_TRACE(binary.path);
        const ChildProcess::Result elf = ChildProcess::run({"readelf", "--wide", "--file-header",
            "--program-headers", "--dynamic", "--dyn-syms", staged(binary.path)});
        ASSERT_EQ(elf.exitCode, 0) << elf.output;
        const auto says = [&elf](const char* pattern) {
            return std::regex_search(elf.output, std::regex(pattern));
        };
        // Relocations resolved at start, then read-only.
        EXPECT_TRUE(says(R"(\n\s*GNU_RELRO\s)"));
        EXPECT_TRUE(says(R"(\(FLAGS\)\s+[^\n]*\bBIND_NOW\b|\(FLAGS_1\)\s+Flags:[^\n]*\bNOW\b)"));
        if (binary.program) {
            EXPECT_TRUE(says(R"(\(FLAGS_1\)\s+Flags:[^\n]*\bPIE\b)"));
        }
        EXPECT_TRUE(says(R"(\s__stack_chk_fail\b)"));
        // Only an optimised build checks memory and string calls; the programs write with printf at least.
        if (NEXOLT_FORTIFIED && binary.program) {
            EXPECT_TRUE(says(R"(\s__(?!stack_chk)\w+_chk\b)"));
        }
    }
}

TEST_F(InstallLayoutTest, TheDistributionsCheckersAcceptTheStagedTree)
{
    const Streams desktop = run(
        s_folder->path(), {"desktop-file-validate", staged(kData + "/applications/" + kAppId + ".desktop")});
    EXPECT_EQ(desktop.exitCode, 0);
    EXPECT_EQ(desktop.standardOutput + desktop.standardError, "");

    const Streams metainfo = run(s_folder->path(),
        {"appstreamcli", "validate", "--no-net", "--pedantic",
            staged(kData + "/metainfo/" + kAppId + ".metainfo.xml")});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.standardOutput << metainfo.standardError;

    for (const char* page : {"man1/nexolt.1", "man1/ordalis.1", "man1/purgely.1", "man8/trellick.8"}) {
        SCOPED_TRACE(page);
        const Streams man = run(s_folder->path(),
            {"man", "--warnings", "-E", "UTF-8", "-l", staged(kMan + "/" + page)}, {{"MANWIDTH", "80"}});
        EXPECT_EQ(man.exitCode, 0);
        EXPECT_EQ(man.standardError, "");
        EXPECT_NE(man.standardOutput.find("NAME"), std::string::npos);
    }

    // The description announces the devices it serves as the kernel names their printer interfaces: the
    // maker's, and no other.
    const std::string description = read(staged(kData + "/metainfo/" + kAppId + ".metainfo.xml"));
    std::smatch alias;
    ASSERT_TRUE(std::regex_search(description, alias, std::regex("<modalias>([^<]*)</modalias>")))
        << description;
    const std::pair<const char*, bool> devices[] = {
        {"usb:v0B7Ap4012d0100dc00dsc00dp00ic07isc01ip02in00", true},
        {"usb:v0B7Ap1201d0200dc00dsc00dp00ic07isc01ip01in01", true},
        {"usb:v0B7Ap4012d0100dc00dsc00dp00icFFiscFFipFFin00", false},
        {"usb:v04A9p4012d0100dc00dsc00dp00ic07isc01ip02in00", false},
    };
    for (const auto& [device, served] : devices) {
        EXPECT_EQ(::fnmatch(alias.str(1).c_str(), device, 0) == 0, served) << alias.str(1) << " " << device;
    }

    // The desktop entry starts the program that the link on PATH leads to, under the icon that is installed.
    const std::string entry = read(staged(kData + "/applications/" + kAppId + ".desktop"));
    EXPECT_NE(entry.find("\nExec=nexolt\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=" + kAppId + "\n"), std::string::npos) << entry;
}

// udevadm test runs the rule against emulated devices, in a mount namespace of its own whose /run is
// private: the rule is read from there, and what udevadm records there goes with the namespace.
TEST_F(InstallLayoutTest, TheUdevRuleGrantsAccessToTheMakersPrintersOnly)
{
    const std::string rule = "70-nexolt-korvane-usb.rules";
    struct Device
    {
        const char* name;
        const char* vendor;
        const char* vendorBytes;
        const char* interfaceBytes;
        bool granted;
    };
    const Device devices[] = {
        {"the maker's printer", "0b7a", "7A0B", "0701", true},
        {"the maker's device without a printer interface", "0b7a", "7A0B", "FFFF", false},
        {"another maker's printer", "04a9", "A904", "0701", false},
    };
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        const fs::path description = s_folder->path() / "device.umockdev";
        std::ofstream(description, std::ios::trunc)
            << "P: /devices/pci0000:00/usb1/1-1\nN: bus/usb/001/002\n"
               "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=/dev/bus/usb/001/002\n"
               "E: BUSNUM=001\nE: DEVNUM=002\n"
               "A: busnum=1\nA: devnum=2\nA: idVendor="
            << device.vendor
            << "\nA: idProduct=4012\n"
               "A: serial=UMOCK-1\nA: bNumConfigurations=1\nA: bConfigurationValue=1\nA: bDeviceClass=00\n"
               "H: descriptors=1201000200000040"
            << device.vendorBytes
            << "124000010102030109022000010100C001"
               "0904000002"
            << device.interfaceBytes << "02000705010200020007058202000200\n";
        const std::string script
            = "mount -t tmpfs tmpfs /run && mkdir -p /run/udev/rules.d && cp \"$1\" "
              "/run/udev/rules.d/ && exec umockdev-run -d \"$2\" -- udevadm test -a add "
              "/sys/devices/pci0000:00/usb1/1-1";
        const Streams test = run(s_folder->path(),
            {"unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh",
                staged(NEXOLT_UDEV_RULES_DIR "/" + rule), description});
        const std::string log = test.standardOutput + test.standardError;
        ASSERT_EQ(test.exitCode, 0) << log;
        // Every line that names the rule: its reading, and what it set.
        std::set<std::string> said;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(rule) == std::string::npos)
                continue;
            if (line.starts_with("Reading rules file: "))
                said.insert("read");
            else if (std::regex_search(line, std::regex(rule + R"(:\d+ MODE 0664$)")))
                said.insert("mode");
            else if (std::regex_search(line, std::regex(rule + R"(:\d+ GROUP \d+$)")))
                said.insert("group");
            else
                ADD_FAILURE() << "udevadm says: " << line;
        }
        const std::set<std::string> expected = device.granted
            ? std::set<std::string> {"read", "mode", "group"}
            : std::set<std::string> {"read"};
        EXPECT_EQ(said, expected) << log;
    }
}

TEST_F(InstallLayoutTest, EveryProgramAnswersItsCommandLineWithoutADisplay)
{
    struct Program
    {
        std::string name;
        std::string path;
        // trellick follows the print scheduler's filter convention.
        int mistakeStatus;
        std::string usage;
        // What a window program says when it is started without a display, and the arguments it is
        // started with; empty for the filter.
        std::string noDisplay;
        std::vector<std::string> start;
    };
    const std::string noDisplay = ": no display: set DISPLAY";
    const std::string offscreen = noDisplay + ", or QT_QPA_PLATFORM=offscreen for ";
    const Program programs[] = {
        {"nexolt", kBin + "/nexolt", 2, "Usage: nexolt ", "nexolt" + offscreen + "--screenshots\n", {}},
        {"ordalis", kBin + "/ordalis", 2, "Usage: ordalis ", "ordalis" + offscreen + "-screenshot\n", {}},
        {"purgely", kBin + "/purgely", 2, "Usage: purgely\n", "purgely" + noDisplay + "\n", {}},
        {"cautela-host", kLibexec + "/nexolt/cautela-host", 2, "Usage: cautela-host ",
            "cautela-host" + offscreen + "--screenshot\n",
            {staged(kLib + "/nexolt/Plugins/cautela.bundle")}},
        {"trellick", NEXOLT_CUPS_SERVERBIN "/filter/trellick", 1,
            "Usage: trellick job-id user title copies options [file]\n", {}, {}},
    };
    enum class Stream { Output, Error };
    enum class Kind { Answer, Mistake, NoDisplay };
    struct Case
    {
        std::vector<std::string> arguments;
        Kind kind;
        Stream stream;
        std::string starts;
        // The display settings the program finds ("DISPLAY=:0"); none when empty.
        std::vector<std::string> environment {};
    };
    // Displays left from sessions that have ended: nothing serves them. One of this machine, one that ssh
    // forwarded (a TCP port on this machine), a compositor's socket in the session's runtime folder.
    int deadDisplay = 900;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(deadDisplay)))
        ++deadDisplay;
    int deadForward = 97;
    while (deadForward < 1000 && !refusesConnections(6000 + deadForward))
        ++deadForward;
    ASSERT_LT(deadForward, 1000);
    const std::string runtime = "XDG_RUNTIME_DIR=" + s_folder->path().string();
    const std::vector<std::vector<std::string>> displaySettings = {
        {},
        {"DISPLAY=:" + std::to_string(deadDisplay)},
        {"DISPLAY=localhost:" + std::to_string(deadForward) + ".0"},
        {"DISPLAY=127.0.0.1:" + std::to_string(deadForward)},
        {"DISPLAY=garbage"},
        {"WAYLAND_DISPLAY=wayland-97", runtime},
        {"WAYLAND_DISPLAY=wayland-97", runtime, "XDG_SESSION_TYPE=wayland"},
    };
    for (const Program& program : programs) {
        std::vector<Case> cases = {
            {{"--help"}, Kind::Answer, Stream::Output, program.usage},
            {{"--version"}, Kind::Answer, Stream::Output, program.name + " " NEXOLT_VERSION "\n"},
            {{"--no-such-option"}, Kind::Mistake, Stream::Error,
                program.mistakeStatus == 1 ? program.usage
                                           : program.name + ": Unknown option 'no-such-option'.\n"},
        };
        if (program.name == "trellick" || program.name == "cautela-host")
            cases.push_back({{}, Kind::Mistake, Stream::Error,
                program.name == "trellick" ? program.usage : "cautela-host: "});
        // One line and status 1, before the toolkit would abort.
        if (!program.noDisplay.empty()) {
            for (const std::vector<std::string>& settings : displaySettings)
                cases.push_back(
                    {program.start, Kind::NoDisplay, Stream::Error, program.noDisplay, settings});
        }
        for (const Case& c : cases) {
            std::string trace
                = program.name + " " + (c.arguments.empty() ? "(no arguments)" : c.arguments.front());
            for (const std::string& setting : c.environment)
                trace += " " + setting;
            SCOPED_TRACE(trace);
            std::vector<std::string> argv = c.environment;
            argv.push_back(staged(program.path));
            argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
            const Streams result = run(s_folder->path(), argv);
            const std::string& written
                = c.stream == Stream::Output ? result.standardOutput : result.standardError;
            const std::string& silent
                = c.stream == Stream::Output ? result.standardError : result.standardOutput;
            EXPECT_EQ(silent, "");
            switch (c.kind) {
            case Kind::Answer:
                EXPECT_EQ(result.exitCode, 0);
                EXPECT_TRUE(written.starts_with(c.starts)) << written;
                break;
            case Kind::Mistake:
                EXPECT_EQ(result.exitCode, program.mistakeStatus);
                EXPECT_TRUE(written.starts_with(c.starts)) << written;
                if (program.mistakeStatus == 2) {
                    EXPECT_NE(written.find("\nUsage: " + program.name), std::string::npos) << written;
                }
                break;
            case Kind::NoDisplay:
                EXPECT_EQ(result.exitCode, 1);
                EXPECT_EQ(written, c.starts);
                break;
            }
        }
    }
}

// Two installs of one build, in other time zones, with other umasks and at other times, write the same
// operations archive, byte for byte, and the installer still reads its lists.
TEST(InstallArchiveTest, TwoInstallsOfOneBuildWriteTheSameOperationsArchive)
{
    const TempFolder folder("nexolt-install-twice");
    const std::string archive
        = kPurgely.substr(0, kPurgely.rfind('/')) + "/InstallFiles/Uninstall/CommonInstaller.zip";
    std::vector<std::string> archives;
    for (const auto& [zone, umask] : {std::pair {"UTC", "022"}, std::pair {"Pacific/Kiritimati", "077"}}) {
        const fs::path install = folder.path() / std::to_string(archives.size());
        fs::create_directories(install);
        const std::string script = installScriptBeside(NEXOLT_BUILD_DIR, install);
        ASSERT_FALSE(script.empty());
        const std::string steps = "umask \"$1\" && TZ=\"$2\" DESTDIR=\"$3\" \"$4\" -DCMAKE_INSTALL_PREFIX=\"$5\" "
                                  "-P \"$6\"";
        const Streams installed = run(install,
            {"sh", "-c", steps, "sh", umask, zone, (install / "stage").string(), CMAKE_COMMAND, kPrefix, script});
        ASSERT_EQ(installed.exitCode, 0) << installed.standardOutput << installed.standardError;
        archives.push_back(read(install / "stage" / fs::path(archive).relative_path()));
        ASSERT_FALSE(archives.back().empty());
    }
    EXPECT_TRUE(archives[0] == archives[1]) << "the two installs' archives differ";

    const int fd = ::open((folder.path() / "0/stage" / fs::path(archive).relative_path()).c_str(),
        O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto files = ZipArchive::readFiles(fd, 100, 1 << 20);
    ::close(fd);
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->contains("CommonInstaller/Operations/Operation.plist"));
    EXPECT_TRUE(files->contains("CommonInstaller/Operations/Installation.plist"));
}
