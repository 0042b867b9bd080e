// The supplies window against a simulated network device and a fake USB printer: title, order links,
// countries and phone numbers, service tag, gauge and the preferences window.
#include "tests/ordering/OrdalisTestSupport.h"

#include "ordering/OrdalisInterface.h"
#include "platform/core/Bundle.h"
#include "tests/support/FakeUSBBackend.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowReviewChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>

using namespace nexolt::testsupport;
using namespace ordalis::test;

namespace {

// Comes from the bundle's language table and not from the program: a table with "ordalis=Ordering"
// changes the title accordingly, as a test below shows.
const QString kApplicationName = QStringLiteral("Vorn Supplies Ordering");

// Gives each test the same start: a home folder of its own, the shipped bundle, the United States
// locale and a desktop that records addresses. All of these but the members are process-wide, so
// two of these tests cannot share a process at the same time.
class OrdalisWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string folder = m_home.path().string();
        // Both folders lead into the test's own home, to keep the user's settings and data out of
        // the test. TearDown leaves the variables set; the last argument lets the next SetUp
        // overwrite them.
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        // Set again for each test, since some tests below point it at a changed copy.
        Bundle::setMainBundlePath(kBundle);
        // The country chosen at start follows the default locale, so the expected phone numbers
        // would otherwise depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DesktopServices::install(&m_desktop);
    }

    void TearDown() override
    {
        // Must come before the fixture's members are destroyed, or the installed pointer would
        // outlive m_desktop.
        DesktopServices::install(nullptr);
        QLocale::setDefault(QLocale::system());
    }

    // Lists the names in the order the box shows them, which the sorting test relies on.
    static QStringList countries(const VornTonerApp& controller)
    {
        QStringList titles;
        const QComboBox* country = controller.interface().country;
        for (int i = 0; i < country->count(); ++i)
            titles.append(country->itemText(i));
        return titles;
    }

    // Acts as a user picking a country. Setting the index does not emit activated, so the signal
    // is sent by hand. The title must match an item exactly: findText gives -1 for an unknown one,
    // which clears the selection.
    static void choose(const VornTonerApp& controller, const QString& title)
    {
        QComboBox* country = controller.interface().country;
        country->setCurrentIndex(country->findText(title));
        emit country->activated(country->currentIndex());
    }

    TempFolder m_home;
    RecordingDesktop m_desktop;
};

} // namespace

TEST_F(OrdalisWindowTest, NetworkPrinterShowsItsTitlePhoneNumberServiceTagAndGauge)
{
    SimulatedDevice device(KorvaneDeviceProfile::colour());
    const QString address = QString::fromStdString(device.address());

    const auto controller
        = startOrdalis({"-port", "Network", "-ipAddress", address, "-modelName", "KC-2860 MFP"});
    const OrdalisInterface& ui = controller->interface();

    EXPECT_EQ(ui.tonerWindow->windowTitle(), "KC-2860 MFP(" + address + ")-" + kApplicationName);
    EXPECT_EQ(ui.titleText->text(), "Order Supplies");
    EXPECT_EQ(ui.closeButton->text(), "Close");
    EXPECT_EQ(ui.country->currentText(), "United States");
    EXPECT_EQ(ui.phoneNumber->text(), "1-800-555-0142");
    // A widget counts as visible only when its window is shown, so this also needs the start to
    // have opened the window.
    EXPECT_TRUE(ui.serviceTag->isVisible());
    EXPECT_EQ(ui.serviceTag->text(), "Service Tag: 4KQ7ZB2");
    // The name the controller chose is checked here and the picture in the label on the next line,
    // since one could be right without the other.
    EXPECT_EQ(controller->gaugeImage(), "inkCanister_k80");
    EXPECT_TRUE(shows(ui.tonerLevel, "inkCanister_k80"));
    EXPECT_TRUE(ui.onlineLink->text().contains("href=\"http://www.vorn.example/supplies\""));
    EXPECT_TRUE(ui.environmentLink->text().contains("href=\"https://www.vorn.example/recycling\""));

    const QString screenshots = WindowReview::screenshotFolder(QStringLiteral(NEXOLT_SCREENSHOTS_DIR));
    // Saving does not create folders, so the folder has to exist first.
    ASSERT_TRUE(QDir().mkpath(screenshots));
    EXPECT_TRUE(ui.tonerWindow->grab().save(screenshots + "/ordalis-network-printer.png"));
    WindowReview::reviewWidgets(ui.tonerWindow);
}

