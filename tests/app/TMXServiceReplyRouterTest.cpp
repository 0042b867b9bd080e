/*
 * Checks that a reply from the scan, fax or screen-print service ends in the right pane, alert or
 * flag. Some tests start a fake service on the fixture's session bus and let a request travel out
 * and back; others hand a notification straight to the router. Routing rests on the kept command,
 * a shared value set when a request goes out and consulted when its reply arrives, so direct tests
 * set it before they deliver. Recording panes append what they receive to global lists, which the
 * fixture clears before each test. Time-outs run on a clock sped up for the whole program.
 */
#include "ShellTestEnvironment.h"
#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXFaxPane.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXScanPane.h"
#include "app/shell/TMXScreenPrintPane.h"
#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXServiceRequest.h"
#include "app/shell/TMXShellNotifications.h"
#include "model/TMXPrinterList.h"
#include "platform/gui/PaneProgress.h"
#include "tests/fakes/FakeProcesses.h"
#include "tests/support/ScaledClock.h"
#include "tests/support/WorkerWait.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace nexolt::testsupport;

namespace {

// What the panes were given, in order: "scan", "fax", "scanID <id>", "screen-print settings",
// "screen-print state", "daemon manager".
QStringList gEvents;
// Holds the data of those events that carry some. The scanID events add nothing here, so an index
// matches gEvents only while no scanID event has come before it.
QList<QVariantMap> gData;

class RecordingScanPane : public TMXScanPane
{
public:
    void updateCurrentSettings(const QVariantMap& data) override { record("scan", data); }
    void updateScanIDInformation(const QVariantMap&, const QString& changedID) override
    {
        gEvents << "scanID " + changedID;
    }
    void scanIDChangeAnswered() override { gEvents << "scanID answered"; }
    // Static, so that the fax, screen-print and daemon manager doubles write to the same two lists
    // and the order of calls across different receivers stays visible.
    static void record(const QString& event, const QVariantMap& data)
    {
        gEvents << event;
        gData << data;
    }
};

class RecordingFaxPane : public TMXFaxPane
{
public:
    void updateCurrentSettings(const QVariantMap& data) override { RecordingScanPane::record("fax", data); }
};

class RecordingScreenPrintPane : public TMXScreenPrintPane
{
public:
    void updateWithCurrentSettings(const QVariantMap& data) override
    {
        RecordingScanPane::record("screen-print settings", data);
    }
    void checkNotificationState(const QVariantMap& data) override
    {
        RecordingScanPane::record("screen-print state", data);
    }
};

class RecordingDaemonManager : public TMXDaemonManagerControl
{
public:
    bool checkIfDaemonRunning() override { return running; }
    bool isQueryForDeviceStatus() override { return queryOutstanding; }
    void daemonManagerStatus(const DistributedNotificationName&, const QString&,
                             const QVariantMap& userInfo) override
    {
        RecordingScanPane::record("daemon manager", userInfo);
    }
    // Both answers are plain fields that a test can change between two calls. They start false: no
    // query is pending and the daemon is not running.
    bool queryOutstanding = false;
    bool running = false;
};

class RecordingFeatures : public TMXFeatureServices
{
public:
    TMXDaemonManagerControl& sharedDaemonManager() override { return daemonManager; }
    RecordingDaemonManager daemonManager;
};

// Waits of seconds run 3 times faster: a silent service is answered by the 15-second watch in 5 s, which
// leaves the services seconds to answer in. The clock outlives every reply watch.
ScaledClock* const gClock = [] {
    auto* clock = new ScaledClock(3);
    // Runs while the globals are initialised, before a test body can start a watch.
    KorvaneFramework::Common::ISClock::install(clock);
    return clock;
}();

class ServiceRepliesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bus.exportAddress();
        m_center = std::make_unique<InstalledBusCenter>(m_bus, "application");
        TMXFeatureServices::install(&m_features);
        m_printer->setPrinterName("Office Colour");
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(m_printer); // inactive: nothing is fetched
        // The kept command, the change flag and the two lists are global and outlive a fixture, so
        // what one test leaves in them would decide the routing of the next.
        TMXServiceRequest::setKeptCommand("");
        gChangeScanIDNotify = false;
        gEvents.clear();
        gData.clear();
        router().setPanes(&m_scanPane, &m_faxPane, &m_screenPrintPane);
        router().setShowHomePane([this] { ++m_homePaneShown; });
    }
    void TearDown() override
    {
        // The printer and the features are members of this fixture, while the shared list and the
        // installed pointer live on, so both are let go before the members are destroyed.
        TMXPrinterList::sharedPrinterList().setSelectedPrinter(nullptr);
        TMXFeatureServices::install(nullptr);
    }

    TMXServiceReplyRouter& router() { return m_services.serviceReplyRouter(); }
    // Wraps the data the way a service does, as a map under the single key "Data"; the router
    // looks inside that key for "Result".
    static DistributedNotification reply(const DistributedNotificationName& channel, const QVariantMap& data)
    {
        return {channel, "", {{"Data", data}}};
    }
    static DistributedNotification scanFaxReply(const QVariantMap& data)
    {
        return reply(TMXShell::kDev2PCNotificationClient, data);
    }
    QStringList alertMessages() const
    {
        QStringList messages;
        for (const DesktopServices::Alert& alert : m_desktop.alerts)
            messages << alert.message;
        return messages;
    }

    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    SessionBus m_bus;
    // Empty until SetUp has exported the bus address. Members are destroyed in reverse order, so
    // the services declared below are gone before the centre is.
    std::unique_ptr<InstalledBusCenter> m_center;
    RecordingFeatures m_features;
    // After the bus centre, which their reply router observes.
    InstalledShellServices m_services;
    std::shared_ptr<TMXPrinter> m_printer = std::make_shared<TMXPrinter>();
    RecordingScanPane m_scanPane;
    RecordingFaxPane m_faxPane;
    RecordingScreenPrintPane m_screenPrintPane;
    int m_homePaneShown = 0;
};

} // namespace

