/*
 * Maps the string's character operations onto the C library's byte and wide-character routines,
 * with sizes counted in characters, not bytes.
 */
#pragma once

#include <cstddef>
#include <cstring>
#include <cwchar>

namespace KorvaneFramework::Inner {

// Length, copy and fill of the character types the framework's string is made over.
template <typename CharT> struct TKFCharTraits;

template <> struct TKFCharTraits<char>
{
    static size_t length(const char* text) { return std::strlen(text); }
    // Stops at max, so a buffer without a terminator is not read past its end.
    static size_t boundedLength(const char* text, size_t max) { return ::strnlen(text, max); }
    // Must allow overlap: assigning a string's own tail can shift text within one buffer, such as
    // "cdef" to the front of "abcdef".
    static void copy(char* to, const char* from, size_t n) { std::memmove(to, from, n); }
    static void fill(char* to, size_t n, char c) { std::memset(to, c, n); }
};

template <> struct TKFCharTraits<wchar_t>
{
    static size_t length(const wchar_t* text) { return std::wcslen(text); }
    static size_t boundedLength(const wchar_t* text, size_t max) { return ::wcsnlen(text, max); }
    static void copy(wchar_t* to, const wchar_t* from, size_t n) { std::wmemmove(to, from, n); }
    static void fill(wchar_t* to, size_t n, wchar_t c) { std::wmemset(to, c, n); }
};

} // namespace KorvaneFramework::Inner
