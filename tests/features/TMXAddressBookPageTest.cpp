// The address book as a page of the device-settings pane: made by the features' makers, shown in its tab,
// saved by the pane's Save to the simulated device.
#include "features/TMXFeatureTableView.h"
#include "features/addressbook/TMXAddressBookView.h"
#include "settings/TMXDeviceSettingsView.h"
#include "tests/app/ShellTestEnvironment.h"
#include "tests/features/AddressBookFixture.h"
#include "tests/features/FeatureTestSupport.h"

#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/SkipClock.h"
#include "tests/support/WorkerWait.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace addressbookfixture;
using namespace nexolt::testsupport;

namespace {

// Puts the address book element after a one-item General element, so the book is not the first
// page of the document and the test has to open its tab by name.
QByteArray settingsDocument()
{
    QByteArray page = pageXml();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><XMLVersion>0.9</XMLVersion><TMXInfo>"
           "<General STRING=\"General\"><Name TYPE=\"STATICTEXT\" STRING=\"Name\" CURRENT=\"KX\"/></General>"
        + page + "</TMXInfo></root>";
}

} // namespace

TEST(AddressBookPage, ThePaneShowsTheBookAndSavesItToTheDevice)
{
    ShellTestEnvironment environment;
    AlertRecorder alerts;
    SkipClock clock;
    ScopedClock installed(clock);
    // Both makers are installed before the pane exists, because updatePage() below needs them to
    // make the page.
    TMXAddressBookModel::installMaker();
    TMXAddressBookView::installMaker();
    SimulatedDevice device(KorvaneDeviceProfile::colour());
    device.setDocument("/TMX/TMX.xml", settingsDocument().toStdString());
    device.addressBook().setBook(deviceBook());
    const auto printer = networkPrinter(QString::fromStdString(device.address()));
    TMXDataModel::sharedDataModel().setSelectedPrinter(printer);

    {
        // The inner block destroys the pane before the shared printer and the makers are reset
        // below.
        TMXDeviceSettingsView pane;
        pane.resize(960, 640);
        pane.updatePage();
        // The page's content arrives through worker threads, so looking for the tab or the view
        // before they settle could find nothing.
        ASSERT_TRUE(settleWorkers());
        showTab(pane, "Directory");
        auto* view = dynamic_cast<TMXAddressBookView*>(pane.findChild<QWidget*>("TMXAddressBookView"));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->addressBookTable->shownValue(1, "Name").toString(), "Bob");
        saveScreenshot(&pane, "address-book-page", false);

        view->addressBookTable->clickCheckBox(1, "Select");
        alerts.answers = {DesktopServices::kAlternateButton}; // "Yes"
        view->deleteButtonClicked();
        EXPECT_TRUE(pane.saveSettingsButton()->isEnabled());
        pane.saveSetting();

        std::string expected = deviceBook();
        putRecord(expected, 1, 0, "");
        // Bob also leaves the group in slot 20. Member marks are bits counted from the highest
        // down, so 0xC0 (Alice and Bob) becomes 0x80 (Alice).
        expected[20 * kEntrySize + kEmailOffset] = char(0x80);
        EXPECT_EQ(device.addressBook().book(), expected);
        EXPECT_EQ(alerts.messages().last(), "Changed settings are saved to device successfully");

        // With writes now failing, Alice's deletion stays in the page: the device must still hold
        // the book of the first save, which is why expected is not changed.
        device.addressBook().setWriteResult(1);
        view->addressBookTable->clickCheckBox(0, "Select");
        alerts.answers = {DesktopServices::kAlternateButton};
        view->deleteButtonClicked();
        pane.saveSetting();
        EXPECT_EQ(alerts.messages().last(), "Saving of Addressbook failed");
        EXPECT_EQ(device.addressBook().book(), expected);
    }
    // The printer and the makers are shared by the whole test program; left set, they would carry
    // over into later tests.
    TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
    TMXAddressBookPageView::setMaker({});
    TMXAddressBookSettings::setMaker({});
}
