// The operation library's path routines, file handlers and process quitting, without a guard (as the
// uninstaller itself uses them).
#include "installer/common/Common.h"
#include "installer/common/ModeChange.h"
#include "installer/common/OperationsList.h"
#include "installer/common/ParameterFile.h"
#include "platform/core/RunningApplications.h"
#include "tests/installer/InstallerFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

using namespace installer::test;
using nexolt::testsupport::TempFolder;

namespace {

class CommonTest : public ::testing::Test
{
protected:
    QString at(const QString& relative) const { return m_root + "/" + relative; }

    // Must stay above m_root: members are initialised in the order they are declared, and m_root's
    // initialiser reads this folder's path.
    TempFolder m_folder {"installer-common"};
    QString m_root = QString::fromStdString(m_folder.path().string());
};

} // namespace

TEST(CommonPaths, FindTheInstallationFolders)
{
    struct Case
    {
        const char* path;
        const char* uninstallFiles;
        const char* macInstaller;
    };
    // The path is cut after the last MAC_Installer, as the second case with two of them shows.
    // Without such a folder the installer folder is empty, and the uninstall path stays relative
    // instead of failing.
    const Case cases[] = {
        {"/Volumes/Disk/MAC_Installer/purgely.app", "/Volumes/Disk/MAC_Installer/InstallFiles/Uninstall",
            "/Volumes/Disk/MAC_Installer"},
        {"/a/MAC_Installer/b/MAC_Installer/c", "/a/MAC_Installer/b/MAC_Installer/InstallFiles/Uninstall",
            "/a/MAC_Installer/b/MAC_Installer"},
        {"/Applications/Korvane/purgely.app", "InstallFiles/Uninstall", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Common::getUnInstallFilesPath(c.path), c.uninstallFiles) << c.path;
        EXPECT_EQ(Common::getMACInstallerFolder(c.path), c.macInstaller) << c.path;
    }
    EXPECT_EQ(Common::getInstallOptionsFilePath("/d/MAC_Installer/x.app"),
        "/d/MAC_Installer/Wendaro.mpkg/Contents/Plugins/UserOptions.bundle/Contents/Resources/"
        "InstallOptions.plist");
}

TEST_F(CommonTest, CopiesAFolderEntryByEntryAndABundleWhole)
{
    for (const char* name : {"src/a", "src/b", "src/c", "App.app/Contents/Info.plist"})
        writeFile(at(name));
    // The slash at the end of Source asks for the folder's contents: a, b and c land directly in
    // made/dest, not in made/dest/src. Neither made nor dest exists beforehand.
    Common::performCopy({{"Source", at("src/")}, {"Destination", at("made/dest")}});
    for (const char* name : {"made/dest/a", "made/dest/b", "made/dest/c"})
        EXPECT_TRUE(exists(at(name))) << name;

    // Without the slash the bundle itself is copied, so its name appears below the destination, as
    // apps/App.app.
    Common::performCopy({{"Source", at("App.app")}, {"Destination", at("apps")}});
    EXPECT_TRUE(exists(at("apps/App.app/Contents/Info.plist")));
}

TEST_F(CommonTest, TakesPathsWithQuotesDollarsAndSpacesExactlyAsNamed)
{
    // Holds a single quote, a dollar name, double quotes, backquotes and spaces, which a shell
    // would each treat specially. The copy, permission and delete steps below all have to find
    // this very name.
    const QString odd = at("it's $HOME \"x\" `y`");
    writeFile(odd + "/file");
    Common::performCopy({{"Source", odd + "/"}, {"Destination", at("copy of it")}});
    EXPECT_TRUE(exists(at("copy of it/file")));
    // A shell would run this as a command and use its output; here the text itself must turn up as
    // a name on disk.
    Common::performCopy({{"Source", odd + "/file"}, {"Destination", at("$(touch pwned)")}});
    EXPECT_TRUE(exists(at("$(touch pwned)")));
    // The mode is given for the folder but checked on the file inside it, so the change has to
    // reach down into the tree.
    Common::performSetPermission({{"Path", odd}, {"Permission", "go-rwx"}});
    EXPECT_EQ(QFile::permissions(odd + "/file") & (QFile::ReadOther | QFile::ReadGroup), 0);
    Common::performDelete({{"Path", odd}});
    EXPECT_FALSE(exists(odd));

    // A mode or owner that is not one is never handed to the tools.
    EXPECT_FALSE(Common::isModeText("-R 777"));
    EXPECT_FALSE(Common::isAccountText("--reference=/etc"));
    EXPECT_TRUE(Common::isModeText("u+rwX,go=rX"));
}

