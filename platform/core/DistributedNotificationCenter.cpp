#include "platform/core/DistributedNotificationCenter.h"

#include <atomic>

namespace {

class NullDistributedNotificationCenter : public DistributedNotificationCenter
{
public:
    void postNotificationName(const QString&, const QString&, const QVariantMap&) override { }
};

NullDistributedNotificationCenter gNullCenter;
std::atomic<DistributedNotificationCenter*> gInstalled{nullptr};

} // namespace

DistributedNotificationCenter& DistributedNotificationCenter::defaultCenter()
{
    DistributedNotificationCenter* installed = gInstalled.load();
    return installed ? *installed : gNullCenter;
}

void DistributedNotificationCenter::install(DistributedNotificationCenter* center)
{
    gInstalled = center;
}
