/*
 * Works the scan, fax, screen-print and job-accounting panes as a user would, against fake service
 * processes, a simulated device and recorded alerts, and checks what they show, store and send. A
 * request goes to a service, the reply router watches for the answer, and the answer or the
 * time-out comes back to the routed pane. Widgets are found by object name, so renaming one breaks
 * its tests. Dialogs block the call that opens them, so a zero timer set beforehand fills them in.
 * A line in a fake's output does not prove that the pane has handled the reply, so tests also wait
 * on the pane's state.
 */
#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXHoverButton.h"
#include "app/shell/TMXPopUpButton.h"
#include "app/shell/TMXPreferenceFile.h"
#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXServiceRequest.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXStatusLabelView.h"
#include "app/shell/TMXTextView.h"
#include "app/shell/TMXUserResources.h"
#include "features/TMXJobAccountingController.h"
#include "features/TMXPCFaxSettingsView.h"
#include "features/TMXPCScanSettingsView.h"
#include "features/TMXScanIDController.h"
#include "features/TMXScanProfiles.h"
#include "features/TMXScanServiceExchange.h"
#include "features/TMXScreenPrintView.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "platform/core/DistributedNotificationCenter.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaneProgress.h"
#include "platform/gui/WorkerTask.h"
#include "tests/app/ShellTestEnvironment.h"
#include "tests/fakes/FakeProcesses.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScaledClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/WorkerWait.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace nexolt::testsupport;

namespace {

// Waits of seconds run 3 times faster: a silent service is answered by the 15-second watch in 5 s, which
// leaves the services seconds to answer in.
ScaledClock* const gClock = [] {
    // 15 s divided by 3 gives the 5 s above. That also has to stay below the 10 s some tests allow
    // for the time-out alert to appear.
    auto* clock = new ScaledClock(3);
    KorvaneFramework::Common::ISClock::install(clock);
    return clock;
}();

// Starts nothing and notes each call as text, so that a test can compare the whole sequence:
// enabling a service, for instance, has to leave exactly "manage 1".
class RecordingDaemonManager : public TMXDaemonManagerControl
{
public:
    void manageDaemon(int mode) override { calls << "manage " + QString::number(mode); }
    void queryDaemon(int mode) override { calls << "query " + QString::number(mode); }
    bool checkIfDaemonRunning() override { return running; }
    bool running = true;
    QStringList calls;
};

// Owns its recorder, so each test begins with an empty list of calls.
class Features : public TMXFeatureServices
{
public:
    TMXDaemonManagerControl& sharedDaemonManager() override { return daemonManager; }
    RecordingDaemonManager daemonManager;
};

// The device most tests use, and the source of many expected values below. Scan works over network
// and USB, fax over USB only. PDF is the default format, the resolution names no default, the
// custom width has a maximum of 216 but no minimum, at most 3 profiles are allowed, and the
// profile name length is 0. A change here has to be followed through those expectations.
const QByteArray kCapability = R"(<?xml version="1.0"?>
<root><DeviceCapability><SoftwareInterfaceInfo>
<Scan2PC InterfaceVersion="2.0"><Scan2PCInfo>
<SupportedPort><Network/><USB/></SupportedPort>
<ScanSize DefaultValue="SIZE_A4"><Size ID="SIZE_A4" STRING="A4"/><Size ID="SIZE_LETTER" STRING="Letter"/>
<Size ID="SIZE_CUSTOM" STRING="Custom" DefaultWidth="210" DefaultHeight="297" HeightMIN="100"
 WidthMAX="216" HeightMAX="356" UNIT="mm"/></ScanSize>
<ScanColor DefaultValue="COLOR_FULLCOLOR"><Color ID="COLOR_FULLCOLOR" STRING="Color"/>
<Color ID="COLOR_GRAY" STRING="Gray"/><Color ID="COLOR_MONO" STRING="Mono"/></ScanColor>
<ScanResolution><Resolution ID="RESOLUTION_300" STRING="300 dpi"/>
<Resolution ID="RESOLUTION_600" STRING="600 dpi"/></ScanResolution>
<FileFormat DefaultValue="FORMAT_PDF"><Format ID="FORMAT_PDF" STRING="PDF"/>
<Format ID="FORMAT_JPEG" STRING="JPEG"/><Format ID="FORMAT_TIFF" STRING="TIFF"/></FileFormat>
<ScannerType Value="FLATBED"/>
<Quality DefaultValue="Q_NORMAL"><Quality ID="Q_NORMAL" STRING="Normal"/>
<Quality ID="Q_HIGH" STRING="High"/></Quality>
<Darkness DefaultValue="D_3"><Darkness ID="D_1" STRING="Light"/>
<Darkness ID="D_3" STRING="Medium"/></Darkness>
<MaxProfileNo Value="3"/><MaxProfileNameLength Value="0"/>
</Scan2PCInfo></Scan2PC>
<Fax2PC InterfaceVersion="1.0"><Fax2PCInfo><SupportedPort><USB/></SupportedPort></Fax2PCInfo></Fax2PC>
</SoftwareInterfaceInfo></DeviceCapability></root>)";

// Builds a capability document that holds nothing but a Scan2PC element. Both arguments are pasted
// in as they are, so they have to be well-formed XML: attributes go into the tag, info goes
// between the Scan2PCInfo tags.
QByteArray scanCapability(const QString& attributes, const QString& info)
{
    return ("<root><DeviceCapability><SoftwareInterfaceInfo><Scan2PC " + attributes + "><Scan2PCInfo>" + info
        + "</Scan2PCInfo></Scan2PC></SoftwareInterfaceInfo></DeviceCapability></root>")
        .toUtf8();
}

QVariantMap infoWithVersions()
{
    // Adds the interface versions that count as supported. The 2.0 and 1.0 of kCapability are
    // among them, while a version outside the list, such as 9.9, brings up the guide screen.
    QVariantMap info = ShellTestEnvironment::defaultInfo();
    info.insert("SCAN2PC_SUPPORTED_VERSIONS", QVariantList {"1.0", "2.0"});
    info.insert("FAX2PC_SUPPORTED_VERSIONS", QVariantList {"1.0"});
    return info;
}

class FeaturePanesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_environment.linkBuildResources();
        m_bus.exportAddress();
        // Created before the panes and the reply routing of a test, which post and observe through
        // it.
        m_center = std::make_unique<InstalledBusCenter>(m_bus, "application");
        TMXFeatureServices::install(&m_features);
        auto info = std::make_shared<TMXPrinterInfo>();
        info->setIpAddressArray({QString::fromStdString(m_device.address())});
        m_printer->setPrinterInfo(info);
        // Profiles are stored under the printer's name, so tests that write "ProfileDetails"
        // themselves have to use this same name as the key.
        m_printer->setPrinterName("Office MFP");
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(m_printer);
        // The kept command and the flag below belong to the process and not to the fixture. A
        // request left unanswered by an earlier test would otherwise still be pending here.
        TMXServiceRequest::setKeptCommand("");
        gChangeScanIDNotify = false;
    }
    void TearDown() override
    {
        // The printer list and the feature services outlive the fixture, so they have to let go of
        // its members before those are destroyed.
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
        TMXFeatureServices::install(nullptr);
    }

    // The panes in a window of their own, with the replies routed to them.
    void route(TMXScanPane* scan, TMXFaxPane* fax, TMXScreenPrintPane* screenPrint)
    {
        // The panes are set before the channels are observed, so that the first reply already has
        // somewhere to go. A test passes null for the panes it does not use.
        m_services.serviceReplyRouter().setPanes(scan, fax, screenPrint);
        m_services.serviceReplyRouter().observeReplyChannels();
    }
    // The scan pane of a device with these capabilities, shown and loaded, with the replies routed to it.
    void showScanPane(TMXPCScanSettingsView& pane, const QByteArray& capability = kCapability)
    {
        route(&pane, nullptr, nullptr);
        // The capabilities have to be in place before loadAllScanSettings(), which fills the
        // pane's choices from them.
        pane.setCapXMLData(capability);
        pane.show();
        pane.loadAllScanSettings();
    }
    void send(const QString& command)
    {
        // Plays the shell's part in a settings query. The watch started after the request is what
        // ends the wait when no reply comes, and isWatchingForReply() turning false tells a test
        // that the exchange is over.
        m_services.notifyDeamon(command, {}, {});
        m_services.serviceReplyRouter().startTimeOutThread();
    }
    QStringList alertMessages() const
    {
        // The texts come in the order the alerts were raised. Tests clear m_desktop.alerts between
        // steps so that a comparison covers one step only.
        QStringList messages;
        for (const DesktopServices::Alert& alert : m_desktop.alerts)
            messages << alert.message;
        return messages;
    }
    // The scan/fax service ends and another one, started with these arguments, takes its bus name.
    static bool replaceScanFaxService(
        std::unique_ptr<ChildProcess>& service, std::vector<std::string> arguments)
    {
        service.reset();
        DistributedNotificationCenter& center = DistributedNotificationCenter::defaultCenter();
        // The new service can take the bus name only after the old one has lost it. If the name is
        // still owned after 10 s, this returns false and leaves no service running.
        if (!QTest::qWaitFor([&center] { return !center.nameHasOwner(TMXShell::kDev2PCBusName); }, 10000))
            return false;
        service = startFake(kFakeScanFaxService, std::move(arguments));
        return true;
    }
    static bool waitForLine(const ChildProcess& fake, const std::string& line, int count = 1)
    {
        // Lines are counted from the start of the fake, so to wait for a repeated reply a caller
        // passes the total: 2 for the second one.
        return QTest::qWaitFor([&] { return countLines(fake, line) >= count; }, 10000);
    }
    // Saves the widget's look for review and checks that no visible text is cut off.
    static void screenshot(QWidget* widget, const QString& name)
    {
        QDir().mkpath(NEXOLT_SCREENSHOT_DIR);
        EXPECT_TRUE(widget->grab().save(QString(NEXOLT_SCREENSHOT_DIR) + "/" + name + ".png"))
            << name.toStdString();
        // Word-wrapped labels are left out because their text may run over several lines and need
        // not fit the width. The extra pixel below allows for rounding.
        for (QLabel* label : widget->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(widget) || label->text().isEmpty() || label->wordWrap())
                continue;
            EXPECT_LE(label->sizeHint().width(), label->width() + 1)
                << name.toStdString() << " " << label->objectName().toStdString();
        }
        // Controls side by side in one view never overlap.
        QList<QWidget*> views = widget->findChildren<QWidget*>();
        // findChildren() does not return the widget it is called on, so the top view is added by
        // hand.
        views.prepend(widget);
        for (QWidget* view : views) {
            QList<QWidget*> controls;
            // Only direct children are compared, because geometry() is relative to the parent and
            // means nothing between different views. Widgets without an object name are passed
            // over.
            for (QWidget* child : view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (child->isVisibleTo(widget) && !child->objectName().isEmpty()
                    && (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child)
                        || qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child)))
                    controls << child;
            }
            // The inner loop starts at i + 1, so each pair is checked once and no control is
            // compared with itself.
            for (int i = 0; i < controls.size(); ++i)
                for (int j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                        << name.toStdString() << " " << controls[i]->objectName().toStdString() << " / "
                        << controls[j]->objectName().toStdString();
        }
        for (QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(widget) || button->text().isEmpty())
                continue;
            // A push button's hint has a minimum width of its own; its text must fit.
            const int needed = qobject_cast<QPushButton*>(button)
                ? button->fontMetrics().horizontalAdvance(button->text()) + 12
                : button->sizeHint().width();
            EXPECT_LE(needed, button->width() + 1)
                << name.toStdString() << " " << button->objectName().toStdString();
        }
    }

    // Declared first and so destroyed last, after the objects that work inside it.
    ShellTestEnvironment m_environment {infoWithVersions()};
    RecordingDesktopServices m_desktop;
    SessionBus m_bus;
    std::unique_ptr<InstalledBusCenter> m_center;
    Features m_features;
    // After the bus centre, which their reply router observes.
    InstalledShellServices m_services;
    SimulatedDevice m_device {KorvaneDeviceProfile::colour()};
    // Shared with the printer list, so renaming this object in a test changes the selected printer
    // that the panes see.
    std::shared_ptr<TMXPrinter> m_printer = std::make_shared<TMXPrinter>();
};

} // namespace

TEST_F(FeaturePanesTest, ScanPresenceAndGuideScreen)
{
    TMXPCScanSettingsView pane;
    struct Case
    {
        QByteArray capability;
        bool network;
        bool usb;
        bool guide;
    };
    // No document or no version means no scan and no guide. The unsupported 9.9 counts as present
    // on both connections but needs the guide. With a supported version, a missing SupportedPort
    // means both connections, an empty one means neither, and otherwise the ports named decide,
    // whether as an element or as an attribute set to 1.
    const Case cases[] = {
        {{}, false, false, false},
        {scanCapability("", ""), false, false, false},
        {scanCapability("InterfaceVersion=\"9.9\"", ""), true, true, true},
        {scanCapability("InterfaceVersion=\"2.0\"", "<SupportedPort/>"), false, false, false},
        {scanCapability("InterfaceVersion=\"2.0\"", ""), true, true, false},
        {scanCapability("InterfaceVersion=\"2.0\"", "<SupportedPort><USB/></SupportedPort>"), false, true,
            false},
        {scanCapability("InterfaceVersion=\"2.0\"", "<SupportedPort><P Network=\"1\"/></SupportedPort>"),
            true, false, false},
    };
    for (const Case& c : cases) {
        // The second argument picks the connection: true asks about the network, false about USB.
        EXPECT_EQ(pane.isScanPresent(c.capability, true), c.network) << c.capability.toStdString();
        EXPECT_EQ(pane.isScanPresent(c.capability, false), c.usb) << c.capability.toStdString();
        pane.setCapXMLData(c.capability);
        EXPECT_EQ(pane.shouldShowGuideScreen(), c.guide) << c.capability.toStdString();
    }
    TMXPCFaxSettingsView fax;
    // kCapability lists only USB for fax, so the answers differ although the same document offers
    // scan on both.
    EXPECT_FALSE(fax.isFaxPresent(kCapability, true));
    EXPECT_TRUE(fax.isFaxPresent(kCapability, false));
}

