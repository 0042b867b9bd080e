/*
 * Keeps an object identifier both as dotted text and as an array of 32-bit numbers. Each
 * converting constructor derives one form from the other and throws when that fails, so a
 * constructed object has at least one number.
 */
#include "KorvaneFramework/Cmn/SSNMPOid.h"

#include "KorvaneFramework/Cmn/KFPrintf.h"

#include <algorithm>

namespace KorvaneFramework::SNMPSDK {

SSNMPOid::SSNMPOid(const TKFString& text) : m_text(text)
{
    if (stringOid2ByteOid(text, m_sub_ids, m_count) == 0)
        throw CreateFailedException();
}

SSNMPOid::SSNMPOid(const uint32_t* subIds, uint32_t count)
{
    // The converter refuses a null array or a zero count; the upper limit is checked here, ahead
    // of the copy into m_sub_ids.
    if (count > kMaxOidLength || !byteOid2StringOid(subIds, count, m_text))
        throw CreateFailedException();
    m_count = count;
    std::copy(subIds, subIds + count, m_sub_ids);
}

SSNMPOid::SSNMPOid(const SSNMPOid& other)
{
    *this = other;
}

SSNMPOid& SSNMPOid::operator=(const SSNMPOid& other)
{
    m_count = other.m_count;
    m_text = other.m_text;
    // Slots past m_count are not copied and may hold old numbers.
    std::copy(other.m_sub_ids, other.m_sub_ids + other.m_count, m_sub_ids);
    return *this;
}

uint32_t SSNMPOid::stringOid2ByteOid(const TKFString& text, uint32_t* subIds, uint32_t& count)
{
    count = 0;
    uint32_t found = 0;
    const char* p = text.c_str();
    if (!*p)
        return 0;
    // Each pass reads one number, then needs the end or a dot. "1.3.6" stores 1, 3 and 6 and
    // returns 3; a leading, doubled or trailing dot fails because a pass then starts without a
    // digit.
    for (;;) {
        if (*p < '0' || *p > '9' || found == kMaxOidLength)
            return 0;
        uint64_t value = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            value = value * 10 + uint64_t(*p - '0');
            // Testing after every digit keeps the 64-bit value from wrapping: 4294967295 passes,
            // 4294967296 is refused.
            if (value > 0xFFFFFFFFu)
                return 0;
        }
        subIds[found++] = uint32_t(value);
        if (*p == 0)
            break;
        if (*p++ != '.')
            return 0;
    }
    count = found;
    return count;
}

bool SSNMPOid::byteOid2StringOid(const uint32_t* subIds, uint32_t count, TKFString& text)
{
    if (count == 0 || !subIds)
        return false;
    // Ten digits and a dot per number at most.
    TKFString result;
    // The extra byte is for the closing null: three numbers reserve 34 bytes.
    if (!result.allocBuffer(count * 11 + 1))
        return false;
    char* out = result.data();
    size_t length = 0;
    for (uint32_t i = 0; i < count; ++i)
        length += size_t(KFStringRoutines::Snprintf(
            out + length, result.capacity() - length, i == 0 ? "%u" : ".%u", subIds[i]));
    // text is assigned only here, so a refused input or a failed allocation leaves it unchanged.
    text = result.c_str();
    return true;
}

} // namespace KorvaneFramework::SNMPSDK
