#pragma once

#include <QString>

class Bundle;

// A bundle's own localized texts: Resources/<language>.lproj/Localizable.plist, a dictionary from key to
// text. The language is the first of the user's interface languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)
// that the bundle has, else "en".
class BundleStrings
{
public:
    // The text for key; value when the bundle has none, or the key itself when value is empty too.
    static QString localizedStringForKey(const Bundle& bundle, const QString& key,
                                         const QString& value = {});
    // The .lproj folder name that the bundle's texts come from ("en" when it has none of the user's).
    static QString localization(const Bundle& bundle);
};