// Covers the whole round trip. The fake echoes the request it received inside its reply, so
// comparing that echo shows both that the request arrived unchanged and that the reply came back
// unchanged.
TEST_F(ServiceRepliesTest, RequestReachesTheServiceIntactAndItsReplyTheFaxPane)
{
    const auto service = startFake(kFakeScanFaxService);
    router().observeReplyChannels();
    // Mixes a string, a number and a list that holds a string and an empty map, so that a loss of
    // type or nesting on the way over the bus breaks the comparison below.
    const QVariantMap record{
        {"SaveTo", "/home/user/Fax"}, {"Copies", 2}, {"Notify", QVariantList{"a@b", QVariantMap{}}}};
    const QVariantMap faxSetting{{"Enabled", true}, {"FaxSetting", record}};
    // The second argument becomes the key under which the third is sent, next to the selected
    // printer's name; the expected request below shows the resulting shape.
    m_services.notifyDeamon("CHANGE_FAXSETTING", "FaxSetting", faxSetting);
    router().startTimeOutThread();
    // Sending keeps the command; it stays until the reply has been routed by it, and the check
    // after the wait finds it emptied.
    EXPECT_EQ(TMXServiceRequest::keptCommand(), "CHANGE_FAXSETTING");

    ASSERT_TRUE(QTest::qWaitFor([] { return !gEvents.isEmpty(); }, 10000));
    EXPECT_EQ(gEvents, QStringList{"fax"});
    EXPECT_EQ(gData[0].value("Result"), "SUCCESS");
    EXPECT_EQ(gData[0].value("Request").toMap(),
              (QVariantMap{{"Command", "CHANGE_FAXSETTING"},
                           {"Data",
                            QVariantMap{{"PrinterName", "Office Colour"}, {"FaxSetting", faxSetting}}}}));
    EXPECT_EQ(TMXServiceRequest::keptCommand(), "");
    EXPECT_TRUE(router().isDaemonNotificationReceived());

    // The reply ended the watch, so no communication error can follow.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !router().isWatchingForReply(); }, 10000));
    EXPECT_TRUE(m_desktop.alerts.isEmpty());
}

