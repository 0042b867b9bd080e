#pragma once

#include <QLatin1String>
#include <QString>
#include <QByteArray>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The applications opened at login, kept as XDG autostart entries: the current user's in
// $XDG_CONFIG_HOME/autostart, all users' in the first folder of $XDG_CONFIG_DIRS (else /etc/xdg) +
// /autostart. The list is the entries that this system wrote there, in order, each
// {"Hide": bool, "Path": the application's path as the system writes it ("/Library/...")}; each is one file
// "nexolt-login-item-N.desktop" that starts the application's executable under the system root. Other
// programs' entries are never read or touched.
class LoginItemList
{
public:
    enum class Scope { AllUsers, CurrentUser };

    static constexpr QLatin1String kHideKey{"Hide"};
    static constexpr QLatin1String kPathKey{"Path"};

    static QString folder(Scope scope);
    // The list; nothing when the folder does not exist or cannot be read.
    static std::optional<QVariantList> read(Scope scope);
    // Replaces the list, making the folder when needed. False when the entries could not be written (the old
    // list then stays as it was) or an old one removed, or an entry was left out for control characters in
    // its path. Entries without a text "Path" are left out.
    static bool write(Scope scope, const QVariantList& list);

    // The text of one entry's file (a path without control characters), and the entry that a file's text
    // holds: {"Hide", "Path"}, or nothing when the text is not one of ours.
    static QByteArray entryText(const QString& path, bool hide);
    static std::optional<QVariantMap> entryFromText(const QByteArray& text);
};
