#pragma once

#include "KorvaneFramework/Cmn/SSNMPOidDesc.h"

namespace KorvaneFramework::SNMPSDK {

// Finds the description of one OID text (exact, case-sensitive) in a list.
class SSNMPOidDescEqualByNameFunctor
{
public:
    explicit SSNMPOidDescEqualByNameFunctor(const TKFString& oid) : m_oid(oid) { }

    bool operator()(const SSNMPOidDesc& desc) const
    {
        return desc.m_oid.compare(0, m_oid, ECaseSensitivity::Zero) == ECompareResult::Equal;
    }

private:
    const TKFString& m_oid;
};

} // namespace KorvaneFramework::SNMPSDK
