#pragma once

#include "KorvaneFramework/Cmn/TKFString.h"

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cwchar>

// The sinks of the formatted output engine: each puts one character and says whether the output goes on.
namespace KorvaneFramework::Inner {

// An open stream; a failed write ends the output. The caller holds the stream's lock.
template <typename CharT> struct FprintF_Traits
{
    std::FILE* stream;
    std::mbstate_t state {};

    bool put(CharT c)
    {
        if constexpr (sizeof(CharT) == 1) {
            return ::putc_unlocked(c, stream) != EOF;
        } else {
            // A stream turned to wide characters takes them as they are. Any other stream gets the locale's
            // multibyte form: it may already carry narrow output, which a wide write would fail on, and must
            // still take narrow output afterwards.
            if (::fwide(stream, 0) > 0)
                return ::fputwc_unlocked(c, stream) != WEOF;
            char bytes[MB_LEN_MAX];
            const size_t length = ::wcrtomb(bytes, c, &state);
            if (length == size_t(-1))
                return false;
            for (size_t i = 0; i < length; ++i)
                if (::putc_unlocked(bytes[i], stream) == EOF)
                    return false;
            return true;
        }
    }
};

// The process's standard output.
template <typename CharT> struct PrintF_Traits : FprintF_Traits<CharT>
{
    PrintF_Traits() : FprintF_Traits<CharT> {stdout} { }
};

// A caller's buffer without limit.
template <typename CharT> struct SPrintF_Traits
{
    CharT* position;
    bool put(CharT c)
    {
        *position++ = c;
        return true;
    }
};

// A caller's buffer with `room` characters left; the output ends when none is left.
template <typename CharT> struct SNPrintF_Traits
{
    CharT* position;
    size_t room;
    bool put(CharT c)
    {
        if (room == 0)
            return false;
        *position++ = c;
        --room;
        return true;
    }
};

// A framework string that grows as needed; the output ends when it cannot grow. The text is terminated by
// finish().
template <typename CharT> struct StringPrintF_Traits
{
    TKFString<CharT>& string;
    uint32_t length = 0;
    bool put(CharT c)
    {
        if (length + 1 >= string.capacity()) {
            const uint64_t wanted = string.capacity() < 32 ? 64 : uint64_t(string.capacity()) * 2;
            if (wanted >= TKFString<CharT>::npos || !string.reserve(uint32_t(wanted), 0))
                return false;
        }
        string.data()[length++] = c;
        return true;
    }
    void finish()
    {
        if (string.data())
            string.data()[length] = 0;
    }
};

} // namespace KorvaneFramework::Inner
