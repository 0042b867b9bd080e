#pragma once

#include "platform/core/DistributedNotificationCenter.h"

#include <QDBusConnection>
#include <QLatin1String>
#include <QObject>

#include <map>
#include <memory>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

class DBusNotificationSubscription;
class QDBusMessage;

// Distributed notifications on a D-Bus bus (the session bus in the application). Every notice is the signal
// Post(s name, s object, a{sv} userInfo) on kObjectPath with kInterface. An observer that names a sender
// bus name hears only the connection that owns that name: the bus daemon and Qt filter by the current
// owner. The process's own posts reach its own observers without the bus, each once.
class DBusDistributedNotificationCenter : public QObject, public DistributedNotificationCenter
{
public:
    static constexpr QLatin1String kObjectPath{"/com/korvane/DistributedNotifications"};
    static constexpr QLatin1String kInterface{"com.korvane.DistributedNotifications"};
    static constexpr QLatin1String kMember{"Post"};
    static constexpr QLatin1String kSignature{"ssa{sv}"};

    // Observers are called back on the thread this object lives on, from its event loop.
    explicit DBusDistributedNotificationCenter(const QDBusConnection& connection, QObject* parent = nullptr);
    ~DBusDistributedNotificationCenter() override;

    bool isConnected() const;
    // Takes the bus name for this process (the outside services own theirs); false when another process
    // holds it, or without a bus. Blocks for one round trip.
    bool registerServiceName(const QString& busName);

    void postNotificationName(const DistributedNotificationName& name, const QString& object,
                              const QVariantMap& userInfo) override;
    void addObserver(const void* owner, const DistributedNotificationName& name, const QString& sender,
                     Callback callback) override;
    void removeObserver(const void* owner) override;
    void removeObserver(const void* owner, const DistributedNotificationName& name) override;
    bool nameHasOwner(const QString& busName) override;

private:
    struct Observer;
    using SubscriptionKey = std::pair<QString, QString>; // wire name, sender bus name

    void subscribe(const SubscriptionKey& key);
    void unsubscribeUnused();
    void deliverOwnPost(const DistributedNotification& notification);
    // The oldest own post waiting for delivery (m_ownPosts).
    void deliverNextOwnPost();
    void receive(const SubscriptionKey& key, const QDBusMessage& message);
    void deliver(const DistributedNotification& notification,
                 const std::vector<std::shared_ptr<Observer>>& observers);

    QDBusConnection m_connection;
    QString m_uniqueName;
    std::mutex m_mutex;
    // Own posts waiting for the main thread, under m_mutex: a worker may post, and a thread checker sees
    // this lock, where it cannot see into Qt's event queue.
    std::deque<DistributedNotification> m_ownPosts;
    std::vector<std::shared_ptr<Observer>> m_observers;
    std::map<SubscriptionKey, std::unique_ptr<DBusNotificationSubscription>> m_subscriptions;
};