// The forged reply uses the right channel and a matching kept command, so the sender is the only
// thing left to tell it from a real one.
TEST_F(ServiceRepliesTest, ReplyFromAConnectionThatDoesNotOwnTheServiceNameIsIgnored)
{
    const auto service = startFake(kFakeScanFaxService);
    router().observeReplyChannels();
    InstalledBusCenter impostor(m_bus, "impostor", false);
    // The bus keeps one sender's order: once the impostor's second notice is here, its forged reply has
    // been handled too, had it been let through.
    bool impostorDone = false;
    // An ordinary notice from the same impostor. Its arrival also shows that the impostor's posts
    // do reach this centre, so a missing forgery was turned away and not merely lost.
    const DistributedNotificationName done("impostor done");
    DistributedNotificationCenter::defaultCenter().addObserver(
        &impostorDone, done, "", [&impostorDone](const DistributedNotification&) {
            impostorDone = true;
        });
    // Without a matching kept command a forged reply would go to no pane, and the test would pass
    // even if it had been let in.
    TMXServiceRequest::setKeptCommand("GET_SCANSETTING");
    impostor.center().postNotificationName(DistributedNotificationName("_Dev2PC_Notification_Client_"),
                                           "", {{"Data", QVariantMap{{"Result", "FORGED"}}}});
    impostor.center().postNotificationName(done, "", {});
    m_services.notifyDeamon("GET_SCANSETTING", QString(), QVariant());

    ASSERT_TRUE(QTest::qWaitFor([&impostorDone] { return impostorDone && !gEvents.isEmpty(); }, 10000));
    // The observer is registered under the address of a local that its callback writes to, so it
    // has to go before the function ends.
    DistributedNotificationCenter::defaultCenter().removeObserver(&impostorDone);
    ASSERT_EQ(gEvents, QStringList{"scan"});
    // The event list alone is not enough: a forgery let through first would use up the kept
    // command, the real reply would then go nowhere, and the list would still read "scan". The
    // result tells which of the two was routed.
    EXPECT_EQ(gData[0].value("Result"), "SUCCESS");
    EXPECT_TRUE(gData[0].value("ScanSetting").toMap().contains("SettingList"));
}

// The watch ends unanswered after 15 scaled seconds, 5 real ones. It must then alert once, return
// to the home pane and drop the pending scan ID change, since no answer is expected to settle it
// any more.
TEST_F(ServiceRepliesTest, SilentServiceGivesOneCommunicationErrorAndForgetsThePendingIDChange)
{
    const auto service = startFake(kFakeScanFaxService, {"--silent"});
    router().observeReplyChannels();
    gChangeScanIDNotify = true;
    DistributedNotificationCenter::defaultCenter().postNotificationName(
        TMXShell::kDev2PCNotificationCenter, "",
        {{"Command", "CHANGE_IDPW"}, {"Data", QVariantMap{{"ID", "scanner"}, {"Password", "1234"}}}});
    router().startTimeOutThread();

    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_desktop.alerts.isEmpty(); }, 30000));
    // No watch is left to give a second one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !router().isWatchingForReply(); }, 30000));
    EXPECT_EQ(alertMessages(),
              QStringList{"Communication error : Please close and open again this application."});
    EXPECT_EQ(m_homePaneShown, 1);
    EXPECT_FALSE(gChangeScanIDNotify);
    // True although no reply came: after a watch the flag says that the waiting is over, not that
    // a service has answered.
    EXPECT_TRUE(router().isDaemonNotificationReceived());
    // The service did log the request, and once only, so the error came from its silence and not
    // from a lost or repeated request.
    EXPECT_EQ(countLines(*service, "request CHANGE_IDPW"), 1);
}

// The watch gives up after about 5 real seconds and the reply follows at about 10, so the error
// comes first and the reply is still delivered.
TEST_F(ServiceRepliesTest, LateReplyComesAfterTheCommunicationError)
{
    // 10 s of real time is half a minute by the scaled clock.
    const auto service = startFake(kFakeScanFaxService, {"--delay-ms", "10000"});
    router().observeReplyChannels();
    m_services.notifyDeamon("GET_SCANSETTING", QString(), QVariant());
    router().startTimeOutThread();

    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_desktop.alerts.isEmpty(); }, 30000));
    EXPECT_TRUE(gEvents.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([] { return !gEvents.isEmpty(); }, 30000));
    // The late reply finds its pane, so the time-out has left the kept command in place; with an
    // empty one it would be routed nowhere.
    EXPECT_EQ(gEvents, QStringList{"scan"});
    EXPECT_EQ(m_desktop.alerts.size(), 1);
}

