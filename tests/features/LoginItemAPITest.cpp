/*
 * Checks the login item functions against real autostart files in a temporary folder. The fixture
 * points the user's configuration folder, the shared one and the system root into that folder
 * through environment variables, so the functions under test write there. The tests then compare
 * three views: the list the functions return, the files on disk and the text they print. Each test
 * gets a new folder.
 */
#include "features/loginitems/LoginItemAPI.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace LoginItemAPI;

namespace {

constexpr const char* kDaemonManager = "/Library/Printers/Korvane/Daemon/NXMDM/DaemonManager.app";

class LoginItemTest : public ::testing::Test
{
protected:
    // The variables are set anew for each test because the environment outlives the fixture while
    // its folder does not.
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", path("config").toUtf8().constData(), 1);
        // The temporary folder comes first; the all-users entry is expected there, in
        // xdg/autostart.
        setenv("XDG_CONFIG_DIRS", (path("xdg") + ":/etc/xdg").toUtf8().constData(), 1);
        setenv("NEXOLT_SYSTEM_ROOT", path("root").toUtf8().constData(), 1);
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString userFolder() const { return path("config/autostart"); }
    // A missing list counts as an empty one here; a test that tells the two apart calls
    // CopyLoginItemsArray() itself.
    static QStringList paths(LoginItemUser user)
    {
        QStringList result;
        for (const QVariant& entry : CopyLoginItemsArray(user).value_or(QVariantList()))
            result << entry.toMap().value("Path").toString();
        return result;
    }
    static QByteArray read(const QString& filePath)
    {
        QFile file(filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(LoginItemTest, EntryIsAddedAsAnAutostartFileListedAndRemoved)
{
    EXPECT_FALSE(CopyLoginItemsArray(LoginItemUser::CurrentUser)); // no folder, no list
    EXPECT_EQ(GetLoginItemCount(LoginItemUser::CurrentUser), 0);

    ASSERT_TRUE(AddAppToUserLoginItem(kDaemonManager));
    EXPECT_EQ(QDir(userFolder()).entryList(QDir::Files), QStringList{"nexolt-login-item-0.desktop"});
    // Exec carries the system root and points at the executable in the bundle, while X-Nexolt-Path
    // keeps the path as it was given, which is what the list returns.
    EXPECT_EQ(read(userFolder() + "/nexolt-login-item-0.desktop"),
              "[Desktop Entry]\nType=Application\nName=DaemonManager\nExec=\"" + path("root").toUtf8()
                  + kDaemonManager + "/Contents/MacOS/DaemonManager\"\nX-Nexolt-Path=" + kDaemonManager
                  + "\nX-Nexolt-Hide=false\n");
    EXPECT_EQ(CopyLoginItemsArray(LoginItemUser::CurrentUser),
              (QVariantList{QVariantMap{{"Hide", false}, {"Path", kDaemonManager}}}));
    EXPECT_TRUE(isAlreadyExitUserLoginItem(kDaemonManager));
    EXPECT_FALSE(isAlreadyExitUserLoginItem(""));
    EXPECT_FALSE(isAlreadyExitGlobalLoginItem(kDaemonManager));

    // Removal by the global name takes the entry from the current user's list, though the global
    // check above does not find it there.
    EXPECT_TRUE(RemoveAppFromGlobalLoginItem(kDaemonManager));
    EXPECT_EQ(GetLoginItemCount(LoginItemUser::CurrentUser), 0);
    EXPECT_TRUE(QDir(userFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(RemoveAppFromGlobalLoginItem(kDaemonManager)); // nothing left to remove
}

TEST_F(LoginItemTest, UniqueAddKeepsOneEntryAndRemovalTakesTheFirstOfTwo)
{
    EXPECT_TRUE(AddAppToGlobalUniqLoginItem(kDaemonManager));
    EXPECT_TRUE(AddAppToGlobalUniqLoginItem(kDaemonManager));
    EXPECT_EQ(paths(LoginItemUser::CurrentUser), QStringList{kDaemonManager});
    EXPECT_EQ(GetLoginItemCount(LoginItemUser::AllUsers), 0); // despite the name: the current user's list

    // The list grows to DaemonManager, Other, DaemonManager; removing DaemonManager by path takes
    // index 0 and leaves the order of the rest.
    ASSERT_TRUE(AddLoginItem(LoginItemUser::CurrentUser, "/Applications/Other.app", true));
    ASSERT_TRUE(AddLoginItem(LoginItemUser::CurrentUser, kDaemonManager, false));
    ASSERT_TRUE(RemoveLoginItem(LoginItemUser::CurrentUser, kDaemonManager));
    EXPECT_EQ(paths(LoginItemUser::CurrentUser), (QStringList{"/Applications/Other.app", kDaemonManager}));
    // Case counts.
    EXPECT_FALSE(RemoveLoginItem(LoginItemUser::CurrentUser, QString(kDaemonManager).toLower()));

    // Two entries are left, so removing index 0 puts index 1 one past the end.
    EXPECT_TRUE(RemoveLoginItemAtIndex(LoginItemUser::CurrentUser, 0));
    EXPECT_FALSE(RemoveLoginItemAtIndex(LoginItemUser::CurrentUser, 1));
    EXPECT_EQ(paths(LoginItemUser::CurrentUser), QStringList{kDaemonManager});
}

TEST_F(LoginItemTest, PropertiesByIndex)
{
    ASSERT_TRUE(AddLoginItem(LoginItemUser::AllUsers, kDaemonManager, true));
    // Code 1 gives the path, 2 its last component and 0 the hide flag as text; an index outside
    // the list gives a null value.
    const auto property = [](int code, qsizetype index) {
        return CopyLoginItemPropertyAtIndex(LoginItemUser::AllUsers, code, index);
    };
    EXPECT_EQ(property(1, 0), kDaemonManager);
    EXPECT_EQ(property(2, 0), "DaemonManager.app");
    EXPECT_EQ(property(0, 0), "Yes");
    EXPECT_TRUE(property(1, -1).isNull());
    EXPECT_TRUE(property(1, 1).isNull()); // the count
    EXPECT_TRUE(QFile::exists(path("xdg/autostart/nexolt-login-item-0.desktop")));
}

TEST_F(LoginItemTest, UnusualPathsSurviveTheDesktopEntryAndOthersEntriesAreLeftAlone)
{
    QDir().mkpath(userFolder());
    QFile other(userFolder() + "/editor.desktop");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nExec=editor\n");
    other.close();
    // Names that are nearly ours are someone else's.
    const QStringList nearlyOurs {"nexolt-login-item-1234567.desktop", "nexolt-login-item-x1.desktop",
                                  "nexolt-login-item-.desktop", "nexolt-login-item-2.desktop.new"};
    // Each of these carries an X-Nexolt-Path, so the one-entry list below shows that it is the
    // file name that keeps them out.
    for (const QString& name : nearlyOurs) {
        QFile entry(userFolder() + "/" + name);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nExec=stray\nX-Nexolt-Path=/Applications/Stray.app\n");
    }

    const QString odd = " /Applications/My \"Tools\" $HOME `x` 100%\\.app";
    ASSERT_TRUE(AddLoginItem(LoginItemUser::CurrentUser, odd, false));
    EXPECT_EQ(paths(LoginItemUser::CurrentUser), QStringList{odd});
    const QByteArray entry = read(userFolder() + "/nexolt-login-item-0.desktop");
    EXPECT_TRUE(entry.contains(R"(/Contents/MacOS/My \\"Tools\\" \\$HOME \\`x\\` 100%%\\\\")"))
        << entry.data();
    // A leading space would be lost when the value is read, so it is written as \s.
    EXPECT_TRUE(entry.contains("X-Nexolt-Path=\\s/Applications")) << entry.data();

    EXPECT_FALSE(AddLoginItem(LoginItemUser::CurrentUser, "/Applications/Two\nLines.app", false));
    EXPECT_TRUE(RemoveLoginItem(LoginItemUser::CurrentUser, odd));
    QStringList left = nearlyOurs + QStringList {"editor.desktop"};
    left.sort();
    EXPECT_EQ(QDir(userFolder()).entryList(QDir::Files, QDir::Name), left);
}

TEST_F(LoginItemTest, AllUsersListFailsQuietlyWhereItCannotBeWritten)
{
    // A file where the folder would go: no one, root included, can make the folder.
    QFile blocker(path("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setenv("XDG_CONFIG_DIRS", path("blocked").toUtf8().constData(), 1);

    // Four calls leave three lines: the failed global add, then the user's add and removal. The
    // global removal works despite the blocked folder because it acts on the user's list.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AddAppToGlobalLoginItem(kDaemonManager));
    EXPECT_TRUE(AddAppToUserLoginItem(kDaemonManager));
    EXPECT_TRUE(RemoveAppFromGlobalLoginItem(kDaemonManager));
    // Gone already: nothing failed, nothing is said.
    EXPECT_FALSE(RemoveAppFromGlobalLoginItem(kDaemonManager));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("Failed to add login item ") + kDaemonManager + ".\nAdded login item "
                  + kDaemonManager + ".\nRemoved login item " + kDaemonManager + ".\n");
}

TEST_F(LoginItemTest, PrintedList)
{
    testing::internal::CaptureStdout();
    // The folder does not exist yet, and this prints like an empty list.
    PrintLoginItems(LoginItemUser::CurrentUser);
    AddLoginItem(LoginItemUser::CurrentUser, kDaemonManager, false);
    PrintLoginItems(LoginItemUser::CurrentUser);
    // Index 1 is past the single entry and adds nothing to the output.
    PrintLoginItemAtIndex(LoginItemUser::CurrentUser, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("\nThere are no login items.\n"
                          "\n                  Index: 0\n"
                          "       Full path to App: ")
                  + kDaemonManager
                  + "\n"
                    "         Hide on launch: No\n"
                    "        Executable Name: DaemonManager.app\n");
}
