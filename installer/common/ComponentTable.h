#pragma once

#include <QLatin1String>
#include <QString>

#include <array>
#include <span>

// The components an installation may hold: the name the uninstaller shows, the "MAC_Installer" folders that
// stand for each, and the folders whose operations stay in the operations list when it is chosen.
class ComponentTable
{
public:
    struct Component
    {
        QLatin1String name;
        std::array<QLatin1String, 3> folders;
        std::array<QLatin1String, 3> kept;
    };

    static std::span<const Component> all();
    // The component a "MAC_Installer" folder stands for; nullptr for any other name.
    static const Component* ofFolder(const QString& folder);
    // The component of a shown name ("Printer Driver (KC-2860)" is the printer driver's); nullptr for any
    // other name.
    static const Component* ofName(const QString& displayName);
};
