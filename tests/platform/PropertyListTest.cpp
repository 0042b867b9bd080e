/*
 * Checks that a nested map survives conversion to XML and back, that binary property lists are
 * read too, and that bad input yields an invalid QVariant. One sample tree feeds both the XML and
 * the file tests, which compare what is read with the maps they wrote.
 */
#include "platform/core/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QVariantMap sampleTree()
{
    // The explicit length 3 keeps the data's leading zero byte, where a plain C string would end
    // at once; 1 << 40 needs more than 32 bits.
    return QVariantMap{
        {"Text", QStringLiteral("Grüße & <tags>")},
        {"Negative", qint64(-42)},
        {"Large", qint64(1) << 40},
        {"Real", 2.5},
        {"Flag", true},
        {"Data", QByteArray("\x00\xff\x80", 3)},
        {"When", QDateTime(QDate(2024, 3, 1), QTime(12, 30, 15), QTimeZone::utc())},
        {"List", QVariantList{QStringLiteral("a"), QVariantMap{{"Inner", qint64(7)}}}},
        {"Empty", QVariantMap{}},
    };
}

} // namespace

TEST(PropertyList, XmlRoundTripKeepsEveryType)
{
    const QVariantMap tree = sampleTree();
    const QVariant back = PropertyList::fromData(PropertyList::toXml(tree));
    EXPECT_EQ(back.toMap(), tree);
}

TEST(PropertyList, ReadsBinaryPropertyLists)
{
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "Vendor", plist_new_string("Korvane"));
    plist_dict_set_item(root, "Count", plist_new_uint(3));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    // QByteArray copies the buffer, so buffer and tree can both be freed before parsing. The root
    // owns the items set into it and frees them with itself.
    const QByteArray binary(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);

    const QVariantMap map = PropertyList::fromData(binary).toMap();
    EXPECT_EQ(map.value("Vendor").toString(), "Korvane");
    EXPECT_EQ(map.value("Count").toLongLong(), 3);
}

TEST(PropertyList, MalformedOrMissingInputGivesNothing)
{
    // The last case holds a zero byte inside a string element, so its length of 60 is given;
    // without it the array would stop at that byte.
    for (const QByteArray& bad : {QByteArray(), QByteArray("not a plist"), QByteArray("<?xml version=\"1.0\"?><plist>"),
                                  QByteArray("bplist00\x01\x02", 10),
                                  QByteArray("<plist><dict><key>k</key><string>a\0b</string></dict></plist>", 60)})
        EXPECT_FALSE(PropertyList::fromData(bad).isValid()) << bad.toStdString();
    EXPECT_FALSE(PropertyList::readFile("/nonexistent/file.plist").isValid());
}

TEST(PropertyList, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.plist");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("folder.plist")));
    for (const QString& path : {pipe, dir.filePath("folder.plist"), QStringLiteral("/dev/zero")}) {
        // Opening a pipe that has no writer blocks, and /dev/zero never ends, so the read runs on
        // its own thread and the test waits a limited time.
        auto read = std::async(std::launch::async, [path] { return PropertyList::readFile(path); });
        const bool ended = read.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
        // A reader held at the pipe's open is let go, so that a failing test still ends.
        if (!ended)
            ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK));
        EXPECT_TRUE(ended) << path.toStdString();
        EXPECT_FALSE(read.get().isValid()) << path.toStdString();
    }
}

TEST(PropertyList, WriteFileReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("table.plist");
    ASSERT_TRUE(PropertyList::writeFile(path, sampleTree()));
    // The second map is much smaller, so leftovers of the first would show up in the comparison.
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{"Only", QStringLiteral("this")}}));
    EXPECT_EQ(PropertyList::readDictionary(path), (QVariantMap{{"Only", QStringLiteral("this")}}));
    EXPECT_FALSE(PropertyList::writeFile(dir.filePath("missing/folder/x.plist"), sampleTree()));
}
