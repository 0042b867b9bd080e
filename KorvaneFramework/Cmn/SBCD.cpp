/*
 * Packs dial characters into nibbles and back through one table, where a character's index is its
 * code. The string methods check the output size first, then work through the single-character
 * ones.
 */
#include "KorvaneFramework/Cmn/SBCD.h"

namespace KorvaneFramework::Common {

bool SBCD::char2LowBcdNibble(char character, uint8_t& nibble)
{
    // All sixteen entries, the terminator of the table being code 15.
    for (uint8_t code = 0; code < 16; ++code) {
        if (m_bcd_codes[code] == character) {
            nibble = code;
            return true;
        }
    }
    return false;
}

bool SBCD::char2Bcd(char character, bool high, uint8_t& byte)
{
    uint8_t code = 0;
    if (!char2LowBcdNibble(character, code))
        return false;
    byte |= high ? lowNibble2High(code) : code;
    return true;
}

bool SBCD::charString2BcdString(const char* text, uint32_t count, uint8_t* out, uint32_t outSize)
{
    // Widened to 64 bits so that the largest count cannot wrap to 0 and pass the check.
    if ((uint64_t(count) + 1) / 2 > outSize)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        // Clears each byte before its high nibble, because char2Bcd only ORs.
        if (i % 2 == 0)
            out[i / 2] = 0;
        if (!char2Bcd(text[i], i % 2 == 0, out[i / 2]))
            return false;
    }
    // "123" becomes 0x12 0x3F.
    if (count % 2)
        out[count / 2] |= 0x0F;
    return true;
}

void SBCD::Bcd2Char(uint8_t byte, char& first, char& second)
{
    first = m_bcd_codes[highNibble(byte)];
    second = m_bcd_codes[lowNibble(byte)];
}

bool SBCD::BcdString2CharString(const uint8_t* bytes, uint32_t count, char* out, uint32_t outSize)
{
    if (outSize < 2 * uint64_t(count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        Bcd2Char(bytes[i], out[2 * i], out[2 * i + 1]);
    return true;
}

} // namespace KorvaneFramework::Common
