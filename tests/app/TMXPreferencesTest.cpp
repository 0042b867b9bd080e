/*
 * Checks what a launch and single controller calls leave in the preference file. Tests act through
 * TMXAppController and then read the property list back from disk with file(), so they see what
 * was stored and not what the controller holds in memory. The cases cover a first launch, scan
 * profiles and application entries that are already stored, and missing or unreadable data. Some
 * tests run the whole launch sequence, while others store a value first and call just the step
 * they are about.
 */
#include "ShellTestEnvironment.h"
#include "app/shell/TMXPreferenceFile.h"
#include "app/windows/TMXAppController.h"
#include "platform/core/UserFolders.h"

#include <gtest/gtest.h>

namespace {

// Builds an application entry in its stored form. Tests compare whole maps, so a missing or
// additional key fails as well as a wrong value.
QVariantMap entry(const QString& name, const QString& path, const QString& icon)
{
    return {{"AppName", name}, {"AppPath", path}, {"AppIconPath", icon}};
}

class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The template for the default scan profile, which has to be in the resources before
        // saveDefaultProfileToPreferences runs.
        ShellTestEnvironment::writeFile(
            m_environment.resourcePath() + "/defaultScanSettings.plist",
            PropertyList::toXml(QVariantMap{
                {"SettingList", QVariantList{QVariantMap{{"Name", "Default"}, {"SaveTo", "_PICTURES_"}}}}}));
    }

    // What a launch runs, in its order.
    void launch()
    {
        // Removal comes before validation, so it sees the box as it was stored. Validation can add
        // entries, and a Vorn entry that was alone in the box would then no longer be alone.
        m_controller.removeOldVornPrinter();
        m_controller.validateDefaultApplication();
        m_controller.saveDefaultProfileToPreferences();
        m_controller.loadInitailApplications();
    }

    QVariantMap file() const { return PropertyList::readDictionary(TMXPreferenceFile::path()); }

    // Declared before the controller, so the environment is constructed first and destroyed last.
    ShellTestEnvironment m_environment;
    TMXAppController m_controller;
};

} // namespace

TEST_F(PreferencesTest, FirstLaunchWritesThePreferenceFile)
{
    launch();
    EXPECT_EQ(TMXPreferenceFile::path(), m_environment.path("config/com.korvane.PrinterUtility.plist"));
    const QVariantMap preferences = file();
    const QVariantList box
        = preferences.value("ApplicationManagement").toMap().value("ApplicationBoxPreference").toList();
    ASSERT_EQ(box.size(), 2);
    EXPECT_EQ(box.at(0).toMap(), entry("Order Supplies", "", "bottommenu_icon_order.png"));
    EXPECT_EQ(box.at(1).toMap(),
              entry("Korvane Printer", "https://printers.example/", "bottommenu_icon_website.png"));

    const QVariantList profiles = preferences.value("ProfileDetails").toList();
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles.at(0).toMap().value("Name").toString(), "Default");
    // The template's "_PICTURES_" is not stored as it stands: the saved profile names the user's
    // documents folder.
    EXPECT_EQ(profiles.at(0).toMap().value("SaveTo").toString(), QDir::cleanPath(UserFolders::documents()));

    // The companion list goes to the per-user folder: the install root is read-only.
    const QVariantMap list = PropertyList::readDictionary(
        m_environment.path("data/Korvane/Printer Utility/DirectApplication.plist"));
    // QVariantMap returns its keys sorted, so this comparison does not depend on the order in the
    // file.
    EXPECT_EQ(list.keys(), (QStringList{"Meridox Web Service", "Pictora"}));
    EXPECT_EQ(list.value("Pictora").toMap().value("ImageName").toString(), "bottommenu_icon_scan");
    EXPECT_EQ(list.value("Meridox Web Service").toMap().value("FilePath").toString(),
              "/Applications/Korvane/Pictora.app");
}