TEST_F(CommonTest, DeletesFoldersThatHoldNothingButTheFinderFile)
{
    // A folder with just the Finder file counts as empty, one further file is enough to keep a
    // folder, and a really empty folder goes too.
    writeFile(at("only-ds/.DS_Store"));
    writeFile(at("other/.DS_Store"));
    writeFile(at("other/keep"));
    QDir().mkpath(at("empty"));
    for (const char* folder : {"only-ds", "other", "empty"})
        Common::performDeleteIfFolderIsEmpty({{"Path", at(folder)}});
    EXPECT_FALSE(exists(at("only-ds")));
    EXPECT_FALSE(exists(at("empty")));
    EXPECT_TRUE(exists(at("other/keep")));
}

TEST_F(CommonTest, UnpacksZipArchivesOnlyBelowTheirDestination)
{
    // The first two entries are ordinary. Taken literally from out, ../escape.txt would land
    // beside it in the test's root and /abs.txt in the root of the file system, so the checks look
    // in those two places.
    writeZip(at("a.zip"),
        {{"top/", {}}, {"top/inner.txt", "inside"}, {"../escape.txt", "no"}, {"/abs.txt", "no"}});
    Common::performUnzip({{"Path", at("a.zip")}, {"Extract to", at("out")}});
    EXPECT_TRUE(exists(at("out/top/inner.txt")));
    EXPECT_FALSE(exists(at("escape.txt")));
    EXPECT_FALSE(exists("/abs.txt"));
}

TEST_F(CommonTest, DependentDeletesAndQuillonCount)
{
    writeFile(at("dep/file"));
    // The file named by DependsOn is not created in this test; its absence is what lets the
    // dependent file be deleted.
    Common::performDeleteDependentFile({{"Path", at("dep/file")}, {"DependsOn", at("present")}});
    EXPECT_FALSE(exists(at("dep/file")));

    // Two model folders left: only this model's folder goes.
    for (const char* name : {"scan/KC-1/x", "scan/KC-2/x", "scan/Tool.app/Contents/x", "short", "s2p"})
        writeFile(at(name));
    // The same map serves both calls, so what differs between them is just what the first one left
    // on disk.
    const QVariantMap quillon {{"Path", at("scan/")}, {"ModelName", "KC-1"}, {"ShortcutPath", at("short")},
        {"Scan2PCPath", at("s2p")}};
    Common::performUninstallQuillon(quillon);
    EXPECT_FALSE(exists(at("scan/KC-1")));
    EXPECT_TRUE(exists(at("scan/KC-2")));
    // KC-1 is already gone and KC-2 is the one model folder left. Now the whole scan folder goes,
    // Tool.app included, together with the two files named by ShortcutPath and Scan2PCPath.
    Common::performUninstallQuillon(quillon);
    EXPECT_FALSE(exists(at("scan")));
    EXPECT_FALSE(exists(at("short")));
    EXPECT_FALSE(exists(at("s2p")));
}

