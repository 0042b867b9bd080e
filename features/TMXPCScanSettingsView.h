#pragma once

#include "app/shell/TMXScanPane.h"
#include "platform/gui/WorkerSlot.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QButtonGroup;
class QLineEdit;
class TMXHoverButton;
class TMXPopUpButton;
struct TMXPCScanSettingsViewControls;
class TMXScanFileFormat;
class TMXScanFileSettingsController;
class TMXScanProfiles;
class TMXScanServiceExchange;
class TMXScanWatermark;

// The scan-to-computer pane: whether the outside scan/fax service receives scans from the selected printer,
// and the scan, image and file settings of each scan profile. Its choices come from the device's capability
// document. The pane lays out the settings of one record and composes the parts that keep the rest: the
// profiles, the watermark, the file format options and the exchange with the service. Main thread.
class TMXPCScanSettingsView : public TMXScanPane
{
public:
    explicit TMXPCScanSettingsView(QWidget* parent = nullptr);
    ~TMXPCScanSettingsView() override;

    // What the shell asks.
    QVariantMap loginDetailsDict() override { return {}; }
    bool isScanPresent(const QByteArray& capXMLData, bool withIP) override;
    bool shouldShowGuideScreen() override;
    void setCapXMLData(const QByteArray& capXMLData) override;
    const QByteArray& capXMLData() const { return m_capXMLData; }
    void loadAllScanSettings() override;
    void updateWithCurrentSettings(const QVariantMap& settings) override;
    void updateCurrentSettings(const QVariantMap& data) override;
    TMXScanIdentity& scanIDController() override;
    void updateScanIDInformation(const QVariantMap& settings, const QString& changedID) override;
    void scanIDChangeAnswered() override;
    bool pageChangeShowAlert() override;
    void resetIsModified() override { setSaveButtonEnabled(false); }

    // The parts.
    TMXScanProfiles& profiles() { return *m_profiles; }
    // The watermark dialog and the record it edits.
    using WatermarkExtension = TMXScanWatermark;
    WatermarkExtension& watermark() { return *m_watermark; }
    TMXScanFileFormat& fileFormat() { return *m_fileFormat; }
    TMXScanServiceExchange& serviceExchange() { return *m_serviceExchange; }
    TMXScanFileSettingsController& fileSettingsController();

    // Capabilities.
    static std::optional<QVariantMap> getXMLDictionaryForPath(const QString& path, const QByteArray& data);
    bool isSelectedPrinterIsLEDModel() const;
    bool isCustomSizePresent() const;
    bool isImageTabShown() const;
    bool checkForFileFormatQuality();
    void updateQualityTypeForMono();
    QString getEquivalentValue(const QString& identifier, const QString& key) const;
    const QVariantMap& popUpInfoDict() const { return m_popUpInfoDict; }
    const QVariantMap& firstKeyItemDictionary() const { return m_firstKeyItemDictionary; }
    // Lays the basic tab out for the supported features and scrolls it to the top.
    void viewDidMoveToWindow();
    void showBasicTab();

    // The settings record.
    QVariantMap getSettingsDictionary() const;
    // The default record: the first of the defaults file's list, with "SaveTo" the Documents folder and the
    // name "Default".
    QVariantMap defaultScanSettings() const;
    // What the defaults file holds (as the pane last wrote it, while that write may still run).
    QVariantMap defaultScanDictionary() const;
    // The device's defaults into the default record; the file is written off the main thread.
    void updateDefaultValues();
    // Stores the shown record as the selected profile's. False when the preference file could not be
    // written (it keeps what it held).
    bool saveScanSettingDictionary();

    // Save and Default.
    void saveUserSettings();
    void restoreDefaultSettings();
    void setSaveButtonEnabled(bool enabled);
    bool isSaveButtonEnabled() const;

    // Save folder and file naming.
    void browsePath();
    void updateSaveToLocation(const QString& path);
    QString getScannedImageSaveLocationPath() const;
    QString selectedFormat() const;

    // Typed text of the custom-size fields (and, passed on, the watermark's angle field).
    void controlTextDidChange(QLineEdit* field);

protected:
    void showEvent(QShowEvent* event) override;

private:
    using Controls = TMXPCScanSettingsViewControls;

    void createControls();
    void createBasicTab();
    void createImageTab();
    QStringList fillPopUp(TMXPopUpButton* popUp, const QString& path, const QString& key, bool reversed);
    void checkIfCustomSizePresent();
    void scansizeSelectionDidChange(bool byUser);
    void showCustomSizeControls(bool show);
    void adjustFrameIfCustomSizeisShown(bool shown);
    void adjustViewsAccordingToSupportedFeatures();
    int getRectForSupportedFeatures();
    void updateTransferDataType();
    void updateScannerType();
    void enableFlatbedControls(bool enable);
    void radioButtonMatrixSelectionDidChange(QButtonGroup* matrix, bool byUser);
    void setMatrixSelectionsByCheckBox(int tag, bool byUser);
    void updateTextFieldWithSlider(int value, bool byUser);
    void buttonHover(const TMXHoverButton* button);
    void updateSettingsForSupportedFeatures(const QVariantMap& record);
    void saveSupportedFeatures(QVariantMap& record) const;
    void selectChoice(TMXPopUpButton* popUp, const QString& key, const QString& id);
    // The feature (OriginalType, Darkness, Orientation, Quality) was flagged by the last layout pass.
    bool isFeatureSupported(const QString& key) const;

    std::unique_ptr<Controls> m_controls;
    QByteArray m_capXMLData;
    QVariantMap m_popUpInfoDict;
    QVariantMap m_firstKeyItemDictionary;
    // The defaults file's contents as last written by the pane; empty: as the file says.
    QVariantMap m_defaultScanDictionary;
    // The writes of the defaults file, the latest last.
    WorkerSlot m_defaultsWrites;
    bool m_showImageViews = false;
    // The device's custom-size range and default, from its capabilities.
    bool m_isCustomSizePresent = false;
    int m_customSizeMinimumWidth = 0;
    int m_customSizeMaximumWidth = 0;
    int m_customSizeMinimumHeight = 0;
    int m_customSizeMaximumHeight = 0;
    int m_defaultWidthCustomSize = 0;
    int m_defaultHeightCustomSize = 0;
    bool m_isImageTabShown = true;
    // The features the last layout pass found supported.
    bool m_isOriginalTypeSupported = false;
    bool m_isDarkessSupported = false;
    bool m_isOrientationSupported = false;
    bool m_isQualitySupported = false;
    // The parts end with the pane's destructor, before the widgets they built (the pane's children), and
    // the connections that call into them end with them.
    std::unique_ptr<TMXScanServiceExchange> m_serviceExchange;
    std::unique_ptr<TMXScanProfiles> m_profiles;
    std::unique_ptr<TMXScanFileFormat> m_fileFormat;
    std::unique_ptr<WatermarkExtension> m_watermark;
    std::unique_ptr<TMXScanFileSettingsController> m_fileSettingsController;
};
