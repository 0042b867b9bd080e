#include "platform/core/UserDefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

TEST(UserDefaults, ChangesGoThroughTheWriterAndNeverPutOlderValuesOverNewer)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Korvane/nexolt.defaults"));
    const auto stored = [&path] { return UserDefaults(path).objectForKey(QStringLiteral("Mode")); };
    UserDefaults defaults(path);

    // A writer that runs the writes when the test says, in any order.
    std::vector<std::function<void()>> writes;
    defaults.setWriter([&writes](std::function<void()> write) { writes.push_back(std::move(write)); });
    EXPECT_TRUE(defaults.setObject(1, QStringLiteral("Mode")));
    EXPECT_TRUE(defaults.setObject(2, QStringLiteral("Mode")));
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("Mode")), 2) << "seen at once";
    EXPECT_FALSE(stored().isValid()) << "nothing waited for the disk";
    ASSERT_EQ(writes.size(), 2u);
    writes.back()();
    EXPECT_EQ(stored(), 2);
    writes.front()();
    EXPECT_EQ(stored(), 2) << "the earlier write came late and wrote nothing older";

    // A change the writer has not written yet goes to the file when flushed.
    defaults.setObject(3, QStringLiteral("Mode"));
    defaults.setWriter(nullptr);
    EXPECT_TRUE(defaults.flush());
    EXPECT_EQ(stored(), 3);
    // Without a writer the change is in the file when the call returns.
    defaults.setObject(4, QStringLiteral("Mode"));
    EXPECT_EQ(stored(), 4);
}