TEST_F(CommonTest, QuitsTheOtherApplicationsButSparesTheListedOnes)
{
    // Copies /bin/sleep under the application's name, so that a real process runs from a program
    // called that, and registers it under a made-up identifier. It sleeps for 600 seconds, far
    // longer than the test waits, so an early end comes from outside.
    const auto fake = [&](const char* name) {
        const std::filesystem::path program = m_folder.path() / name;
        std::filesystem::copy_file("/bin/sleep", program);
        RunningApplications::registerApplication(
            QStringLiteral("com.example.") + name, QString::fromStdString(program.string()));
        return std::make_unique<nexolt::testsupport::ChildProcess>(
            std::vector<std::string> {program, "600"});
    };
    // The variable holds for the whole process, so it is unset at the end; otherwise later tests
    // would look into this test's folder.
    qputenv("NEXOLT_SYSTEM_ROOT", m_root.toUtf8());
    auto ended = fake("TextPad");
    auto finder = fake("Finder");
    auto mds = fake("mdsFoo");
    EXPECT_TRUE(Common::isProcessRunning("TextPad"));
    Common::performKillAllProcess();
    // Waits for TextPad's end first. The two zero-length waits after it then just ask for a
    // status, and no value means that the process still runs.
    EXPECT_EQ(ended->wait(std::chrono::seconds(10)), -1);
    EXPECT_FALSE(finder->wait(std::chrono::milliseconds(0)).has_value());
    EXPECT_FALSE(mds->wait(std::chrono::milliseconds(0)).has_value());
    // The registrations are shared by the process and point to programs in this test's folder, so
    // they are taken back.
    RunningApplications::unregisterAll();
    qunsetenv("NEXOLT_SYSTEM_ROOT");
}

// Only a bundle nobody but root (or the user) could have laid out names an application to quit: one another
// user planted could name any program, or any bus name, as the suite's.
TEST_F(CommonTest, OnlyBundlesNobodyElseCouldChangeNameApplicationsToQuit)
{
    // Lays out a complete application with a copied program and returns its Contents folder, so
    // that each case below can spoil a single point of it.
    const auto bundle = [&](const QString& name) {
        const QByteArray executable = "tool";
        const QString contents = at("Apps/" + name + ".app/Contents");
        writeFile(contents + "/Info.plist",
            "<plist><dict><key>CFBundleIdentifier</key><string>com.example." + name.toUtf8()
                + "</string><key>CFBundleExecutable</key><string>" + executable
                + "</string></dict></plist>");
        QDir().mkpath(contents + "/MacOS");
        QFile::copy("/bin/sleep", contents + "/MacOS/" + executable);
        return contents;
    };
    bundle("Good");
    const QString linked = bundle("Linked") + "/MacOS/tool";
    // The program is swapped for a link. Its target is a system program, but the link by itself is
    // enough to leave the bundle out.
    QFile::remove(linked);
    QFile::link("/bin/sleep", linked);
    ::chmod(QFile::encodeName(bundle("Writable") + "/MacOS").constData(), 0777);
    ::chmod(QFile::encodeName(bundle("GroupInfo") + "/Info.plist").constData(), 0664);
    // Giving files to another user needs root, so this bundle exists just in a run as root; the
    // expected table is the same either way. The entry planted/.. is the Planted.app folder
    // itself.
    if (::geteuid() == 0) {
        const QString planted = bundle("Planted");
        for (const QString& entry :
            {planted + "/..", planted, planted + "/Info.plist", planted + "/MacOS", planted + "/MacOS/tool"})
            EXPECT_EQ(::chown(QFile::encodeName(entry).constData(), 65534, 65534), 0);
    }
    const QMap<QString, QString> table = RunningApplications::bundlesBelow(at("Apps"), 2);
    // Linked fails on its link, Writable on a MacOS folder of mode 0777, GroupInfo on an
    // Info.plist that its group may write (0664), and Planted on its owner. Nothing but Good
    // remains.
    EXPECT_EQ(table.keys(), QStringList({"com.example.Good"}));
}

