/*
 * Runs a TMXDaemonManagerSettings against fake scan/fax, screen-print and daemon-manager processes
 * on a test session bus and checks its launches, login items, observer state and quit exchange.
 * The fixture installs the settings as the shared daemon manager and plays the application's
 * controller: a termination request from the settings calls quit(), which either has the daemon
 * manager asked first or queues an exit that is only counted. Tests of the whole exchange start
 * the fakes before they query, so that there is a process to answer. Others pass answers straight
 * to daemonManagerStatus() or notifyCallback(), which makes their order certain.
 */
#include "tests/app/ShellTestEnvironment.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXPreferenceFile.h"
#include "app/shell/TMXShellNotifications.h"
#include "features/loginitems/LoginItemAPI.h"
#include "features/TMXDaemonManagerSettings.h"
#include "tests/fakes/FakeProcesses.h"
#include "platform/gui/WorkerTask.h"
#include "tests/support/ScaledClock.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace nexolt::testsupport;
using LoginItemAPI::LoginItemUser;

namespace {

constexpr const char* kBundleIdentifier = "com.Korvane.NXM.DaemonManager";
constexpr const char* kPath = "/Library/Printers/Korvane/Daemon/NXMDM/DaemonManager.app";

// Waits of seconds run twice as fast: the quit guard ends 4 s after the quit, which leaves the services
// seconds to answer before it. The clock outlives every worker.
ScaledClock* const gClock = [] {
    auto* clock = new ScaledClock(2);
    // Runs while the globals are initialised, so the scaled clock is in place before a test
    // constructs its settings.
    KorvaneFramework::Common::ISClock::install(clock);
    return clock;
}();

// Hands out the fixture's own settings object, so that code going through the feature services and
// the test itself work on the same state. It holds only a reference, so the settings must outlive
// it.
class Features : public TMXFeatureServices
{
public:
    explicit Features(TMXDaemonManagerSettings& settings) : m_settings(settings) { }
    TMXDaemonManagerControl& sharedDaemonManager() override { return m_settings; }

private:
    TMXDaemonManagerSettings& m_settings;
};

class DaemonManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // XDG_CONFIG_DIRS names the system-wide configuration directories. Pointing it into the
        // test environment keeps lookups there away from the machine's own; the final 1 replaces a
        // value that is already set.
        setenv("XDG_CONFIG_DIRS", m_environment.path("xdg").toUtf8().constData(), 1);
        m_bus.exportAddress();
        // The name given here is also the name of the Qt D-Bus connection: the launch test opens
        // QDBusConnection("application") to look up a process id.
        m_center = std::make_unique<InstalledBusCenter>(m_bus, "application");
        TMXFeatureServices::install(&m_features);
        // Takes the place of a real termination, so the test process lives on and the exit can be
        // counted.
        m_environment.services().setTerminationHandler([this] { quit(); });
        // The fake daemon manager where the application looks for it under the system root.
        const QString macOS = m_environment.systemRoot() + kPath + "/Contents/MacOS";
        // QFile::link() creates no directories, so the whole bundle path has to exist before the
        // link is made.
        QDir().mkpath(macOS);
        QFile::link(kFakeDaemonManager, macOS + "/DaemonManager");
    }
    // The installed pointer refers to a member of the fixture, and members are destroyed after
    // TearDown(), so it has to be withdrawn here.
    void TearDown() override { TMXFeatureServices::install(nullptr); }

    // Counts this process's posts of the exit exchange, as another program on the bus hears them.
    void listenForExitPosts()
    {
        m_listener = std::make_unique<InstalledBusCenter>(m_bus, "listener", false);
        // The sender filter is the application centre's unique name, so an "EXIT" that another
        // process posts under the same notification name is not recorded.
        m_listener->center().addObserver(this, DistributedNotificationName(kBundleIdentifier),
                                         m_center->uniqueName(),
                                         [this](const DistributedNotification& n) {
                                             m_exitPosts << n.object;
                                         });
    }
    // The services as the basic window hears them.
    std::pair<std::unique_ptr<ChildProcess>, std::unique_ptr<ChildProcess>>
    startServices(std::vector<std::string> scanFax, std::vector<std::string> screenPrint)
    {
        // The caller has to keep the returned pair: a fake ends with its ChildProcess object, and
        // a dropped pair would leave nobody to answer.
        auto services = std::make_pair(startFake(kFakeScanFaxService, std::move(scanFax)),
                                       startFake(kFakeScreenPrintService, std::move(screenPrint)));
        // No preferences are stored at this point, which counts as basic mode, so the settings
        // begin to listen. This has to come before the query whose answers they are to hear.
        m_settings.addObserverIfBasicMode();
        return services;
    }
    static void addLoginItems()
    {
        LoginItemAPI::AddAppToGlobalLoginItem(kPath);
        LoginItemAPI::AddAppToUserLoginItem(kPath);
    }
    static qsizetype loginItems(LoginItemUser user) { return LoginItemAPI::GetLoginItemCount(user); }
    // The application's quit decision as the controller takes it, for the daemon-manager control's requests:
    // at once when no daemon manager runs or its quit exchange is complete, else once it has asked it; the
    // quit is decided once and queued.
    void quit()
    {
        // The handler can be called more than once for one quit, for example at an answer and
        // again when the guard runs out. The first decision wins, so m_exits cannot pass 1.
        if (m_quitDecided)
            return;
        // A complete query goes straight on to the exit even while the daemon manager still runs.
        // Without the first condition the request that ends the exchange would start another one.
        if (!m_settings.isQueryComplete() && m_settings.checkIfDaemonRunning()) {
            m_settings.queryDaemon(TMXDaemonManagerControl::kModeQuit);
            return;
        }
        // Set before the timer is queued, so that a second request arriving before the event loop
        // runs is dropped as well.
        m_quitDecided = true;
        // A zero timer fires only once the event loop runs, which is why tests still see m_exits
        // at 0 right after quit().
        QTimer::singleShot(0, [this] { ++m_exits; });
    }

    // Runs the event loop until the fake has written the line.
    static bool waitForLine(const ChildProcess& fake, const std::string& line)
    {
        // The 10 seconds are real time, which the scaled clock does not shorten.
        return QTest::qWaitFor([&] { return countLines(fake, line) > 0; }, 10000);
    }

    ShellTestEnvironment m_environment;
    // Members are destroyed in reverse order, so both centres go before the bus they were made on.
    SessionBus m_bus;
    std::unique_ptr<InstalledBusCenter> m_center;
    std::unique_ptr<InstalledBusCenter> m_listener;
    TMXDaemonManagerSettings m_settings;
    // Takes a reference to m_settings and so has to be declared after it.
    Features m_features{m_settings};
    bool m_quitDecided = false;
    int m_exits = 0;
    QStringList m_exitPosts;
};

} // namespace

