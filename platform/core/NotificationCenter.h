#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// One in-process notice: its name, the object that posted it (compared by address only) and its data.
struct Notification
{
    QString name;
    const void* object = nullptr;
    QVariantMap userInfo;
};

// The in-process notification centre. Delivery is synchronous, on the posting thread, in the order the
// observers were added. Safe to use from any thread; an observer may add or remove observers, or post,
// from inside its callback.
class NotificationCenter
{
public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Calls back for every notice named name (any name when empty) posted by object (any object when null)
    // until the owner is removed.
    void addObserver(const void* owner, const QString& name, const void* object, Callback callback);
    // Stops every callback of the owner; a post running on another thread may still finish its call.
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const QString& name);
    void postNotificationName(const QString& name, const void* object, const QVariantMap& userInfo = {});

private:
    struct Entry;

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
};
