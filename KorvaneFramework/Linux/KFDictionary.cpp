/*
 * Reads and writes typed values in a property-list dictionary through libplist. Node, boolean and
 * text getters look the key up with item, which demands one exact node type; integer getters pass
 * the raw node to PropertyGetInteger instead, because an integer or a real may serve. Text goes
 * through toMacRoman before it is measured against the caller's buffer. Setters build a node and
 * hand it to setItem, which stores or frees it.
 */
#include "KorvaneFramework/Linux/KFDictionary.h"

#include "KorvaneFramework/Linux/KFPropListValues.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <limits>
#include <string>

namespace KorvaneFramework {
namespace {

plist_t item(plist_t dictionary, const char* key, plist_type type)
{
    if (!dictionary || !key || plist_get_node_type(dictionary) != PLIST_DICT)
        return nullptr;
    plist_t node = plist_dict_get_item(dictionary, key);
    return node && plist_get_node_type(node) == type ? node : nullptr;
}

bool getNode(plist_t dictionary, const char* key, plist_type type, plist_t& value)
{
    plist_t node = item(dictionary, key, type);
    if (node)
        value = node;
    return node != nullptr;
}

// The limits of T become the accepted range, so 65536 read as uint16_t fails and leaves value
// alone instead of wrapping to 0.
template <typename T> bool getInteger(plist_t dictionary, const char* key, T& value)
{
    if (!dictionary || !key || plist_get_node_type(dictionary) != PLIST_DICT)
        return false;
    int64_t number = 0;
    if (!PropertyGetInteger(plist_dict_get_item(dictionary, key), std::numeric_limits<T>::min(),
            std::numeric_limits<T>::max(), number))
        return false;
    value = T(number);
    return true;
}

// Takes ownership of node either way: callers pass a freshly built one and keep no pointer, so a
// refusal must free it here.
bool setItem(plist_t dictionary, const char* key, plist_t node)
{
    if (!dictionary || !key || plist_get_node_type(dictionary) != PLIST_DICT) {
        plist_free(node);
        return false;
    }
    plist_dict_set_item(dictionary, key, node);
    return true;
}

// The string of a node in Mac Roman; false when it is no string or has characters that Mac Roman lacks.
bool toMacRoman(plist_t node, std::string& text)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return false;
    char* utf8 = nullptr;
    plist_get_string_val(node, &utf8);
    if (!utf8)
        return false;
    const iconv_t converter = ::iconv_open("MACINTOSH", "UTF-8");
    bool converted = converter != iconv_t(-1);
    if (converted) {
        size_t inLeft = std::strlen(utf8);
        text.assign(inLeft, '\0'); // Mac Roman never takes more bytes than UTF-8
        char* in = utf8;
        char* out = text.data();
        size_t outLeft = text.size();
        converted = ::iconv(converter, &in, &inLeft, &out, &outLeft) != size_t(-1) && inLeft == 0;
        // Cuts the unused tail: an "é" comes in as 2 bytes and goes out as 1, leaving outLeft at
        // 1.
        text.resize(text.size() - outLeft);
        ::iconv_close(converter);
    }
    std::free(utf8);
    return converted;
}

} // namespace

bool PropertyGetInteger(plist_t node, int64_t min, int64_t max, int64_t& value)
{
    if (!node)
        return false;
    int64_t number = 0;
    if (plist_get_node_type(node) == PLIST_UINT) {
        // Has to come before the cast below, which would turn 18446744073709551615 into -1.
        if (PropertyIsLargeUnsigned(node))
            return false;
        uint64_t bits = 0;
        plist_get_uint_val(node, &bits);
        number = int64_t(bits); // negative numbers are kept in two's complement
    } else if (plist_get_node_type(node) == PLIST_REAL) {
        double real = 0;
        plist_get_real_val(node, &real);
        // The bounds lie just inside the int64_t range (about 9.22e18), since casting a real
        // beyond it is undefined. 3.0 passes as 3; 3.5, infinity and NaN are refused.
        if (!std::isfinite(real) || std::trunc(real) != real || real < -9.2e18 || real > 9.2e18)
            return false;
        number = int64_t(real);
    } else {
        return false;
    }
    if (number < min || number > max)
        return false;
    value = number;
    return true;
}

