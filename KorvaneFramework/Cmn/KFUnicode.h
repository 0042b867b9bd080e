#pragma once

#include <array>
#include <cstdint>

// Conversions between UTF-8, UTF-16 and UTF-32. Each takes the begin and end of its source and target, moves
// both begin pointers to where it stopped and returns a result code. On an error the source points at the
// start of the character that could not be converted, and everything before it has been written.
namespace KorvaneFramework::Unicode {

using UTF8 = uint8_t;
using UTF16 = uint16_t;
using UTF32 = uint32_t;

namespace EConversionResult {
enum E : int {
    ConversionOK = 0,
    SourceExhausted = 1, // the source ends inside a character
    TargetExhausted = 2, // no room for the next character
    SourceIllegal = 3,   // malformed input, or a value that is not a Unicode scalar value (strict mode)
};
}

namespace EConversionFlags {
enum E : int {
    StrictConversion = 0,
    // A surrogate without its partner, or a code point value that Unicode does not allow, becomes U+FFFD.
    // Malformed UTF-8 stays an error.
    LenientConversion = 1,
};
}

// Continuation bytes that follow each UTF-8 lead byte (0 also for bytes that cannot lead).
inline constexpr std::array<uint8_t, 256> trailingBytesForUTF8 = [] {
    std::array<uint8_t, 256> table {};
    for (int b = 0xC0; b < 0xF8; ++b)
        table[b] = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    return table;
}();
// Bits of the lead byte of a UTF-8 sequence, by its total length.
inline constexpr UTF8 firstByteMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
// What the sum of a sequence's bytes, each shifted by 6 bits per following byte, exceeds its code point by,
// per count of continuation bytes.
inline constexpr UTF32 offsetsFromUTF8[4] = {0x00000000, 0x00003080, 0x000E2080, 0x03C82080};

EConversionResult::E ConvertUTF8toUTF16(const UTF8*& sourceStart, const UTF8* sourceEnd, UTF16*& targetStart,
    UTF16* targetEnd, EConversionFlags::E flags);
EConversionResult::E ConvertUTF16toUTF8(const UTF16*& sourceStart, const UTF16* sourceEnd,
    UTF8*& targetStart, UTF8* targetEnd, EConversionFlags::E flags);
EConversionResult::E ConvertUTF8toUTF32(const UTF8*& sourceStart, const UTF8* sourceEnd, UTF32*& targetStart,
    UTF32* targetEnd, EConversionFlags::E flags);
EConversionResult::E ConvertUTF32toUTF8(const UTF32*& sourceStart, const UTF32* sourceEnd,
    UTF8*& targetStart, UTF8* targetEnd, EConversionFlags::E flags);
EConversionResult::E ConvertUTF16toUTF32(const UTF16*& sourceStart, const UTF16* sourceEnd,
    UTF32*& targetStart, UTF32* targetEnd, EConversionFlags::E flags);
EConversionResult::E ConvertUTF32toUTF16(const UTF32*& sourceStart, const UTF32* sourceEnd,
    UTF16*& targetStart, UTF16* targetEnd, EConversionFlags::E flags);

// The same UTF-32 conversions on wide texts (one UTF-32 code unit per wchar_t).
EConversionResult::E ConvertUTF8toUTF32(const UTF8*& sourceStart, const UTF8* sourceEnd,
    wchar_t*& targetStart, wchar_t* targetEnd, EConversionFlags::E flags);
EConversionResult::E ConvertUTF32toUTF8(const wchar_t*& sourceStart, const wchar_t* sourceEnd,
    UTF8*& targetStart, UTF8* targetEnd, EConversionFlags::E flags);

// Whether the `length` bytes at source form exactly one legal UTF-8 character (length 1 to 4).
bool isLegalUTF8(const UTF8* source, int length);
// Whether a complete legal UTF-8 character starts at source and ends at or before sourceEnd.
bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd);

} // namespace KorvaneFramework::Unicode
