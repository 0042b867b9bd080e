/*
 * Checks that a save which runs out of room leaves the old files untouched and reports the
 * failure. A table pairs a preparing save with a second, differing save for each case, and one
 * parameterised test runs the case whose index it is given. The test takes a snapshot of the data
 * and config folders, repeats the second save under two file size limits, compares the folders
 * with the snapshot each time, and at last saves without a limit. The preparing save must
 * therefore run before the snapshot.
 */
#include "PrinterFixtures.h"
#include "ShellTestEnvironment.h"
#include "app/shell/TMXPreferenceFile.h"
#include "model/TMXApplicationData.h"
#include "model/TMXDebugLog.h"
#include "platform/core/LoginItemList.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/UserFolders.h"
#include "tests/support/FileSizeLimit.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <functional>

using nexolt::testsupport::FileSizeLimit;

namespace {

QVariantMap info()
{
    QVariantMap info = ShellTestEnvironment::defaultInfo();
    info.insert("WRITE_SETTINGS_FILE", "1");
    return info;
}

// Every file below a folder with its bytes.
QMap<QString, QByteArray> contentsBelow(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    // Hidden files are listed too, so a temporary file left behind under a name with a leading dot
    // also makes two snapshots differ.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        contents.insert(file.fileName(), file.readAll());
    }
    return contents;
}

// The printers made here all carry the name "LP 100", so only the URI and the address tell them
// apart.
std::shared_ptr<TMXPrinter> networkPrinter(const QString& uri, const QString& address)
{
    auto printer = makePrinter("LP 100", 3, address);
    printer->setPrinterDeviceURL(uri);
    return printer;
}

// The defaults as the application keeps them, in this test's folder (the shared instance keeps the folder
// of the first test that used it).
UserDefaults defaults()
{
    // Built on each call, so the path is asked for again in every test that uses it.
    return UserDefaults(UserFolders::preferences() + "/Korvane/Printer Utility.defaults");
}

// The save must write something other than what prepare left, and it must need more than 100
// bytes, the larger of the two limits in the test.
struct WrittenFile
{
    // Also becomes part of the test's name, so it must still be unique once its punctuation and
    // blanks have turned into underscores.
    const char* name;
    // Leaves the file as a first save does; empty when the case starts without it.
    std::function<bool()> prepare;
    // The save that the full disk must refuse.
    std::function<bool()> save;
};

class FilesWrittenTest : public testing::TestWithParam<int>
{
protected:
    ShellTestEnvironment m_environment {info()};
};

// The first call comes from the registration of the tests, before any fixture exists. The entries
// therefore hold functions that touch files only when the test calls them. The helpers are static,
// which lets the lambdas use them without a capture and keeps them alive until the process ends.
const std::vector<WrittenFile>& writtenFiles()
{
    static const auto a = networkPrinter("socket://a", "127.0.0.2");
    static const auto b = networkPrinter("ipp://b/ipp", "127.0.0.3");
    static const auto loginItems = [](const QStringList& paths) {
        QVariantList list;
        for (const QString& path : paths)
            list.append(QVariantMap {{"Hide", false}, {"Path", path}});
        return LoginItemList::write(LoginItemList::Scope::CurrentUser, list);
    };
    static const std::vector<WrittenFile> files = {
        {"address table, first save", {},
            [] {
                return TMXApplicationData::saveApplicationData({networkPrinter("socket://a", "127.0.0.2")});
            }},
        {"address table",
            [] {
                return TMXApplicationData::saveApplicationData({a, b});
            },
            // b is gone: the table is written twice, first without it, then with a's new address.
            [] {
                // This printer is shared by several entries and keeps the new address for cases
                // that run later in the same process. The save runs three times in the test, and
                // setting the same address again does no harm.
                a->printerInfo()->setIpAddressArray({"127.0.0.9"});
                return TMXApplicationData::saveApplicationData({a});
            }},
        {"address table, unused entries",
            [] {
                return TMXApplicationData::saveApplicationData({a, b});
            },
            [] { return TMXApplicationData::deleteUnusedEntries({a}); }},
        {"preferences", [] { return TMXPreferenceFile::saveValue(qint64(1), "TMXViewMode"); },
            [] { return TMXPreferenceFile::saveValue(qint64(2), "TMXViewMode"); }},
        {"scan profiles",
            [] {
                return TMXPreferenceFile::saveValue(
                    QVariantMap {{"queue", QVariantList {QVariantMap {{"Name", "Default"}}}}},
                    "ProfileDetails");
            },
            [] {
                return TMXPreferenceFile::saveValue(
                    QVariantMap {{"queue",
                        QVariantList {QVariantMap {{"Name", "Default"}}, QVariantMap {{"Name", "Second"}}}}},
                    "ProfileDetails");
            }},
        {"user defaults", [] { return defaults().setObject("ENABLE_SCAN2PC", "NotificationCommand"); },
            [] { return defaults().setObject("GET_SCANSETTING", "NotificationCommand"); }},
        {"login items", [] { return loginItems({"/Library/Printers/Korvane/A.app"}); },
            [] {
                return loginItems({"/Library/Printers/Korvane/B.app", "/Library/Printers/Korvane/A.app"});
            }},
        {"status document copy", [] { return saveGXXML("<StatusMonitorInfo/>"); },
            [] {
                // The 200 blanks bring the document to 19 + 200 + 9 + 20 = 248 bytes, too long for
                // the limit of 100 as well. The prepared document has only 20 bytes.
                return saveGXXML(
                    "<StatusMonitorInfo>" + QByteArray(200, ' ') + "<Status/></StatusMonitorInfo>");
            }},
    };
    return files;
}

} // namespace

TEST_P(FilesWrittenTest, AFullDiskKeepsTheOldFileAndTheSaveSaysSo)
{
    const WrittenFile& file = writtenFiles().at(size_t(GetParam()));
    SCOPED_TRACE(file.name);
    const QStringList folders {m_environment.path("data"), m_environment.path("config")};
    // The keys are file paths, so the files of both folders fit into one map without covering each
    // other.
    const auto everything = [&folders] {
        QMap<QString, QByteArray> all;
        for (const QString& folder : folders)
            all.insert(contentsBelow(folder));
        return all;
    };
    if (file.prepare) {
        ASSERT_TRUE(file.prepare());
    }
    const QMap<QString, QByteArray> before = everything();
    // With 0 not a single byte can be written, while 100 lets the beginning of a file through,
    // which would expose a save that writes straight over the old file.
    for (const rlim_t limit : {rlim_t(0), rlim_t(100)}) {
        SCOPED_TRACE(limit);
        {
            // The inner block ends the limit right after the save, so that neither the next round
            // nor the final save runs under it.
            FileSizeLimit full(limit);
            ASSERT_TRUE(full.isActive());
            EXPECT_FALSE(file.save());
        }
        EXPECT_EQ(everything(), before) << "the old files stay byte for byte, and nothing is added";
    }
    EXPECT_TRUE(file.save()) << "the next save succeeds once there is room";
    // Proves that the save really changes something; otherwise the equal snapshots above would say
    // nothing about it.
    EXPECT_NE(everything(), before);
}

INSTANTIATE_TEST_SUITE_P(
    FilesWritten, FilesWrittenTest, testing::Range(0, int(writtenFiles().size())), [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "address table, first save"
        // becomes "address_table__first_save".
        std::string name = writtenFiles().at(size_t(info.param)).name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });
