#pragma once

#include "KorvaneFramework/Cmn/TKFString.h"

#include <cstddef>

// Conversions between narrow texts in the process locale's multibyte encoding and wide (UTF-32) texts, and
// between UTF-8 and UTF-32. The locale forms depend on the process's current locale.
namespace KorvaneFramework::KFStringConversion {

// The locale's conversion of at most count characters into destination, and its result (characters written,
// or -1 for a text that does not convert); -1 when count is 0 or the text is null. Destination may be null
// to measure.
long Ansi2Wide(wchar_t* destination, const char* text, size_t count);
long Wide2Ansi(char* destination, const wchar_t* text, size_t count);

// The wide form of the first length bytes of text (or up to its NUL). False for a null text, a length of 0,
// a text that does not convert, or an empty result.
bool Ansi2WString(TKFWString& string, const char* text, size_t length);
// As above with length = text length + 1.
bool Ansi2WString(TKFWString& string, const char* text);

// The narrow form of the first length wide characters (or up to the NUL). False for a null text, a length of
// 0, a text that does not convert, or an empty result; the string is then left as it was.
bool Wide2AString(TKFString& string, const wchar_t* text, size_t length);
// As above with length = wide text length.
bool Wide2AString(TKFString& string, const wchar_t* text);

// Strict UTF-8 to UTF-32 of the first length bytes. On any error the string is cleared and the result false.
bool Utf82WString(TKFWString& string, const char* text, size_t length);
bool Utf82WString(TKFWString& string, const char* text);

// Strict UTF-32 to UTF-8 of the first length wide characters. On any error the string is cleared.
bool Wide2Utf8String(TKFString& string, const wchar_t* text, size_t length);
bool Wide2Utf8String(TKFString& string, const wchar_t* text);

} // namespace KorvaneFramework::KFStringConversion
