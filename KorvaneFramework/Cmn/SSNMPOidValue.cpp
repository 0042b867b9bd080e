/*
 * Keeps the answer for one object in a single form. Each setter fills one value field, empties the
 * other two and changes the description's type to match, so the type tells which field to read.
 */
#include "KorvaneFramework/Cmn/SSNMPOidValue.h"

namespace KorvaneFramework::SNMPSDK {

SSNMPOidValue::SSNMPOidValue(const SSNMPOidDesc& desc) : m_desc(desc)
{ }

void SSNMPOidValue::setStrVal(const TKFString& value)
{
    m_str_value = value;
    m_byte_value.clear();
    m_int_value = 0;
    m_desc.m_type = SSNMPOidDesc::OVT_STRING;
}

void SSNMPOidValue::setIntVal(int32_t value)
{
    m_str_value.clear();
    m_byte_value.clear();
    m_int_value = value;
    m_desc.m_type = SSNMPOidDesc::OVT_INTEGER;
}

void SSNMPOidValue::setByteVal(const Common::SDynamicBuffer<unsigned char>& value)
{
    m_str_value.clear();
    m_byte_value = value;
    m_int_value = 0;
    m_desc.m_type = SSNMPOidDesc::OVT_BYTE_BUFFER;
}

} // namespace KorvaneFramework::SNMPSDK
