/*
 * Keeps one property-list dictionary in memory and reads or edits it by key, either directly in
 * the root or inside a named section. Calls find their dictionary through root() or section(),
 * check the key, and mostly leave type and range checks to the Dictionary and Property helpers.
 * Setters change nodes of the tree held by m_root, so the file stays as it was until flush() saves
 * that tree. A successful reload() swaps in a freshly read tree and so drops unsaved changes.
 */
#include "KorvaneFramework/Linux/SSettings.h"

#include "KorvaneFramework/Linux/KFDictionary.h"
#include "KorvaneFramework/Linux/KFPropertyList.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace KorvaneFramework::Logger {
namespace {

// The null test has to come first, because the second test reads the first character.
bool named(const char* text)
{
    return text && *text;
}

// The file's root when it is a dictionary.
CFAutoRef readDictionary(const TKFString& fileRef)
{
    CFAutoRef root = GetPropListFromURL(fileRef);
    // A list whose root is an array or a plain value is refused, so the constructor and reload()
    // end up with either a dictionary or nothing.
    if (root && plist_get_node_type(root.get()) != PLIST_DICT)
        return {};
    return root;
}

bool setData(plist_t dictionary, const char* key, const void* data, size_t size)
{
    // libplist copies the bytes into the new node, and the dictionary takes over that node,
    // replacing one already under the key. The caller keeps its own buffer and nothing is freed
    // here.
    plist_dict_set_item(dictionary, key, plist_new_data(static_cast<const char*>(data), size));
    return true;
}

} // namespace

SSettings::SSettings(const TKFString& fileRef) : m_file_ref(fileRef), m_root(readDictionary(fileRef))
{ }

bool SSettings::reload()
{
    CFAutoRef fresh = readDictionary(m_file_ref);
    if (!fresh)
        return false;
    // Nodes obtained earlier from getSectionDictionary() or getSectionMutableDictionary() belong
    // to the old tree, so callers have to fetch them again after a successful reload.
    m_root = std::move(fresh);
    return true;
}

void SSettings::attachDictionary(plist_t dictionary)
{
    m_root.attach(dictionary, false);
}

bool SSettings::flush() const
{
    return isValid() && SavePropListToURL(m_root.get(), m_file_ref);
}

uint32_t SSettings::numberOfItems() const
{
    return root() ? plist_dict_get_size(root()) : 0;
}

uint32_t SSettings::numberOfItemsInSection(const char* name) const
{
    plist_t dictionary = section(name);
    // Zero stands for an empty section as well as for an absent one; getSectionDictionary() tells
    // the two apart.
    return dictionary ? plist_dict_get_size(dictionary) : 0;
}

plist_t SSettings::getSectionDictionary(const char* name) const
{
    return section(name);
}

// The node handed out is still part of the root: the caller must not free it, and changes made to
// it are saved by the next flush().
plist_t SSettings::getSectionMutableDictionary(const char* name)
{
    return section(name);
}

plist_t SSettings::section(const char* name) const
{
    // The helper's return value is not looked at below, so this starting null is what an absent
    // section or an empty name gives back. An empty name does not fall back to the root.
    plist_t dictionary = nullptr;
    if (named(name))
        DictionaryGetDictionary(root(), name, dictionary);
    return dictionary;
}

bool SSettings::getUInt16(const char* name, const char* key, uint16_t& value) const
{
    return named(key) && DictionaryGetUInt16(section(name), key, value);
}

bool SSettings::getInt32(const char* name, const char* key, int32_t& value) const
{
    return named(key) && DictionaryGetInt32(section(name), key, value);
}

bool SSettings::getDWORD(const char* name, const char* key, uint32_t& value) const
{
    return named(key) && DictionaryGetDWORD(section(name), key, value);
}

bool SSettings::getBoolean(const char* name, const char* key, bool& value) const
{
    return named(key) && DictionaryGetBoolean(section(name), key, value);
}

