#pragma once

#include "platform/core/NotificationName.h"

#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

// One in-process notice as an observer receives it: its name, the object that posted it and its data.
template <typename Sender>
struct Notification
{
    NotificationName<Sender> name;
    const Sender* object = nullptr;
    QVariantMap userInfo;
};

// The in-process notification centre. Delivery is synchronous, on the posting thread, in the order the
// observers were added. Safe to use from any thread; an observer may add or remove observers, or post,
// from inside its callback.
class NotificationCenter
{
public:
    template <typename Sender>
    using Callback = std::function<void(const Notification<Sender>&)>;

    static NotificationCenter& defaultCenter();

    // Calls back for every notice named name posted by object (any object when null) until the owner is
    // removed. The owner is only a key for removing.
    template <typename Sender>
    void addObserver(const void* owner, NotificationName<Sender> name,
        std::type_identity_t<const Sender*> object, std::type_identity_t<Callback<Sender>> callback)
    {
        addEntry(owner, name.name(), typeid(Sender), object,
                 [name, callback = std::move(callback)](const void* sender, const QVariantMap& userInfo) {
                     // Entries match the sender type as well as the name, so the object is a Sender.
                     callback(Notification<Sender>{name, static_cast<const Sender*>(sender), userInfo});
                 });
    }
    // Stops every callback of the owner; a post running on another thread may still finish its call.
    void removeObserver(const void* owner);
    template <typename Sender>
    void removeObserver(const void* owner, NotificationName<Sender> name)
    {
        removeEntries(owner, name.name());
    }
    template <typename Sender>
    void postNotificationName(NotificationName<Sender> name, std::type_identity_t<const Sender*> object,
                              const QVariantMap& userInfo = {})
    {
        post(name.name(), typeid(Sender), object, userInfo);
    }

private:
    struct Entry;
    using Delivery = std::function<void(const void* object, const QVariantMap& userInfo)>;

    void addEntry(const void* owner, QLatin1String name, std::type_index sender, const void* object,
                  Delivery delivery);
    void removeEntries(const void* owner, QLatin1String name);
    void post(QLatin1String name, std::type_index sender, const void* object, const QVariantMap& userInfo);

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
};
