/*
 * Carries named notices between observers in this process and, over D-Bus, other processes. A post
 * takes two paths: a queue that the event loop empties towards the own observers, and a signal for
 * everybody else. Adding an observer makes a bus match for its pair of name and sender; signals
 * for that pair come through a receiver object to receive, which picks the observers of the same
 * pair. One mutex guards the observers, the subscriptions and the queue, and is released before
 * callbacks run.
 */
#include "platform/core/DBusDistributedNotificationCenter.h"

#include "platform/core/DBusNotificationSubscription.h"
#include "platform/core/DBusPayload.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {

Q_LOGGING_CATEGORY(lcNotifications, "nexolt.notifications", QtInfoMsg)

// How long a new subscription waits for the bus to confirm it: the local bus answers at once.
constexpr int kMatchConfirmTimeoutMilliseconds = 2000;

// Debug lines name the notice; the payload only when it carries no password.
void logNotice(const char* direction, const QString& peer, const DistributedNotification& notification)
{
    // The password search walks the whole payload, so it is skipped when nothing would be printed.
    if (!lcNotifications().isDebugEnabled())
        return;
    if (DBusPayload::carriesPassword(notification.userInfo))
        qCDebug(lcNotifications) << direction << peer << notification.name << notification.object
                                 << "(payload withheld)";
    else
        qCDebug(lcNotifications) << direction << peer << notification.name << notification.object
                                 << notification.userInfo;
}

} // namespace

// Shared by the list and by a delivery under way, so an observer erased from the list lives until
// that delivery has finished with it.
struct DBusDistributedNotificationCenter::Observer
{
    // Compared with the pointer given to removeObserver, never dereferenced.
    const void* owner;
    DistributedNotificationName name;
    QString sender;
    Callback callback;
    // Cleared under the lock but read by deliver without it, hence atomic.
    std::atomic<bool> active{true};
};

DBusDistributedNotificationCenter::DBusDistributedNotificationCenter(const QDBusConnection& connection,
                                                                     QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_uniqueName(connection.baseService())
{
}

DBusDistributedNotificationCenter::~DBusDistributedNotificationCenter()
{
    std::lock_guard lock(m_mutex);
    for (auto& observer : m_observers)
        observer->active = false;
    // With no observer left, every subscription counts as unused and is disconnected by the next
    // call.
    m_observers.clear();
    unsubscribeUnused();
}

bool DBusDistributedNotificationCenter::isConnected() const
{
    return m_connection.isConnected();
}

bool DBusDistributedNotificationCenter::registerServiceName(const QString& busName)
{
    return m_connection.isConnected() && m_connection.registerService(busName);
}

// Own observers get userInfo as it was given, others get what toDBus makes of it: a QDateTime
// stays one here and arrives elsewhere as text.
void DBusDistributedNotificationCenter::postNotificationName(
    const DistributedNotificationName& name, const QString& object, const QVariantMap& userInfo)
{
    const DistributedNotification notification{name, object, userInfo};
    logNotice("post", m_uniqueName, notification);
    {
        std::lock_guard lock(m_mutex);
        m_ownPosts.push_back(notification);
    }
    // One queued call for each entry pushed: two posts make two calls, and each takes the oldest
    // entry. Being queued, a callback never runs inside the post itself, even on this object's own
    // thread.
    QMetaObject::invokeMethod(this, &DBusDistributedNotificationCenter::deliverNextOwnPost, Qt::QueuedConnection);
    // The post is already queued for the own observers, so they hear it without a bus too.
    if (!m_connection.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, kInterface, kMember);
    signal << name.wireName() << object << QVariant(DBusPayload::toDBus(userInfo));
    m_connection.send(signal);
}

// Does not look for duplicates: an owner added twice for the same name and sender is called twice
// for each notice.
void DBusDistributedNotificationCenter::addObserver(
    const void* owner, const DistributedNotificationName& name, const QString& sender, Callback callback)
{
    auto observer = std::make_shared<Observer>();
    observer->owner = owner;
    observer->name = name;
    observer->sender = sender;
    observer->callback = std::move(callback);
    std::lock_guard lock(m_mutex);
    m_observers.push_back(std::move(observer));
    subscribe({name.wireName(), sender});
}

void DBusDistributedNotificationCenter::removeObserver(const void* owner)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [owner](const std::shared_ptr<Observer>& observer) {
        if (observer->owner != owner)
            return false;
        // A delivery may already hold a copy of this pointer; the flag makes it skip the observer.
        observer->active = false;
        return true;
    });
    unsubscribeUnused();
}

void DBusDistributedNotificationCenter::removeObserver(const void* owner,
                                                       const DistributedNotificationName& name)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [owner, &name](const std::shared_ptr<Observer>& observer) {
        if (observer->owner != owner || observer->name != name)
            return false;
        observer->active = false;
        return true;
    });
    unsubscribeUnused();
}

bool DBusDistributedNotificationCenter::nameHasOwner(const QString& busName)
{
    const QDBusConnectionInterface* bus = m_connection.isConnected() ? m_connection.interface() : nullptr;
    if (!bus)
        return false;
    // An error reply counts as no owner.
    const QDBusReply<bool> reply = bus->isServiceRegistered(busName);
    return reply.isValid() && reply.value();
}