TEST_F(OrdalisWindowTest, GaugeFollowsTheBlackTonerByte)
{
    SimulatedDevice device(KorvaneDeviceProfile::mono());
    const QStringList arguments {"-port", "Network", "-ipAddress", QString::fromStdString(device.address())};
    // The levels stand at the edges of the steps: 1 to 10 share k15, 11 to 25 share k20 and 26 to
    // 50 share k40. Moving a limit by one makes one of the pairs 10 and 11 or 25 and 26 fail.
    const struct
    {
        uint8_t level;
        const char* image;
    } cases[] = {
        {0, "inkCanister_k05"},
        {1, "inkCanister_k15"},
        {10, "inkCanister_k15"},
        {11, "inkCanister_k20"},
        {25, "inkCanister_k20"},
        {26, "inkCanister_k40"},
        {50, "inkCanister_k40"},
        {70, "inkCanister_k60"},
        {90, "inkCanister_k80"},
        {100, "inkCanister_k100"},
        // No toner, or a negative percentage: the gauge stays as it was.
        {101, nullptr},
        {0xFF, nullptr},
    };
    for (const auto& c : cases) {
        // The black level is the fifth of the eight bytes. It is set before the start, because the
        // controller reads the device while starting.
        device.setSnmpValue(oids::kStatus, SnmpValue::bytes({0, 0, 0, 0, c.level, 0x7F, 0x7F, 0x7F}));
        // A new controller for each level, so that a null image means this reading chose none and
        // is not left from the case before.
        const auto controller = startOrdalis(arguments);
        const QLabel* gauge = controller->interface().tonerLevel;
        if (c.image) {
            EXPECT_EQ(controller->gaugeImage(), c.image) << int(c.level);
            EXPECT_TRUE(shows(gauge, c.image)) << int(c.level);
        } else {
            EXPECT_TRUE(controller->gaugeImage().isNull()) << int(c.level);
            // No image was chosen, yet the label shows one: the picture the window has before any
            // level is known.
            EXPECT_TRUE(shows(gauge, "inkCanister_unknown")) << int(c.level);
        }
    }
}

TEST_F(OrdalisWindowTest, SilentOrMissingDeviceLeavesTheGaugeAndHidesTheServiceTag)
{
    SimulatedDevice device(KorvaneDeviceProfile::colour());
    // The device exists but answers no SNMP request, so the start has to finish without its data.
    device.setSnmpSilent(true);
    const auto silent
        = startOrdalis({"-port", "Network", "-ipAddress", QString::fromStdString(device.address())});
    EXPECT_FALSE(silent->interface().serviceTag->isVisible());
    EXPECT_TRUE(shows(silent->interface().tonerLevel, "inkCanister_unknown"));

    // No address: no printer, nothing to read, the title is the application name alone.
    const auto none = startOrdalis({"-port", "Network", "-modelName", "M"});
    EXPECT_EQ(none->interface().tonerWindow->windowTitle(), kApplicationName);
    EXPECT_FALSE(none->interface().serviceTag->isVisible());
    EXPECT_TRUE(none->gaugeImage().isNull());
    // The phone number depends on the locale and the data file alone, so it appears without a
    // printer.
    EXPECT_EQ(none->interface().phoneNumber->text(), "1-800-555-0142");
}

