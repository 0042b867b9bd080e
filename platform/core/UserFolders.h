#pragma once

#include <QString>

// The per-user folders of the original platform, on their XDG counterparts.
class UserFolders
{
public:
    // "~/Library/Application Support": $XDG_DATA_HOME.
    static QString applicationSupport();
    // "~/Library/Preferences": $XDG_CONFIG_HOME.
    static QString preferences();
    // "~/Documents": the XDG documents folder.
    static QString documents();
    // A path written relative to the home folder ("/Library/Application Support/X/Y") on the XDG folders;
    // other home-relative paths stay below the home folder.
    static QString resolveHomePath(const QString& homeRelativePath);
};