TEST_F(FeaturePanesTest, ScanPaneBuildsItsChoicesAndLayoutFromTheCapabilities)
{
    TMXPCScanSettingsView pane;
    pane.setCapXMLData(kCapability);
    pane.show();
    pane.loadAllScanSettings();
    auto* colour = pane.findChild<TMXPopUpButton*>("imageTypePopUpButton");
    auto* format = pane.findChild<TMXPopUpButton*>("formatTypePopUpButton");
    // Colours in reverse document order; PDF is selected, so the first colour (Mono) is taken away.
    QStringList colours;
    for (int i = 0; i < colour->count(); ++i)
        colours << colour->itemText(i);
    EXPECT_EQ(colours, (QStringList {"Gray", "Color"}));
    // The colour taken out of the menu is kept here, which is how it can be put back when the
    // format changes.
    EXPECT_EQ(pane.firstKeyItemDictionary().value("Color"), "COLOR_MONO");
    // Selecting the format only moves the selection; checkForFileFormatQuality() applies it. For
    // TIFF it returns false and Mono is back at the top. For JPEG it returns true and Mono is
    // gone, so Gray is first again.
    format->selectItemWithIdentifier("TIFF");
    EXPECT_FALSE(pane.checkForFileFormatQuality());
    EXPECT_EQ(colour->itemText(0), "Mono");
    format->selectItemWithIdentifier("JPEG");
    EXPECT_TRUE(pane.checkForFileFormatQuality());
    EXPECT_EQ(colour->itemText(0), "Gray");

    // Quality and darkness supported: the extra view shows both rows and ends with the lower one; the flatbed
    // disables duplex and first page.
    QWidget* features = pane.findChild<QWidget*>("extraFeatureView");
    const QRect quality = pane.findChild<TMXPopUpButton*>("qualityTypePopup")->geometry();
    EXPECT_TRUE(pane.findChild<TMXPopUpButton*>("qualityTypePopup")->isVisibleTo(&pane));
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the height that
    // ends exactly there is bottom() + 1.
    EXPECT_EQ(features->height(), quality.bottom() + 1);
    EXPECT_GT(quality.top(), 0) << "the quality row stands below the darkness row";
    EXPECT_FALSE(pane.findChild<TMXPopUpButton*>("duplexScanPopUpButton")->isEnabled());
    EXPECT_FALSE(pane.findChild<QCheckBox*>("firstPageCheckBox")->isEnabled());

    // Custom size: the pane widens and shows the range; the width range has no minimum.
    auto* size = pane.findChild<TMXPopUpButton*>("scanSizeTypePopUpButton");
    QWidget* document = pane.findChild<QWidget*>("basicScanSettingsView");
    // Kept to compare with later: choosing Custom has to widen the view, and going back to A4 has
    // to restore exactly this width.
    const int standardWidth = document->width();
    size->selectItemWithIdentifier("Custom");
    // Qt emits activated() only for a choice made by the user, not for one made in code, so the
    // test sends it itself.
    emit size->activated(size->currentIndex());
    EXPECT_GT(document->width(), standardWidth);
    EXPECT_TRUE(pane.findChild<QLineEdit*>("customWidthTextField")->isVisibleTo(&pane));
    const QLabel* range = pane.findChild<QLabel*>("customSizeXaxisRangeLabel");
    // The label may sit in a nested view, so its corner is mapped into the document's coordinates
    // before the two rectangles are compared.
    EXPECT_TRUE(document->rect().contains(QRect(range->mapTo(document, QPoint(0, 0)), range->size())))
        << "the range shows inside the widened view";
    EXPECT_EQ(pane.findChild<QLabel*>("customSizeXaxisRangeLabel")->text(), "(0~216)mm");
    auto* width = pane.findChild<QLineEdit*>("customWidthTextField");
    // 300 is above the maximum of 216, so the field goes back to 210. 150 lies in the range and
    // stays. An empty field becomes 0, which the range allows because it has no minimum.
    for (const auto& [typed, kept] :
        {std::pair {"300", "210"}, std::pair {"150", "150"}, std::pair {"", "0"}}) {
        width->setText(typed);
        pane.controlTextDidChange(width);
        EXPECT_EQ(width->text(), kept) << typed;
    }
    screenshot(&pane, "scan-pane-custom-size");
    size->selectItemWithIdentifier("A4");
    emit size->activated(size->currentIndex());
    EXPECT_EQ(document->width(), standardWidth);
    EXPECT_TRUE(pane.isSaveButtonEnabled()); // the user chose
    screenshot(&pane, "scan-pane-basic");
    pane.findChild<QTabWidget*>("tabViewScanSettings")->setCurrentIndex(1);
    screenshot(&pane, "scan-pane-image");

    // Pointing at an image option shows its before and after pictures, as shipped in the bundle.
    const std::pair<const char*, std::pair<const char*, const char*>> previews[] = {
        {"descreenCheckBox", {"preview-descreen_before.gif", "preview-image_2.gif"}},
        {"FringeRemovalCheckBox", {"preview-Fringe-Removal_before.gif", "preview-image_2.gif"}},
        {"autoexposureCheckBox", {"preview-image.gif", "preview-Auto Exposure.gif"}},
        {"autoColorCheckBox", {"preview-image.gif", "preview_color balance.gif"}},
        {"backGroundRemovalCheckBox", {"preview-bg-removal_before.gif", "preview-image_2.gif"}}};
    auto* before = pane.findChild<QLabel*>("beforeImageView");
    auto* after = pane.findChild<QLabel*>("afterImageView");
    for (const auto& [name, images] : previews) {
        // findChild() returns the check box, but the notification has to carry the hover-button
        // part of the same object. The dynamic cast crosses over to it and gives null for a box of
        // another class.
        auto* box = dynamic_cast<TMXHoverButton*>(pane.findChild<QCheckBox*>(name));
        ASSERT_TRUE(box) << name;
        // Posted directly in place of moving a mouse pointer over the box.
        NotificationCenter::defaultCenter().postNotificationName(TMXShell::kButtonHoverNotification, box);
        EXPECT_TRUE(before->isVisibleTo(&pane)) << name;
        for (const auto& [label, image] :
            {std::pair {before, images.first}, std::pair {after, images.second}}) {
            const QPixmap shipped = NamedImage::imageNamed(image);
            // Needed before the comparison below: a missing picture would give two null images,
            // and those would compare as equal.
            EXPECT_FALSE(shipped.isNull()) << image;
            EXPECT_EQ(label->pixmap().toImage(), shipped.toImage()) << name << " " << image;
        }
    }
    screenshot(&pane, "scan-pane-image-preview");

    // The default record follows the device.
    const QVariantMap defaults = pane.defaultScanSettings();
    // The size and the darkness follow the DefaultValue in the document. The resolution has none,
    // so the first one listed, 300, is taken, and the custom width comes from DefaultWidth.
    EXPECT_EQ(defaults.value("ScanSize"), "SIZE_A4");
    EXPECT_EQ(defaults.value("Resolution"), "RESOLUTION_300");
    EXPECT_EQ(defaults.value("Darkness"), "D_3");
    EXPECT_EQ(defaults.value("CustomSizeWidth"), 210);
}

TEST_F(FeaturePanesTest, OpeningTheScanPaneLeavesTheDiskToWorkers)
{
    TMXPCScanSettingsView pane;
    pane.setCapXMLData(kCapability);
    pane.show();
    // The user defaults through a writer as the application installs one (here the test runs it later).
    std::vector<std::function<void()>> userDefaultsWrites;
    // Only collects the writes, so the test can tell that the load handed them over and did not
    // carry them out itself.
    UserDefaults::standard().setWriter([&userDefaultsWrites](std::function<void()> write) {
        userDefaultsWrites.push_back(std::move(write));
    });
    const QString defaultsFile = TMXUserResources::writablePath(TMXShell::kDefaultScanSettingsFile);
    // The number of workers before the load, since some may already be running. Loading has to add
    // exactly one, the one that writes the defaults file.
    const int running = WorkerTask::pendingCount();
    pane.loadAllScanSettings();
    // Loaded without waiting for the disk: the user defaults it set wait for their writer, the defaults file
    // for a worker; the pane reads the device's defaults at once all the same.
    EXPECT_FALSE(userDefaultsWrites.empty());
    EXPECT_EQ(WorkerTask::pendingCount(), running + 1);
    EXPECT_EQ(pane.defaultScanSettings().value("Resolution"), "RESOLUTION_300");
    // The writer refers to the local vector above, so it has to be removed before the test ends.
    // It is gone before flush() too, so that the values are really written and not queued once
    // more.
    UserDefaults::standard().setWriter(nullptr);
    EXPECT_TRUE(UserDefaults::standard().flush());
    // The defaults file is written by the worker and can be read only after that worker is done.
    ASSERT_TRUE(settleWorkers());
    // Reads SettingList, then its first entry, then Resolution. Each step gives an empty value
    // when something is missing, so an incomplete file fails the comparison and does not crash the
    // test.
    EXPECT_EQ(PropertyList::readDictionary(defaultsFile)
                  .value("SettingList")
                  .toList()
                  .value(0)
                  .toMap()
                  .value("Resolution"),
        "RESOLUTION_300");
}