TEST(CommonDock, IsNotSupportedButKeepsItsRecords)
{
    EXPECT_FALSE(Common::addApplicationToDock("/Applications/x.app"));
    EXPECT_FALSE(Common::removeFromDock("/Applications/"));
    // The path is put into XML, so & and the angle brackets have to come out as entities or the
    // record could not be read back.
    EXPECT_EQ(Common::dockTileText("/A&B/<x>.app"),
        "<dict><key>tile-data</key><dict><key>file-data</key><dict><key>_CFURLString</key>"
        "<string>/A&amp;B/&lt;x&gt;.app</string><key>_CFURLStringType</key><integer>0</integer></dict>"
        "</dict></dict>");
    const auto tile = [](const QString& location) {
        return QVariantMap {
            {"tile-data", QVariantMap {{"file-data", QVariantMap {{"_CFURLString", location}}}}}};
    };
    // Starts at -1, a count that cannot occur, so a call that leaves it unset does not pass for a
    // result.
    int dropped = -1;
    const QVariantList kept = Common::tilesWithoutPrefix(
        {tile("/Apps/a"), QVariantMap(), tile("/Other/b"), QVariantMap {{"x", 1}}}, "/Apps/", &dropped);
    EXPECT_EQ(dropped, 1);
    // Of four entries one has the prefix, yet two remain: one more is left out without being
    // counted as dropped.
    EXPECT_EQ(kept.size(), 2);
    // The count is set afresh on each call, not added up: the earlier 1 has to become 0.
    Common::tilesWithoutPrefix({tile("/Other/b")}, "/Apps/", &dropped);
    EXPECT_EQ(dropped, 0);
}

TEST(CommonParameters, ReadsBackWhatTheUninstallerWrites)
{
    TempFolder folder("installer-params");
    char buffer[1024];
    // The path of the new file comes back in buffer, with the X run replaced and the extension
    // after it kept. The lines below read the file through that path, so a failure ends the test
    // here. The quote and the space in the user name must survive writing and reading.
    ASSERT_TRUE(ParameterFile::create(buffer, sizeof buffer, QString::fromStdString(folder.path().string()),
        "KrvParam-XXXXXXXX.plist", ParameterFile::text("o'brien x", 1000)));
    EXPECT_TRUE(QString::fromLocal8Bit(buffer).endsWith(".plist"));
    EXPECT_FALSE(QString::fromLocal8Bit(buffer).contains("XXXXXXXX"));
    EXPECT_EQ(Common::getValueFromParamPlist(buffer, "CurrentUser"), "o'brien x");
    EXPECT_EQ(Common::getValueFromParamPlist(buffer, "CurrentUserGroup"), "1000");
    // A file that is not there reads as an empty value, not as an error.
    EXPECT_EQ(Common::getValueFromParamPlist("/nonexistent", "CurrentUser"), "");
    // The closing brace is missing: the result is empty, and the complete pair a = b is not handed
    // out either.
    EXPECT_TRUE(ParameterFile::parse("{ a = b; ").isEmpty());
}

namespace {

// Delivers this process's own posts back to its observers from the event loop, as the bus's centre does.
class LoopbackCenter : public DistributedNotificationCenter
{
public:
    void postNotificationName(const DistributedNotificationName& name, const QString& object,
                              const QVariantMap& info) override
    {
        posts.append({name, object, info});
        // The callbacks are not called from within the post but from the event loop later. A
        // callback may therefore remove its observer without changing the list this loop walks
        // through, and the copy held by the timer stays valid after such a removal.
        for (const auto& [owner, observed, callback] : observers)
            if (observed == name)
                QTimer::singleShot(0, [callback, name, object, info] { callback({name, object, info}); });
    }
    // The object to observe is ignored: an observer gets the posts of its name whatever their
    // object is.
    void addObserver(const void* owner, const DistributedNotificationName& name, const QString&,
                     Callback callback) override
    {
        observers.append({owner, name, std::move(callback)});
    }
    void removeObserver(const void* owner) override
    {
        observers.removeIf([owner](const auto& entry) { return std::get<0>(entry) == owner; });
    }
    // The name is ignored, so this removes all entries of the owner.
    void removeObserver(const void* owner, const DistributedNotificationName&) override
    {
        removeObserver(owner);
    }

