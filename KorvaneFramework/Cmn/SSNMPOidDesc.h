#pragma once

#include "KorvaneFramework/Cmn/STypes.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <vector>

namespace KorvaneFramework::SNMPSDK {

// One object a request asks for: its dotted OID text without a leading dot ("1.3.6.1.2.1.1.5.0") and the
// form its value is wanted in.
class SSNMPOidDesc
{
public:
    enum OidValueType { OVT_STRING = 0, OVT_BYTE_BUFFER = 1, OVT_INTEGER = 2 };

    SSNMPOidDesc() = default;
    SSNMPOidDesc(const TKFString& oid, OidValueType type);
    SSNMPOidDesc(const Common::STypes::AChar* oid, OidValueType type);
    SSNMPOidDesc(const SSNMPOidDesc&) = default;
    SSNMPOidDesc& operator=(const SSNMPOidDesc&) = default;

    TKFString m_oid;
    OidValueType m_type = OVT_STRING;
};

using SSNMPOidDescList = std::vector<SSNMPOidDesc>;

} // namespace KorvaneFramework::SNMPSDK