TEST_F(DaemonManagerTest, StartLaunchesTheDaemonManagerWithoutALoginItem)
{
    EXPECT_FALSE(m_settings.checkIfDaemonRunning());
    m_settings.manageDaemon(TMXDaemonManagerControl::kModeLaunch);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_settings.checkIfDaemonRunning(); }, 10000));
    EXPECT_EQ(loginItems(LoginItemUser::CurrentUser), 0);
    EXPECT_EQ(loginItems(LoginItemUser::AllUsers), 0);
    EXPECT_TRUE(m_settings.isAddedObserver()); // no preferences: the basic window opens

    {
        // Running: nothing more is started.
        RecordingDesktopServices desktop;
        m_settings.manageDaemon(TMXDaemonManagerControl::kModeLaunch);
        EXPECT_TRUE(desktop.launches.isEmpty());
    }

    const QDBusConnection connection("application");
    const uint pid = connection.interface()->servicePid(kBundleIdentifier);
    // Stops the test on a zero id, because kill() with process id 0 signals the caller's whole
    // process group, the test included.
    ASSERT_GT(pid, 0u);
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_settings.checkIfDaemonRunning(); }, 10000));
}

TEST_F(DaemonManagerTest, ListeningInTheBasicWindowFollowsThePreferences)
{
    struct Case
    {
        QVariant viewMode;
        QVariant lastMode;
        bool listens;
    };
    // View mode 1 listens even after Advanced, and 2 does not even after Basic. Both 0 and 5
    // follow the last mode used, with a missing one taken as Basic.
    const QList<Case> cases{
        {1, "Advanced", true}, {2, "Basic", false}, {0, "Basic", true},
        {0, "Advanced", false}, {0, QVariant(), true}, {5, "Basic", true}, {5, "Advanced", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewMode.toString().toStdString() + " " + c.lastMode.toString().toStdString());
        QFile::remove(TMXPreferenceFile::path());
        TMXPreferenceFile::saveValue(c.viewMode, "TMXViewMode");
        TMXPreferenceFile::saveValue(c.lastMode, "LastModeUsed");
        // One settings object serves all cases, so each starts from the state the case before
        // left. The expected values run true, false, true, false, true, true, false, which covers
        // the change in both directions.
        m_settings.removeObserverIfNotBasic();
        m_settings.checkForObserverStatusForBothModes();
        EXPECT_EQ(m_settings.isAddedObserver(), c.listens);
    }
}