TEST_F(OrdalisWindowTest, USBPrinterIsReadByItsVendorAndProductID)
{
    FakeUSBBackend backend;
    const auto printer = backend.attach(1234, 5678, "VS0042");
    // The fifth byte, 40, is the black level and falls in the step from 26 to 50, hence
    // inkCanister_k40 below.
    printer->setStatus({0, 0, 0, 0, 40, 0xFF, 0xFF, 0xFF});
    // Request 3 answers with the service tag: seven characters and a closing zero, eight bytes in
    // all.
    printer->answerControl(3, 0, {'7', 'X', 'K', '2', 'B', '4', '1', 0});
    // A second printer of the same vendor. Matching by vendor alone could pick it and show WRONG
    // as the tag.
    backend.attach(1234, 9999, "VS0043")->answerControl(3, 0, {'W', 'R', 'O', 'N', 'G', 0, 0, 0});

    const auto controller
        = startOrdalis({"-port", "USB", "-vendorID", "1234", "-productID", "5678", "-modelName", "M"});
    const OrdalisInterface& ui = controller->interface();

    EXPECT_EQ(ui.tonerWindow->windowTitle(), "M(USB)-" + kApplicationName);
    EXPECT_EQ(ui.serviceTag->text(), "Service Tag: 7XK2B41");
    EXPECT_EQ(controller->gaugeImage(), "inkCanister_k40");
    std::vector<std::pair<int, int>> requests;
    for (const auto& request : printer->controlRequests()) {
        // In USB terms 0xC1 is 0x80 for device to host, 0x40 for a vendor request and 0x01 for the
        // interface as recipient.
        EXPECT_EQ(request.requestType, 0xC1);
        // Asks for more than the eight bytes expected, so a longer answer arrives with its real
        // length instead of being cut to a valid one.
        EXPECT_EQ(request.length, 16);
        requests.emplace_back(request.request, request.value);
    }
    // The service tag is read first and the status second, once each. The comparison fixes this
    // order too.
    EXPECT_EQ(requests, (std::vector<std::pair<int, int>> {{3, 0}, {2, 0}}));

    // Only an answer of exactly 8 bytes counts.
    printer->answerControl(2, 0, {0, 0, 0, 0, 40, 0, 0});
    // The status above is one byte short and this tag one byte too long. Both still hold usable
    // data at the start, so only the check of the length can reject them.
    printer->answerControl(3, 0, {'7', 'X', 'K', '2', 'B', '4', '1', 0, 0});
    const auto shortAnswers = startOrdalis({"-port", "USB", "-vendorID", "1234", "-productID", "5678"});
    EXPECT_TRUE(shortAnswers->gaugeImage().isNull());
    EXPECT_FALSE(shortAnswers->interface().serviceTag->isVisible());
    // The printer is attached, but without -modelName the title is the application name alone.
    EXPECT_EQ(shortAnswers->interface().tonerWindow->windowTitle(), kApplicationName);
}

TEST_F(OrdalisWindowTest, CountriesAreSortedAndTheLocalesOneIsChosen)
{
    const auto controller = startOrdalis({"-port", "Network"});
    const QStringList titles = countries(*controller);
    // A list that lost entries could still be in order, so the count is compared with the
    // controller's own entries before the order is.
    ASSERT_EQ(titles.size(), controller->keyValueArray().size());
    // A sorted copy serves as the expected order. Case is ignored, so a name in small letters does
    // not fall behind all the capitals.
    QStringList sorted = titles;
    std::sort(sorted.begin(), sorted.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(titles, sorted);

    choose(*controller, "Mexico");
    EXPECT_EQ(controller->interface().phoneNumber->text(), "Please contact your local Vorn dealer.");
    // A second choice in the same window shows that the number replaces the dealer text.
    choose(*controller, "Germany");
    EXPECT_EQ(controller->interface().phoneNumber->text(), "0800 555 0123");

    const struct
    {
        QLocale locale;
        const char* country;
        const char* phone;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "United Kingdom", "0800 555 0199"},
        {QLocale(QLocale::English, QLocale::Ireland), "Ireland", "1800 555 013"},
        // Neither the locale's country nor a locale without one is among the names.
        {QLocale(QLocale::Swedish, QLocale::Sweden), "United States", "1-800-555-0142"},
        {QLocale::c(), "United States", "1-800-555-0142"},
    };
    for (const auto& c : cases) {
        // Must precede the start, when the country is chosen. TearDown puts the system's locale
        // back.
        QLocale::setDefault(c.locale);
        const auto local = startOrdalis({"-port", "Network"});
        EXPECT_EQ(local->interface().country->currentText(), c.country) << c.locale.name().toStdString();
        EXPECT_EQ(local->interface().phoneNumber->text(), c.phone) << c.locale.name().toStdString();
    }
}

