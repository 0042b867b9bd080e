#pragma once

#include "platform/core/NotificationName.h"

#include <QVariantMap>

#include <functional>

// One notice between processes: its name, an object text (often empty) and a dictionary.
struct DistributedNotification
{
    DistributedNotificationName name;
    QString object;
    QVariantMap userInfo;
};

// Notices between processes: to and from the maker's outside services. The default centre is the session
// bus's (DBusDistributedNotificationCenter); a process without an application object, or a test, installs
// another, or gets one that drops every notice.
class DistributedNotificationCenter
{
public:
    using Callback = std::function<void(const DistributedNotification&)>;

    virtual ~DistributedNotificationCenter() = default;

    // Sends the notice to every process that listens for its name, and to this process's own observers of
    // it. Any thread; never blocks for an answer and reports nothing: a notice that nobody receives is not
    // detected.
    virtual void postNotificationName(const DistributedNotificationName& name, const QString& object,
                                      const QVariantMap& userInfo)
        = 0;

    // Calls back, on the centre's thread (the main thread) from its event loop, for every notice named name
    // that this process posts, or that the connection owning the bus name `sender` posts (anybody when
    // sender is empty), until the owner is removed. The base centre observes nothing.
    virtual void addObserver(const void* owner, const DistributedNotificationName& name,
                             const QString& sender, Callback callback);
    virtual void removeObserver(const void* owner);
    virtual void removeObserver(const void* owner, const DistributedNotificationName& name);

    // True when some process holds the bus name (the outside services own theirs). Blocks for one round
    // trip to the bus; false without a bus.
    virtual bool nameHasOwner(const QString& busName);

    // The installed centre; else the session bus's, made on first use for the application object's thread;
    // else (no application object) one that drops every notice.
    static DistributedNotificationCenter& defaultCenter();
    // Installs a centre for the whole process (not owned); nullptr restores the default.
    static void install(DistributedNotificationCenter* center);
};
