/*
 * Compares, searches and parses NUL-terminated texts. The narrow forms lean on the C library, with
 * results reduced to -1, 0 or 1, while the wide comparisons and the wide case-insensitive search
 * are loops written here. Unbounded wide comparisons reuse the bounded loops with the largest
 * count, so the NUL ends them. The number routines share one digit parser that accumulates in 64
 * bits and checks the 32-bit limits as it goes.
 */
#include "KorvaneFramework/Cmn/KFStringRoutines.h"

#include <cstring>
#include <cwchar>
#include <strings.h>
#include <type_traits>
#include <wctype.h>

namespace KorvaneFramework::KFStringRoutines {
namespace {

// The C comparisons promise just the sign of their result, not its size; this reduces it to
// exactly -1, 0 or 1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Going through the unsigned type makes a negative wchar_t compare as a large value, above
// ordinary characters.
template <typename CharT> int compareExact(const CharT* a, const CharT* b, size_t n)
{
    using Unit = std::make_unsigned_t<CharT>;
    for (size_t i = 0; i < n; ++i) {
        const Unit x = Unit(a[i]);
        const Unit y = Unit(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
        // Both texts end here, as x equals y. Without this stop a count of SIZE_MAX would read
        // past the terminators.
        if (x == 0)
            break;
    }
    return 0;
}

int compareWideInsensitive(const wchar_t* a, const wchar_t* b, size_t n)
{
    // Tested before the null checks, so two null texts are equal.
    if (a == b)
        return 0;
    if (!a)
        return 1;
    if (!b)
        return -1;
    for (size_t i = 0; i < n; ++i) {
        const wint_t x = towlower(wint_t(a[i]));
        const wint_t y = towlower(wint_t(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            break;
    }
    return 0;
}

// Returns false for bad input and leaves value partly built, so callers use it after true alone.
// The limits are the largest magnitudes accepted without and with a minus sign. A lone "-" read up
// to its NUL has no digits and counts as 0.
template <typename CharT>
bool parseDigits(const CharT* text, uint32_t length, uint32_t base, bool allowSign, uint64_t limit,
    uint64_t negativeLimit, uint64_t& value, bool& negative)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    if (!text || base == 0 || base > 16)
        return false;
    uint32_t i = 0;
    negative = allowSign && text[0] == '-';
    if (negative)
        ++i;
    const uint64_t max = negative ? negativeLimit : limit;
    value = 0;
    // With a length given, a NUL inside it is not an end but a bad character, and fails the parse.
    for (; length == 0 ? text[i] != 0 : i < length; ++i) {
        const CharT c = text[i];
        // The range test comes first because strchr narrows its argument to char: the wide
        // character 0x131 would otherwise match "1". It also keeps out NUL, which strchr would
        // find at the end of the list.
        const char* digit = c > 0 && c < 0x80 ? std::strchr(kDigits, int(c)) : nullptr;
        if (!digit || !*digit)
            return false;
        // A digit is not checked against the base: "1A" in base 10 gives 1 * 10 + 10 = 20.
        value = value * base + uint64_t(digit - kDigits);
        // Checking after each digit keeps value within 32 bits before the next step, so the 64-bit
        // product cannot overflow.
        if (value > max)
            return false;
    }
    return true;
}

template <typename CharT> uint32_t toUInt32(const CharT* text, uint32_t length, uint32_t base)
{
    uint64_t value = 0;
    bool negative = false;
    return parseDigits(text, length, base, false, UINT32_MAX, 0, value, negative) ? uint32_t(value) : 0;
}

template <typename CharT> int32_t toSInt32(const CharT* text, uint32_t length, uint32_t base)
{
    uint64_t value = 0;
    bool negative = false;
    // The negative side reaches one further: "-2147483648" is accepted, while "2147483648" gives
    // 0.
    if (!parseDigits(text, length, base, true, INT32_MAX, uint64_t(INT32_MAX) + 1, value, negative))
        return 0;
    // Negated in 64 bits, since 2147483648 itself does not fit int32_t.
    return negative ? int32_t(-int64_t(value)) : int32_t(value);
}

} // namespace

int CompareCaseSensitive(const char* a, const char* b)
{
    return sign(std::strcmp(a, b));
}

int CompareCaseSensitive(const char* a, const char* b, size_t n)
{
    return sign(std::strncmp(a, b, n));
}

int CompareCaseSensitive(const wchar_t* a, const wchar_t* b)
{
    return compareExact(a, b, SIZE_MAX);
}

int CompareCaseSensitive(const wchar_t* a, const wchar_t* b, size_t n)
{
    return compareExact(a, b, n);
}

int CompareCaseInsensitive(const char* a, const char* b)
{
    return sign(::strcasecmp(a, b));
}

int CompareCaseInsensitive(const char* a, const char* b, size_t n)
{
    return sign(::strncasecmp(a, b, n));
}

int CompareCaseInsensitive(const wchar_t* a, const wchar_t* b)
{
    return compareWideInsensitive(a, b, SIZE_MAX);
}

int CompareCaseInsensitive(const wchar_t* a, const wchar_t* b, size_t n)
{
    return compareWideInsensitive(a, b, n);
}

int Compare(const char* a, const char* b, ECaseSensitivity::E cs)
{
    return cs == ECaseSensitivity::One ? CompareCaseInsensitive(a, b) : CompareCaseSensitive(a, b);
}

int Compare(const char* a, const char* b, size_t n, ECaseSensitivity::E cs)
{
    return cs == ECaseSensitivity::One ? CompareCaseInsensitive(a, b, n) : CompareCaseSensitive(a, b, n);
}

int Compare(const wchar_t* a, const wchar_t* b, ECaseSensitivity::E cs)
{
    return cs == ECaseSensitivity::One ? CompareCaseInsensitive(a, b) : CompareCaseSensitive(a, b);
}

int Compare(const wchar_t* a, const wchar_t* b, size_t n, ECaseSensitivity::E cs)
{
    return cs == ECaseSensitivity::One ? CompareCaseInsensitive(a, b, n) : CompareCaseSensitive(a, b, n);
}

const char* FindSubstr(const char* haystack, const char* needle, ECaseSensitivity::E cs)
{
    // The branches differ at the edges: for an empty haystack and an empty needle strstr gives the
    // haystack, the insensitive search null. The exact branch also needs non-null arguments.
    return cs == ECaseSensitivity::One ? std::strstr(haystack, needle)
                                       : FindSubstrInsensitive(haystack, needle);
}

const wchar_t* FindSubstr(const wchar_t* haystack, const wchar_t* needle, ECaseSensitivity::E cs)
{
    return cs == ECaseSensitivity::One ? std::wcsstr(haystack, needle)
                                       : FindSubstrInsensitive(haystack, needle);
}

const char* FindSubstrInsensitive(const char* haystack, const char* needle)
{
    if (!haystack || !*haystack)
        return nullptr;
    if (!needle || !*needle)
        return haystack;
    return ::strcasestr(haystack, needle);
}

const wchar_t* FindSubstrInsensitive(const wchar_t* haystack, const wchar_t* needle)
{
    if (!haystack || !*haystack)
        return nullptr;
    if (!needle || !*needle)
        return haystack;
    // Tries each start in turn. The inner loop stops at the haystack's NUL as well, so a needle
    // longer than the rest fails without reading beyond it.
    for (const wchar_t* start = haystack; *start; ++start) {
        size_t i = 0;
        while (needle[i] && start[i] && towupper(wint_t(start[i])) == towupper(wint_t(needle[i])))
            ++i;
        if (!needle[i])
            return start;
    }
    return nullptr;
}

uint32_t StrToUInt32(const char* text, uint32_t length, uint32_t base)
{
    return toUInt32(text, length, base);
}

uint32_t StrToUInt32(const wchar_t* text, uint32_t length, uint32_t base)
{
    return toUInt32(text, length, base);
}

int32_t StrToSInt32(const char* text, uint32_t length, uint32_t base)
{
    return toSInt32(text, length, base);
}

int32_t StrToSInt32(const wchar_t* text, uint32_t length, uint32_t base)
{
    return toSInt32(text, length, base);
}

} // namespace KorvaneFramework::KFStringRoutines
