/*
 * Finds an installable component in one constant table, by folder name or by shown name. Both
 * lookups return pointers into that table, so a caller frees nothing and the pointers stay valid
 * while the program runs.
 */
#include "installer/common/ComponentTable.h"

#include "installer/common/InstallerConstants.h"

namespace {

using Component = ComponentTable::Component;

// "Printer Driver" also takes the model folder in its shown name; "Scan Driver" stands for three folders.
constexpr std::array<Component, 7> kComponents {{
    {Installer::kPrinterDriverName, {Installer::kPrinterDriverFolder}, {Installer::kPrinterDriverFolder}},
    {Installer::kPrinterManagerName, {Installer::kPrinterManagerFolder}, {Installer::kPrinterManagerFolder}},
    {Installer::kFaxUtilitiesName, {Installer::kFaxFolder}, {Installer::kFaxFolder}},
    {Installer::kUsersGuideName, {Installer::kManualFolder}, {Installer::kManualFolder}},
    {Installer::kOrderSupplyName, {Installer::kOrderSupplyFolder}, {Installer::kOrderSupplyFolder}},
    {Installer::kPictoraName, {Installer::kPictoraFolder}, {Installer::kPictoraFolder}},
    {Installer::kScanDriverName,
        {Installer::kTwainFolder, Installer::kQuillonFolder, Installer::kICDMFolder},
        {Installer::kQuillonFolder, Installer::kTwainFolder, Installer::kICDMFolder}},
}};

} // namespace

std::span<const Component> ComponentTable::all()
{
    return kComponents;
}

const Component* ComponentTable::ofFolder(const QString& folder)
{
    // Rows with one folder leave the other two slots empty. The isEmpty test skips these; without
    // it an empty folder name would match the first row.
    for (const Component& component : kComponents)
        for (const QLatin1String name : component.folders)
            if (!name.isEmpty() && name == folder)
                return &component;
    return nullptr;
}

const Component* ComponentTable::ofName(const QString& displayName)
{
    // This partial, case-sensitive match runs before the exact comparisons and returns the first
    // row, so the printer driver must stay first in kComponents.
    if (displayName.contains(Installer::kPrinterDriverName))
        return &kComponents.front();
    for (const Component& component : kComponents)
        if (component.name == displayName)
            return &component;
    return nullptr;
}