TEST_F(FeaturePanesTest, ScanRecordKeepsUnknownKeysAndMovesOldQualityKeys)
{
    TMXPCScanSettingsView pane;
    pane.setCapXMLData(kCapability);
    pane.show();
    pane.loadAllScanSettings();
    QVariantMap record = pane.defaultScanSettings();
    // Two quality keys compete here: the old FileFormat_Quality with 70 and JPEG_Quality with 40.
    // The format is JPEG, so the old key's 70 is expected to end up in JPEG_Quality.
    record.insert("FileFormat", "FORMAT_JPEG");
    record.insert("FileFormat_Quality", 70);
    record.insert("JPEG_Quality", 40);
    record.insert("PDF_Quality", 10);
    record.insert("SaveTo", "_PICTURES_");
    record.insert("Resolution", "RESOLUTION_600");
    record.insert("Vendor_Extension", "kept");
    pane.updateWithCurrentSettings(record);
    EXPECT_EQ(pane.findChild<QLineEdit*>("fileNameField")->text(), QDir::homePath() + "/Documents/");
    // The shown record becomes the selected profile's, as a stored one would.
    pane.saveScanSettingDictionary();
    const QVariantMap built = pane.getSettingsDictionary();
    // The old key's 70 has replaced the 40, and the old key itself is gone.
    EXPECT_EQ(built.value("JPEG_Quality"), 70);
    EXPECT_FALSE(built.contains("FileFormat_Quality"));
    // The record's format is JPEG, so the quality for PDF is not carried along.
    EXPECT_FALSE(built.contains("PDF_Quality"));
    EXPECT_EQ(built.value("Resolution"), "RESOLUTION_600");
    EXPECT_EQ(built.value("FileFormat"), "FORMAT_JPEG");
    EXPECT_EQ(built.value("Name"), "Default");
    EXPECT_EQ(built.value("Darkness"), "D_3");
    // kCapability offers no original type, so the record gets no key for one.
    EXPECT_FALSE(built.contains("OriginalType"));
}

TEST_F(FeaturePanesTest, ProfilesAddRefuseMoveAndDelete)
{
    TMXPCScanSettingsView pane;
    pane.setCapXMLData(kCapability);
    pane.show();
    pane.loadAllScanSettings();
    EXPECT_EQ(pane.profiles().profileList(), QStringList {"Default"});
    // The limit comes from MaxProfileNo in the capabilities.
    EXPECT_EQ(pane.profiles().maximumProfileCount(), 3);
    // MaxProfileNameLength is 0 in the capabilities; the limit is then 15 characters.
    EXPECT_EQ(pane.profiles().profileNameLengthLimit(), 15);

    const auto add = [&pane](const QString& name) {
        // Queued first because addprofile() does not return until its dialog is closed; the timer
        // fires inside the dialog's own event loop.
        QTimer::singleShot(0, &pane, [&pane, name] {
            pane.profiles().profileNameView()->setPlainText(name);
            // A refused name leaves the dialog open, so it has to be cancelled or addprofile()
            // would never return.
            if (!pane.profiles().ok())
                pane.profiles().cancel();
        });
        pane.profiles().addprofile();
    };
    const std::pair<QString, QString> refused[] = {{"   ", "Profile name should not be empty."},
        {"a/b", "A profile name can not contain following characters\n&*:\"|',/\\<>?"},
        {"x,y", "A profile name can not contain following characters\n&*:\"|',/\\<>?"},
        {"DEFAULT", "The profile name already exist"}, {"default", "The profile name already exist"},
        // Compared as they would be stored, without the blanks around them.
        {" Default", "The profile name already exist"}, {"Default ", "The profile name already exist"},
        {"  default  ", "The profile name already exist"}};
    for (const auto& [name, message] : refused) {
        m_desktop.alerts.clear();
        add(name);
        EXPECT_EQ(alertMessages(), QStringList {message}) << name.toStdString();
    }
    EXPECT_EQ(pane.profiles().profileList(), QStringList {"Default"});
    // The blanks around the name are dropped before it is stored, so the list shows "Photos".
    add("  Photos  ");
    add("Documents");
    EXPECT_EQ(pane.profiles().profileList(), (QStringList {"Default", "Photos", "Documents"}));
    m_desktop.alerts.clear();
    // Default, Photos and Documents already make up the 3 profiles the device allows.
    add("Fourth");
    EXPECT_EQ(alertMessages(), QStringList {"Number of user profiles that can be added cannot exceed 3 !"});

    auto* deleteButton = pane.findChild<QPushButton*>("deleteProfileButton");
    pane.profiles().selectProfileRow(0);
    EXPECT_FALSE(deleteButton->isEnabled());
    // The selection moves along with the profile, so Default is still the selected one and Delete
    // stays off in its new row.
    pane.profiles().moveDown();
    EXPECT_EQ(pane.profiles().profileList(), (QStringList {"Photos", "Default", "Documents"}));
    EXPECT_FALSE(deleteButton->isEnabled());
    pane.profiles().selectProfileRow(2);
    // Deleting asks first. The recorded desktop gives this answer to each question, so it has to
    // be set before deleteprofile() is called.
    m_desktop.answer = DesktopServices::kAlternateButton; // "Yes"
    pane.profiles().deleteprofile();
    EXPECT_EQ(pane.profiles().profileList(), (QStringList {"Photos", "Default"}));

    // Stored per printer name; another printer starts with "Default" only.
    pane.profiles().selectProfileRow(0);
    pane.saveScanSettingDictionary();
    // A second pane has nothing in memory from the first, so what it lists can only come from the
    // store.
    TMXPCScanSettingsView again;
    again.setCapXMLData(kCapability);
    again.loadAllScanSettings();
    EXPECT_EQ(again.profiles().profileList(), (QStringList {"Photos", "Default"}));
    // The selected printer is this same object, so the next load looks under the new name, finds
    // nothing stored and offers Default alone.
    m_printer->setPrinterName("Other MFP");
    again.loadAllScanSettings();
    EXPECT_EQ(again.profiles().profileList(), QStringList {"Default"});
}

