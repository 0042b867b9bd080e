#pragma once

#include "platform/core/DistributedNotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

class QWidget;
class TMXFaxPane;
class TMXScanPane;
class TMXScreenPrintPane;

// Where the outside services' replies go while the advanced window is loaded, and the reply watch of every
// request. A reply is told apart by the kept command (TMXServiceRequest), by a pending scan-ID change
// (gChangeScanIDNotify) and by an outstanding state query of the daemon-manager control. The printer list
// controller owns the entry points; the application controller holds the one router. Main thread.
class TMXServiceReplyRouter : public QObject
{
public:
    explicit TMXServiceReplyRouter(QObject* parent = nullptr);
    ~TMXServiceReplyRouter() override;

    // The panes that replies go to (not owned; a pane that has gone receives nothing).
    void setPanes(TMXScanPane* scanPane, TMXFaxPane* faxPane, TMXScreenPrintPane* screenPrintPane);
    // Brings the advanced window back to its Home pane after a communication error.
    void setShowHomePane(std::function<void()> showHomePane);

    // Listens to both services' reply channels (only their owners' replies count) and takes them over from
    // the daemon-manager control, which listens while only the basic window is loaded. The advanced window
    // calls it when it loads.
    void observeReplyChannels();
    // The advanced window goes: no more listening, no panes, no Home pane to show.
    void stopObservingReplyChannels();

    // A reply of the scan/fax service: marks the reply received, hands it to the daemon-manager control
    // while its state query is outstanding, handles a pending scan-ID change, routes "Data" by the kept
    // command to the scan or fax pane and empties the kept command.
    void notificationReceiver(const DistributedNotification& notification);
    // A reply of the screen-print service: to the screen-print pane for its own commands, else to the
    // daemon-manager control.
    void notificationReceiveFromScrPrtMon(const DistributedNotification& notification);

    // Sends a command that needs the daemon manager ("ENABLE_SCAN2PC", "DISABLE_SCAN2PC",
    // "CHANGE_FAXSETTING", "ENABLE_FAX2PC", "DISABLE_FAX2PC") with the controller's notifyDeamon; when the
    // daemon manager does not run, posts nothing and shows the communication error. True when sent.
    bool notifyDeamonIfRunning(const QString& command, const QString& settingName, const QVariant& infoDict);
    // Sends a command to the screen-print service, keeps it and starts the reply watch, with progress on
    // the pane.
    void notifyScreenPrintMonitor(const QString& command, const QString& settingName,
                                  const QVariant& infoDict, QWidget* pane = nullptr);

    // Clears the reply mark and watches for the reply: a worker tests the mark once a second for 15 seconds
    // (by the clock seam) while the pane (when given) shows progress. A reply ends the watch and its
    // progress at once; so does a later watch. Without a reply, on the main thread, it clears a scan-ID
    // change that was pending when the watch started, runs whenUnanswered (the sender forgets what it
    // waited for, so that no later reply completes it; not when the pane given has gone) and shows the
    // communication error.
    void startTimeOutThread(QWidget* pane = nullptr, std::function<void()> whenUnanswered = {});
    // A watch runs.
    bool isWatchingForReply() const { return !m_replyWatch.isNull(); }
    bool isDaemonNotificationReceived() const { return *m_isDaemonNotificationReceived; }
    // Marked received, the watch ends as at a reply.
    void setIsDaemonNotificationReceived(bool received);
    // The alert "Communication error : ...", then the Home pane; marks the reply received.
    void showCommunicationError();

private:
    void handleScanIDChange(const QVariantMap& data);

    // The mark of the current watch, shared with its worker, which may outlive the router.
    std::shared_ptr<std::atomic<bool>> m_isDaemonNotificationReceived;
    // The receiver of the current watch's end; it goes when a reply or a later watch ends the watch.
    QPointer<QObject> m_replyWatch;
    QPointer<TMXScanPane> m_scanPane;
    QPointer<TMXFaxPane> m_faxPane;
    QPointer<TMXScreenPrintPane> m_screenPrintPane;
    std::function<void()> m_showHomePane;
    DistributedNotificationCenter* m_observedCenter = nullptr;
};
