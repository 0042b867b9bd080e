/*
 * Loads a property list once, at construction, and answers number lookups from that copy in
 * memory: GetULong finds the section's dictionary under the root, then the key inside it.
 */
#include "KorvaneFramework/Linux/PreferencesStorage.h"

#include "KorvaneFramework/Linux/KFDictionary.h"
#include "KorvaneFramework/Linux/KFPropertyList.h"

namespace KorvaneFramework::Logger {

// A failed load leaves the root empty, so callers learn of it through IsValid.
PreferencesStorage::PreferencesStorage(const TKFString& fileRef)
    : m_file_ref(fileRef), m_root(GetPropListFromURL(fileRef))
{ }

bool PreferencesStorage::IsValid() const
{
    return !m_file_ref.empty() && m_root;
}

plist_t PreferencesStorage::GetSectionDictionary(const char* section) const
{
    plist_t dictionary = nullptr;
    DictionaryGetDictionary(m_root.get(), section, dictionary);
    return dictionary;
}

bool PreferencesStorage::GetULong(const char* section, const char* key, int32_t* value) const
{
    if (!section || !*section || !key || !*key || !value)
        return false;
    return DictionaryGetULong(GetSectionDictionary(section), key, *value);
}

} // namespace KorvaneFramework::Logger