// Needs m_mutex held. A second observer of the same pair shares the existing match. Without a bus,
// or when the connect fails, nothing is recorded, so the next addObserver for the pair tries
// again.
void DBusDistributedNotificationCenter::subscribe(const SubscriptionKey& key)
{
    if (m_subscriptions.contains(key) || !m_connection.isConnected())
        return;
    // A delivery queued before this centre went away finds it gone.
    auto receiver = std::make_unique<DBusNotificationSubscription>(
        [self = QPointer(this), key](const QDBusMessage& message) {
            if (self)
                self->receive(key, message);
        });
    // An observer may be added from a worker thread, but the slot has to run on this object's
    // thread. Qt lets an object be moved only from the thread it lives on, so this happens here,
    // where it was just made.
    if (receiver->thread() != thread())
        receiver->moveToThread(thread());
    // The name is matched by the bus (first argument), so only the notices asked for cross the socket.
    if (!m_connection.connect(key.second, kObjectPath, kInterface, kMember, QStringList{key.first},
                              kSignature, receiver.get(), SLOT(handlePost(QDBusMessage))))
        return;
    // Recorded only once connected; on the return above, the receiver is deleted with its pointer.
    m_subscriptions.emplace(key, std::move(receiver));
    // The match goes to the bus without waiting; the bus reads one connection's messages in order, so once
    // it has answered a call sent after it, every notice posted from then on reaches this centre, the answer
    // to a request sent next among them.
    m_connection.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                     QStringLiteral("/org/freedesktop/DBus"),
                                                     QStringLiteral("org.freedesktop.DBus.Peer"),
                                                     QStringLiteral("Ping")),
                      QDBus::Block, kMatchConfirmTimeoutMilliseconds);
}

// Needs m_mutex held, and the observers already erased. A subscription stays while one observer
// still has both its name and its sender.
void DBusDistributedNotificationCenter::unsubscribeUnused()
{
    for (auto subscription = m_subscriptions.begin(); subscription != m_subscriptions.end();) {
        const SubscriptionKey& key = subscription->first;
        const bool used = std::any_of(m_observers.cbegin(), m_observers.cend(), [&key](const auto& o) {
            return o->name.wireName() == key.first && o->sender == key.second;
        });
        if (used) {
            ++subscription;
            continue;
        }
        // Taken out of the map's ownership, or the erase below would delete the receiver at once.
        DBusNotificationSubscription* receiver = subscription->second.release();
        // These must be the arguments subscribe connected with. The key lies inside the map entry,
        // so this comes before the erase.
        m_connection.disconnect(key.second, kObjectPath, kInterface, kMember, QStringList{key.first},
                                kSignature, receiver, SLOT(handlePost(QDBusMessage)));
        // A delivery may already be queued for it on its own thread.
        receiver->deleteLater();
        subscription = m_subscriptions.erase(subscription);
    }
}

void DBusDistributedNotificationCenter::deliverNextOwnPost()
{
    DistributedNotification notification;
    {
        std::lock_guard lock(m_mutex);
        if (m_ownPosts.empty())
            return;
        notification = std::move(m_ownPosts.front());
        m_ownPosts.pop_front();
    }
    deliverOwnPost(notification);
}

// Chooses by name alone: an observer that asked for one particular sender hears this process's own
// posts too.
void DBusDistributedNotificationCenter::deliverOwnPost(const DistributedNotification& notification)
{
    std::vector<std::shared_ptr<Observer>> receivers;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& observer : m_observers)
            if (observer->name == notification.name)
                receivers.push_back(observer);
    }
    deliver(notification, receivers);
}

// Runs once for each subscription a signal matches. If one observer listens to everybody and
// another to one sender, a signal from that sender arrives twice with different keys, and each
// call serves just the observer of its key.
void DBusDistributedNotificationCenter::receive(const SubscriptionKey& key, const QDBusMessage& message)
{
    // Own posts came back through the bus only because an observer listens to everybody; they were
    // delivered already.
    if (message.service() == m_uniqueName)
        return;
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != key.first)
        return;
    // A third argument that does not unpack to a map gives an empty userInfo.
    const DistributedNotification notification{
        DistributedNotificationName(key.first), arguments[1].toString(),
        DBusPayload::fromDBus(arguments[2]).toMap()};
    logNotice("receive", message.service(), notification);
    std::vector<std::shared_ptr<Observer>> receivers;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& observer : m_observers)
            if (observer->name == notification.name && observer->sender == key.second)
                receivers.push_back(observer);
    }
    deliver(notification, receivers);
}

// Works on a copy of the list made under the lock, so callbacks may change m_observers during the
// loop. They run in the order the observers were added.
void DBusDistributedNotificationCenter::deliver(const DistributedNotification& notification,
                                                const std::vector<std::shared_ptr<Observer>>& observers)
{
    // Outside the lock: a callback may observe, stop observing or post. One removed by an earlier callback
    // of the same notice is skipped.
    for (const auto& observer : observers)
        if (observer->active)
            observer->callback(notification);
}
