#pragma once

#include <QString>
#include <QVariant>

// The user's choices: one property-list dictionary per user
// ("~/Library/Preferences/com.<vendor>.<name>.plist" on the XDG configuration folder), read and written
// whole at every call. No lock: two saves that overlap keep only the later one's view of the other keys.
class TMXPreferenceFile
{
public:
    static QString path();
    // The value under key; invalid when the file, or the key, is missing or the file is unreadable.
    static QVariant valueForKey(const QString& key);
    // Reads the file (empty when missing or unreadable), sets key and replaces the file atomically; an
    // invalid value is not stored. False, with the file as it was, when it could not be written.
    static bool saveValue(const QVariant& value, const QString& key);
    // The window the launch opens, basic or advanced: "TMXViewMode", where 0 and any value this version
    // does not know (a damaged file, a later version's mode) mean the mode used last.
    static int launchWindowMode();
};
