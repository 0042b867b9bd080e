#pragma once

#include "KorvaneFramework/Cmn/SSNMPOidValue.h"
#include "KorvaneFramework/Cmn/STypes.h"
#include "KorvaneFramework/Cmn/TKFString.h"

namespace KorvaneFramework::SNMPSDK {

// One SNMP peer, the local address a request to it leaves from (empty: the system's choice), and its
// answers.
class SSNMPHost
{
public:
    SSNMPHost(const TKFString& address, const TKFString& localAddress);
    SSNMPHost(const Common::STypes::AChar* address, const Common::STypes::AChar* localAddress);
    SSNMPHost(const SSNMPHost&) = default;
    SSNMPHost& operator=(const SSNMPHost&) = default;
    virtual ~SSNMPHost() = default;

    // A copy of the answer for the OID text; false when there is none.
    bool getOidValue(const TKFString& oid, SSNMPOidValue& value) const;
    // Keeps an answer already held for the same text; true when the pair was added.
    bool addOidValue(const TKFString& oid, const SSNMPOidValue& value);

    TKFString m_address;
    // A second address of the same device, filled by discovery.
    TKFString m_alternate_address;
    TKFString m_local_address;
    SSNMPOidValueMap m_values;
};

} // namespace KorvaneFramework::SNMPSDK
