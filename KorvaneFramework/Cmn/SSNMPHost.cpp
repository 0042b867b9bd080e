/*
 * Keeps a peer's addresses together with its answers, which are stored and looked up by OID text.
 */
#include "KorvaneFramework/Cmn/SSNMPHost.h"

namespace KorvaneFramework::SNMPSDK {

SSNMPHost::SSNMPHost(const TKFString& address, const TKFString& localAddress)
    : m_address(address), m_local_address(localAddress)
{ }

SSNMPHost::SSNMPHost(const Common::STypes::AChar* address, const Common::STypes::AChar* localAddress)
    : m_address(address), m_local_address(localAddress)
{ }

bool SSNMPHost::getOidValue(const TKFString& oid, SSNMPOidValue& value) const
{
    const auto found = m_values.find(oid);
    if (found == m_values.end())
        return false;
    // Written only on a hit, so what the caller had in value survives a miss.
    value = found->second;
    return true;
}

bool SSNMPHost::addOidValue(const TKFString& oid, const SSNMPOidValue& value)
{
    // emplace leaves an existing entry alone and reports false, so the first answer for a text
    // wins.
    return m_values.emplace(oid, value).second;
}

} // namespace KorvaneFramework::SNMPSDK
