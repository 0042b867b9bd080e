#pragma once

#include "KorvaneFramework/Cmn/SSNMPOid.h"

#include <cstdint>
#include <memory>

struct snmp_pdu;

namespace KorvaneFramework::SNMPSDK {

class SSNMPSession;

namespace Inner {
class SSNMPPDUImpl;
}

// A net-snmp PDU and the OIDs added to it, in order. The PDU is freed with the object unless it was handed
// to the library, which frees what it is given.
class SSNMPPDU
{
public:
    class CreateFailedException
    { };
    // The PDU type code (kPDUTypeGet).
    using Type = int;

    // No PDU yet: a holder for a response.
    explicit SSNMPPDU(SSNMPSession& session);
    // Throws CreateFailedException when the library cannot make the PDU.
    SSNMPPDU(SSNMPSession& session, Type type);
    ~SSNMPPDU();
    SSNMPPDU(const SSNMPPDU&) = delete;
    SSNMPPDU& operator=(const SSNMPPDU&) = delete;

    // Adds a binding of the OID with a NULL value.
    bool addNullValue(const SSNMPOid& oid);
    uint32_t getNullValueCount() const;
    bool getNullValue(uint32_t index, SSNMPOid& oid) const;

    // A PDU with at least one binding.
    bool isValid() const;
    snmp_pdu* getPDU();
    const snmp_pdu* getConstPDU() const;
    // Where a synchronous exchange puts its response.
    snmp_pdu** get2PDU();
    // The library took the PDU: forget it without freeing it.
    void handedToLibrary();
    // Frees the PDU now.
    void close();

private:
    std::unique_ptr<Inner::SSNMPPDUImpl> m_impl;
};

} // namespace KorvaneFramework::SNMPSDK