TEST_F(FeaturePanesTest, StoredProfilesShowOnLoadAndRenameInPlace)
{
    // A stored "Default" unlike the device's defaults, and a full list (the device allows 3).
    QVariantMap stored = TMXPCScanSettingsView().defaultScanSettings();
    stored.insert("Resolution", "RESOLUTION_600");
    stored.insert("FileFormat", "FORMAT_TIFF");
    QVariantMap photos = stored;
    photos.insert("Name", "Photos");
    QVariantMap letters = stored;
    letters.insert("Name", "Letters");
    // The stored form is a map from printer name to a list of records, and the order of the
    // records is the order shown. The first keeps the name Default from the device's defaults.
    ASSERT_TRUE(m_services.saveToPreferences(
        QVariantMap {{"Office MFP", QVariantList {stored, photos, letters}}}, "ProfileDetails"));

    TMXPCScanSettingsView pane;
    pane.setCapXMLData(kCapability);
    pane.show();
    // Loaded twice, because a second load must neither add profiles nor put the device's defaults
    // in place of the stored values: 600 and TIFF, not 300 and PDF.
    for (int load = 0; load < 2; ++load) {
        pane.loadAllScanSettings();
        EXPECT_EQ(pane.profiles().profileList(), (QStringList {"Default", "Photos", "Letters"}));
        const QVariantMap shown = pane.getSettingsDictionary();
        EXPECT_EQ(shown.value("Resolution").toString(), "RESOLUTION_600") << "load " << load;
        EXPECT_EQ(shown.value("FileFormat").toString(), "FORMAT_TIFF") << "load " << load;
        // Filling the controls from the store is not a change by the user, so there is nothing to
        // save yet.
        EXPECT_FALSE(pane.isSaveButtonEnabled());
    }

    // The rename replaces the record: stored and loaded again, the list keeps three under the new name.
    pane.profiles().selectProfileRow(1);
    // Queued before renameprofile(), which blocks while the dialog is open. The blanks around the
    // name are dropped as they are when a profile is added.
    QTimer::singleShot(0, &pane, [&pane] {
        pane.profiles().profileNameView()->setPlainText(" Pictures ");
        pane.profiles().ok();
    });
    pane.profiles().renameprofile();
    EXPECT_EQ(pane.profiles().profileList(), (QStringList {"Default", "Pictures", "Letters"}));
    EXPECT_TRUE(pane.isSaveButtonEnabled());
    // Saving and loading again shows that the rename replaced a record: a leftover "Photos" would
    // make a fourth entry.
    ASSERT_TRUE(pane.saveScanSettingDictionary());
    pane.loadAllScanSettings();
    EXPECT_EQ(pane.profiles().profileList(), (QStringList {"Default", "Pictures", "Letters"}));

    // A store that cannot be written says so, and Save stays.
    pane.profiles().selectProfileRow(0);
    pane.setSaveButtonEnabled(true);
    // The raw bytes of the store, taken before the failing save to compare with afterwards.
    const QByteArray before = [] {
        QFile file(TMXPreferenceFile::path());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    {
        // Holds only to the end of this block, so the save inside meets the limit while the reads
        // after it do not.
        FileSizeLimit full(0);
        ASSERT_TRUE(full.isActive());
        pane.saveUserSettings();
    }
    EXPECT_EQ(alertMessages(),
        QStringList {"Scan to PC Settings could not be saved on this computer. Please check that there is room "
                     "on the disk."});
    EXPECT_TRUE(pane.isSaveButtonEnabled());
    QFile after(TMXPreferenceFile::path());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The failed save must leave the old store exactly as it was, neither emptied nor cut short.
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(FeaturePanesTest, TheNameDialogIsTypedIntoAtOnceAndEnterConfirmsIt)
{
    TMXPCScanSettingsView pane;
    pane.setCapXMLData(kCapability);
    pane.show();
    pane.loadAllScanSettings();
    TMXScanProfiles& profiles = pane.profiles();
    QDialog* dialog = profiles.profileWindow();
    TMXTextView* field = profiles.profileNameView();
    auto* confirm = dialog->findChild<QPushButton*>("addProfileButton");
    auto* cancel = dialog->findChild<QPushButton*>("cancelProfileButton");
    // What the dialog showed when it opened, with the focus where typing goes.
    struct Shown
    {
        QString name;
        bool focusOnField = false;
        bool confirmIsDefault = false;
        bool cancelIsDefault = false;
    };
    // Runs the action with the dialog open: `keys` are typed where the focus is, then `last` is pressed.
    const auto withDialog = [&](const std::function<void()>& open, const QString& keys, Qt::Key last) {
        // Stays at its initial values if the dialog does not open, so the focus and default-button
        // checks of the callers then fail.
        Shown shown;
        QTimer::singleShot(0, &pane, [&] {
            if (!dialog->isVisible())
                return;
            // Taken before a key is sent, since typing changes the name and the last key may close
            // the dialog.
            shown = {TMXTextView::getString(field), dialog->focusWidget() == field, confirm->isDefault(),
                cancel->isDefault()};
            // Typing goes to whatever has the focus, as it does for a user, and not straight to
            // the field. That way a wrong initial focus shows up as a wrong name.
            QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClicks(target, keys);
            QTest::keyClick(target, last);
            // A refused name leaves the dialog open.
            if (dialog->isVisible())
                cancel->click();
        });
        // Returns once the dialog has closed, and by then the timer above has filled in the
        // result.
        open();
        return shown;
    };
    // Passed as functions because withDialog() has to set its timer before the dialog is opened.
    const auto add = [&] { profiles.addprofile(); };
    const auto rename = [&] { profiles.renameprofile(); };

    // Typed and confirmed with Enter, the dialog opening with the field to type into.
    for (const char* name : {"AAA", "BBB"}) {
        const Shown shown = withDialog(add, name, Qt::Key_Return);
        // A new profile starts with an empty field; for the second name this also shows that the
        // first was cleared.
        EXPECT_TRUE(shown.name.isEmpty()) << name;
        EXPECT_TRUE(shown.focusOnField) << name;
        EXPECT_TRUE(shown.confirmIsDefault) << name;
        EXPECT_FALSE(shown.cancelIsDefault) << name;
    }
    EXPECT_EQ(profiles.profileList(), (QStringList {"Default", "AAA", "BBB"}));

    // The dialog ended with the focus on Cancel: the next one still takes typing in its field.
    profiles.selectProfileRow(profiles.getIndexOfProfile("AAA"));
    QTimer::singleShot(0, &pane, [&] {
        cancel->setFocus();
        cancel->click();
    });
    profiles.renameprofile();

    // Rename offers the selected profile's own name; keeping it, or changing its case, is no clash.
    pane.setSaveButtonEnabled(false);
    m_desktop.alerts.clear();
    // No keys are typed, so Enter confirms the name as offered. That is neither a clash with
    // itself nor a change, and Save stays off.
    const Shown renaming = withDialog(rename, {}, Qt::Key_Return);
    EXPECT_EQ(renaming.name, "AAA");
    EXPECT_TRUE(renaming.focusOnField);
    EXPECT_TRUE(renaming.confirmIsDefault);
    EXPECT_FALSE(renaming.cancelIsDefault);
    EXPECT_TRUE(m_desktop.alerts.isEmpty()) << alertMessages().join('|').toStdString();
    EXPECT_EQ(profiles.profileList(), (QStringList {"Default", "AAA", "BBB"}));
    EXPECT_FALSE(pane.isSaveButtonEnabled());
    // Typing replaces the offered name.
    withDialog(rename, "aaa", Qt::Key_Return);
    EXPECT_TRUE(m_desktop.alerts.isEmpty()) << alertMessages().join('|').toStdString();
    // "aaa" differs from the profile's own name only in case. Names are compared without regard to
    // case, so the profile being renamed has to be left out of the check.
    EXPECT_EQ(profiles.profileList(), (QStringList {"Default", "aaa", "BBB"}));
    EXPECT_TRUE(pane.isSaveButtonEnabled());
    // Another profile's name is still taken, and Escape leaves the name as it was.
    withDialog(rename, "bbb", Qt::Key_Return);
    // The same comparison makes "bbb" clash with BBB, which is a different profile.
    EXPECT_EQ(alertMessages(), QStringList {"The profile name already exist"});
    withDialog(rename, "Other", Qt::Key_Escape);
    EXPECT_EQ(profiles.profileList(), (QStringList {"Default", "aaa", "BBB"}));
    // Each rename offers its own profile's name, not the one typed last.
    profiles.selectProfileRow(profiles.getIndexOfProfile("BBB"));
    EXPECT_EQ(withDialog(rename, {}, Qt::Key_Escape).name, "BBB");
}

TEST_F(FeaturePanesTest, DefaultIsNeitherRenamedNorDeleted)
{
    const QVariantMap shipped = TMXPCScanSettingsView().defaultScanSettings();
    QVariantMap photos = shipped;
    photos.insert("Name", "Photos");
    // Stored directly and not added through the dialog, so each load starts with Default and one
    // ordinary profile.
    ASSERT_TRUE(m_services.saveToPreferences(
        QVariantMap {{"Office MFP", QVariantList {shipped, photos}}}, "ProfileDetails"));
    TMXPCScanSettingsView pane;
    pane.setCapXMLData(kCapability);
    pane.show();
    auto* renameButton = pane.findChild<QPushButton*>("renameProfileButton");
    auto* deleteButton = pane.findChild<QPushButton*>("deleteProfileButton");
    // Were the name dialog to open, it would take "Main".
    bool dialogOpened = false;
    // Has to be called before the attempt, since an open dialog would block it. If no dialog
    // opens, the timer finds it hidden and leaves dialogOpened false.
    const auto answerNameDialog = [&] {
        QTimer::singleShot(0, &pane, [&] {
            if (!pane.profiles().profileWindow()->isVisible())
                return;
            dialogOpened = true;
            pane.profiles().profileNameView()->setPlainText("Main");
            if (!pane.profiles().ok())
                pane.profiles().cancel();
        });
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Rename", [&] { answerNameDialog(); pane.profiles().renameprofile(); }},
        {"Delete", [&] { pane.profiles().deleteprofile(); }},
    };
    // With "Yes" set in advance, a delete that wrongly got as far as its question would go through
    // and show up in the list.
    m_desktop.answer = DesktopServices::kAlternateButton; // "Yes" to any question
    for (const bool movedDown : {false, true}) {
        for (const auto& [way, attempt] : ways) {
            SCOPED_TRACE(std::string(way) + (movedDown ? ", Default moved down" : ""));
            pane.loadAllScanSettings();
            if (movedDown) {
                pane.profiles().selectProfileRow(0);
                pane.profiles().moveDown();
            }
            const QStringList before = pane.profiles().profileList();
            // Looked up by name, because the row of Default changes when profiles are moved.
            pane.profiles().selectProfileRow(pane.profiles().getIndexOfProfile("Default"));
            EXPECT_FALSE(renameButton->isEnabled());
            EXPECT_FALSE(deleteButton->isEnabled());
            dialogOpened = false;
            // Calls the method directly although its button is disabled, so the rule has to hold
            // in the profiles themselves and not only in the button.
            attempt();
            // Lets the timer set by answerNameDialog() run now; otherwise it could fire during a
            // later pass.
            QCoreApplication::processEvents();
            EXPECT_FALSE(dialogOpened);
            EXPECT_EQ(pane.profiles().profileList(), before);
            // Saving and loading again shows that the attempt did not change the stored list
            // either.
            ASSERT_TRUE(pane.saveScanSettingDictionary());
            pane.loadAllScanSettings();
            EXPECT_EQ(pane.profiles().profileList(), before) << "after a reload";
        }
    }
    // The attempts on Default are dropped silently, without a question or a message.
    EXPECT_TRUE(m_desktop.alerts.isEmpty()) << alertMessages().join('|').toStdString();

    // Another profile is renamed as before, and the buttons follow the selection.
    pane.profiles().selectProfileRow(pane.profiles().getIndexOfProfile("Photos"));
    EXPECT_TRUE(renameButton->isEnabled());
    EXPECT_TRUE(deleteButton->isEnabled());
    answerNameDialog();
    pane.profiles().renameprofile();
    EXPECT_TRUE(dialogOpened);
    EXPECT_TRUE(pane.profiles().profileList().contains("Main"));
    EXPECT_TRUE(pane.profiles().profileList().contains("Default"));
}

TEST_F(FeaturePanesTest, ACancelledScanIDLeavesNothingPending)
{
    TMXPCScanSettingsView pane;
    showScanPane(pane);
    pane.findChild<QRadioButton*>("scanEnabledCell")->click();
    // Enabling on a network printer asks for a scan ID first, so saveUserSettings() blocks in that
    // dialog until this timer cancels it.
    QTimer::singleShot(0, &pane, [&pane] {
        pane.serviceExchange().scanIDDialog().saveAccountInformation(TMXScanIDController::kCancelTag);
    });
    pane.saveUserSettings();
    // The cancel has to drop the enable altogether: a command left here would be completed by the
    // next reply that reports success. The choice goes back to disabled as well.
    EXPECT_TRUE(pane.serviceExchange().commandString().isEmpty());
    EXPECT_TRUE(pane.findChild<QRadioButton*>("scanDisabledCell")->isChecked());

    // The next settings reply is shown as such: no success message, no daemon manager, no login item.
    pane.updateCurrentSettings({{"Result", "SUCCESS"},
        {"ScanSetting", QVariantMap {{"Enabled", false}, {"SettingList", QVariantList {}}}}});
    EXPECT_TRUE(m_desktop.alerts.isEmpty()) << alertMessages().join('|').toStdString();
    EXPECT_TRUE(m_features.daemonManager.calls.isEmpty());
    EXPECT_FALSE(pane.serviceExchange().scanStatus());

    // An ID the service holds that breaks the rules is not offered, nor its PIN.
    pane.findChild<QRadioButton*>("scanEnabledCell")->setChecked(true);
    pane.updateScanIDInformation({{"ID", "a<b>"}, {"Password", "123456"}}, {});
    // One bad value is enough to hold back both: the ID contains angle brackets, so the PIN goes
    // too although it is all digits.
    EXPECT_TRUE(pane.serviceExchange().scanIDDialog().userID().isEmpty());
    EXPECT_TRUE(pane.serviceExchange().scanIDDialog().password().isEmpty());
    pane.updateScanIDInformation({{"ID", "joe"}, {"Password", "0042"}}, {});
    EXPECT_EQ(pane.serviceExchange().scanIDDialog().userID(), "joe");
    // The PIN is handled as text, so its leading zeros are kept.
    EXPECT_EQ(pane.serviceExchange().scanIDDialog().password(), "0042");
}

TEST_F(FeaturePanesTest, ScanSettingsExchangeWithTheService)
{
    auto service = startFake(kFakeScanFaxService);
    TMXPCScanSettingsView pane;
    showScanPane(pane);

    // The settings query: disabled, so the matrix shows "disabled" and no scan ID.
    send("GET_SCANSETTING");
    ASSERT_TRUE(waitForLine(*service, "reply GET_SCANSETTING SUCCESS"));
    // The fake has written its line, but the reply still has to travel over the bus, so the pane's
    // status text is what shows that it arrived.
    ASSERT_TRUE(QTest::qWaitFor(
        [&pane] {
            QLabel* status = pane.findChild<TMXStatusLabelView*>("statusLabelView")->valueField();
            return status && !status->text().isEmpty();
        },
        10000));
    EXPECT_FALSE(pane.serviceExchange().scanStatus());
    EXPECT_TRUE(pane.findChild<QRadioButton*>("scanDisabledCell")->isChecked());
    EXPECT_FALSE(pane.isSaveButtonEnabled());

    // Save unchanged: stored, the message, nothing sent.
    pane.saveUserSettings();
    EXPECT_EQ(alertMessages(), QStringList {"Scan to PC Settings have been saved successfully."});
    // Scan was disabled and stays disabled, so the save concerns the store alone and the service
    // hears nothing.
    EXPECT_EQ(countLines(*service, "request ENABLE_SCAN2PC"), 0);

    // Enable on a network printer: the scan ID first, then the request.
    m_desktop.alerts.clear();
    pane.findChild<QRadioButton*>("scanEnabledCell")->click();
    // Fills in the scan ID and confirms it while saveUserSettings() is blocked in the dialog.
    QTimer::singleShot(0, &pane, [&pane] {
        QDialog* window = pane.serviceExchange().scanIDDialog().scanIDWindow();
        window->findChild<TMXTextView*>("scanIDTextView")->setPlainText("joe");
        pane.serviceExchange().scanIDDialog().saveAccountInformation(TMXScanIDController::kOkTag);
    });
    pane.saveUserSettings();
    EXPECT_EQ(pane.serviceExchange().commandString(), "") << "nothing is pending before the enable is sent";
    ASSERT_TRUE(waitForLine(*service, "reply ENABLE_SCAN2PC SUCCESS"));
    ASSERT_TRUE(QTest::qWaitFor([&pane] { return pane.serviceExchange().scanStatus(); }, 10000));
    EXPECT_EQ(countLines(*service, "request CHANGE_IDPW"), 1);
    // The enable went out once the scan ID was answered, so neither answer was taken for the other's.
    const std::string output = service->output();
    // Compares positions in one copy of the output. If the first line were missing, find() would
    // give the largest possible value and the check would fail as it should.
    EXPECT_LT(output.find("reply CHANGE_IDPW SUCCESS"), output.find("request ENABLE_SCAN2PC"));
    EXPECT_EQ(alertMessages(), QStringList {"Scan to PC Settings have been saved successfully."});
    // The daemon manager is called once for the whole exchange, after the enable, and not for the
    // scan ID change as well.
    EXPECT_EQ(m_features.daemonManager.calls, QStringList {"manage 1"});
    EXPECT_EQ(pane.serviceExchange().scanIDDialog().currentScanIDPassword().value("ID"), "joe");
    EXPECT_TRUE(pane.serviceExchange().commandString().isEmpty());
}

TEST_F(FeaturePanesTest, ScanEnableRefusedOrUnanswered)
{
    // A silent service reads requests but sends no reply, so only the watch can end the wait.
    auto service = startFake(kFakeScanFaxService, {"--silent"});
    TMXPCScanSettingsView pane;
    showScanPane(pane);
    pane.findChild<QRadioButton*>("scanEnabledCell")->click();
    pane.findChild<QPushButton*>("editScanIDButton")->show(); // a scan ID is already shown
    pane.saveUserSettings();
    // The 15-second watch (scaled) ends the wait with the communication error.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_desktop.alerts.isEmpty(); }, 30000));
    EXPECT_EQ(alertMessages(),
        QStringList {"Communication error : Please close and open again this application."});
    // The pane must take input again after the time-out, so its progress display has to be gone.
    EXPECT_FALSE(PaneProgress::isShown(&pane));

    // A refusal on a device with a display.
    m_desktop.alerts.clear();
    // Passed straight to the pane, since the silent service would not send it. kCapability names
    // no UIType, so the device counts as one with a display.
    pane.updateCurrentSettings({{"Result", "FAIL"}, {"Reason", "REGI_FULL"}});
    EXPECT_EQ(alertMessages(),
        QStringList {"It is not possible to enable scan from device panel because number of "
                     "users supported has exceeded."});
}

TEST_F(FeaturePanesTest, AnUnansweredScanRequestIsNotCompletedByALaterReply)
{
    struct Case
    {
        const char* name;
        bool scanWasEnabled;
        bool scanIDShown; // else Save asks for one first
        const char* unanswered;
    };
    // Each case leaves a different request unanswered. In the third, Save stops at the scan ID
    // change, so the enable that would follow it must not go out later either.
    const Case cases[] = {
        {"enable", false, true, "ENABLE_SCAN2PC"},
        {"disable", true, true, "DISABLE_SCAN2PC"},
        {"scan ID before the enable", false, false, "CHANGE_IDPW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so alerts, recorded calls and the kept command are cleared
        // before each.
        m_desktop.alerts.clear();
        m_features.daemonManager.calls.clear();
        TMXServiceRequest::setKeptCommand("");
        auto service = startFake(kFakeScanFaxService, {"--silent"});
        TMXPCScanSettingsView pane;
        showScanPane(pane);
        // Disabling needs a scan that is enabled, so the pane is given that state as a settings
        // reply, and the work this starts is allowed to finish first.
        if (c.scanWasEnabled) {
            const QVariantMap enabled {{"Enabled", true}, {"ID", "joe"}, {"SettingList", QVariantList {}}};
            pane.updateCurrentSettings({{"Result", "SUCCESS"}, {"ScanSetting", enabled}});
            ASSERT_TRUE(settleWorkers());
        }
        pane.findChild<QRadioButton*>(c.scanWasEnabled ? "scanDisabledCell" : "scanEnabledCell")->click();
        // With this button visible the pane takes the scan ID as known and sends the request at
        // once; hidden, Save asks for the ID first.
        pane.findChild<QPushButton*>("editScanIDButton")->setVisible(c.scanIDShown);
        QTimer::singleShot(0, &pane, [&pane] {
            QDialog* window = pane.serviceExchange().scanIDDialog().scanIDWindow();
            // The timer runs in each case, but only the third opens the dialog; the other two end
            // here.
            if (!window || !window->isVisible())
                return;
            window->findChild<TMXTextView*>("scanIDTextView")->setPlainText("joe");
            pane.serviceExchange().scanIDDialog().saveAccountInformation(TMXScanIDController::kOkTag);
        });
        pane.saveUserSettings();
        ASSERT_TRUE(waitForLine(*service, std::string("request ") + c.unanswered));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_desktop.alerts.isEmpty(); }, 10000));
        EXPECT_EQ(alertMessages(),
            QStringList {"Communication error : Please close and open again this application."});
        // The time-out has to clear the pending command. Were it kept, the success of the settings
        // query below would be taken for the answer to it.
        EXPECT_TRUE(pane.serviceExchange().commandString().isEmpty());
        EXPECT_EQ(pane.findChild<QRadioButton*>("scanEnabledCell")->isChecked(), c.scanWasEnabled)
            << "the activation shows the known state again";

        // A service that answers takes the silent one's place; the next settings query is answered.
        ASSERT_TRUE(replaceScanFaxService(service, c.scanWasEnabled ? std::vector<std::string> {"--enabled"}
                                                                    : std::vector<std::string> {}));
        send("GET_SCANSETTING");
        ASSERT_TRUE(waitForLine(*service, "reply GET_SCANSETTING SUCCESS"));
        // The end of the watch shows that the router has handled the reply; the fake's line alone
        // would be too early for the checks below.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !m_services.serviceReplyRouter().isWatchingForReply(); }, 10000));
        ASSERT_TRUE(settleWorkers());
        // The one alert is the earlier communication error. A second would be a success message
        // for a request that was never answered.
        EXPECT_EQ(m_desktop.alerts.size(), 1) << alertMessages().join('|').toStdString();
        EXPECT_TRUE(m_features.daemonManager.calls.isEmpty())
            << m_features.daemonManager.calls.join('|').toStdString();
        EXPECT_EQ(pane.serviceExchange().scanStatus(), c.scanWasEnabled);
        EXPECT_EQ(countLines(*service, "request ENABLE_SCAN2PC"), 0);
        EXPECT_EQ(countLines(*service, "request DISABLE_SCAN2PC"), 0);
    }
}

