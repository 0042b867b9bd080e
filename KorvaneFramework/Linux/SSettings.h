#pragma once

#include "KorvaneFramework/Cmn/SDynamicBuffer.h"
#include "KorvaneFramework/Cmn/TKFString.h"
#include "KorvaneFramework/Linux/CFAutoRef.h"

#include <cstddef>
#include <cstdint>

namespace KorvaneFramework::Logger {

// Read-write settings over one XML property-list file: a dictionary whose values are plain settings or
// sections (dictionaries of settings). Changes stay in memory until flush() writes the whole root back.
// Every operation fails (false, null or 0, its result left alone) without a root, for a null or empty
// section or key, a zero buffer size, an absent section or key, a value of another type, or a number outside
// the wanted type. Texts are UTF-8, except the C and Pascal strings, which are copied out in Mac Roman.
class SSettings
{
public:
    // Reads the file at fileRef (an absolute path, see URLRefFromCPath).
    explicit SSettings(const TKFString& fileRef);

    bool isValid() const { return !m_file_ref.empty() && m_root; }
    // Reads the file again; false, the old contents kept, when it cannot be read.
    bool reload();
    // The dictionary becomes the root; the store takes it over.
    void attachDictionary(plist_t dictionary);
    bool flush() const;

    uint32_t numberOfItems() const;
    uint32_t numberOfItemsInSection(const char* section) const;
    plist_t getSectionDictionary(const char* section) const;
    plist_t getSectionMutableDictionary(const char* section);

    bool getUInt16(const char* section, const char* key, uint16_t& value) const;
    bool getInt32(const char* section, const char* key, int32_t& value) const;
    bool getDWORD(const char* section, const char* key, uint32_t& value) const;
    bool getBoolean(const char* section, const char* key, bool& value) const;
    bool getCString(const char* section, const char* key, char* buffer, size_t size) const;
    bool getString(const char* section, const char* key, char* buffer, size_t size) const
    {
        return getCString(section, key, buffer, size);
    }
    bool getPString(const char* section, const char* key, unsigned char* buffer, size_t size) const;
    bool getCFString(const char* section, const char* key, TKFString& value) const;
    bool getCFData(const char* section, const char* key, Common::SDynamicBuffer<unsigned char>& value) const;

    // Changes inside an existing section: set replaces, add only when the key is absent, replace only when
    // it is present; each is true when the section exists and every argument is given.
    bool setCFString(const char* section, const char* key, const char* value);
    bool setUInt16(const char* section, const char* key, uint16_t value);
    bool setDWORD(const char* section, const char* key, uint32_t value);
    bool setInt32(const char* section, const char* key, int32_t value);
    bool setBoolean(const char* section, const char* key, bool value);
    bool addCFDataNoDuplicateNames(const char* section, const char* key, const void* data, size_t size);
    bool replaceCFData(const char* section, const char* key, const void* data, size_t size);
    bool removeEntry(const char* section, const char* key);

    // The same on keys of the root.
    bool getCFString(const char* key, TKFString& value) const;
    bool setCFString(const char* key, const char* value);
    bool getBoolean(const char* key, bool& value) const;
    bool getDWORD(const char* key, uint32_t& value) const;
    bool getInt32(const char* key, int32_t& value) const;
    bool getUInt16(const char* key, uint16_t& value) const;
    bool getCString(const char* key, char* buffer, size_t size) const;
    bool getPString(const char* key, unsigned char* buffer, size_t size) const;
    bool setUInt16(const char* key, uint16_t value);
    bool setDWORD(const char* key, uint32_t value);
    bool setInt32(const char* key, int32_t value);
    bool setBoolean(const char* key, bool value);

    // Elements of an array under a key of the root.
    bool getArrayItemCount(const char* key, uint32_t& count) const;
    bool getDWORDFromArray(const char* key, uint32_t index, uint32_t& value) const;
    bool getUInt16FromArray(const char* key, uint32_t index, uint16_t& value) const;
    bool getCStringFromArray(const char* key, uint32_t index, char* buffer, size_t size) const;

private:
    // The section's dictionary, or null for an empty name or an absent section.
    plist_t section(const char* name) const;
    // The root for an empty-name lookup of a root key, or null.
    plist_t root() const { return m_root.get(); }
    plist_t arrayItem(const char* key, uint32_t index) const;

    TKFString m_file_ref;
    CFAutoRef m_root;
};

} // namespace KorvaneFramework::Logger
