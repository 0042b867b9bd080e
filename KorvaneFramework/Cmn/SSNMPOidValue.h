#pragma once

#include "KorvaneFramework/Cmn/SDynamicBuffer.h"
#include "KorvaneFramework/Cmn/SSNMPOidDesc.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>
#include <map>

namespace KorvaneFramework::SNMPSDK {

// The answer for one object: the field that the description's type names holds the value, the others stay
// empty.
class SSNMPOidValue
{
public:
    SSNMPOidValue() = default;
    explicit SSNMPOidValue(const SSNMPOidDesc& desc);
    SSNMPOidValue(const SSNMPOidValue&) = default;
    SSNMPOidValue& operator=(const SSNMPOidValue&) = default;

    void setStrVal(const TKFString& value);
    void setIntVal(int32_t value);
    void setByteVal(const Common::SDynamicBuffer<unsigned char>& value);

    SSNMPOidDesc m_desc;
    TKFString m_str_value;
    Common::SDynamicBuffer<unsigned char> m_byte_value;
    int32_t m_int_value = 0;
};

// Answers by OID text.
using SSNMPOidValueMap = std::map<TKFString, SSNMPOidValue>;

} // namespace KorvaneFramework::SNMPSDK