TEST_F(FeaturePanesTest, TheOverwriteAnswerReachesThePane)
{
    // A device without a display held by another user, who keeps it: the enable and the overwrite are
    // both refused.
    auto service = startFake(kFakeScanFaxService, {"--fail"});
    QByteArray capability = kCapability;
    // Puts in the element that marks a device without a display, ahead of the existing ScannerType
    // element.
    capability.replace("<ScannerType", "<UIType Value=\"NoneLCD\"/><ScannerType");
    TMXPCScanSettingsView pane;
    showScanPane(pane, capability);
    // Stops the test if the replacement above found nothing, since the question about the other
    // user would then not be asked.
    ASSERT_TRUE(pane.isSelectedPrinterIsLEDModel());
    pane.findChild<QRadioButton*>("scanEnabledCell")->click();
    pane.findChild<QPushButton*>("editScanIDButton")->show();
    // Set before the save because the question comes up as soon as the enable is refused; this
    // answer sends the overwrite request.
    m_desktop.answer = DesktopServices::kAlternateButton; // "Use this device"
    pane.saveUserSettings();
    ASSERT_TRUE(waitForLine(*service, "reply OVERWRITE_SCAN2PC FAIL"));
    // Two alerts are expected: the question after the refused enable and the failure after the
    // refused overwrite.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_desktop.alerts.size() >= 2; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !m_services.serviceReplyRouter().isWatchingForReply(); }, 10000));
    EXPECT_EQ(alertMessages(),
        (QStringList {"This device accepts only one person for Scan to PC. Currently another-user is using "
                      "this device for Scan to PC function. Do you want to use this device for Scan to PC "
                      "function instead of the user?",
            "Failed to enable Scan settings."}));
    // After the second refusal nothing may stay pending, scan stays off, and the daemon manager is
    // left alone.
    EXPECT_TRUE(pane.serviceExchange().commandString().isEmpty());
    EXPECT_FALSE(pane.serviceExchange().scanStatus());
    EXPECT_TRUE(m_features.daemonManager.calls.isEmpty());
}

