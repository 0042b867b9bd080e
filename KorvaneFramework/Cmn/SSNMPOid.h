#pragma once

#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstdint>

namespace KorvaneFramework::SNMPSDK {

// A numeric OID with its text.
class SSNMPOid
{
public:
    class CreateFailedException
    { };

    // Only a target for assignment.
    SSNMPOid() = default;
    // Throws CreateFailedException unless text is plain dotted decimal ("1.3.6.1.2.1.1.5.0").
    explicit SSNMPOid(const TKFString& text);
    // Throws CreateFailedException for a count of 0 or above the limit.
    SSNMPOid(const uint32_t* subIds, uint32_t count);
    SSNMPOid(const SSNMPOid& other);
    SSNMPOid& operator=(const SSNMPOid& other);

    // The count of sub-identifiers written into subIds (room for kMaxOidLength), 0 when text is not plain
    // dotted decimal: no leading or trailing dot, no empty part, digits only, each part a 32-bit number.
    static uint32_t stringOid2ByteOid(const TKFString& text, uint32_t* subIds, uint32_t& count);
    // The numbers in decimal joined by "."; false for a count of 0.
    static bool byteOid2StringOid(const uint32_t* subIds, uint32_t count, TKFString& text);

    uint32_t getCount() const { return m_count; }
    const uint32_t* getSubIds() const { return m_sub_ids; }
    const TKFString& getText() const { return m_text; }

private:
    uint32_t m_count = 0;
    uint32_t m_sub_ids[kMaxOidLength] = {};
    TKFString m_text;
};

} // namespace KorvaneFramework::SNMPSDK