TEST_F(DaemonManagerTest, EnablingTwiceMakesOneLoginItemOfTheCurrentUser)
{
    // Launches are recorded and not carried out, so the daemon manager never comes up and the
    // second enable launches again.
    RecordingDesktopServices desktop;
    m_settings.manageDaemon(TMXDaemonManagerControl::kModeServiceEnabled);
    m_settings.manageDaemon(TMXDaemonManagerControl::kModeServiceEnabled);
    EXPECT_EQ(LoginItemAPI::CopyLoginItemsArray(LoginItemUser::CurrentUser),
              (QVariantList{QVariantMap{{"Hide", false}, {"Path", kPath}}}));
    EXPECT_EQ(loginItems(LoginItemUser::AllUsers), 0);
    ASSERT_EQ(desktop.launches.size(), 2); // not running: launched each time
    EXPECT_EQ(desktop.launches[0],
              QStringList{m_environment.systemRoot() + kPath + "/Contents/MacOS/DaemonManager"});
}

TEST_F(DaemonManagerTest, QuitWithoutADaemonManagerIsImmediate)
{
    // The services run here only to show that they are not asked when there is no daemon manager
    // to tell.
    const auto services = startServices({}, {});
    quit();
    EXPECT_EQ(m_exits, 0); // the termination is queued on the main thread
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_exits == 1; }, 30000));
    EXPECT_EQ(countLines(*services.first, "request ENABLE_STATE"), 0);
    EXPECT_EQ(countLines(*services.second, "request ENABLE_STATE"), 0);
}

// The full exchange: quit() queries, both services answer that they are disabled, EXIT is posted,
// and the daemon manager's EXIT answer removes the login items. That answer does not end the
// application; the guard does, by calling quit() again with the query complete.
TEST_F(DaemonManagerTest, QuitWithBothServicesDisabledTellsTheDaemonManagerToExit)
{
    const auto services = startServices({}, {});
    const auto daemonManager = startFake(kFakeDaemonManager, {"--bus-name", kBundleIdentifier});
    addLoginItems();
    listenForExitPosts();

    quit();
    EXPECT_EQ(m_exits, 0); // later: the services are asked first
    EXPECT_TRUE(m_settings.isQueryForDeviceStatus());
    ASSERT_TRUE(waitForLine(*daemonManager, "notice EXIT"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_exits == 1; }, 30000)); // the quit guard
    EXPECT_TRUE(m_settings.isQueryComplete());

    // The fakes' lines come through pipes, behind the answers that moved the quit on.
    ASSERT_TRUE(waitForLine(*services.first, "request ENABLE_STATE"));
    ASSERT_TRUE(waitForLine(*services.second, "request ENABLE_STATE"));
    ASSERT_TRUE(waitForLine(*daemonManager, "answer EXIT"));
    // The waits above prove at least one line each; these counts prove that neither service was
    // asked twice.
    EXPECT_EQ(countLines(*services.first, "request ENABLE_STATE"), 1);
    EXPECT_EQ(countLines(*services.second, "request ENABLE_STATE"), 1);
    EXPECT_EQ(m_exitPosts, QStringList{"EXIT"});
    EXPECT_EQ(loginItems(LoginItemUser::CurrentUser), 0);
    EXPECT_EQ(loginItems(LoginItemUser::AllUsers), 0);
    EXPECT_EQ(countLines(*daemonManager, "answer EXIT"), 1);
    EXPECT_EQ(m_exits, 1);
}

TEST_F(DaemonManagerTest, QuitWithAServiceEnabledEndsAtItsAnswerWithoutExit)
{
    const auto services = startServices({}, {"--enabled"});
    const auto daemonManager = startFake(kFakeDaemonManager, {"--bus-name", kBundleIdentifier});
    addLoginItems();
    listenForExitPosts();

    quit();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_settings.isAllDevicesEnabled(); }, 10000));
    // Gives the event loop one turn, so that the exit queued by quit() is counted.
    QTest::qWait(0);
    EXPECT_EQ(m_exits, 1); // at that answer, before the guard's 8 seconds
    // The quit guard has run out, and ends nothing a second time.
    ASSERT_TRUE(QTest::qWaitFor([] { return WorkerTask::pendingCount() == 0; }, 30000));
    EXPECT_EQ(m_exits, 1);
    EXPECT_TRUE(m_exitPosts.isEmpty());
    EXPECT_FALSE(daemonManager->waitForOutput("notice", std::chrono::milliseconds(0)));
    EXPECT_EQ(loginItems(LoginItemUser::CurrentUser), 1); // the daemon manager keeps its login item
}