TEST_F(FeaturePanesTest, FaxSettingsExchangeWithTheService)
{
    auto service = startFake(kFakeScanFaxService);
    TMXPCFaxSettingsView pane;
    route(nullptr, &pane, nullptr);
    pane.setCapXMLData(kCapability);
    pane.resize(660, 470);
    pane.show();

    send("GET_FAXSETTING");
    ASSERT_TRUE(waitForLine(*service, "reply GET_FAXSETTING SUCCESS"));
    // An empty record means that no reply has reached the pane yet.
    ASSERT_TRUE(QTest::qWaitFor([&pane] { return !pane.currentPrinterSettingsDict().isEmpty(); }, 10000));
    // The pane waits for the device's fax status, then takes input.
    EXPECT_TRUE(PaneProgress::isShown(&pane));
    // The device's fax status is fetched by a worker, so the progress display goes away only after
    // the workers are done.
    ASSERT_TRUE(settleWorkers());
    EXPECT_FALSE(PaneProgress::isShown(&pane));
    EXPECT_FALSE(pane.faxStatus());
    EXPECT_FALSE(pane.isSaveButtonEnabled());

    // Switch reception on, empty the prefix: the change goes out with "FAX", then the enable.
    pane.findChild<QButtonGroup*>("faxSettingMatrix")->button(1)->click();
    EXPECT_TRUE(pane.isSaveButtonEnabled());
    pane.findChild<TMXTextView*>("prefixField")->setPlainText("");
    // An empty prefix is replaced by "FAX" in the record that is sent, even though the field
    // itself is empty.
    const QVariantMap record = pane.faxSettingRecord();
    EXPECT_EQ(record.value("Enabled"), 1);
    EXPECT_EQ(record.value("FaxSetting").toMap().value("Prefix").toMap().value("PrefixString"), "FAX");
    EXPECT_EQ(record.value("FaxSetting").toMap().value("ImageType"), "FORMAT_PDF");
    pane.saveFaxSettings();
    // Saving takes two requests, the changed setting first and then the enable, so the reply to
    // the enable marks the end of both.
    ASSERT_TRUE(waitForLine(*service, "reply ENABLE_FAX2PC SUCCESS"));
    ASSERT_TRUE(QTest::qWaitFor([&pane] { return pane.faxStatus(); }, 10000));
    EXPECT_EQ(countLines(*service, "request CHANGE_FAXSETTING"), 1);
    EXPECT_EQ(alertMessages(), QStringList {"Fax to PC Settings have been saved successfully."});
    EXPECT_EQ(m_features.daemonManager.calls, QStringList {"manage 1"});

    // The stored setting comes back; the preview shows its path.
    send("GET_FAXSETTING");
    // The first query's line is still in the output, so this has to wait for the second.
    ASSERT_TRUE(waitForLine(*service, "reply GET_FAXSETTING SUCCESS", 2));
    ASSERT_TRUE(QTest::qWaitFor(
        [&pane] {
            return pane.currentPrinterSettingsDict().value("FaxSetting").toMap().value("Enabled").toBool()
                && !pane.isSaveButtonEnabled();
        },
        10000));
    ASSERT_TRUE(settleWorkers());
    EXPECT_EQ(pane.findChild<TMXTextView*>("prefixField")->toPlainText(), "FAX");
    const QDateTime time(QDate(2010, 3, 5), QTime(14, 7, 9));
    pane.findChild<QButtonGroup*>("saveNameFormatMatrix")->button(1)->setChecked(true);
    const QString folder = pane.findChild<QLineEdit*>("saveLocationField")->text();
    // Traced for 5 March 2010, 14:07:09: a folder for the date, then the prefix FAX, the date and
    // the time, each padded to two digits, and the ending of the PDF format.
    EXPECT_EQ(pane.fileNamePreview(time), folder + "/2010Y-03M-05D/FAX_2010Y-03M-05D-14h_07m_09s.pdf");
    screenshot(&pane, "fax-pane");

    // An image type without "FORMAT_" still selects; an unknown one leaves PDF.
    for (const auto& [type, shown] : {std::pair {"TIFF", "TIFF"}, std::pair {"JPEG", "PDF"}}) {
        pane.updateCurrentSettings({{"Result", "SUCCESS"},
            {"FaxSetting",
                QVariantMap {{"Enabled", true}, {"FaxSetting", QVariantMap {{"ImageType", type}}}}}});
        EXPECT_EQ(pane.findChild<TMXPopUpButton*>("imageTypePopup")->identifierOfSelectedItem(), shown);
    }
}