// No service is started here, so each watch runs out. The callback lets the sender drop its
// pending state, and it depends on the pane given along with it.
TEST_F(ServiceRepliesTest, AnUnansweredWatchLetsItsSenderForgetBeforeTheError)
{
    QStringList forgotten;
    auto pane = std::make_unique<QWidget>();
    router().startTimeOutThread(pane.get(), [&] {
        // Stores the number of alerts at the moment of the call, which turns the order of callback
        // and alert into a value that can be compared.
        forgotten << QString::number(m_desktop.alerts.size()) + " alerts shown";
    });
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_desktop.alerts.isEmpty(); }, 10000));
    // Before the alert, during whose modal run a late reply could come.
    EXPECT_EQ(forgotten, QStringList{"0 alerts shown"});

    // A pane that has gone is not called back; a watch without a pane is.
    m_desktop.alerts.clear();
    forgotten.clear();
    router().startTimeOutThread(pane.get(), [&] { forgotten << "pane"; });
    // The pane goes while its watch is still running. The error must still be shown, but the
    // callback belongs to the pane and must not run.
    pane.reset();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_desktop.alerts.isEmpty(); }, 10000));
    m_desktop.alerts.clear();
    router().startTimeOutThread(nullptr, [&] { forgotten << "no pane"; });
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_desktop.alerts.isEmpty(); }, 10000));
    // An exact list: "pane" would stand before "no pane" if the callback of the destroyed widget
    // had run.
    EXPECT_EQ(forgotten, QStringList{"no pane"});
}

// Hands each reply to the router directly, with no service and no watch. A scan reply is routed
// even without data, a fax reply only with it, and an unknown or empty command reaches no pane.
TEST_F(ServiceRepliesTest, ScanFaxReplyIsRoutedByTheKeptCommand)
{
    struct Case
    {
        QString keptCommand;
        bool withData;
        QStringList events;
    };
    const QList<Case> cases{
        {"GET_SCANSETTING", true, {"scan"}},
        {"enable_scan2pc", true, {"scan"}}, // without regard to case
        {"OVERWRITE_SCAN2PC", false, {"scan"}},
        {"GET_FAXSETTING", true, {"fax"}},
        {"Disable_Fax2PC", true, {"fax"}},
        {"GET_FAXSETTING", false, {}}, // a fax reply without "Data" goes nowhere
        {"", true, {}},
        {"ENABLE_STATE", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keptCommand.toStdString());
        gEvents.clear();
        TMXServiceRequest::setKeptCommand(c.keptCommand);
        // Set to false first, so that the true value found below can only come from this reply.
        router().setIsDaemonNotificationReceived(false);
        const DistributedNotification notification = c.withData
            ? scanFaxReply({{"Result", "SUCCESS"}})
            : DistributedNotification{TMXShell::kDev2PCNotificationClient, "", {}};
        router().notificationReceiver(notification);
        EXPECT_EQ(gEvents, c.events);
        // The command is used up even when the reply went to no pane, so it cannot steer a later
        // reply.
        EXPECT_EQ(TMXServiceRequest::keptCommand(), "");
        EXPECT_TRUE(router().isDaemonNotificationReceived());
    }
}

