/*
 * Merges each answering host into the caller's list by a linear search; the list is held by
 * reference and must outlive the functor.
 */
#include "KorvaneFramework/Cmn/SSNMPGetAllHostFunctor.h"

#include "KorvaneFramework/Cmn/SSNMPHostEqualFunctor.h"

#include <algorithm>

namespace KorvaneFramework::SNMPSDK {

SSNMPGetAllHostFunctor::SSNMPGetAllHostFunctor(SSNMPHostList& hosts, bool addressOnly)
    : m_hosts(hosts), m_address_only(addressOnly)
{ }

bool SSNMPGetAllHostFunctor::execute(const SSNMPHost& host)
{
    // Without m_address_only a match already has the same local address, so the fill below can act
    // only when peer addresses alone are compared.
    const auto found = std::find_if(m_hosts.begin(), m_hosts.end(),
        SSNMPHostEqualFunctor(host.m_address, host.m_local_address, m_address_only));
    if (found == m_hosts.end())
        m_hosts.push_back(host);
    else if (found->m_local_address.empty() && !host.m_local_address.empty())
        found->m_local_address = host.m_local_address;
    return false;
}

} // namespace KorvaneFramework::SNMPSDK