    QList<DistributedNotification> posts;
    QList<std::tuple<const void*, DistributedNotificationName, Callback>> observers;
};

} // namespace

TEST_F(CommonTest, TellsTheDaemonManagerToExitOnlyWhenNoSettingsRemain)
{
    LoopbackCenter center;
    DistributedNotificationCenter::install(&center);
    // One settings file is left in the folder, which must be enough to keep the exit message from
    // being sent.
    writeFile(at("prefs/com.korvane.scan.plist"));
    Common::performKillDaemonManager({{"Path", at("prefs")}});
    EXPECT_TRUE(center.posts.isEmpty());

    QFile::remove(at("prefs/com.korvane.scan.plist"));
    Common::performKillDaemonManager({{"Path", at("prefs")}});
    ASSERT_EQ(center.posts.size(), 1);
    EXPECT_EQ(center.posts.first().name.wireName(), "com.Korvane.NXM.DaemonManager");
    EXPECT_EQ(center.posts.first().object, "EXIT");
    // The post comes back through the timer in LoopbackCenter, so the event loop has to run inside
    // the call for this to be true on return.
    EXPECT_TRUE(Common::exitReceived()) << "its own post ends the wait";
    // The observer added for the wait has to be gone once the call returns.
    EXPECT_TRUE(center.observers.isEmpty());
    // center lives on this function's stack, so the installed pointer must not outlive it.
    DistributedNotificationCenter::install(nullptr);
}

TEST(CommonModes, ChangeModesAsTheChmodToolDoesAndTellSpecialBits)
{
    struct Case
    {
        const char* text;
        mode_t mode;
        bool directory;
        mode_t expected;
    };
    // X gives execute only to a folder or where some execute bit is already set: u+rwX,go=rX turns
    // a file of 0600 into 0644 but a folder of 0700 into 0755, and u+X leaves 0644 alone while
    // 0654, with its group bit, becomes 0754. g=u copies the owner's digit, so 0740 becomes 0770.
    // An octal mode replaces everything: 0644 takes the set-user bit from 04755, whereas go-w
    // keeps it.
    const Case cases[] = {
        {"755", 0644, false, 0755},
        {"0644", 04755, false, 0644},
        {"u+rwX,go=rX", 0600, false, 0644},
        {"u+rwX,go=rX", 0700, true, 0755},
        {"a-w", 0666, false, 0444},
        {"g=u", 0740, false, 0770},
        {"+x", 0644, false, 0755},
        {"o-rwx,g+w", 0755, false, 0770},
        {"u+X", 0644, false, 0644},
        {"u+X", 0654, false, 0754},
        {"go-w", 04775, false, 04755},
    };
    for (const Case& c : cases) {
        const std::optional<ModeChange> change = ModeChange::parse(c.text);
        ASSERT_TRUE(change) << c.text;
        EXPECT_EQ(change->apply(c.mode, c.directory), c.expected) << c.text;
        // The answer depends on the text, not on the file: go-w applied to 04775 leaves a special
        // bit in the result without asking for one.
        EXPECT_FALSE(change->asksForSpecialBits()) << c.text;
    }
    // Refused are, among others, a clause without an operator, five digits, a digit that is not
    // octal, an unknown letter and an empty clause after a comma.
    for (const char* text : {"", "-R 777", "ugoa", "12345", "8", "u+rwz", "u+r,", "u+r;rm"})
        EXPECT_FALSE(ModeChange::parse(text)) << text;
    // These texts do parse, so a caller has to ask for special bits separately before applying
    // them.
    for (const char* text : {"u+s", "4755", "+t", "g=s", "2644"})
        EXPECT_TRUE(ModeChange::parse(text)->asksForSpecialBits()) << text;
}