// Covers a pane that sends its next command from inside the handling of a reply. The router has to
// finish with the old command and watch before it calls the pane, or it would wipe out the new
// ones.
TEST_F(ServiceRepliesTest, TheWatchShowsProgressOnThePaneUntilTheReplyAndKeepsACommandSentInAnswer)
{
    // A fax pane that answers a settings change with the enable, as the real one does.
    class AnsweringFaxPane : public TMXFaxPane
    {
    public:
        explicit AnsweringFaxPane(TMXServiceReplyRouter& router) : m_router(router) { }
        void updateCurrentSettings(const QVariantMap& data) override
        {
            RecordingScanPane::record("fax", data);
            // The event has just been recorded, so the size is 1 at the first reply and 2 at the
            // second. Only the first is answered; otherwise each reply would start another watch
            // and the pane would stay disabled.
            if (gEvents.size() == 1) {
                TMXServiceRequest::setKeptCommand("ENABLE_FAX2PC");
                m_router.startTimeOutThread(this);
            }
        }

    private:
        TMXServiceReplyRouter& m_router;
    } pane(router());
    router().setPanes(&m_scanPane, &pane, &m_screenPrintPane);

    TMXServiceRequest::setKeptCommand("CHANGE_FAXSETTING");
    router().startTimeOutThread(&pane);
    // A watch given a pane shows progress on it and disables it, so the user cannot send a second
    // command while the first is open.
    EXPECT_TRUE(PaneProgress::isShown(&pane));
    EXPECT_FALSE(pane.isEnabled());
    EXPECT_TRUE(router().isWatchingForReply());

    router().notificationReceiver(scanFaxReply({{"Result", "SUCCESS"}}));
    // The enable's own watch runs, and its command is kept for its reply.
    EXPECT_EQ(TMXServiceRequest::keptCommand(), "ENABLE_FAX2PC");
    EXPECT_TRUE(router().isWatchingForReply());
    EXPECT_TRUE(PaneProgress::isShown(&pane));

    router().notificationReceiver(scanFaxReply({{"Result", "SUCCESS"}}));
    EXPECT_EQ(gEvents, (QStringList{"fax", "fax"}));
    EXPECT_FALSE(router().isWatchingForReply());
    EXPECT_FALSE(PaneProgress::isShown(&pane));
    EXPECT_TRUE(pane.isEnabled());
    // Alerts are looked at only once the workers have settled, so a watch that wrongly took itself
    // as unanswered would have shown its error by then.
    ASSERT_TRUE(settleWorkers());
    EXPECT_TRUE(m_desktop.alerts.isEmpty());
}

TEST_F(ServiceRepliesTest, StateAnswerGoesToTheDaemonManagerOnlyWhileItsQueryIsOutstanding)
{
    router().notificationReceiver(scanFaxReply({{"Result", "DISABLED"}}));
    // SetUp left the kept command empty and no query is outstanding, so neither route takes this
    // reply.
    EXPECT_TRUE(gEvents.isEmpty());
    m_features.daemonManager.queryOutstanding = true;
    TMXServiceRequest::setKeptCommand("GET_SCANSETTING");
    router().notificationReceiver(scanFaxReply({{"Result", "DISABLED"}}));
    EXPECT_EQ(gEvents, (QStringList{"daemon manager", "scan"})); // and routed by the kept command as well
}

// The controller holds an accepted identity and an edited one. A failure puts the accepted one
// back into the edited fields; a success makes the edited one the accepted one.
TEST_F(ServiceRepliesTest, ScanIDChangeAnswerRestoresOrAcceptsTheIdentity)
{
    TMXScanIdentity& identity = m_scanPane.scanIDController();
    identity.setCurrentScanIDPassword({{"ID", "old"}, {"password", "1111"}});

    identity.setUserID("taken");
    identity.setPassword("2222");
    // Marks the next reply as the answer to an ID change. The router clears it when it handles
    // that answer, so it is set again before the second reply.
    gChangeScanIDNotify = true;
    TMXServiceRequest::setKeptCommand("ENABLE_SCAN2PC");
    router().notificationReceiver(scanFaxReply({{"Result", "FAIL"}, {"Reason", "DUPLICATED_ID"}}));
    EXPECT_FALSE(gChangeScanIDNotify);
    EXPECT_EQ(alertMessages(), QStringList{"It is not possible to enable scan from device panel due to "
                                           "duplicate Scan ID, please try with different Scan ID."});
    EXPECT_EQ(identity.userID(), "old");
    EXPECT_EQ(identity.password(), "1111");
    // The pane hears that the answer was handled once it has been routed too.
    EXPECT_EQ(gEvents, (QStringList{"scanID old", "scan", "scanID answered"}));

    gEvents.clear();
    identity.setUserID("new");
    identity.setPassword("3333");
    gChangeScanIDNotify = true;
    router().notificationReceiver(scanFaxReply({{"Result", "SUCCESS"}}));
    EXPECT_EQ(identity.currentScanIDPassword(), (QVariantMap{{"ID", "new"}, {"password", "3333"}}));
    // The kept command was emptied by the first answer.
    EXPECT_EQ(gEvents, (QStringList{"scanID new", "scanID answered"}));
    // Still the one alert of the refused change; a successful one is silent.
    EXPECT_EQ(m_desktop.alerts.size(), 1);
}

