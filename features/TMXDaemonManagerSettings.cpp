/*
 * Decides what happens to the daemon manager process and its login item when the application
 * launches, a service is switched, or the user quits. A query records the wanted mode and asks two
 * helpers whether devices are enabled; their answers arrive as notifications, and one enabled or
 * two disabled answers trigger the recorded action. Quitting with nothing enabled adds a second
 * exchange with the daemon manager itself, and a timed guard ends the application if answers stay
 * away. Mode, collected answers and the enabled flag are shared between these steps.
 */
#include "features/TMXDaemonManagerSettings.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "app/shell/TMXPreferenceFile.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXShellServices.h"
#include "features/loginitems/LoginItemAPI.h"
#include "features/TMXFeatureConstants.h"
#include "model/TMXApplicationData.h"
#include "platform/core/Bundle.h"
#include "platform/core/SystemRoot.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/WorkerTask.h"

#include <QCoreApplication>

#include <chrono>

using KorvaneFramework::Common::ISClock;

namespace {

// The end of the exit exchange by the clock seam; its address owns the exchange's observation.
std::atomic<std::chrono::milliseconds::rep> gExitAnswersUntil{0};

void terminateApplication()
{
    TMXShellServices::instance().terminate();
}

} // namespace

// The flag is held by shared pointer because the quit guard's worker keeps its own copy.
TMXDaemonManagerSettings::TMXDaemonManagerSettings()
    : m_isQueryComplete(std::make_shared<std::atomic<bool>>(false))
{
}

TMXDaemonManagerSettings::~TMXDaemonManagerSettings()
{
    // The registered callbacks capture this object, so they must be gone before it is.
    removeObserverIfNotBasic();
}

TMXDaemonManagerSettings& TMXDaemonManagerSettings::sharedDaemonManager()
{
    // Never destroyed: the quit guard and the observers may still reach it while statics go.
    static auto* shared = new TMXDaemonManagerSettings;
    return *shared;
}

// The identifier serves as the bus name that shows whether the daemon runs and as the channel of
// the exit exchange. It is empty without a vendor name, and callers check for that.
QString TMXDaemonManagerSettings::daemonManagerBundleIdentifier()
{
    const QString vendor = TMXApplicationData::getVendorName();
    if (vendor.isEmpty())
        return {};
    return QString(TMXShell::kDaemonManagerBundleIDFormat).arg(vendor);
}

QString TMXDaemonManagerSettings::daemonManagerPath()
{
    const QString vendor = TMXApplicationData::getVendorName();
    return vendor.isEmpty() ? QString() : QString(TMXFeature::kDaemonManagerPathFormat).arg(vendor);
}

// Carries out a mode at once, using the enabled flag as the last answers left it. Go through
// queryDaemon when the action depends on the current device state.
void TMXDaemonManagerSettings::manageDaemon(int mode)
{
    m_actionStatus = mode;
    switch (mode) {
    case kModeLaunch:
        // Observers are registered before the daemon is started.
        checkForObserverStatusForBothModes();
        if (!checkIfDaemonRunning())
            runDaemonManager();
        break;
    case kModeServiceEnabled:
        if (!checkIfDaemonRunning())
            runDaemonManager();
        addEntryInloginwindowplist(daemonManagerPath());
        break;
    case kModeServiceDisabled:
        // The login item stays while a device is still enabled, since the daemon is then needed at
        // the next login.
        if (!m_isAllDevicesEnabled)
            deleteEntryFromloginwindowplist(daemonManagerPath());
        break;
    case kModeQuit:
        *m_isQueryComplete = true;
        // One enabled answer is enough to set this flag, despite its name. The daemon is then left
        // running and only this application ends; otherwise the daemon is told to exit first and
        // its answer ends the application.
        if (m_isAllDevicesEnabled)
            terminateApplication();
        else
            exitDaemon(
                TMXFeature::kExitObject, DistributedNotificationName(daemonManagerBundleIdentifier()));
        break;
    default:
        break;
    }
    // Every mode, even an unknown one, closes the query and drops its answers.
    m_statusArray.clear();
    m_isQueryForDeviceStatus = false;
}

void TMXDaemonManagerSettings::queryDaemon(int mode)
{
    m_actionStatus = mode;
    m_isQueryForDeviceStatus = true;
    // Answers left from a query that never completed must not count towards this one.
    m_statusArray.clear();
    // The guard starts before the questions go out, so a silent helper cannot hold up the quit.
    if (mode == kModeQuit)
        startQuitGuard();
    notifyDaemonManagerForDeviceStatus(TMXShell::kScrPrtMonNotificationCenter);
    notifyDaemonManagerForDeviceStatus(TMXShell::kDev2PCNotificationCenter);
}

// Waits on a worker so the main loop stays free for answers, then ends the application when the
// time is up.
void TMXDaemonManagerSettings::startQuitGuard()
{
    // Bound to the application, which it ends.
    WorkerTask::start(
        QCoreApplication::instance(), nullptr,
        [complete = m_isQueryComplete] {
            ISClock::instance().sleepFor(std::chrono::seconds(TMXFeature::kQuitGuardSeconds));
            *complete = true;
        },
        [] { terminateApplication(); });
}

