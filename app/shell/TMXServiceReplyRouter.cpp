/*
 * Sends commands to two background services and routes their replies to the panes. A reply is
 * routed by the command kept in TMXServiceRequest, not by its own content, so the kept command
 * must be read before it is emptied. Each reply first ends the running watch, which otherwise runs
 * out and shows a communication error. gChangeScanIDNotify marks a scan-ID change that awaits its
 * answer; a reply on the first channel or the time-out of a watch begun for that change clears it.
 */
#include "app/shell/TMXServiceReplyRouter.h"

#include "KorvaneFramework/Cmn/ISClock.h"
#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXFaxPane.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXScanPane.h"
#include "app/shell/TMXScreenPrintPane.h"
#include "app/shell/TMXServiceRequest.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXShellServices.h"
#include "platform/core/SystemLog.h"
#include "platform/gui/WorkerTask.h"

#include <QWidget>

#include <chrono>

using KorvaneFramework::Common::ISClock;

namespace {

void passToDaemonManager(const DistributedNotification& notification)
{
    TMXFeatureServices::instance().sharedDaemonManager().daemonManagerStatus(
        notification.name, notification.object, notification.userInfo);
}

} // namespace

TMXServiceReplyRouter::TMXServiceReplyRouter(QObject* parent)
    : QObject(parent)
    , m_isDaemonNotificationReceived(std::make_shared<std::atomic<bool>>(false))
{
}

TMXServiceReplyRouter::~TMXServiceReplyRouter()
{
    stopObservingReplyChannels();
}

void TMXServiceReplyRouter::stopObservingReplyChannels()
{
    // The registered callbacks capture this, so they must be gone before the router is.
    if (m_observedCenter)
        m_observedCenter->removeObserver(this);
    m_observedCenter = nullptr;
    setPanes(nullptr, nullptr, nullptr);
    m_showHomePane = nullptr;
}

void TMXServiceReplyRouter::setPanes(TMXScanPane* scanPane, TMXFaxPane* faxPane,
                                     TMXScreenPrintPane* screenPrintPane)
{
    m_scanPane = scanPane;
    m_faxPane = faxPane;
    m_screenPrintPane = screenPrintPane;
}

void TMXServiceReplyRouter::setShowHomePane(std::function<void()> showHomePane)
{
    m_showHomePane = std::move(showHomePane);
}

void TMXServiceReplyRouter::observeReplyChannels()
{
    // A second call adds no second pair of observers, which would handle each reply twice. After
    // stopObservingReplyChannels it subscribes again, but the panes must then be set again too.
    if (m_observedCenter)
        return;
    TMXFeatureServices::instance().sharedDaemonManager().removeObserverIfNotBasic();
    m_observedCenter = &DistributedNotificationCenter::defaultCenter();
    m_observedCenter->addObserver(this, TMXShell::kDev2PCNotificationClient, TMXShell::kDev2PCBusName,
                                  [this](const DistributedNotification& n) { notificationReceiver(n); });
    m_observedCenter->addObserver(this, TMXShell::kScrPrtMonNotificationClient, TMXShell::kScrPrtMonBusName,
                                  [this](const DistributedNotification& n) {
                                      notificationReceiveFromScrPrtMon(n);
                                  });
}

void TMXServiceReplyRouter::notificationReceiver(const DistributedNotification& notification)
{
    setIsDaemonNotificationReceived(true);
    // Emptied before the panes hear the reply: a command they send in answer is kept for its own reply.
    const QString keptCommand = TMXServiceRequest::keptCommand();
    TMXServiceRequest::setKeptCommand(QStringLiteral(""));
    // Tells a missing data entry from an empty one: a fax reply without the entry is dropped,
    // while the scan pane is given an empty map.
    const bool hasData = notification.userInfo.contains(TMXShell::kDataKey);
    const QVariantMap data = notification.userInfo.value(TMXShell::kDataKey).toMap();

    if (TMXFeatureServices::instance().sharedDaemonManager().isQueryForDeviceStatus())
        passToDaemonManager(notification);
    // Reads and clears the mark in one step, before the alert that handleScanIDChange may show, so
    // that a reply arriving meanwhile is not taken for a second answer.
    const bool scanIDAnswer = gChangeScanIDNotify.exchange(false);
    if (scanIDAnswer)
        handleScanIDChange(data);

    if (keptCommand.contains(TMXShell::kScanCommandWord, Qt::CaseInsensitive)) {
        ISClock::instance().sleepFor(std::chrono::milliseconds(1));
        if (m_scanPane)
            m_scanPane->updateCurrentSettings(data);
    } else if (keptCommand.contains(TMXShell::kFaxCommandWord, Qt::CaseInsensitive) && hasData) {
        if (m_faxPane)
            m_faxPane->updateCurrentSettings(data);
    }
    // Once this reply has gone where it goes: what the scan pane sends next is not given it.
    if (scanIDAnswer && m_scanPane)
        m_scanPane->scanIDChangeAnswered();
}

