#pragma once

#include "model/TMXFontInfo.h"
#include "model/TMXMacroInfo.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

// The storage dialogs that the settings page opens: the PCL font and macro list, the PostScript font and
// form list and the memory details. The device-data feature installs them; without it the buttons show
// nothing. Each dialog is made on first use and kept; "show" runs it modally, "update" refreshes an open
// one.
class TMXStorageDialogs
{
public:
    // A list is absent when the device did not deliver it.
    struct FontAndMacroData
    {
        std::optional<QList<std::shared_ptr<TMXFontInfo>>> fonts;
        std::optional<QList<std::shared_ptr<TMXMacroInfo>>> macros;
    };

    virtual ~TMXStorageDialogs() = default;

    virtual void showFontAndMacroInfo(const FontAndMacroData& data) = 0;
    virtual void updateFontAndMacroDataSource(const FontAndMacroData& data) = 0;
    virtual void loadTableWithFormArray(
        const std::optional<QStringList>& forms, const std::optional<QStringList>& fonts)
        = 0;
    virtual void updateFormArray(
        const std::optional<QStringList>& forms, const std::optional<QStringList>& fonts)
        = 0;
    virtual void showDetailWindow(const QVariantMap& storageInformation) = 0;

    // The installed dialogs (not owned); null when none are.
    static TMXStorageDialogs* instance();
    static void install(TMXStorageDialogs* dialogs);
};
