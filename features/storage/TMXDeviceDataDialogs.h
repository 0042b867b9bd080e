#pragma once

#include "features/storage/TMXStoragePage.h"
#include "settings/TMXStorageDialogs.h"

#include <memory>

class TMXFontAndFormController;
class TMXFontAndMacroController;
class TMXMemoryDetails;

// The storage dialogs the settings page opens (PCL fonts and macros, PostScript fonts and forms, memory),
// each made on first use and kept, and what they need of the page, forwarded to the shown settings pane.
// Main thread.
class TMXDeviceDataDialogs : public TMXStorageDialogs, public TMXStoragePage
{
public:
    TMXDeviceDataDialogs();
    ~TMXDeviceDataDialogs() override;

    // The process's dialogs, installed for the settings page.
    static void installShared();

    void showFontAndMacroInfo(const FontAndMacroData& data) override;
    void updateFontAndMacroDataSource(const FontAndMacroData& data) override;
    void loadTableWithFormArray(
        const std::optional<QStringList>& forms, const std::optional<QStringList>& fonts) override;
    void updateFormArray(
        const std::optional<QStringList>& forms, const std::optional<QStringList>& fonts) override;
    void showDetailWindow(const QVariantMap& storageInformation) override;

    bool isDeviceReadyForWrite(const QByteArray& data) override;
    void showDownloadingWindow(const QString& filePath, qint64 fileSize) override;
    void enableOKButton() override;
    bool printList(const QString& kind) override;
    void handleFontAndFormInformationButton(const QString& sender) override;
    void handleFontAndMacroInformationButton(const QString& sender) override;
    bool authenticateWithEmptySettingsDocument() override;

private:
    static QVariantMap fontAndMacroDictionary(const FontAndMacroData& data);

    std::unique_ptr<TMXFontAndMacroController> m_fontAndMacro;
    std::unique_ptr<TMXFontAndFormController> m_fontAndForm;
    std::unique_ptr<TMXMemoryDetails> m_memoryDetails;
};
