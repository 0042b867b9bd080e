#include "model/TMXSNMPGet.h"

#include "model/TMXNetAddress.h"

#include <atomic>
#include <mutex>

namespace {

// The framework's SNMP state is one per process and not thread-safe.
std::mutex gSNMPMutex;
std::atomic<quint64> gRequestCount {0};

} // namespace

TMXSNMPGet::TMXSNMPGet()
{
    gSNMPMutex.lock();
}

TMXSNMPGet::~TMXSNMPGet()
{
    gSNMPMutex.unlock();
}

std::optional<TMXSNMPGet::Answer> TMXSNMPGet::request(
    const QString& address, const QList<QByteArray>& oids, int timeoutMs)
{
    if (!TMXNetAddress::isNetworkAddress(address) || oids.isEmpty())
        return std::nullopt;
    ++gRequestCount;
    return std::nullopt;
}

quint64 TMXSNMPGet::requestCount()
{
    return gRequestCount.load();
}