bool SSettings::getCString(const char* name, const char* key, char* buffer, size_t size) const
{
    return named(key) && size && DictionaryGetCString(section(name), key, buffer, size);
}

bool SSettings::getPString(const char* name, const char* key, unsigned char* buffer, size_t size) const
{
    return named(key) && size && DictionaryGetPString(section(name), key, buffer, size);
}

bool SSettings::getCFString(const char* name, const char* key, TKFString& value) const
{
    plist_t node = nullptr;
    if (!named(key) || !DictionaryGetCFString(section(name), key, node))
        return false;
    char* text = nullptr;
    plist_get_string_val(node, &text);
    // plist_get_string_val allocates a C string that the caller owns. The outcome is kept in a
    // variable so that the string is freed whether or not the assignment worked.
    const bool copied = text && value.assign(text);
    std::free(text);
    return copied;
}

bool SSettings::getCFData(
    const char* name, const char* key, Common::SDynamicBuffer<unsigned char>& value) const
{
    plist_t node = nullptr;
    if (!named(key) || !DictionaryGetCFData(section(name), key, node))
        return false;
    char* bytes = nullptr;
    uint64_t length = 0;
    plist_get_data_val(node, &bytes, &length);
    // The bytes go into a local buffer first, so value keeps its old contents when the node cannot
    // be read or the resize fails.
    Common::SDynamicBuffer<unsigned char> copy;
    // An empty data node is a valid result: with length 0 a null pointer is accepted, the buffer
    // is resized to 0 and the copy below is skipped.
    const bool copied = (bytes || length == 0) && copy.resize(size_t(length));
    if (copied && length)
        std::memcpy(copy.getPtr(0), bytes, size_t(length));
    std::free(bytes);
    if (copied)
        value = std::move(copy);
    return copied;
}

bool SSettings::setCFString(const char* name, const char* key, const char* value)
{
    plist_t dictionary = section(name);
    // libplist is called directly below, so a missing section has to be caught here; the numeric
    // setters pass it on to the Dictionary helpers instead.
    if (!dictionary || !named(key) || !value)
        return false;
    // The dictionary becomes the owner of the new string node, and an earlier value under the key
    // is replaced whatever its type was.
    plist_dict_set_item(dictionary, key, plist_new_string(value));
    return true;
}

bool SSettings::setUInt16(const char* name, const char* key, uint16_t value)
{
    return named(key) && DictionarySetUInt16(section(name), key, value);
}

bool SSettings::setDWORD(const char* name, const char* key, uint32_t value)
{
    return named(key) && DictionarySetDWORD(section(name), key, value);
}

bool SSettings::setInt32(const char* name, const char* key, int32_t value)
{
    return named(key) && DictionarySetInt32(section(name), key, value);
}

bool SSettings::setBoolean(const char* name, const char* key, bool value)
{
    return named(key) && DictionarySetBoolean(section(name), key, value);
}

bool SSettings::addCFDataNoDuplicateNames(const char* name, const char* key, const void* data, size_t size)
{
    plist_t dictionary = section(name);
    if (!dictionary || !named(key) || !data)
        return false;
    // A key that is already there counts as success and keeps its old data, so true does not tell
    // whether anything was written.
    return plist_dict_get_item(dictionary, key) || setData(dictionary, key, data, size);
}

bool SSettings::replaceCFData(const char* name, const char* key, const void* data, size_t size)
{
    plist_t dictionary = section(name);
    if (!dictionary || !named(key) || !data)
        return false;
    // The mirror case of adding: an absent key is reported as success and stays absent, and only a
    // present one is overwritten.
    return !plist_dict_get_item(dictionary, key) || setData(dictionary, key, data, size);
}

bool SSettings::removeEntry(const char* name, const char* key)
{
    plist_t dictionary = section(name);
    if (!dictionary || !named(key))
        return false;
    // Removing a key that is not there changes nothing and still ends in true.
    plist_dict_remove_item(dictionary, key);
    return true;
}

