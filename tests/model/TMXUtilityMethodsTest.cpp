/*
 * Checks helpers that turn device text and floats into numbers, reorder paper trays, list font
 * files and obey debug switches in the main bundle's property list. The pure helpers run through
 * inputs with known results. The switch tests share a fixture that moves the per-user data folder
 * into a temporary directory and installs a new main bundle for each setting, so a switch must be
 * in place before the function that reads it is called.
 */
#include "model/TMXUtilityMethods.h"
#include "model/TMXDebugLog.h"
#include "model/TMXPaperInfo.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QList<std::shared_ptr<TMXPaperInfo>> trays(const QStringList& names)
{
    QList<std::shared_ptr<TMXPaperInfo>> rows;
    for (const QString& name : names) {
        rows.append(std::make_shared<TMXPaperInfo>());
        rows.last()->setInput(name);
    }
    return rows;
}

QStringList inputs(const QList<std::shared_ptr<TMXPaperInfo>>& rows)
{
    QStringList names;
    for (const auto& row : rows)
        names.append(row->input());
    return names;
}

// A main bundle with the given Info.plist and a per-user data folder of its own.
class DebugSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a usable directory.
        ASSERT_TRUE(m_dir.isValid());
        setenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8().constData(), 1);
    }

    void useInfo(QVariantMap info)
    {
        // Inserted after the caller's keys, so these two win over the same keys there; copyPath()
        // relies on both as folder names.
        info.insert("Vendor", "Korvane");
        info.insert("CFBundleName", "Printer Utility");
        // The counter gives app1.app, then app2.app, so a second call in one test does not reuse
        // the earlier plist's path.
        const QString app = m_dir.filePath(QString("app%1.app").arg(++m_bundles));
        QDir().mkpath(app + "/Contents/Resources");
        PropertyList::writeFile(app + "/Contents/Info.plist", info);
        Bundle::setMainBundlePath(app);
    }

    QString copyPath() const { return m_dir.filePath("data/Korvane/Printer Utility/GX.xml"); }

    QTemporaryDir m_dir;
    int m_bundles = 0;
};

} // namespace

TEST(TMXUtilityMethods, ConvertFloatToIntGuardsAgainstRepresentationError)
{
    struct Case
    {
        float value;
        int multiplier;
        int expected;
    };
    // 2.35f is stored as about 2.3499999, so times 100 it falls just short of 235 and plain
    // truncation would give 234. 1.005f times 100 is about 100.5 and still has to give 100.
    const Case cases[] = {
        {2.35f, 100, 235},
        {-2.35f, 100, -235},
        {0.0f, 100, 0},
        {1.005f, 100, 100},
        {0.1f, 10, 1},
        {12.5f, 10, 125},
        {-0.0f, 10, 0},
        {7.0f, 1, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMXUtilityMethods::convertFloatToInt(c.value, c.multiplier), c.expected)
            << c.value << " x " << c.multiplier;
}

TEST(TMXUtilityMethods, NumbersAreReadFromTheDevicesText)
{
    // Reading stops at the first character that does not fit, so 1e5 gives 1: exponents are not
    // taken. Integers beyond the int range stick at the nearest limit, while the decimal keeps its
    // size.
    const struct
    {
        const char* text;
        int integer;
        float decimal;
    } cases[] = {
        {"  42", 42, 42.0f},
        {"-10", -10, -10.0f},
        {"+7x", 7, 7.0f},
        {"215.9", 215, 215.9f},
        {".5", 0, 0.5f},
        {"5.", 5, 5.0f},
        {"", 0, 0.0f},
        {"abc", 0, 0.0f},
        {"1e5", 1, 1.0f},
        {"99999999999", 2147483647, 99999999999.0f},
        {"-99999999999", -2147483647 - 1, -99999999999.0f},
        {"inf", 0, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TMXUtilityMethods::integerValue(c.text), c.integer) << c.text;
        EXPECT_FLOAT_EQ(TMXUtilityMethods::decimalValue(c.text), c.decimal) << c.text;
    }
    EXPECT_EQ(TMXUtilityMethods::integerValue(nullptr), 0);
}

TEST(TMXUtilityMethods, ReorderMovesOnlyTheFirstMultiPurposeTrayOrFeederToTheEnd)
{
    struct Case
    {
        QStringList before;
        QStringList after;
    };
    const Case cases[] = {
        {{"Tray 1", "MP Tray", "Tray 2"}, {"Tray 1", "Tray 2", "MP Tray"}},
        {{"Manual Feeder", "Tray 1", "MP Tray"}, {"Tray 1", "MP Tray", "Manual Feeder"}},
        {{"Tray 1", "Tray 2"}, {"Tray 1", "Tray 2"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        auto rows = trays(c.before);
        // The same address shows that the list is changed in place and returned by reference.
        EXPECT_EQ(&TMXUtilityMethods::reorderPaperArray(rows), &rows);
        EXPECT_EQ(inputs(rows), c.after);
    }
}

TEST(TMXUtilityMethods, DirectoryAnswerGivesTheFileNamesAfterTheEcho)
{
    EXPECT_TRUE(TMXUtilityMethods::parsePSFontFormBytes("@PJL FSDIRLIST NAME=\"0:\\\\\"\r\n").isEmpty());
    // The DIR line is dropped, and a name runs up to TYPE, so Helvetica Bold keeps its space.
    const QByteArray answer = "@PJL FSDIRLIST NAME=\"0:\\\\PostScript\\\\fonts\"\r\n"
                              "Courier TYPE=FILE SIZE=1024\r\n"
                              "subfolder TYPE=DIR\r\n"
                              "Helvetica Bold TYPE=FILE SIZE=2048\r\n";
    EXPECT_EQ(TMXUtilityMethods::parsePSFontFormBytes(answer), (QStringList {"Courier", "Helvetica Bold"}));
}

TEST_F(DebugSwitchTest, DebugFlagIsTheValueOne)
{
    useInfo({{"DEBUG_VALUE", qint64(1)}});
    EXPECT_TRUE(isDebugFlagSet());
    useInfo({{"DEBUG_VALUE", qint64(2)}});
    EXPECT_FALSE(isDebugFlagSet());
    useInfo({});
    EXPECT_FALSE(isDebugFlagSet());
    // Writing with the switch off must not touch the arguments' format at all.
    DebugMessage("%s", "never formatted");
}

TEST_F(DebugSwitchTest, StatusDocumentCopyGoesToThePerUserFolderOnlyWhenSwitchedOn)
{
    useInfo({{"WRITE_SETTINGS_FILE", "1"}});
    // Empty data is tried before the first real save, or the missing-file check would find that
    // save's copy.
    EXPECT_FALSE(saveGXXML(QByteArray()));
    EXPECT_FALSE(QFile::exists(copyPath()));
    EXPECT_TRUE(saveGXXML("<StatusMonitorInfo/>"));
    QFile copy(copyPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "<StatusMonitorInfo/>");
    copy.close();

    useInfo({{"WRITE_SETTINGS_FILE", "0"}});
    EXPECT_FALSE(saveGXXML("<Other/>"));
}