TEST_F(FeaturePanesTest, AFaxPrefixLeftEmptyGetsFaxBackWhereverTheUserClicks)
{
    TMXPCFaxSettingsView pane;
    pane.resize(660, 470);
    pane.show();
    // The click has to reach a window that is really on the screen, so the test waits for that
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    // No settings reply comes in this test to enable the controls, so it does so itself.
    pane.enableControls(true);
    auto* prefix = pane.findChild<TMXTextView*>("prefixField");
    // The field needs the focus, since it is the end of editing that puts the prefix back.
    prefix->setFocus();
    prefix->setPlainText("");
    // A blank spot of the pane, where no control takes the click.
    QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(630, 450));
    EXPECT_EQ(prefix->toPlainText(), "FAX");
}

TEST_F(FeaturePanesTest, AnUnansweredFaxRequestIsNotCompletedByALaterReply)
{
    auto service = startFake(kFakeScanFaxService, {"--silent"});
    TMXPCFaxSettingsView pane;
    route(nullptr, &pane, nullptr);
    pane.setCapXMLData(kCapability);
    pane.show();
    pane.findChild<QButtonGroup*>("faxSettingMatrix")->button(1)->click();
    // Sends the changed setting first. The silent service leaves it unanswered, so the enable that
    // depends on it must not follow, now or later.
    pane.saveFaxSettings();
    ASSERT_TRUE(waitForLine(*service, "request CHANGE_FAXSETTING"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_desktop.alerts.isEmpty(); }, 10000));

    ASSERT_TRUE(replaceScanFaxService(service, {}));
    send("GET_FAXSETTING");
    ASSERT_TRUE(waitForLine(*service, "reply GET_FAXSETTING SUCCESS"));
    // Waits until the router is done with the reply, so that a wrong reaction to it would already
    // have happened before the checks.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !m_services.serviceReplyRouter().isWatchingForReply(); }, 10000));
    ASSERT_TRUE(settleWorkers());
    // The settings answer is not taken for the change's: no enable follows, nothing is said or managed.
    EXPECT_EQ(alertMessages(),
        QStringList {"Communication error : Please close and open again this application."});
    EXPECT_EQ(countLines(*service, "request ENABLE_FAX2PC"), 0);
    EXPECT_TRUE(m_features.daemonManager.calls.isEmpty());
    EXPECT_FALSE(pane.faxStatus());
}

// The pane sends its own requests here. Each switch counts only once the service has confirmed it,
// and currentSelectedRow() gives the confirmed row, not the one just clicked.
TEST_F(FeaturePanesTest, ScreenPrintSwitchesThroughTheService)
{
    auto service = startFake(kFakeScreenPrintService);
    TMXScreenPrintView pane;
    route(nullptr, nullptr, &pane);
    pane.show();
    pane.notifyScreenPrintMonitor("GET_SCRPRTSETTING", {}, {});
    ASSERT_TRUE(waitForLine(*service, "reply GET_SCRPRTSETTING SUCCESS"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&pane] { return pane.currentSelectedRow() == TMXScreenPrintView::kRowOff; }, 10000));
    auto* on = pane.findChild<QRadioButton*>("screenPrintOnButton");
    auto* off = pane.findChild<QRadioButton*>("screenPrintOffButton");
    EXPECT_TRUE(off->isChecked());

    // Save on the confirmed row sends nothing; switching on goes out and is confirmed.
    pane.saveSettings();
    // Changes only the button; the confirmed row stays Off until the service has replied.
    on->click();
    EXPECT_TRUE(pane.findChild<QPushButton*>("saveButton")->isEnabled());
    pane.saveSettings();
    ASSERT_TRUE(waitForLine(*service, "reply ENABLE_SCRPRT SUCCESS"));
    ASSERT_TRUE(
        QTest::qWaitFor([&pane] { return pane.currentSelectedRow() == TMXScreenPrintView::kRowOn; }, 10000));
    // These counts cover both saves: the first, on the confirmed Off row, sent no disable, and the
    // second sent a single enable.
    EXPECT_EQ(countLines(*service, "request ENABLE_SCRPRT"), 1);
    EXPECT_EQ(countLines(*service, "request DISABLE_SCRPRT"), 0);
    EXPECT_EQ(alertMessages(), QStringList {"Changed settings are saved to device successfully"});
    screenshot(&pane, "screen-print-pane");

    // A refusal returns to the confirmed row; an unsuccessful settings answer changes nothing.
    off->setChecked(true);
    // The refusal is passed in directly. The click on Off was never confirmed, so the pane returns
    // to On.
    pane.checkNotificationState({{"Result", "FAIL"}});
    EXPECT_TRUE(on->isChecked());
    pane.updateWithCurrentSettings(
        {{"Result", "FAIL"}, {"ScrPrtSetting", QVariantMap {{"Enabled", false}}}});
    // The reply says disabled but also FAIL, so its content is not used and the confirmed row
    // stays On.
    EXPECT_EQ(pane.currentSelectedRow(), TMXScreenPrintView::kRowOn);
}

TEST_F(FeaturePanesTest, JobAccountingPaneLook)
{
    // Only the look is checked here, so no service is started and no replies are routed.
    TMXJobAccountingController controller;
    QWidget* view = controller.jobAccountingView();
    view->show();
    // Its captions are shown, none cut off (the screenshot checks that).
    EXPECT_FALSE(view->findChildren<QLabel*>().isEmpty());
    screenshot(view, "job-accounting-pane");
}
