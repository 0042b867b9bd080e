#pragma once

#include "app/shell/TMXDaemonManagerControl.h"
#include "platform/core/DistributedNotificationCenter.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// The application's control of the outside daemon manager, which keeps the scan/fax and screen-print
// services running: it launches the daemon manager when it does not run, makes it a login item of the
// current user once a service is switched on, removes that login item when no service is on any more, and
// at quit asks both services for their state ("ENABLE_STATE") and, when neither is enabled, tells the
// daemon manager to exit. Main thread, except the quit guard, a worker that acts through the main thread.
class TMXDaemonManagerSettings : public TMXDaemonManagerControl
{
public:
    TMXDaemonManagerSettings();
    ~TMXDaemonManagerSettings() override;
    TMXDaemonManagerSettings(const TMXDaemonManagerSettings&) = delete;
    TMXDaemonManagerSettings& operator=(const TMXDaemonManagerSettings&) = delete;

    // Made on first use, kept to the end of the process.
    static TMXDaemonManagerSettings& sharedDaemonManager();

    // "com.<vendor>.NXM.DaemonManager", empty without a vendor: the daemon manager's bus name and the name
    // of the exit exchange's notice.
    static QString daemonManagerBundleIdentifier();
    // "/Library/Printers/<vendor>/Daemon/NXMDM/DaemonManager.app", under the system root when used.
    static QString daemonManagerPath();

    // Stores the mode and acts by it: 0 start (listen in the basic window, launch), 1 a service was enabled
    // (launch, login item), 2 the answers after a disable (remove the login item when nothing is enabled),
    // 3 the answers at quit (terminate, or the exit exchange); then forgets the answers and the query.
    void manageDaemon(int mode) override;
    // Stores the mode and asks the screen-print, then the scan/fax service for their state; mode 3 also
    // starts the quit guard, which completes the query and terminates the application 8 seconds later.
    void queryDaemon(int mode) override;
    // An answer to the state query: the first "ENABLED", or the second "DISABLED", decides.
    void daemonManagerStatus(const DistributedNotificationName& name, const QString& object,
                             const QVariantMap& userInfo) override;
    // Someone owns the daemon manager's bus name. One round trip to the bus.
    bool checkIfDaemonRunning() override;
    // Starts the daemon manager's executable, with no arguments and no shell; the result is not looked at.
    void runDaemonManager();
    bool isQueryComplete() override { return *m_isQueryComplete; }
    bool isQueryForDeviceStatus() override { return m_isQueryForDeviceStatus; }
    // Posts {"Command": "ENABLE_STATE"} on the channel.
    void notifyDaemonManagerForDeviceStatus(const DistributedNotificationName& channel);

    // Listening to both services' replies while only the basic window is loaded.
    void addObserverIfBasicMode() override;
    void removeObserverIfNotBasic() override;
    // Listens when the preferences open the basic window.
    void checkForObserverStatusForBothModes();
    // Scan/fax replies count only while a query is outstanding; screen-print replies always.
    void notificationReceiver_Basic(const DistributedNotification& notification);
    void notificationReceiveFromScrPrtMon_Basic(const DistributedNotification& notification);

    // The exit exchange: listens to the daemon manager's answers on notifyName, posts the object there and
    // takes the answers for 32 one-second slices (by the clock seam) while the main loop runs.
    static void exitDaemon(const QString& object, const DistributedNotificationName& notifyName);
    // "EXIT" (this process's own post, or the daemon manager's answer) removes the login item; any other
    // answer terminates the application.
    static void notifyCallback(const DistributedNotification& notification);
    static void addEntryInloginwindowplist(const QString& path);
    static void deleteEntryFromloginwindowplist(const QString& path);

    bool isAllDevicesEnabled() const { return m_isAllDevicesEnabled; }
    int actionStatus() const { return m_actionStatus; }
    QStringList statusArray() const { return m_statusArray; }
    bool isAddedObserver() const { return m_isAddedObserver; }

private:
    void startQuitGuard();

    bool m_isAllDevicesEnabled = false;
    int m_actionStatus = kModeLaunch;
    bool m_isQueryForDeviceStatus = false;
    // Shared with the quit guard, which may outlive a query.
    std::shared_ptr<std::atomic<bool>> m_isQueryComplete;
    QStringList m_statusArray;
    bool m_isAddedObserver = false;
    DistributedNotificationCenter* m_observedCenter = nullptr;
};
