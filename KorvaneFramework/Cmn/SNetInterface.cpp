/*
 * Stores the texts of one interface address as the caller gives them; the one-argument form leaves
 * name, netmask, network and broadcast empty.
 */
#include "KorvaneFramework/Cmn/SNetInterface.h"

namespace KorvaneFramework::NetSDK {

SNetInterface::SNetInterface(const TKFString& address) : m_address(address)
{ }

SNetInterface::SNetInterface(const TKFString& address, const TKFString& hostName, const TKFString& netmask,
    const TKFString& network, const TKFString& broadcast)
    : m_address(address), m_host_name(hostName), m_netmask(netmask), m_network(network),
      m_broadcast(broadcast)
{ }

} // namespace KorvaneFramework::NetSDK
