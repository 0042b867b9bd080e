/*
 * Chooses the centre that a process posts through. defaultCenter() asks for the installed one
 * first, then for the session bus's, which is made once under a lock, and falls back to a centre
 * that does nothing. The base class's observer methods are empty, so a centre that only sends need
 * not override them.
 */
#include "platform/core/DistributedNotificationCenter.h"

#include "platform/core/DBusDistributedNotificationCenter.h"

#include <QCoreApplication>

#include <atomic>
#include <mutex>

namespace {

class NullDistributedNotificationCenter : public DistributedNotificationCenter
{
public:
    void postNotificationName(
        const DistributedNotificationName&, const QString&, const QVariantMap&) override
    {
    }
};

NullDistributedNotificationCenter gNullCenter;
std::atomic<DistributedNotificationCenter*> gInstalled{nullptr};

DistributedNotificationCenter* sessionBusCenter()
{
    static std::mutex mutex;
    static DistributedNotificationCenter* center = nullptr;
    std::lock_guard lock(mutex);
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object nothing is remembered, so a later call can still make the
    // centre once there is one.
    if (!center && application) {
        // Kept to the end of the process: workers may still post while statics are destroyed.
        auto* busCenter = new DBusDistributedNotificationCenter(QDBusConnection::sessionBus());
        // The first use may come from a worker thread, whose event loop may never run or may end
        // early.
        busCenter->moveToThread(application->thread());
        center = busCenter;
    }
    return center;
}

} // namespace

void DistributedNotificationCenter::addObserver(
    const void*, const DistributedNotificationName&, const QString&, Callback)
{
}

void DistributedNotificationCenter::removeObserver(const void*) { }

void DistributedNotificationCenter::removeObserver(const void*, const DistributedNotificationName&) { }

bool DistributedNotificationCenter::nameHasOwner(const QString&)
{
    return false;
}

DistributedNotificationCenter& DistributedNotificationCenter::defaultCenter()
{
    if (DistributedNotificationCenter* installed = gInstalled.load())
        return *installed;
    DistributedNotificationCenter* center = sessionBusCenter();
    return center ? *center : gNullCenter;
}

void DistributedNotificationCenter::install(DistributedNotificationCenter* center)
{
    // The centre replaced here is not deleted, and the new one must outlive its use by every
    // thread.
    gInstalled = center;
}
