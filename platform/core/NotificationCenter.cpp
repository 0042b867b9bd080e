#include "platform/core/NotificationCenter.h"

#include <atomic>

struct NotificationCenter::Entry
{
    const void* owner;
    QString name;
    const void* object;
    Callback callback;
    std::atomic<bool> active{true};
};

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* owner, const QString& name, const void* object,
                                     Callback callback)
{
    auto entry = std::make_shared<Entry>();
    entry->owner = owner;
    entry->name = name;
    entry->object = object;
    entry->callback = std::move(callback);
    std::lock_guard lock(m_mutex);
    m_entries.push_back(std::move(entry));
}

void NotificationCenter::removeObserver(const void* owner)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [owner](const std::shared_ptr<Entry>& entry) {
        if (entry->owner != owner)
            return false;
        entry->active = false;
        return true;
    });
}

void NotificationCenter::removeObserver(const void* owner, const QString& name)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [owner, &name](const std::shared_ptr<Entry>& entry) {
        if (entry->owner != owner || entry->name != name)
            return false;
        entry->active = false;
        return true;
    });
}

void NotificationCenter::postNotificationName(const QString& name, const void* object,
                                              const QVariantMap& userInfo)
{
    std::vector<std::shared_ptr<Entry>> receivers;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& entry : m_entries)
            if ((entry->name.isEmpty() || entry->name == name)
                && (!entry->object || entry->object == object))
                receivers.push_back(entry);
    }
    const Notification notification{name, object, userInfo};
    // Callbacks run outside the lock, so they may observe or post themselves; one removed by an earlier
    // callback of this post is skipped.
    for (const auto& entry : receivers)
        if (entry->active)
            entry->callback(notification);
}
