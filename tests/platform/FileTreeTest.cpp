// The descriptor walk: what it copies, changes and refuses inside a tree, where links and files with more
// than one name stand.
#include "platform/core/FileTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void write(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path)
{
    struct stat info
    { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

class FileTreeTest : public ::testing::Test
{
protected:
    QString at(const QString& relative) const { return m_folder.filePath(relative); }
    Descriptor open(const QString& relative) const { return FileTree::openFolder(at(relative)); }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(FileTreeTest, CopiesIntoNewFilesWithSafeModesAndLinksAsLinks)
{
    write(at("from/tool"), "new");
    ::chmod(QFile::encodeName(at("from/tool")).constData(), 04777);
    QFile::link("/etc/hostname", at("from/link"));
    // The destination already has a file there, with a second name outside: that file must stay as it was.
    write(at("outside"), "outside");
    QDir().mkpath(at("to/from"));
    ASSERT_EQ(::link(QFile::encodeName(at("outside")).constData(),
                  QFile::encodeName(at("to/from/tool")).constData()),
        0);

    const Descriptor source = open(".");
    const Descriptor destination = open("to");
    EXPECT_TRUE(FileTree::copyEntry(source.get(), "from", destination.get(), "from", {}));
    EXPECT_EQ(read(at("to/from/tool")), "new");
    EXPECT_EQ(read(at("outside")), "outside");
    EXPECT_EQ(modeOf(at("to/from/tool")), 0775u) << "no set-id bit, not writable by others";
    EXPECT_EQ(QFileInfo(at("to/from/link")).symLinkTarget(), "/etc/hostname");

    // A source that others could have written is refused when only trusted sources may be read.
    FileTree::Rules trusted;
    trusted.trustedSourcesOnly = true;
    QByteArray refused;
    trusted.refused = [&](const QByteArray& name, const char*) { refused = name; };
    EXPECT_FALSE(FileTree::copyEntry(source.get(), "from", destination.get(), "again", trusted));
    EXPECT_EQ(refused, "tool");
}

TEST_F(FileTreeTest, ChangesATreeButNeverThroughALinkOrAFileWithTwoNames)
{
    write(at("tree/a"), "a");
    write(at("tree/sub/b"), "b");
    write(at("outside/file"), "x");
    QFile::link(at("outside"), at("tree/link"));
    ASSERT_EQ(::link(QFile::encodeName(at("outside/file")).constData(),
                  QFile::encodeName(at("tree/twice")).constData()),
        0);
    ::chmod(QFile::encodeName(at("outside")).constData(), 0700);
    ::chmod(QFile::encodeName(at("outside/file")).constData(), 0600);

    QStringList refused;
    FileTree::Rules rules;
    rules.refused = [&](const QByteArray& name, const char*) { refused << QString::fromUtf8(name); };
    const Descriptor folder = open(".");
    EXPECT_FALSE(FileTree::changeTree(
        folder.get(), "tree",
        [](int fd, const struct stat& info) {
            return ::fchmod(fd, S_ISDIR(info.st_mode) ? 0751 : 0640) == 0 ? 0 : errno;
        },
        rules));
    EXPECT_EQ(refused, QStringList({"twice"}));
    EXPECT_EQ(modeOf(at("tree/sub/b")), 0640u);
    EXPECT_EQ(modeOf(at("tree/sub")), 0751u);
    EXPECT_EQ(modeOf(at("outside")), 0700u);
    EXPECT_EQ(modeOf(at("outside/file")), 0600u);

    // A walk down never passes a link; a removal takes the link, not what it points to.
    EXPECT_FALSE(FileTree::descend(folder.get(), {"tree", "link"}).isValid());
    EXPECT_TRUE(FileTree::descend(folder.get(), {"tree", "sub"}).isValid());
    EXPECT_FALSE(FileTree::descend(folder.get(), {"tree", ".."}).isValid());
    EXPECT_TRUE(FileTree::removeEntry(folder.get(), "tree"));
    EXPECT_FALSE(QFileInfo::exists(at("tree")));
    EXPECT_EQ(read(at("outside/file")), "x");
}

TEST_F(FileTreeTest, TellsWhatARemovalOrChangeLeftAsItWas)
{
    // A tree deeper than a walk goes, beside a file that a change cannot make.
    QString deep = at("tree");
    for (int level = 0; level < FileTree::kDeepestTree + 3; ++level)
        deep += "/d";
    write(deep + "/file", "deep");
    write(at("tree/plain"), "plain");
    QList<QPair<QByteArray, int>> left;
    FileTree::Rules rules;
    rules.failed = [&](const QByteArray& path, int error) { left.append({path, error}); };
    const Descriptor folder = open(".");

    EXPECT_FALSE(FileTree::changeTree(
        folder.get(), "tree", [](int, const struct stat& info) { return S_ISREG(info.st_mode) ? EROFS : 0; },
        rules));
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(
        left[0].first, QByteArray("d").repeated(1) + QByteArray("/d").repeated(FileTree::kDeepestTree - 1));
    EXPECT_EQ(left[0].second, ELOOP);
    EXPECT_EQ(left[1], qMakePair(QByteArray("plain"), EROFS));

    left.clear();
    EXPECT_FALSE(FileTree::removeEntry(folder.get(), "tree", rules));
    // What lies deeper stays, and is told once; the folders above it stay without being told.
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].second, ELOOP);
    EXPECT_FALSE(QFileInfo::exists(at("tree/plain")));
    EXPECT_TRUE(QFileInfo::exists(deep + "/file"));
}