// Success makes the edited pair the accepted one; failure puts the accepted pair back into the
// editor. With "ann" accepted and "bob" edited, success reports "bob" and failure reports "ann".
// Any other result changes neither pair and reports a null ID.
void TMXServiceReplyRouter::handleScanIDChange(const QVariantMap& data)
{
    const QString result = data.value(TMXShell::kResultKey).toString();
    const bool failed = result == TMXShell::kResultFail;
    // Comes before the pane check, so the user hears of a duplicate even when no scan pane is set.
    if (failed && data.value(TMXShell::kReasonKey).toString() == TMXShell::kReasonDuplicatedID)
        TMXShellServices::runTMXAlertPanelWithMessage(TMXShell::kDuplicateScanIDMessage);
    if (!m_scanPane)
        return;
    TMXScanIdentity& identity = m_scanPane->scanIDController();
    QString changedID;
    if (result == TMXShell::kResultSuccess) {
        identity.setCurrentScanIDPassword(
            {{TMXShell::kIDKey, identity.userID()}, {TMXShell::kAcceptedPasswordKey, identity.password()}});
        changedID = identity.userID();
    } else if (failed) {
        const QVariantMap accepted = identity.currentScanIDPassword();
        identity.setUserID(accepted.value(TMXShell::kIDKey).toString());
        identity.setPassword(accepted.value(TMXShell::kAcceptedPasswordKey).toString());
        changedID = identity.userID();
    }
    m_scanPane->updateScanIDInformation({}, changedID);
}

void TMXServiceReplyRouter::notificationReceiveFromScrPrtMon(const DistributedNotification& notification)
{
    setIsDaemonNotificationReceived(true);
    const QString keptCommand = TMXServiceRequest::keptCommand();
    const QVariantMap data = notification.userInfo.value(TMXShell::kDataKey).toMap();
    if (keptCommand == TMXShell::kGetScrPrtSettingCommand) {
        // The kept command stays, so later screen-print replies come here too.
        if (m_screenPrintPane)
            m_screenPrintPane->updateWithCurrentSettings(data);
        return;
    }
    // Emptied before the reply is passed on, so that a command sent in answer to it is not wiped
    // afterwards.
    TMXServiceRequest::setKeptCommand(QStringLiteral(""));
    if (keptCommand == TMXShell::kEnableScrPrtCommand || keptCommand == TMXShell::kDisableScrPrtCommand) {
        if (m_screenPrintPane)
            m_screenPrintPane->checkNotificationState(data);
    } else {
        // Also taken when no command was kept, as for a message the service sends unasked.
        passToDaemonManager(notification);
    }
}

// Starts no reply watch: a caller that wants a time-out calls startTimeOutThread itself. False
// means that nothing was sent and the user has already been told.
bool TMXServiceReplyRouter::notifyDeamonIfRunning(const QString& command, const QString& settingName,
                                                  const QVariant& infoDict)
{
    if (!TMXFeatureServices::instance().sharedDaemonManager().checkIfDaemonRunning()) {
        showCommunicationError();
        return false;
    }
    TMXServiceRequest::send(TMXShell::kDev2PCNotificationCenter, command, settingName, infoDict);
    return true;
}

void TMXServiceReplyRouter::notifyScreenPrintMonitor(const QString& command, const QString& settingName,
                                                     const QVariant& infoDict, QWidget* pane)
{
    TMXServiceRequest::send(TMXShell::kScrPrtMonNotificationCenter, command, settingName, infoDict);
    startTimeOutThread(pane);
}

void TMXServiceReplyRouter::startTimeOutThread(QWidget* pane, std::function<void()> whenUnanswered)
{
    // An earlier watch ends here; its worker stops at its next look at its own mark.
    setIsDaemonNotificationReceived(true);
    // A new mark, not the old one set back to false: the earlier worker may still be asleep and
    // would then go on waiting.
    const auto received = std::make_shared<std::atomic<bool>>(false);
    m_isDaemonNotificationReceived = received;
    m_replyWatch = new QObject(this);
    // Remembered from the start, so that a watch begun for another command does not clear the mark
    // of a scan-ID change when it runs out.
    const bool forScanIDChange = gChangeScanIDNotify;
    // Becomes null if the pane is deleted during the wait, and whenUnanswered is then skipped;
    // hasPane tells this from a watch begun without a pane, for which it still runs.
    const QPointer<QWidget> waitingPane = pane;
    WorkerTask::start(
        m_replyWatch, pane,
        [received] {
            ISClock& clock = ISClock::instance();
            // The mark is looked at before each sleep, so the worker may notice a reply up to a
            // second late: one that comes during the second sleep ends the loop with second at 2.
            for (int second = 0; second < TMXShell::kReplyTimeOutSeconds && !*received; ++second)
                clock.sleepFor(std::chrono::seconds(1));
            if (*received)
                SystemLog::write(QStringLiteral("Thread exit"));
            return received->load();
        },
        [this, forScanIDChange, waitingPane, hasPane = pane != nullptr,
            whenUnanswered = std::move(whenUnanswered)](bool replied) {
            // Deleted later because this very callback runs on behalf of that object. The pointer
            // is cleared at once, so that showCommunicationError, which ends any watch, finds
            // nothing to delete here.
            if (m_replyWatch)
                m_replyWatch->deleteLater();
            m_replyWatch.clear();
            if (replied)
                return;
            if (forScanIDChange)
                gChangeScanIDNotify = false;
            // Before the alert, whose modal run may deliver a late reply.
            if (whenUnanswered && (waitingPane || !hasPane))
                whenUnanswered();
            showCommunicationError();
        });
}

void TMXServiceReplyRouter::setIsDaemonNotificationReceived(bool received)
{
    *m_isDaemonNotificationReceived = received;
    // The watch's worker sees the mark at its next look; its end and progress go now.
    if (received)
        delete m_replyWatch.data();
}

void TMXServiceReplyRouter::showCommunicationError()
{
    TMXShellServices::runTMXAlertPanelWithMessage(TMXShell::kCommunicationErrorMessage);
    if (m_showHomePane)
        m_showHomePane();
    // notifyDeamonIfRunning can fail while an earlier watch is still running; ending it here keeps
    // it from showing the same error again.
    setIsDaemonNotificationReceived(true);
}
