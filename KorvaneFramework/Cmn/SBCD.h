#pragma once

#include <cstdint>

namespace KorvaneFramework::Common {

// Packed BCD of dial strings: two codes per byte, high nibble first. Codes 0 to 9 are the digits, then "*",
// "#", blank, "-", "+" and, as code 15, the NUL character that fills out an odd-length string.
class SBCD
{
public:
    // ORs the character's code into the high or low nibble of byte; false, byte unchanged, for no code.
    static bool char2Bcd(char character, bool high, uint8_t& byte);
    static bool char2LowBcdNibble(char character, uint8_t& nibble);
    // count characters into (count + 1) / 2 bytes; an odd count ends in the filler code. False when out is
    // too small or a character has no code (the bytes before it stay written).
    static bool charString2BcdString(const char* text, uint32_t count, uint8_t* out, uint32_t outSize);
    static void Bcd2Char(uint8_t byte, char& first, char& second);
    // Two characters per byte, no terminator added (the filler comes out as NUL); false when outSize is
    // below 2 * count.
    static bool BcdString2CharString(const uint8_t* bytes, uint32_t count, char* out, uint32_t outSize);
    static uint8_t Bcd2Number(uint8_t byte) { return uint8_t(highNibble(byte) * 10 + lowNibble(byte)); }

    static uint8_t highNibble(uint8_t byte) { return uint8_t(byte >> 4); }
    static uint8_t secondNibble(uint8_t byte) { return uint8_t(byte >> 4); }
    static uint8_t lowNibble(uint8_t byte) { return uint8_t(byte & 0x0F); }
    static uint8_t firstNibble(uint8_t byte) { return uint8_t(byte & 0x0F); }
    static uint8_t lowNibble2High(uint8_t byte) { return uint8_t(byte << 4); }
    static uint8_t lowNibble2Second(uint8_t byte) { return uint8_t((byte << 4) & 0xF0); }
    static uint8_t lowNibble2First(uint8_t byte) { return byte; }

private:
    static constexpr char m_bcd_codes[17] = "0123456789*# -+";
};

} // namespace KorvaneFramework::Common