TEST(OperationsList, ChoosesTheNewestListForTheSystemVersion)
{
    QStringList lists;
    // Captures lists by reference, so each name added below acts like a file that has just
    // appeared; the choice asks this function and needs no disk.
    const auto exists = [&lists](const QString& name) { return lists.contains(name); };
    // The plain name is the fallback, returned although the function does not report it as
    // existing.
    EXPECT_EQ(OperationsList::nameForVersion(106, exists), "Operation.plist");
    lists << "Operation10.5.plist";
    EXPECT_EQ(OperationsList::nameForVersion(106, exists), "Operation10.5.plist");
    lists << "Operation10.6.plist";
    EXPECT_EQ(OperationsList::nameForVersion(106, exists), "Operation10.6.plist");
    lists << "Operation10.9.plist";
    // 10.10 has no list of its own, so the closest earlier one, 10.9, is taken. The comparison has
    // to be by number, since as text 10.10 sorts before 10.9.
    EXPECT_EQ(OperationsList::nameForVersion(1010, exists), "Operation10.9.plist");

    // Four digits keep two for the minor version, so 1009 is split into 10 and 09; three digits
    // keep one, so 106 becomes 10.6 and 999 becomes 99.9.
    EXPECT_EQ(OperationsList::versionText(1009), "10.09");
    EXPECT_EQ(OperationsList::versionText(999), "99.9");
    EXPECT_EQ(OperationsList::versionText(106), "10.6");
    EXPECT_EQ(OperationsList::versionNumber("10.6"), 106);
    EXPECT_EQ(OperationsList::versionNumber("10.10"), 1010);
    // A version without a minor part counts as minor 0: 12 is read like 12.0, which gives 120.
    EXPECT_EQ(OperationsList::versionNumber("12"), 120);
}

TEST(OperationsList, KeepsTheFirstOperationOfEachChosenFolderAndTheCommonScript)
{
    const QVariantList all {operation("Operations", "x/MAC_PrinterManager/a"),
        operation("Delete", "/MAC_Twain/b"), operation("Delete", "/MAC_PrinterManager/second"),
        operation("Delete", "/MAC_ICDM/c"), operation("RunScript", "ClipvaneUninstaller.sh"),
        operation("Delete", "/MAC_Quillon/d"), operation("Delete", "/MAC_FAX/e")};
    QVariantList kept;
    OperationsList::addItemToUserOptionsArray("Printer Manager", kept, all);
    OperationsList::addItemToUserOptionsArray("Scan Driver", kept, all);
    // all[2] is missing because all[0] already stands for its folder, and all[6] belongs to
    // neither choice. The result does not follow the order of the list: all[5] comes before
    // all[1].
    EXPECT_EQ(kept, QVariantList({all[0], all[5], all[1], all[3]}));
    // cut() gives the same four operations and adds the script, all[4], at the end, though no
    // choice names it.
    EXPECT_EQ(OperationsList::cut({"Printer Manager", "Scan Driver"}, all),
        QVariantList({all[0], all[5], all[1], all[3], all[4]}));
    EXPECT_TRUE(OperationsList::cut({}, all).isEmpty()) << "never the whole list for no choice";

    // A "Printer Driver" name matches "MAC_Printer", which "MAC_PrinterManager" holds too.
    kept.clear();
    OperationsList::addItemToUserOptionsArray("Printer Driver (KC-2860)", kept, all);
    // all[2] holds the matching text as well, but the first match is taken and the search for that
    // folder ends there.
    EXPECT_EQ(kept, QVariantList({all[0]}));
    EXPECT_EQ(OperationsList::getItem("ClipvaneUninstaller.sh", all), all[4].toMap());
    // Finding nothing gives an empty map, which callers can test for.
    EXPECT_TRUE(OperationsList::getItem("MAC_Manual", all).isEmpty());
}
