#pragma once

#include <QString>

// Facts about the running system that the original platform asked of its own services.
class SystemInfo
{
public:
    // The layout names that the original platform gave the XKB layouts "us", "gb" and "au".
    static constexpr QLatin1String kUSLayout {"U.S."};
    static constexpr QLatin1String kBritishLayout {"British"};
    static constexpr QLatin1String kAustralianLayout {"Australian"};

    // The name of the current keyboard layout as the original platform gave it ("U.S.", "British",
    // "Australian", ...): $NEXOLT_KEYBOARD_LAYOUT when set, else the XKB layout of /etc/default/keyboard;
    // "U.S." when neither names one.
    static QString keyboardLayoutName();
    // The XKB layout code ("us", "gb:extd", ...) as a layout name; unknown codes come back as they are.
    static QString layoutNameForXkbLayout(const QString& xkbLayout);
    // The system's version: VERSION_ID of /etc/os-release ("12"); "" when unknown.
    static QString systemVersion();
};