TEST_F(OrdalisWindowTest, TheLaterOfTwoNamesHoldingTheRegionIsChosen)
{
    TempFolder folder;
    // The region "United States" is contained in two of the names. In sorted order they follow
    // United Kingdom, with the Minor Outlying Islands last, so that entry wins and its number 2 is
    // shown, although "United States" matches exactly.
    Bundle::setMainBundlePath(copyBundle(QString::fromStdString(folder.path().string()),
        "[Phone]\r\n0x0409 = 1\r\n0x7409 = 2\r\n0x0809 = 3\r\n",
        "ordalis=Ordering\r\n0x0409=United States\r\n"
        "0x7409=United States Minor Outlying Islands\r\n"
        "0x0809=United Kingdom\r\n"));
    const auto controller = startOrdalis({"-port", "Network"});
    EXPECT_EQ(controller->interface().country->currentText(), "United States Minor Outlying Islands");
    EXPECT_EQ(controller->interface().phoneNumber->text(), "2");
    EXPECT_EQ(controller->interface().tonerWindow->windowTitle(), "Ordering");
    // Without a WebLink section the links keep the interface's texts.
    EXPECT_TRUE(controller->interface().onlineLink->text().isEmpty());
}

TEST_F(OrdalisWindowTest, WithoutTheDataFileTheWindowStaysAsBuilt)
{
    TempFolder folder;
    // The data file is removed from a copy, which leaves the shipped bundle whole for the other
    // tests.
    const QString bundle = copyBundle(QString::fromStdString(folder.path().string()));
    QFile::remove(bundle + "/Contents/Resources/Torder.dat");
    Bundle::setMainBundlePath(bundle);
    FakeUSBBackend backend;
    // Attached so that the empty request list at the end means the printer was left alone, not
    // that there was none to ask.
    const auto printer = backend.attach(1234, 5678, "VS0042");

    const auto controller = startOrdalis({"-port", "USB", "-vendorID", "1234", "-productID", "5678"});
    const OrdalisInterface& ui = controller->interface();
    EXPECT_TRUE(ui.titleText->text().isEmpty());
    EXPECT_EQ(ui.country->count(), 0);
    EXPECT_TRUE(printer->controlRequests().empty()) << "nothing is read for a window that is not filled";
}

TEST_F(OrdalisWindowTest, PreferencesSwitchTheOnlineLinkToThePremierPage)
{
    const auto controller = startOrdalis({"-port", "Network"});
    const OrdalisInterface& ui = controller->interface();
    // Clicking the preferences button returns only once the preferences window has closed, so the
    // answer must be queued before the click. The timer of 0 ms then fires in the window's own
    // event loop, sets the box and presses the given button. Queued after the click, it would
    // never run and the test would hang.
    const auto answer = [&](QPushButton* button, bool check) {
        QTimer::singleShot(0, [&ui, button, check] {
            EXPECT_TRUE(ui.preferenceWindow->isVisible());
            ui.checkBox->setChecked(check);
            button->click();
        });
        ui.preferencesButton->click();
        EXPECT_FALSE(ui.preferenceWindow->isVisible());
    };

    // The box is ticked and then cancelled: neither the state nor the link may change.
    answer(ui.cancelButton, true);
    EXPECT_FALSE(controller->checkBoxState());
    EXPECT_TRUE(ui.onlineLink->text().contains("http://www.vorn.example/supplies"));

    answer(ui.okButton, true);
    EXPECT_TRUE(controller->checkBoxState());
    EXPECT_TRUE(ui.onlineLink->text().contains("href=\"http://premier.vorn.example/supplies\""));

    // The box shows the kept choice when the window opens again.
    QTimer::singleShot(0, [&ui] {
        EXPECT_TRUE(ui.checkBox->isChecked());
        // Unticking and confirming leads back to the ordinary address, so the switch works both
        // ways.
        ui.checkBox->setChecked(false);
        ui.okButton->click();
    });
    ui.preferencesButton->click();
    EXPECT_TRUE(ui.onlineLink->text().contains("href=\"http://www.vorn.example/supplies\""));

    // The choice lives in memory only.
    const auto next = startOrdalis({"-port", "Network"});
    EXPECT_FALSE(next->checkBoxState());
}