// Unlike the scan and fax channel, this one has a default receiver: whatever is not a screen-print
// command goes to the daemon manager, here even with no query outstanding.
TEST_F(ServiceRepliesTest, ScreenPrintReplyIsRoutedByTheKeptCommand)
{
    struct Case
    {
        QString keptCommand;
        QString event;
        QString keptAfter;
    };
    const QList<Case> cases{
        {"GET_SCRPRTSETTING", "screen-print settings", "GET_SCRPRTSETTING"}, // stays for later answers
        {"ENABLE_SCRPRT", "screen-print state", ""},
        {"DISABLE_SCRPRT", "screen-print state", ""},
        {"GET_SCANSETTING", "daemon manager", ""},
        {"", "daemon manager", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keptCommand.toStdString());
        gEvents.clear();
        TMXServiceRequest::setKeptCommand(c.keptCommand);
        router().notificationReceiveFromScrPrtMon(
            reply(TMXShell::kScrPrtMonNotificationClient, {{"Result", "DISABLED"}}));
        EXPECT_EQ(gEvents, QStringList{c.event});
        EXPECT_EQ(TMXServiceRequest::keptCommand(), c.keptAfter);
    }
}

TEST_F(ServiceRepliesTest, ScreenPrintPaneAsksItsServiceThroughTheRouter)
{
    const auto service = startFake(kFakeScreenPrintService, {"--enabled"});
    router().observeReplyChannels();
    m_screenPrintPane.notifyScreenPrintMonitor("GET_SCRPRTSETTING", QString(), QVariant());

    ASSERT_TRUE(QTest::qWaitFor([] { return !gEvents.isEmpty(); }, 10000));
    EXPECT_EQ(gEvents, QStringList{"screen-print settings"});
    EXPECT_EQ(gData[0].value("ScrPrtSetting").toMap().value("Enabled"), true);
    // The reply has been routed and the command is still kept, as this service may send further
    // answers to the same question.
    EXPECT_EQ(TMXServiceRequest::keptCommand(), "GET_SCRPRTSETTING");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !router().isWatchingForReply(); }, 10000));
    EXPECT_TRUE(m_desktop.alerts.isEmpty());
}

// With the daemon down the call returns false, shows the communication error and goes to the home
// pane; with it up the command is sent and true is returned.
TEST_F(ServiceRepliesTest, CommandThatNeedsTheDaemonManagerIsNotSentWithoutIt)
{
    const auto service = startFake(kFakeScanFaxService);
    router().observeReplyChannels();
    EXPECT_FALSE(router().notifyDeamonIfRunning("ENABLE_SCAN2PC", QString(), QVariant()));
    EXPECT_EQ(alertMessages(),
              QStringList{"Communication error : Please close and open again this application."});
    EXPECT_EQ(m_homePaneShown, 1);

    m_features.daemonManager.running = true;
    EXPECT_TRUE(router().notifyDeamonIfRunning("DISABLE_SCAN2PC", QString(), QVariant()));
    ASSERT_TRUE(QTest::qWaitFor([] { return !gEvents.isEmpty(); }, 10000));
    // The fake service may write its log line after its reply has gone out.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return countLines(*service, "request DISABLE_SCAN2PC") == 1; }, 10000));
    // Counted after the later command was logged. The bus keeps one sender's order, so an earlier
    // ENABLE_SCAN2PC would already stand in the log.
    EXPECT_EQ(countLines(*service, "request ENABLE_SCAN2PC"), 0);
}