TEST_F(PreferencesTest, ALaunchKeepsTheScanProfilesTheUserSaved)
{
    const QVariantMap defaultProfile{{"Name", "Default"}, {"SaveTo", QDir::cleanPath(UserFolders::documents())}};
    struct Case
    {
        const char* what;
        QVariant stored;
        QVariant afterLaunch;
    };
    const QVariantMap perPrinter{{"Office MFP", QVariantList{QVariantMap{{"Name", "Photos"}}}}};
    const QVariantList array{QVariantMap{{"Name", "Letters"}}};
    // A non-empty dictionary or array is kept as it is. An empty one, or a value that is neither,
    // gives way to an array holding the default profile alone.
    const QList<Case> cases{
        {"the scan pane's profiles of each printer", perPrinter, perPrinter},
        {"the launch's own array", array, array},
        {"an empty dictionary", QVariantMap(), QVariantList{defaultProfile}},
        {"an empty array", QVariantList(), QVariantList{defaultProfile}},
        {"a value of another kind", "damaged", QVariantList{defaultProfile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites what the previous case left under the key, so each case starts from its own
        // stored value.
        m_controller.saveToPreferences(c.stored, "ProfileDetails");
        m_controller.saveDefaultProfileToPreferences();
        EXPECT_EQ(file().value("ProfileDetails"), c.afterLaunch);
    }
}

TEST_F(PreferencesTest, ABoxWithBothEntriesIsNotSavedAgainAndTheListIsKept)
{
    launch();
    QVariantMap management = file().value("ApplicationManagement").toMap();
    // The list is added to a copy of the stored dictionary, so the value saved under the key still
    // holds the two box entries from the launch.
    management.insert("ApplicationListPreference", QVariantList{entry("Mine", "/opt/mine", "")});
    m_controller.saveToPreferences(management, "ApplicationManagement");
    // Takes in the whole file, so a change under another key, such as "ProfileDetails", would show
    // too.
    const QByteArray before = PropertyList::toXml(file());

    m_controller.validateDefaultApplication();
    EXPECT_EQ(PropertyList::toXml(file()), before);

    // Removing the order entry makes validate put it back in front and keep the list.
    management.insert("ApplicationBoxPreference",
                      QVariantList{entry("Korvane Printer", "https://printers.example/", "x.png")});
    // The dictionary saved here still carries the one-entry list inserted above, which is what the
    // final size check relies on.
    m_controller.saveToPreferences(management, "ApplicationManagement");
    m_controller.validateDefaultApplication();
    const QVariantMap after = file().value("ApplicationManagement").toMap();
    EXPECT_EQ(after.value("ApplicationBoxPreference").toList().first().toMap().value("AppName"),
              "Order Supplies");
    EXPECT_EQ(after.value("ApplicationListPreference").toList().size(), 1);
}

TEST_F(PreferencesTest, AnOldVornPrinterAloneInTheBoxStays)
{
    // The same entry stands in both places: it goes from the list, where "Other" remains, but
    // stays in the box, where it is the only one. No full launch is run here, since validation
    // would add to the box.
    const QVariantList box{entry("Vorn Printer", "/x", "y")};
    const QVariantList list{entry("Vorn Printer", "/x", "y"), entry("Other", "/o", "")};
    m_controller.saveToPreferences(
        QVariantMap{{"ApplicationBoxPreference", box}, {"ApplicationListPreference", list}},
        "ApplicationManagement");
    m_controller.removeOldVornPrinter();
    const QVariantMap management = file().value("ApplicationManagement").toMap();
    EXPECT_EQ(management.value("ApplicationBoxPreference").toList(), box);
    EXPECT_EQ(management.value("ApplicationListPreference").toList(),
              QVariantList{entry("Other", "/o", "")});
}

TEST_F(PreferencesTest, ConversionsAndMissingKeys)
{
    const TMXAppInfoArray applications
        = TMXAppController::getObjectArrayFromPreferences({entry("A", "/a", ""), entry("B", "/b", "b.png")});
    ASSERT_EQ(applications.size(), 2);
    // An empty icon path becomes "app.icns" in the converted object, while a given one such as
    // "b.png" is kept.
    EXPECT_EQ(applications.at(0)->mIconImagePath(), "app.icns");
    EXPECT_EQ(applications.at(1)->mIconImagePath(), "b.png");
    EXPECT_TRUE(TMXAppController::containsApplicationWithName("B", applications));
    // Names are matched with their case, so "b" does not find "B".
    EXPECT_FALSE(TMXAppController::containsApplicationWithName("b", applications));
    EXPECT_EQ(TMXAppController::getDataToSaveForApplicationManagement(applications).at(1).toMap(),
              entry("B", "/b", "b.png"));

    EXPECT_FALSE(m_controller.getValueFromPreferencesforKey("TMXViewMode").isValid());
    // A missing key gives an invalid QVariant, which converts to 0, so a caller that only wants
    // the number reads mode 0.
    EXPECT_EQ(m_controller.getValueFromPreferencesforKey("TMXViewMode").toInt(), 0);
    // An unreadable file reads as missing, and the next save starts a new one with only that key.
    ShellTestEnvironment::writeFile(TMXPreferenceFile::path(), "not a property list");
    m_controller.saveToPreferences(2, "TMXViewMode");
    EXPECT_EQ(file(), (QVariantMap{{"TMXViewMode", 2}}));
}
