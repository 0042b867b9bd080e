/*
 * Turns a list of OID texts into one synchronous GET through the framework and hands back the raw
 * value bytes keyed by OID text, while constructor and destructor bracket the use of the library's
 * process-wide state.
 */
#include "model/TMXSNMPGet.h"

#include "model/TMXConstants.h"
#include "model/TMXNetAddress.h"

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SSNMP.h"

#include <atomic>

using namespace KorvaneFramework::SNMPSDK;

namespace {

std::atomic<quint64> gRequestCount {0};

} // namespace

TMXSNMPGet::TMXSNMPGet()
{
    SSNMP::Initialize();
}

TMXSNMPGet::~TMXSNMPGet()
{
    SSNMP::Deinitialize();
}

std::optional<TMXSNMPGet::Answer> TMXSNMPGet::request(
    const QString& address, const QList<QByteArray>& oids, int timeoutMs)
{
    if (!TMXNetAddress::isNetworkAddress(address) || oids.isEmpty())
        return std::nullopt;
    SSNMPOidDescList descriptions;
    for (const QByteArray& oid : oids)
        descriptions.emplace_back(oid.constData(), SSNMPOidDesc::OVT_BYTE_BUFFER);
    SSNMP snmp(KorvaneFramework::TKFString(kDefaultCommunity), SSNMP::IU_ALL_INTERFACES);
    SSNMPOidValueMap answers;
    // Counted before the exchange, so a request that brings no answer is included, while one
    // refused for its address or its empty list is not.
    ++gRequestCount;
    if (!snmp.requestSync(address.toUtf8().constData(), descriptions, answers, uint32_t(timeoutMs)))
        return std::nullopt;
    Answer answer;
    for (const auto& [oid, value] : answers) {
        const auto* bytes = reinterpret_cast<const char*>(value.m_byte_value.getConstPtr(0));
        // The explicit size keeps zero bytes inside a value, which a text conversion would cut at
        // the first one.
        answer.insert(
            QByteArray(oid.c_str()), QByteArray(bytes ? bytes : "", qsizetype(value.m_byte_value.size())));
    }
    return answer;
}

quint64 TMXSNMPGet::requestCount()
{
    return gRequestCount.load();
}
