/*
 * Checks the application folder of the edition being built: its information dictionary, data
 * files, language files and pictures. The fixture points the process-wide main bundle at that
 * folder before each test, and the tests then go through the same lookups as the application, so a
 * file that is absent or unreadable fails here.
 */
#include "app/shell/TMXLanguageTranslator.h"
#include "app/shell/TMXPrinterExtension.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/gui/NamedImage.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Joined by the preprocessor from string literals, so both macros must expand to quoted text. The
// edition is the folder name here and is also compared with the Vendor entry below.
const QString kApplications = QStringLiteral(NEXOLT_ROOT_DIR "/Applications/" NEXOLT_EDITION);

class BundleResourcesTest : public ::testing::Test
{
protected:
    // The main bundle is shared state, so it is set again before each test rather than relying on
    // what ran earlier in the process.
    void SetUp() override { Bundle::setMainBundlePath(kApplications + "/nexolt.app"); }
};

} // namespace

TEST_F(BundleResourcesTest, InfoPlistNamesTheBuildsEdition)
{
    const QVariantMap info = Bundle::main().infoDictionary();
    EXPECT_EQ(info.value("Vendor").toString(), NEXOLT_EDITION);
    EXPECT_EQ(info.value("CFBundleName").toString(), "nexolt");
    // The version changes between builds, so it only has to be present.
    EXPECT_FALSE(info.value("CFBundleShortVersionString").toString().isEmpty());
}

TEST_F(BundleResourcesTest, ShippedDataFilesRead)
{
    // Each step of this chain turns a failure into an empty value: an unreadable file, a missing
    // SettingList or an entry of another type all end as an empty list.
    const QVariantList records
        = PropertyList::readDictionary(Bundle::main().pathForResource("defaultScanSettings", "plist"))
              .value("SettingList")
              .toList();
    // Stops the test here, because first() on an empty list is not allowed.
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records.first().toMap().value("Name").toString(), "Default");
    EXPECT_EQ(records.first().toMap().value("SaveTo").toString(), "_PICTURES_");
    // These two files hold a list at the top level, not a dictionary, so they are read with
    // readFile and converted.
    for (const char* list : {"TMXRestrictedPrinters", "TMXSupportedVornPrinters"})
        EXPECT_FALSE(
            PropertyList::readFile(Bundle::main().pathForResource(list, "plist")).toList().isEmpty())
            << list;

    TMXLanguageTranslator translator;
    // The language loaded is the one a fresh translator already reports, which the next check
    // expects to be EN; nothing in the test chooses it.
    translator.loadLanguageFile(translator.getLauguageSetting(), kApplications + "/LANG");
    EXPECT_EQ(translator.getLauguageSetting(), "EN");
    // One load has to fill both dictionaries, so each is checked by itself.
    EXPECT_FALSE(translator.localeDictionary().isEmpty());
    EXPECT_FALSE(translator.glimraDictionary().isEmpty());
}

TEST_F(BundleResourcesTest, EveryPictureTheShellNamesLoads)
{
    // The names are looked up just as written. Two of them have no extension, so the lookup must
    // find the file for them, and the list mixes PNG, ICNS and BMP, so Qt needs image plugins for
    // the formats it does not read by itself.
    const QStringList names{"icon54_device_single-printer.png",
                            "icon54_device_single-printer_warning.png",
                            "icon54_device_single-printer_error.png",
                            "icon54_device_single-printer_off_D.png",
                            "icon_device_single-printer.png",
                            "icon_device_single-printer_warning.png",
                            "icon_device_single-printer_error.png",
                            "printerImage.png",
                            "Default.png",
                            "icon_noinformation.png",
                            "contents_icon_warning.png",
                            "contents_icon_error.png",
                            "info.png",
                            "topmenu_icon_home.png",
                            "topmenu_icon_refresh.png",
                            "topmenu_icon_prefernce.png",
                            "topmenu_icon_about.png",
                            "topmenu_icon_help.png",
                            "topmenu_icon_scan.png",
                            "topmenu_icon_fax.png",
                            "topmenu_icon_device.png",
                            "topmenu_icon_Job_Accounting.png",
                            "topmenu_icon_view.png",
                            "icon_mode.png",
                            "print_screen_n.png",
                            "linktoProgram.png",
                            "Arrow_up.png",
                            "Arrow_down.png",
                            "bottommenu_icon_order.png",
                            "icon_ordersupply.png",
                            "bottommenu_icon_website.png",
                            "bottommenu_icon_website_vorn.png",
                            "icon_korvaneprinter_website.png",
                            "icon_vornprinter_website.png",
                            "bottommenu_icon_scan",
                            "bottommenu_icon_mws",
                            "Black.png",
                            "Cyan.png",
                            "Magenta.png",
                            "Yellow.png",
                            "ico_paper-level_00.png",
                            "ico_paper-level_01.png",
                            "ico_paper-level_02.png",
                            "ico_paper-level_03.png",
                            "ico_paper-level_04.png",
                            "ico_paper-level_05.png",
                            "app.icns",
                            "app_bottomImage.icns",
                            "SelectedButtonState.png",
                            "left.bmp",
                            "right.bmp"};
    for (const QString& name : names) {
        const QString path = NamedImage::pathForImageNamed(name);
        // A name without a path ends the test, as there is nothing to decode. A file that is found
        // but cannot be decoded only records a failure, so one run can report several of them.
        ASSERT_FALSE(path.isNull()) << name.toStdString();
        EXPECT_FALSE(QImage(path).isNull()) << name.toStdString();
    }
}