void TMXDaemonManagerSettings::daemonManagerStatus(const DistributedNotificationName&, const QString&,
                                                   const QVariantMap& userInfo)
{
    // The result sits in a map nested under the data key; Qt returns empty defaults for missing
    // keys, so an incomplete message does not fail here.
    const QString result
        = userInfo.value(TMXShell::kDataKey).toMap().value(TMXShell::kResultKey).toString();
    if (result == TMXShell::kResultEnabled) {
        // One enabled answer settles the question, so the action runs without waiting for the
        // other helper.
        m_isAllDevicesEnabled = true;
        manageDaemon(m_actionStatus);
    } else if (result == TMXShell::kResultDisabled) {
        m_isAllDevicesEnabled = false;
        m_statusArray.append(TMXShell::kResultDisabled);
        // A disabled answer proves nothing alone. After the first the count is 1 and nothing
        // happens; a second makes it 2 and the action runs, while an enabled one instead takes the
        // branch above.
        if (m_statusArray.size() == 2)
            manageDaemon(m_actionStatus);
    }
}

bool TMXDaemonManagerSettings::checkIfDaemonRunning()
{
    const QString busName = daemonManagerBundleIdentifier();
    // Owning the bus name is the sign of a running daemon; without a name the bus is not asked.
    return !busName.isEmpty() && DistributedNotificationCenter::defaultCenter().nameHasOwner(busName);
}

void TMXDaemonManagerSettings::runDaemonManager()
{
    const QString path = daemonManagerPath();
    if (!path.isEmpty())
        DesktopServices::instance().launchProgram(Bundle(SystemRoot::resolve(path)).executablePath(), {});
}

void TMXDaemonManagerSettings::notifyDaemonManagerForDeviceStatus(const DistributedNotificationName& channel)
{
    DistributedNotificationCenter::defaultCenter().postNotificationName(
        channel, QString(), {{TMXShell::kCommandKey, QString(TMXShell::kEnableStateCommand)}});
}

void TMXDaemonManagerSettings::addObserverIfBasicMode()
{
    // Repeated launches must not register the callbacks twice, or each answer would be counted
    // twice.
    if (m_isAddedObserver)
        return;
    // The centre is remembered so that removal addresses the same one that holds the
    // registrations.
    m_observedCenter = &DistributedNotificationCenter::defaultCenter();
    m_observedCenter->addObserver(this, TMXShell::kDev2PCNotificationClient, TMXShell::kDev2PCBusName,
                                  [this](const DistributedNotification& n) {
                                      notificationReceiver_Basic(n);
                                  });
    m_observedCenter->addObserver(this, TMXShell::kScrPrtMonNotificationClient, TMXShell::kScrPrtMonBusName,
                                  [this](const DistributedNotification& n) {
                                      notificationReceiveFromScrPrtMon_Basic(n);
                                  });
    m_isAddedObserver = true;
}

void TMXDaemonManagerSettings::removeObserverIfNotBasic()
{
    if (!m_isAddedObserver)
        return;
    m_observedCenter->removeObserver(this);
    m_observedCenter = nullptr;
    m_isAddedObserver = false;
}

void TMXDaemonManagerSettings::checkForObserverStatusForBothModes()
{
    // The same choice as the window the launch opens.
    if (TMXPreferenceFile::launchWindowMode() == TMXShell::kViewModeBasic)
        addObserverIfBasicMode();
}

void TMXDaemonManagerSettings::notificationReceiver_Basic(const DistributedNotification& notification)
{
    // Outside a query an answer would run the last recorded mode again, so it is dropped.
    if (m_isQueryForDeviceStatus)
        daemonManagerStatus(notification.name, notification.object, notification.userInfo);
}

void TMXDaemonManagerSettings::notificationReceiveFromScrPrtMon_Basic(
    const DistributedNotification& notification)
{
    daemonManagerStatus(notification.name, notification.object, notification.userInfo);
}

void TMXDaemonManagerSettings::exitDaemon(
    const QString& object, const DistributedNotificationName& notifyName)
{
    // Without a channel nothing can be sent; a quit begun by queryDaemon then ends through the
    // guard.
    if (notifyName.isEmpty())
        return;
    // The answers count for 32 one-second slices; the main loop keeps running meanwhile, since the quit
    // waits for them anyway, so nothing blocks here.
    const auto slices = std::chrono::seconds(TMXFeature::kExitExchangeSlices);
    // Set before the observer is added and the message posted, so the first answer is already
    // measured against the new deadline.
    gExitAnswersUntil = (ISClock::instance().now() + slices).count();
    DistributedNotificationCenter& center = DistributedNotificationCenter::defaultCenter();
    // Only the daemon manager, which owns the name, answers; this process's own post comes back as well.
    center.removeObserver(&gExitAnswersUntil, notifyName);
    // Removing the earlier registration first keeps a repeated exit from handling one answer
    // twice.
    center.addObserver(&gExitAnswersUntil, notifyName, notifyName.wireName(),
        [](const DistributedNotification& n) {
            if (ISClock::instance().now().count() <= gExitAnswersUntil)
                notifyCallback(n);
        });
    center.postNotificationName(notifyName, object, {});
}

void TMXDaemonManagerSettings::notifyCallback(const DistributedNotification& notification)
{
    // The message sent by exitDaemon carries this object, so its return removes the login item; an
    // answer with any other object ends the application.
    if (notification.object == TMXFeature::kExitObject)
        deleteEntryFromloginwindowplist(daemonManagerPath());
    else
        terminateApplication();
}

void TMXDaemonManagerSettings::addEntryInloginwindowplist(const QString& path)
{
    // The UTF-8 bytes are a temporary that lives only until this call returns.
    LoginItemAPI::AddAppToGlobalUniqLoginItem(path.toUtf8().constData());
}

void TMXDaemonManagerSettings::deleteEntryFromloginwindowplist(const QString& path)
{
    LoginItemAPI::RemoveAppFromGlobalLoginItem(path.toUtf8().constData());
}
