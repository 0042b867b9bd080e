#pragma once

#include "KorvaneFramework/Cmn/ISSNMPFunctor.h"
#include "KorvaneFramework/Cmn/SSNMPHost.h"

#include <list>

namespace KorvaneFramework::SNMPSDK {

using SSNMPHostList = std::list<SSNMPHost>;

// Collects the answering hosts into the caller's list, each once: per peer address when addressOnly is set,
// else per pair of peer address and local address. A later answer of a listed host adds nothing but a
// local address the entry lacked. Never asks to stop.
class SSNMPGetAllHostFunctor : public ISSNMPFunctor
{
public:
    SSNMPGetAllHostFunctor(SSNMPHostList& hosts, bool addressOnly);

    bool execute(const SSNMPHost& host) override;

private:
    SSNMPHostList& m_hosts;
    bool m_address_only;
};

} // namespace KorvaneFramework::SNMPSDK
