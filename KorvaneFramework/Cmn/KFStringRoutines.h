#pragma once

#include "KorvaneFramework/Cmn/KFStringEnums.h"

#include <cstddef>
#include <cstdint>

// Routines on NUL-terminated narrow and wide texts. The formatted output of the same namespace is in
// KFPrintf.h.
namespace KorvaneFramework::KFStringRoutines {

// -1, 0 or 1 by the first differing character, compared as unsigned values; arguments must not be null.
int CompareCaseSensitive(const char* a, const char* b);
int CompareCaseSensitive(const char* a, const char* b, size_t n);
int CompareCaseSensitive(const wchar_t* a, const wchar_t* b);
int CompareCaseSensitive(const wchar_t* a, const wchar_t* b, size_t n);

// Letters compared after lower-casing. The narrow forms need non-null arguments; the wide forms take null as
// greater than any text (a null a gives 1, a null b -1).
int CompareCaseInsensitive(const char* a, const char* b);
int CompareCaseInsensitive(const char* a, const char* b, size_t n);
int CompareCaseInsensitive(const wchar_t* a, const wchar_t* b);
int CompareCaseInsensitive(const wchar_t* a, const wchar_t* b, size_t n);

// Case-insensitive for ECaseSensitivity::One, exact otherwise.
int Compare(const char* a, const char* b, ECaseSensitivity::E cs);
int Compare(const char* a, const char* b, size_t n, ECaseSensitivity::E cs);
int Compare(const wchar_t* a, const wchar_t* b, ECaseSensitivity::E cs);
int Compare(const wchar_t* a, const wchar_t* b, size_t n, ECaseSensitivity::E cs);

// The first occurrence of needle, or null: exact for ECaseSensitivity::One, otherwise FindSubstrInsensitive.
const char* FindSubstr(const char* haystack, const char* needle, ECaseSensitivity::E cs);
const wchar_t* FindSubstr(const wchar_t* haystack, const wchar_t* needle, ECaseSensitivity::E cs);

// Null for a null or empty haystack; the haystack itself for a null or empty needle.
const char* FindSubstrInsensitive(const char* haystack, const char* needle);
const wchar_t* FindSubstrInsensitive(const wchar_t* haystack, const wchar_t* needle);

// Text to number over the digits "0123456789ABCDEF" (upper case only), each worth its place in that list
// whatever the base. Reads `length` characters, or up to the NUL when length is 0. Gives 0 for a null text,
// a base outside 1 to 16, any other character, or a value that does not fit; 0 does not tell failure apart.
uint32_t StrToUInt32(const char* text, uint32_t length, uint32_t base);
uint32_t StrToUInt32(const wchar_t* text, uint32_t length, uint32_t base);
// As StrToUInt32, with a leading "-" (counted within length) for a negative number.
int32_t StrToSInt32(const char* text, uint32_t length, uint32_t base);
int32_t StrToSInt32(const wchar_t* text, uint32_t length, uint32_t base);

} // namespace KorvaneFramework::KFStringRoutines
