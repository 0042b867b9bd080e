/*
 * Builds the description of a requested object from either form of OID text, without checking its
 * syntax.
 */
#include "KorvaneFramework/Cmn/SSNMPOidDesc.h"

namespace KorvaneFramework::SNMPSDK {

SSNMPOidDesc::SSNMPOidDesc(const TKFString& oid, OidValueType type) : m_oid(oid), m_type(type)
{ }

SSNMPOidDesc::SSNMPOidDesc(const Common::STypes::AChar* oid, OidValueType type) : m_oid(oid), m_type(type)
{ }

} // namespace KorvaneFramework::SNMPSDK
