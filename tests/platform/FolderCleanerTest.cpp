/*
 * Runs removeAllEntriesExcept() on real trees in a temporary folder and then looks at what is left
 * on disk. touch() builds the trees and entries() lists the survivors in name order, so a wrong
 * deletion shows up even when the returned value looks right.
 */
#include "platform/core/FolderCleaner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the parent folders too, so one call can set up a whole branch.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

QStringList entries(const QString& folder)
{
    // Hidden and System bring in dot files and broken links; without them a leftover of either
    // kind would go unnoticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

TEST(FolderCleaner, EmptiesTheFolderButTheKeptEntriesAndNeverFollowsALink)
{
    QTemporaryDir home;
    const QString base = home.filePath("share");
    const QString folder = base + "/Korvane/nexolt";
    const QString outside = home.filePath("elsewhere");
    touch(folder + "/PrinterIPTable.plist");
    touch(folder + "/KC-2860/printerImage.png");
    touch(folder + "/deep/a/b/c.gif");
    touch(folder + "/.hidden");
    touch(outside + "/precious.txt");
    QFile::link(outside, folder + "/link-to-folder");
    QFile::link(outside + "/precious.txt", folder + "/link-to-file");

    EXPECT_TRUE(
        FolderCleaner::removeAllEntriesExcept(base, {"Korvane", "nexolt"}, {"PrinterIPTable.plist"}));
    EXPECT_EQ(entries(folder), QStringList{"PrinterIPTable.plist"});
    // The links went, but the file behind them did not.
    EXPECT_EQ(entries(outside), QStringList{"precious.txt"});

    // A component that is a link is not entered.
    touch(outside + "/nexolt/cache.png");
    // "Korvane" becomes a link to a folder that does hold nexolt/cache.png, so following it would
    // find something to delete.
    QDir(base).rename("Korvane", "Korvane.real");
    QFile::link(outside, base + "/Korvane");
    EXPECT_FALSE(FolderCleaner::removeAllEntriesExcept(base, {"Korvane", "nexolt"}, {}));
    EXPECT_EQ(entries(outside + "/nexolt"), QStringList{"cache.png"});
}

TEST(FolderCleaner, RefusesNamesThatLeaveTheirPlaceAndTakesAMissingFolderAsEmpty)
{
    QTemporaryDir home;
    touch(home.filePath("share/kept.txt"));
    // Empty, the folder itself, its parent, a nested path and a control character.
    for (const QString& name :
         {QString(), QString("."), QString(".."), QString("a/b"), QString("tab\there")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(FolderCleaner::isSafeComponent(name));
        EXPECT_FALSE(FolderCleaner::removeAllEntriesExcept(home.filePath("share"), {name, "nexolt"}, {}));
    }
    EXPECT_EQ(entries(home.filePath("share")), QStringList{"kept.txt"});
    EXPECT_TRUE(FolderCleaner::isSafeComponent("Korvane"));
    // With nothing there to remove, the call counts as a success.
    EXPECT_TRUE(FolderCleaner::removeAllEntriesExcept(home.filePath("share"), {"Nobody", "nexolt"}, {}));
}
