#pragma once

#include "KorvaneFramework/Cmn/TKFString.h"
#include "KorvaneFramework/Linux/CFAutoRef.h"

#include <cstdint>

namespace KorvaneFramework::Logger {

// A read-only view of an XML property list made of sections (dictionaries) of numbers: the logger's policy.
class PreferencesStorage
{
public:
    // Reads the file at once.
    explicit PreferencesStorage(const TKFString& fileRef);

    // The file reference and the parsed root both exist.
    bool IsValid() const;
    // The root's dictionary under the name, or null.
    plist_t GetSectionDictionary(const char* section) const;
    // A number of a section as a signed 32-bit integer; false for a null or empty name, a null value
    // pointer, or an absent section or number.
    bool GetULong(const char* section, const char* key, int32_t* value) const;

private:
    TKFString m_file_ref;
    CFAutoRef m_root;
};

} // namespace KorvaneFramework::Logger
