/*
 * Converts between UTF-8, UTF-16 and UTF-32 by passing one code point at a time from a source
 * decoder to a target encoder. The convert template joins any such pair, and the public functions
 * just choose the two. Decoders move the source only on success and yield no surrogate and nothing
 * above U+10FFFF, which is why the encoders do not check for them. Encoders test the space before
 * they write, so a character is stored whole or not at all.
 */
#include "KorvaneFramework/Cmn/KFUnicode.h"

namespace KorvaneFramework::Unicode {
namespace {

using Result = EConversionResult::E;

// Stands in for a surrogate or an out-of-range value when the conversion is not strict.
constexpr UTF32 kReplacementChar = 0xFFFD;
constexpr UTF32 kMaxLegalUTF32 = 0x10FFFF;

constexpr bool isSurrogate(UTF32 c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Whether the first `count` bytes at s can begin a legal character of `length` bytes (well-formed UTF-8:
// no overlong forms, no surrogates, nothing above U+10FFFF).
bool legalBytes(const UTF8* s, int count, int length)
{
    const UTF8 lead = s[0];
    if (length == 1)
        return lead < 0x80;
    // Leads below C2 are trailing bytes or could begin only overlong forms, and leads above F4
    // would pass U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4 || trailingBytesForUTF8[lead] + 1 != length)
        return false;
    // Checks just the bytes present, so count may be smaller than length for a character cut off
    // by the end of the input.
    for (int i = 1; i < count; ++i) {
        UTF8 low = 0x80;
        UTF8 high = 0xBF;
        // Four leads narrow the second byte: E0 A0 starts at U+0800 and F0 90 at U+10000, which
        // bars overlong forms; ED 9F ends at U+D7FF, before the surrogates; F4 8F ends at
        // U+10FFFF.
        if (i == 1) {
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
            else if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        if (s[i] < low || s[i] > high)
            return false;
    }
    return true;
}

struct Utf8
{
    using Unit = UTF8;

    // The flags are ignored: malformed UTF-8 stops the conversion in either mode and is not
    // replaced. The caller must make sure that at least one byte is left.
    static Result decode(const UTF8*& s, const UTF8* end, EConversionFlags::E, UTF32& ch)
    {
        const int length = trailingBytesForUTF8[*s] + 1;
        const auto available = end - s;
        // Tells a cut-off character from a wrong one: E2 82 at the end is SourceExhausted, so more
        // input may complete it, but E2 41 is SourceIllegal.
        if (available < length)
            return legalBytes(s, int(available), length) ? EConversionResult::SourceExhausted
                                                         : EConversionResult::SourceIllegal;
        if (!isLegalUTF8(s, length))
            return EConversionResult::SourceIllegal;
        // The bytes are summed with their marker bits, and the offset takes those out at once. E2
        // 82 AC sums to 934188; the markers of a three-byte form make up 925824, leaving 8364,
        // which is U+20AC.
        UTF32 sum = 0;
        for (int i = 0; i < length; ++i)
            sum = (sum << 6) + *s++;
        ch = sum - offsetsFromUTF8[length - 1];
        return EConversionResult::ConversionOK;
    }

    static bool encode(UTF32 ch, UTF8*& t, UTF8* end)
    {
        const int length = ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
        if (end - t < length)
            return false;
        // Fills from the last byte forward, six bits each, so that the lead's bits remain in ch.
        // U+20AC gives AC, then 82, and the 2 left over goes into the lead, E2.
        for (int i = length - 1; i > 0; --i) {
            t[i] = UTF8(0x80 | (ch & 0x3F));
            ch >>= 6;
        }
        t[0] = UTF8(ch | firstByteMark[length]);
        t += length;
        return true;
    }
};

struct Utf16
{
    using Unit = UTF16;

    static Result decode(const UTF16*& s, const UTF16* end, EConversionFlags::E flags, UTF32& ch)
    {
        const UTF32 first = *s;
        if (first >= 0xD800 && first <= 0xDBFF) {
            // A high surrogate at the very end may still get its partner, so it is SourceExhausted
            // in both modes and is not replaced.
            if (end - s < 2)
                return EConversionResult::SourceExhausted;
            const UTF32 second = s[1];
            if (second >= 0xDC00 && second <= 0xDFFF) {
                // D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = U+1F600.
                ch = ((first - 0xD800) << 10) + (second - 0xDC00) + 0x10000;
                s += 2;
                return EConversionResult::ConversionOK;
            }
        }
        // Reached by a low surrogate on its own and by a high one without a low one after it. One
        // unit is consumed, so the unit after it is decoded by itself.
        if (isSurrogate(first)) {
            if (flags == EConversionFlags::StrictConversion)
                return EConversionResult::SourceIllegal;
            ch = kReplacementChar;
        } else {
            ch = first;
        }
        ++s;
        return EConversionResult::ConversionOK;
    }

    static bool encode(UTF32 ch, UTF16*& t, UTF16* end)
    {
        if (ch < 0x10000) {
            if (end - t < 1)
                return false;
            *t++ = UTF16(ch);
            return true;
        }
        if (end - t < 2)
            return false;
        // The reverse of the decoding: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and
        // lower bits 0x200 give DE00.
        ch -= 0x10000;
        *t++ = UTF16(0xD800 + (ch >> 10));
        *t++ = UTF16(0xDC00 + (ch & 0x3FF));
        return true;
    }
};

// The unit type is a parameter so that wchar_t texts need no pointer cast.
template <typename U> struct Utf32
{
    using Unit = U;

    static Result decode(const U*& s, const U* end, EConversionFlags::E flags, UTF32& ch)
    {
        // As an unsigned value, a negative wchar_t lands above the maximum and is caught by the
        // range test.
        ch = UTF32(*s);
        if (isSurrogate(ch) || ch > kMaxLegalUTF32) {
            if (flags == EConversionFlags::StrictConversion)
                return EConversionResult::SourceIllegal;
            ch = kReplacementChar;
        }
        ++s;
        return EConversionResult::ConversionOK;
    }

    static bool encode(UTF32 ch, U*& t, U* end)
    {
        if (end - t < 1)
            return false;
        *t++ = U(ch);
        return true;
    }
};

// On failure source points at the character that was not converted and target just past the last
// one written, so a caller can supply more input or space and go on. An empty source is
// ConversionOK.
template <typename From, typename To>
Result convert(const typename From::Unit*& source, const typename From::Unit* sourceEnd,
    typename To::Unit*& target, typename To::Unit* targetEnd, EConversionFlags::E flags)
{
    while (source < sourceEnd) {
        const auto* start = source;
        UTF32 ch = 0;
        const Result result = From::decode(source, sourceEnd, flags, ch);
        if (result != EConversionResult::ConversionOK) {
            source = start;
            return result;
        }
        if (!To::encode(ch, target, targetEnd)) {
            // Needed because decode has already stepped over the character that found no space.
            source = start;
            return EConversionResult::TargetExhausted;
        }
    }
    return EConversionResult::ConversionOK;
}

} // namespace

// The length is tested before any byte is read; the caller vouches that length bytes are there.
bool isLegalUTF8(const UTF8* source, int length)
{
    return length >= 1 && length <= 4 && legalBytes(source, length, length);
}

// Judges the first character alone, and also fails when the range ends before that character does.
bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd)
{
    if (source >= sourceEnd)
        return false;
    const int length = trailingBytesForUTF8[*source] + 1;
    return sourceEnd - source >= length && isLegalUTF8(source, length);
}

// With a UTF-8 source, strict and lenient flags give the same result, as its decoder does not look
// at them.
EConversionResult::E ConvertUTF8toUTF16(const UTF8*& sourceStart, const UTF8* sourceEnd, UTF16*& targetStart,
    UTF16* targetEnd, EConversionFlags::E flags)
{
    return convert<Utf8, Utf16>(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

EConversionResult::E ConvertUTF16toUTF8(const UTF16*& sourceStart, const UTF16* sourceEnd,
    UTF8*& targetStart, UTF8* targetEnd, EConversionFlags::E flags)
{
    return convert<Utf16, Utf8>(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

EConversionResult::E ConvertUTF8toUTF32(const UTF8*& sourceStart, const UTF8* sourceEnd, UTF32*& targetStart,
    UTF32* targetEnd, EConversionFlags::E flags)
{
    return convert<Utf8, Utf32<UTF32>>(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

EConversionResult::E ConvertUTF32toUTF8(const UTF32*& sourceStart, const UTF32* sourceEnd,
    UTF8*& targetStart, UTF8* targetEnd, EConversionFlags::E flags)
{
    return convert<Utf32<UTF32>, Utf8>(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

EConversionResult::E ConvertUTF16toUTF32(const UTF16*& sourceStart, const UTF16* sourceEnd,
    UTF32*& targetStart, UTF32* targetEnd, EConversionFlags::E flags)
{
    return convert<Utf16, Utf32<UTF32>>(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

// Lenient mode writes one replacement unit for each bad value; characters from U+10000 up take two
// target units.
EConversionResult::E ConvertUTF32toUTF16(const UTF32*& sourceStart, const UTF32* sourceEnd,
    UTF16*& targetStart, UTF16* targetEnd, EConversionFlags::E flags)
{
    return convert<Utf32<UTF32>, Utf16>(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

EConversionResult::E ConvertUTF8toUTF32(const UTF8*& sourceStart, const UTF8* sourceEnd,
    wchar_t*& targetStart, wchar_t* targetEnd, EConversionFlags::E flags)
{
    return convert<Utf8, Utf32<wchar_t>>(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

EConversionResult::E ConvertUTF32toUTF8(const wchar_t*& sourceStart, const wchar_t* sourceEnd,
    UTF8*& targetStart, UTF8* targetEnd, EConversionFlags::E flags)
{
    return convert<Utf32<wchar_t>, Utf8>(sourceStart, sourceEnd, targetStart, targetEnd, flags);
}

} // namespace KorvaneFramework::Unicode
