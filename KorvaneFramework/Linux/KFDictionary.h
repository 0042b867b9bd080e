#pragma once

#include <plist/plist.h>

#include <cstddef>
#include <cstdint>

// Typed access to the values of a property-list dictionary. A getter gives true and sets its result only
// when the key is present and its value has the wanted type and converts; the result is left alone
// otherwise. Numbers are integers (negative ones included) or reals with no fraction; a number outside the
// wanted type's range does not convert.
namespace KorvaneFramework {

// The node itself, owned by the dictionary.
bool DictionaryGetCFString(plist_t dictionary, const char* key, plist_t& value);
bool DictionaryGetArray(plist_t dictionary, const char* key, plist_t& value);
bool DictionaryGetDictionary(plist_t dictionary, const char* key, plist_t& value);
bool DictionaryGetCFData(plist_t dictionary, const char* key, plist_t& value);
bool DictionaryGetMutableDictionary(plist_t dictionary, const char* key, plist_t& value);

bool DictionaryGetUInt16(plist_t dictionary, const char* key, uint16_t& value);
bool DictionaryGetDWORD(plist_t dictionary, const char* key, uint32_t& value);
bool DictionaryGetInt32(plist_t dictionary, const char* key, int32_t& value);
// A number read as a signed 32-bit long integer.
bool DictionaryGetULong(plist_t dictionary, const char* key, int32_t& value);
bool DictionaryGetBoolean(plist_t dictionary, const char* key, bool& value);
// The string in the Mac Roman encoding with a terminator; false when it does not fit size or has characters
// that Mac Roman lacks.
bool DictionaryGetCString(plist_t dictionary, const char* key, char* buffer, size_t size);
// The same as a length byte and the characters (at most 255).
bool DictionaryGetPString(plist_t dictionary, const char* key, unsigned char* buffer, size_t size);

// Store a new value under the key, replacing any; false for a null dictionary or key.
bool DictionarySetUInt16(plist_t dictionary, const char* key, uint16_t value);
bool DictionarySetDWORD(plist_t dictionary, const char* key, uint32_t value);
bool DictionarySetInt32(plist_t dictionary, const char* key, int32_t value);
bool DictionarySetBoolean(plist_t dictionary, const char* key, bool value);

// The same conversions on a single node (an array element).
bool PropertyGetInteger(plist_t node, int64_t min, int64_t max, int64_t& value);
bool PropertyGetCString(plist_t node, char* buffer, size_t size);
bool PropertyGetPString(plist_t node, unsigned char* buffer, size_t size);

} // namespace KorvaneFramework