// With no answer from either service nothing is known to be disabled, so no EXIT is posted and
// only the guard ends the quit.
TEST_F(DaemonManagerTest, SilentServicesLeaveTheQuitToTheGuard)
{
    const auto services = startServices({"--silent"}, {"--silent"});
    const auto daemonManager = startFake(kFakeDaemonManager, {"--bus-name", kBundleIdentifier});
    listenForExitPosts();

    quit();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_exits == 1; }, 30000));
    EXPECT_TRUE(m_settings.isQueryComplete());
    EXPECT_TRUE(m_exitPosts.isEmpty());
}

TEST_F(DaemonManagerTest, AnswersAfterADisableDecideTheLoginItem)
{
    for (const bool screenPrintEnabled : {true, false}) {
        SCOPED_TRACE(screenPrintEnabled);
        addLoginItems();
        const auto services
            = startServices({}, screenPrintEnabled ? std::vector<std::string>{"--enabled"}
                                                   : std::vector<std::string>{});
        // Heard on the control's own connection after the control: once both are counted here, the
        // control has taken both answers.
        int answers = 0;
        for (const auto& [channel, service] :
             {std::pair{TMXShell::kDev2PCNotificationClient, "com.korvane.Dev2PC"},
              std::pair{TMXShell::kScrPrtMonNotificationClient, "com.korvane.ScrPrtMon"}})
            m_center->center().addObserver(
                &answers, channel, service, [&answers](const DistributedNotification&) { ++answers; });
        // A disable asks the same question without a quit, so m_exits stays 0. One enabled service
        // is enough to keep both login items; two disabled ones remove them.
        m_settings.queryDaemon(TMXDaemonManagerControl::kModeServiceDisabled);
        ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers >= 2; }, 10000));
        // The observer is the address of a local variable that its callback also writes to, so it
        // has to be removed before this pass ends.
        m_center->center().removeObserver(&answers);
        EXPECT_FALSE(m_settings.isQueryForDeviceStatus());
        EXPECT_EQ(loginItems(LoginItemUser::CurrentUser), screenPrintEnabled ? 1 : 0);
        EXPECT_EQ(loginItems(LoginItemUser::AllUsers), screenPrintEnabled ? 1 : 0);
        EXPECT_EQ(m_exits, 0);
        LoginItemAPI::RemoveAppFromGlobalLoginItem(kPath);
    }
}

// No service runs here, so the only answers are the ones passed in below. If the first query's
// DISABLED were kept, the second query's first answer would make two, and the login item would go
// although one service had not answered.
TEST_F(DaemonManagerTest, AnAnswerLeftFromAnEarlierQueryDoesNotCount)
{
    addLoginItems();
    const QVariantMap disabled{{"Data", QVariantMap{{"Result", "DISABLED"}}}};
    m_settings.queryDaemon(TMXDaemonManagerControl::kModeServiceDisabled);
    // The other service never answers this query.
    m_settings.daemonManagerStatus(TMXShell::kScrPrtMonNotificationClient, "", disabled);
    m_settings.queryDaemon(TMXDaemonManagerControl::kModeServiceDisabled);
    m_settings.daemonManagerStatus(TMXShell::kDev2PCNotificationClient, "", disabled);
    EXPECT_EQ(m_settings.statusArray(), QStringList{"DISABLED"});
    EXPECT_EQ(loginItems(LoginItemUser::CurrentUser), 1);

    m_settings.daemonManagerStatus(TMXShell::kScrPrtMonNotificationClient, "", disabled);
    EXPECT_EQ(loginItems(LoginItemUser::CurrentUser), 0);
    EXPECT_FALSE(m_settings.isQueryForDeviceStatus());
}

// EXIT only removes the login item. FAIL requests termination, which reaches quit() through the
// handler; the query is already complete, so the exit is queued at once.
TEST_F(DaemonManagerTest, ExitAnswerRemovesTheLoginItemAndAnyOtherEndsTheApplication)
{
    addLoginItems();
    m_settings.manageDaemon(TMXDaemonManagerControl::kModeQuit); // completes the query
    const DistributedNotificationName name(kBundleIdentifier);
    TMXDaemonManagerSettings::notifyCallback({name, "EXIT", {}});
    EXPECT_EQ(loginItems(LoginItemUser::CurrentUser), 0);
    EXPECT_EQ(m_exits, 0);
    TMXDaemonManagerSettings::notifyCallback({name, "FAIL", {}});
    QTest::qWait(0);
    EXPECT_EQ(m_exits, 1);
}
