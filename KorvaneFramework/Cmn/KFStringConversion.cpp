/*
 * Converts whole texts between narrow and wide strings, by the C library for the locale's encoding
 * and by the Unicode converters for UTF-8. The locale forms make two passes, one to measure and
 * one to write, and stop at a NUL. The UTF-8 forms reserve for the worst case, convert once, and
 * treat a NUL within the length as an ordinary character.
 */
#include "KorvaneFramework/Cmn/KFStringConversion.h"

#include "KorvaneFramework/Cmn/KFUnicode.h"

#include <cwchar>

namespace KorvaneFramework::KFStringConversion {
namespace {

using namespace Unicode;

// The characters of `text` up to its NUL, or a terminated copy of its first `length` characters when no NUL
// comes within them.
template <typename CharT>
const CharT* terminated(const CharT* text, size_t length, Inner::TKFString<CharT>& copy)
{
    // A bounded length below length means a NUL was found, so the text can be used in place.
    // Otherwise the library calls, which look for a NUL, need the terminated copy.
    if (Inner::TKFCharTraits<CharT>::boundedLength(text, length) < length)
        return text;
    if (length >= Inner::TKFString<CharT>::npos || !copy.assign(text, uint32_t(length)))
        return nullptr;
    return copy.c_str();
}

} // namespace

long Ansi2Wide(wchar_t* destination, const char* text, size_t count)
{
    if (count == 0 || !text)
        return -1;
    std::mbstate_t state {};
    // The library reports a bad sequence as size_t(-1), which becomes -1 here. It advances the
    // local text pointer, not the caller's.
    return long(std::mbsrtowcs(destination, &text, count, &state));
}

long Wide2Ansi(char* destination, const wchar_t* text, size_t count)
{
    if (count == 0 || !text)
        return -1;
    std::mbstate_t state {};
    return long(std::wcsrtombs(destination, &text, count, &state));
}

bool Ansi2WString(TKFWString& string, const char* text, size_t length)
{
    if (!text || length == 0)
        return false;
    // Declared in this scope because text may point into it until the second pass is done.
    TKFString copy;
    text = terminated(text, length, copy);
    const long needed = text ? Ansi2Wide(nullptr, text, SIZE_MAX) : -1;
    if (needed <= 0 || needed >= long(TKFWString::npos) || !string.reserve(uint32_t(needed) + 1, 0))
        return false;
    // The count leaves out the NUL, so the library stops after the last character and the
    // terminator is written separately.
    Ansi2Wide(string.data(), text, size_t(needed));
    string.data()[needed] = 0;
    return true;
}

bool Ansi2WString(TKFWString& string, const char* text)
{
    // Counting the NUL in the length lets terminated() find it and skip the copy.
    return Ansi2WString(string, text, text ? std::strlen(text) + 1 : 0);
}

bool Wide2AString(TKFString& string, const wchar_t* text, size_t length)
{
    if (!text || length == 0)
        return false;
    TKFWString copy;
    text = terminated(text, length, copy);
    return text && Wide2AString(string, text);
}

bool Wide2AString(TKFString& string, const wchar_t* text)
{
    if (!text || !*text)
        return false;
    const long needed = Wide2Ansi(nullptr, text, SIZE_MAX);
    if (needed <= 0 || needed >= long(TKFString::npos) || !string.reserve(uint32_t(needed) + 1, 0))
        return false;
    Wide2Ansi(string.data(), text, size_t(needed));
    string.data()[needed] = 0;
    return true;
}

bool Utf82WString(TKFWString& string, const char* text, size_t length)
{
    if ((!text && length != 0) || length >= TKFWString::npos || !string.reserve(uint32_t(length) + 1, 0)) {
        string.clear();
        return false;
    }
    const auto* source = reinterpret_cast<const UTF8*>(text);
    wchar_t* target = string.data();
    // Each character takes at least one byte, so length places always suffice: the three bytes E2
    // 82 AC fill one. The call advances target, which then marks where the terminator goes.
    if (ConvertUTF8toUTF32(
            source, source + length, target, target + length, EConversionFlags::StrictConversion)
        != EConversionResult::ConversionOK) {
        string.clear();
        return false;
    }
    *target = 0;
    return true;
}

bool Utf82WString(TKFWString& string, const char* text)
{
    // The NUL is not counted here, since it would be converted as a character. A null text becomes
    // length 0 and gives an empty string and true.
    return Utf82WString(string, text, text ? std::strlen(text) : 0);
}

bool Wide2Utf8String(TKFString& string, const wchar_t* text, size_t length)
{
    // Four bytes per character at most, and a terminator.
    if ((!text && length != 0) || length >= (TKFString::npos - 2) / 4
        || !string.resize(uint32_t(4 * length + 2), 0)) {
        string.clear();
        return false;
    }
    auto* target = reinterpret_cast<UTF8*>(string.data());
    // For 3 characters the string has 14 places: 12 for the longest output, one spare, and one
    // beyond the target end that stays free for the terminator.
    if (ConvertUTF32toUTF8(
            text, text + length, target, target + 4 * length + 1, EConversionFlags::StrictConversion)
        != EConversionResult::ConversionOK) {
        string.clear();
        return false;
    }
    *target = 0;
    return true;
}

bool Wide2Utf8String(TKFString& string, const wchar_t* text)
{
    return Wide2Utf8String(string, text, text ? std::wcslen(text) : 0);
}

} // namespace KorvaneFramework::KFStringConversion