bool PropertyGetCString(plist_t node, char* buffer, size_t size)
{
    std::string text;
    // Equality is refused too, to leave room for the terminator: a buffer of 4 takes 3 characters.
    if (!buffer || !toMacRoman(node, text) || text.size() >= size)
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

bool PropertyGetPString(plist_t node, unsigned char* buffer, size_t size)
{
    std::string text;
    // The length must fit one byte, and that byte takes a place in the buffer: a size of 256 is
    // needed for 255 characters. No terminator is written.
    if (!buffer || !toMacRoman(node, text) || text.size() > 255 || text.size() >= size)
        return false;
    buffer[0] = static_cast<unsigned char>(text.size());
    std::memcpy(buffer + 1, text.data(), text.size());
    return true;
}

bool DictionaryGetCFString(plist_t dictionary, const char* key, plist_t& value)
{
    return getNode(dictionary, key, PLIST_STRING, value);
}

bool DictionaryGetArray(plist_t dictionary, const char* key, plist_t& value)
{
    return getNode(dictionary, key, PLIST_ARRAY, value);
}

bool DictionaryGetDictionary(plist_t dictionary, const char* key, plist_t& value)
{
    return getNode(dictionary, key, PLIST_DICT, value);
}

bool DictionaryGetCFData(plist_t dictionary, const char* key, plist_t& value)
{
    return getNode(dictionary, key, PLIST_DATA, value);
}

// Gives the same node as DictionaryGetDictionary, not a copy, so edits through it change the
// parent's tree.
bool DictionaryGetMutableDictionary(plist_t dictionary, const char* key, plist_t& value)
{
    return getNode(dictionary, key, PLIST_DICT, value);
}

bool DictionaryGetUInt16(plist_t dictionary, const char* key, uint16_t& value)
{
    return getInteger(dictionary, key, value);
}

bool DictionaryGetDWORD(plist_t dictionary, const char* key, uint32_t& value)
{
    return getInteger(dictionary, key, value);
}

bool DictionaryGetInt32(plist_t dictionary, const char* key, int32_t& value)
{
    return getInteger(dictionary, key, value);
}

// Signed despite its name: 3000000000 fails here but is accepted by DictionaryGetDWORD.
bool DictionaryGetULong(plist_t dictionary, const char* key, int32_t& value)
{
    return getInteger(dictionary, key, value);
}

bool DictionaryGetBoolean(plist_t dictionary, const char* key, bool& value)
{
    plist_t node = item(dictionary, key, PLIST_BOOLEAN);
    if (!node)
        return false;
    uint8_t flag = 0;
    plist_get_bool_val(node, &flag);
    value = flag != 0;
    return true;
}

bool DictionaryGetCString(plist_t dictionary, const char* key, char* buffer, size_t size)
{
    return PropertyGetCString(item(dictionary, key, PLIST_STRING), buffer, size);
}

bool DictionaryGetPString(plist_t dictionary, const char* key, unsigned char* buffer, size_t size)
{
    return PropertyGetPString(item(dictionary, key, PLIST_STRING), buffer, size);
}

bool DictionarySetUInt16(plist_t dictionary, const char* key, uint16_t value)
{
    return setItem(dictionary, key, plist_new_uint(value));
}

bool DictionarySetDWORD(plist_t dictionary, const char* key, uint32_t value)
{
    return setItem(dictionary, key, plist_new_uint(value));
}

bool DictionarySetInt32(plist_t dictionary, const char* key, int32_t value)
{
    // Widening to int64_t first extends the sign, which PropertyGetInteger relies on: -1 is stored
    // with all 64 bits set, while going through uint32_t would store 4294967295.
    return setItem(dictionary, key, plist_new_uint(uint64_t(int64_t(value))));
}

bool DictionarySetBoolean(plist_t dictionary, const char* key, bool value)
{
    return setItem(dictionary, key, plist_new_bool(value));
}

} // namespace KorvaneFramework
