#pragma once

#include "platform/core/NotificationName.h"

#include <QString>
#include <QVariantMap>

// What the shell asks of the daemon-manager control (TMXDaemonManagerSettings of the features). The bodies
// are the least behaviour: no outside daemon manager runs, so the application quits at once.
class TMXDaemonManagerControl
{
public:
    // Modes of manageDaemon and queryDaemon.
    static constexpr int kModeLaunch = 0;
    static constexpr int kModeServiceEnabled = 1;
    static constexpr int kModeServiceDisabled = 2;
    static constexpr int kModeQuit = 3;

    virtual ~TMXDaemonManagerControl() = default;

    // Mode 0 at the end of launching: listen to the services' replies, start the daemon manager.
    virtual void manageDaemon(int mode) { }
    virtual bool checkIfDaemonRunning() { return false; }
    // Asks the services for their state; mode 3 (quit) also starts the 8-second quit guard.
    virtual void queryDaemon(int mode) { }
    virtual bool isQueryComplete() { return true; }
    virtual bool isQueryForDeviceStatus() { return false; }
    // The reply to the state query: its name, object and user information.
    virtual void daemonManagerStatus(const DistributedNotificationName& name, const QString& object,
                                     const QVariantMap& userInfo)
    {
    }
    virtual void removeObserverIfNotBasic() { }
    // Listens to the services' replies as the basic window does (it opens in place of the advanced one).
    virtual void addObserverIfBasicMode() { }
};