bool SSettings::getCFString(const char* key, TKFString& value) const
{
    plist_t node = nullptr;
    if (!named(key) || !DictionaryGetCFString(root(), key, node))
        return false;
    char* text = nullptr;
    plist_get_string_val(node, &text);
    const bool copied = text && value.assign(text);
    std::free(text);
    return copied;
}

bool SSettings::setCFString(const char* key, const char* value)
{
    if (!root() || !named(key) || !value)
        return false;
    plist_dict_set_item(root(), key, plist_new_string(value));
    return true;
}

bool SSettings::getBoolean(const char* key, bool& value) const
{
    return named(key) && DictionaryGetBoolean(root(), key, value);
}

bool SSettings::getDWORD(const char* key, uint32_t& value) const
{
    return named(key) && DictionaryGetDWORD(root(), key, value);
}

bool SSettings::getInt32(const char* key, int32_t& value) const
{
    return named(key) && DictionaryGetInt32(root(), key, value);
}

bool SSettings::getUInt16(const char* key, uint16_t& value) const
{
    return named(key) && DictionaryGetUInt16(root(), key, value);
}

bool SSettings::getCString(const char* key, char* buffer, size_t size) const
{
    return named(key) && size && DictionaryGetCString(root(), key, buffer, size);
}

bool SSettings::getPString(const char* key, unsigned char* buffer, size_t size) const
{
    return named(key) && size && DictionaryGetPString(root(), key, buffer, size);
}

bool SSettings::setUInt16(const char* key, uint16_t value)
{
    return named(key) && DictionarySetUInt16(root(), key, value);
}

bool SSettings::setDWORD(const char* key, uint32_t value)
{
    return named(key) && DictionarySetDWORD(root(), key, value);
}

bool SSettings::setInt32(const char* key, int32_t value)
{
    return named(key) && DictionarySetInt32(root(), key, value);
}

bool SSettings::setBoolean(const char* key, bool value)
{
    return named(key) && DictionarySetBoolean(root(), key, value);
}

plist_t SSettings::arrayItem(const char* key, uint32_t index) const
{
    plist_t array = nullptr;
    // The index is checked before the element is fetched: an array of 3 has the elements 0 to 2,
    // and index 3 gives null.
    if (!named(key) || !DictionaryGetArray(root(), key, array) || index >= plist_array_get_size(array))
        return nullptr;
    return plist_array_get_item(array, index);
}

bool SSettings::getArrayItemCount(const char* key, uint32_t& count) const
{
    plist_t array = nullptr;
    if (!named(key) || !DictionaryGetArray(root(), key, array))
        return false;
    count = plist_array_get_size(array);
    return true;
}

bool SSettings::getDWORDFromArray(const char* key, uint32_t index, uint32_t& value) const
{
    int64_t number = 0;
    // arrayItem() returns null for a missing array or element, and that null is passed straight
    // on. The range given here makes the later cast to 32 bits lossless.
    if (!PropertyGetInteger(arrayItem(key, index), 0, std::numeric_limits<uint32_t>::max(), number))
        return false;
    value = uint32_t(number);
    return true;
}

bool SSettings::getUInt16FromArray(const char* key, uint32_t index, uint16_t& value) const
{
    int64_t number = 0;
    // The upper limit is 65535, so a stored 70000 is refused; a bare cast would have turned it
    // into 4464.
    if (!PropertyGetInteger(arrayItem(key, index), 0, std::numeric_limits<uint16_t>::max(), number))
        return false;
    value = uint16_t(number);
    return true;
}

bool SSettings::getCStringFromArray(const char* key, uint32_t index, char* buffer, size_t size) const
{
    return size && PropertyGetCString(arrayItem(key, index), buffer, size);
}

} // namespace KorvaneFramework::Logger
