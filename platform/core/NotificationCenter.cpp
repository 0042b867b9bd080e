/*
 * Holds observer entries in one list behind a mutex and calls those that match a post. A post
 * gathers shared pointers to the matching entries under the lock and runs their callbacks after
 * releasing it, so an entry removed meanwhile stays alive until that post is done with it. Removal
 * also clears the entry's active flag, which the post tests right before each call.
 */
#include "platform/core/NotificationCenter.h"

#include <atomic>
#include <utility>

struct NotificationCenter::Entry
{
    Entry(const void* owner, QLatin1String name, std::type_index sender, const void* object, Delivery delivery)
        : owner(owner), name(name), sender(sender), object(object), delivery(std::move(delivery))
    { }

    const void* owner;
    QLatin1String name;
    std::type_index sender;
    const void* object;
    Delivery delivery;
    // Atomic because post() reads it without the lock while another thread may be removing the
    // entry.
    std::atomic<bool> active{true};
};

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Built on first use; the language makes this initialisation happen once even when threads
    // race to it.
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addEntry(const void* owner, QLatin1String name, std::type_index sender,
                                  const void* object, Delivery delivery)
{
    auto entry = std::make_shared<Entry>(owner, name, sender, object, std::move(delivery));
    std::lock_guard lock(m_mutex);
    m_entries.push_back(std::move(entry));
}

void NotificationCenter::removeObserver(const void* owner)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [owner](const std::shared_ptr<Entry>& entry) {
        if (entry->owner != owner)
            return false;
        // Erasing alone would not stop a post that has already gathered this entry.
        entry->active = false;
        return true;
    });
}

void NotificationCenter::removeEntries(const void* owner, QLatin1String name)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [owner, name](const std::shared_ptr<Entry>& entry) {
        if (entry->owner != owner || entry->name != name)
            return false;
        entry->active = false;
        return true;
    });
}

void NotificationCenter::post(QLatin1String name, std::type_index sender, const void* object,
                              const QVariantMap& userInfo)
{
    std::vector<std::shared_ptr<Entry>> receivers;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& entry : m_entries)
            if (entry->name == name && entry->sender == sender
                && (!entry->object || entry->object == object))
                receivers.push_back(entry);
    }
    // Callbacks run outside the lock, so they may observe or post themselves; one removed by an earlier
    // callback of this post is skipped.
    for (const auto& entry : receivers)
        if (entry->active)
            entry->delivery(object, userInfo);
}