TEST_F(OrdalisWindowTest, LinksAreEscapedAndOpenOnlyOverTheWeb)
{
    const struct
    {
        const char* text;
        const char* markup;
    } links[] = {
        {"www.vorn.example/supplies",
            "<a href=\"http://www.vorn.example/supplies\" style=\"text-decoration: "
            "underline;\">"
            "www.vorn.example/supplies</a>"},
        {"https://www.vorn.example/recycling",
            "<a href=\"https://www.vorn.example/recycling\" style=\"text-decoration: "
            "underline;\">"
            "https://www.vorn.example/recycling</a>"},
        {"x\"><img src=y>&",
            "<a href=\"http://x&quot;&gt;&lt;img src=y&gt;&amp;\" style=\"text-decoration: "
            "underline;\">x&quot;&gt;&lt;img src=y&gt;&amp;</a>"},
    };
    for (const auto& link : links)
        EXPECT_EQ(VornTonerApp::hyperLinkFromString(link.text), link.markup) << link.text;

    const struct
    {
        const char* address;
        bool opens;
    } addresses[] = {
        {"http://www.vorn.example/supplies", true},
        {"https://premier.vorn.example/supplies", true},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
    };
    for (const auto& a : addresses) {
        // Cleared for each address, so the count below belongs to this one alone.
        m_desktop.openedUrls.clear();
        EXPECT_EQ(VornTonerApp::openLink(a.address), a.opens) << a.address;
        // The return value is not enough: a refused address must not reach the desktop either.
        EXPECT_EQ(m_desktop.openedUrls.size(), a.opens ? 1 : 0) << a.address;
    }

    // A click on the window's link opens its address.
    const auto controller = startOrdalis({"-port", "Network"});
    m_desktop.openedUrls.clear();
    // QLabel emits this signal when a link is clicked, so the test needs no mouse position inside
    // the text.
    emit controller->interface().environmentLink->linkActivated("https://www.vorn.example/recycling");
    EXPECT_EQ(m_desktop.openedUrls, QList<QUrl> {QUrl("https://www.vorn.example/recycling")});
}

TEST_F(OrdalisWindowTest, ClosingTheWindowLetsTheProgramEnd)
{
    const auto controller = startOrdalis({"-port", "Network"});
    // The answer depends on the window: no while it is open, yes once it is closed.
    EXPECT_FALSE(controller->applicationShouldTerminateAfterLastWindowClosed());
    controller->interface().closeButton->click();
    EXPECT_FALSE(controller->interface().tonerWindow->isVisible());
    EXPECT_TRUE(controller->applicationShouldTerminateAfterLastWindowClosed());

    // The keys that close a window close it too.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W),
             QKeySequence(Qt::CTRL | Qt::Key_Q)}) {
        SCOPED_TRACE(keys.toString().toStdString());
        // Each key sequence closes its window, so the next one needs a new one.
        const auto byKeys = startOrdalis({"-port", "Network"});
        QWidget* window = byKeys->interface().tonerWindow;
        window->activateWindow();
        // Activation is granted by the window system some time after the request. Keys sent
        // earlier could miss the window's shortcuts, which act only in the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keySequence(window, keys);
        EXPECT_FALSE(window->isVisible());
    }
}
