#pragma once

#include "app/TMXScanPane.h"
#include "app/TMXTableViewDataSource.h"
#include "platform/gui/WorkerSlot.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class TMXHoverButton;
struct TMXPCScanSettingsViewControls;
class TMXPopUpButton;
class TMXScanFileSettingsController;
class TMXScanIDController;
class TMXStatusLabelView;
class TMXStepper;
class TMXTableView;
class TMXTextView;

// The scan-to-computer pane: whether the outside scan/fax service receives scans from the selected printer,
// and the scan, image and file settings of each scan profile. Its choices come from the device's capability
// document; its profiles are stored per printer in the preference file; the service is told only which
// printer to enable or disable. Main thread; the scanner status is read on a worker.
class TMXPCScanSettingsView : public TMXScanPane, public TMXTableViewDataSource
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
    bool pageChangeShowAlert() override;
    void resetIsModified() override { setSaveButtonEnabled(false); }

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

    // The settings record.
    QVariantMap getSettingsDictionary() const;
    static QVariantMap defaultScanSettings();
    static QVariantMap defaultScanDictionary();
    void updateDefaultValues();

    // Save, Default and the exchange with the service.
    void saveUserSettings();
    void restoreDefaultSettings();
    void setSaveButtonEnabled(bool enabled);
    bool isSaveButtonEnabled() const;
    void sendOverwriteNotificationToDaemon();
    bool showScanIDWhenEnabled();
    void updateScanActivationMatrix(bool enabled);
    void updateScanViewWithDetails(const QVariantMap& settings);
    void updateScanIDText(const QVariantMap& settings);
    void resetUserDetails();
    void editScanIDInformation();
    bool scanStatus() const { return m_scanStatus; }
    QString commandString() const { return m_commandString; }
    int scanUpdate() const { return m_scanUpdate; }
    void SetScanUpdate(int update) { m_scanUpdate = update; }
    TMXScanIDController& scanIDDialog() { return *m_scanIDController; }

    // Save folder and file naming.
    void browsePath();
    void updateSaveToLocation(const QString& path);
    QString getScannedImageSaveLocationPath() const;
    QString selectedFormat() const;
    TMXScanFileSettingsController& fileSettingsController();

    // File format options window.
    void showImageFormatPropertyWindow();
    void selectTabViewItem();
    void imageFormatPropertyOkAction();
    void imageFormatPropertyCancelAction();
    void fileFormatQualitySliderAction();
    bool fileFormatSaveEnabled() const;
    void setFileFormatSaveEnabled(bool enabled);

    // Profiles.
    void loadProfiles();
    // Shows the selected profile's record once every list of a load is rebuilt.
    void showLoadedProfile();
    void updateProfileLengthAndCount();
    int maximumProfileCount() const;
    void setMaximumProfileCount(int count);
    int profileNameLengthLimit() const;
    int getIndexOfProfile(const QString& name) const;
    QStringList getProfileList() const;
    std::optional<QVariantMap> selectedProfileSettings() const;
    // False when the preference file could not be written (it keeps what it held).
    bool saveScanSettingDictionary();
    void addprofile();
    void deleteprofile();
    void renameprofile();
    void moveUp();
    void moveDown();
    // The name dialog's OK: true when the name passes the checks (the dialog then closes).
    bool ok();
    void cancel();
    void setViewType(int type);
    void tableViewSelectionDidChange();
    void selectProfileRow(int row);
    int selectedProfileRow() const;
    const QVariantList& profileDetails() const { return m_profileDetails; }
    const QStringList& profileList() const { return m_profileList; }
    QDialog* profileWindow() const { return m_profileWindow; }
    TMXTextView* profileNameView() const { return m_nameTextView; }

    // Watermark.
    const QVariantMap& watermarkDictionary() const { return m_watermarkDictionary; }
    void setWatermarkDictionary(const QVariantMap& record) { m_watermarkDictionary = record; }
    void watermarkOptions();
    void updateWatermarkView(const QVariantMap& record);
    void saveWatermarkPreferences();
    // OK: false (with a message) when the dialog must stay open.
    bool saveWatermark();
    void cancelChanges();
    void radioButtonAction(bool text, bool byUser);
    void addTextString();
    void removeTextString();
    static QStringList systemSizeArray();
    static QStringList stylesForFontFamily(const QString& family);
    static int getIndexFromString(const QString& angleMode);
    static QString getStyleFromString(const QString& style);
    bool watermarkOkButtonEnabled() const;
    void setWatermarkOkButtonEnabled(bool enabled);
    QDialog* watermarkWindow() const { return m_watermarkWindow; }

    // Typed text of the custom-size fields and the watermark angle field.
    void controlTextDidChange(QLineEdit* field);

    int numberOfRowsInTableView(TMXTableView* table) override;
    QVariant objectValueForTableColumnRow(
        TMXTableView* table, const TMXTableColumn& column, int row) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    using Controls = TMXPCScanSettingsViewControls;

    void createControls();
    void createBasicTab();
    void createImageTab();
    void createProfileControls();
    void createOptionsWindow();
    void createWatermarkWindow();
    void layoutBlock(QWidget* block, int top, const QList<QWidget*>& rows);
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
    void buttonHover(const void* button);
    void updateSettingsForSupportedFeatures(const QVariantMap& record);
    void saveSupportedFeatures(QVariantMap& record) const;
    void selectChoice(TMXPopUpButton* popUp, const QString& key, const QString& id);
    void updateScanStatus();
    void showScanLabels(const QString& scanID, const QString& status);
    void selectDefaultProfile();
    // The feature (OriginalType, Darkness, Orientation, Quality) was flagged by the last layout pass.
    bool isFeatureSupported(const QString& key) const;

    std::unique_ptr<Controls> m_controls;
    QByteArray m_capXMLData;
    QVariantMap m_popUpInfoDict;
    QVariantMap m_firstKeyItemDictionary;
    bool m_showImageViews = false;
    bool m_scanStatus = false;
    QString m_commandString;
    QVariantMap m_currentPrinterSettingDict;
    int m_scanUpdate = 0;
    QVariantMap m_watermarkDictionary;
    QVariantList m_profileDetails;
    QStringList m_profileList;
    int m_profileViewType = 0;
    std::unique_ptr<TMXScanIDController> m_scanIDController;
    std::unique_ptr<TMXScanFileSettingsController> m_fileSettingsController;
    QDialog* m_profileWindow = nullptr;
    TMXTextView* m_nameTextView = nullptr;
    QDialog* m_optionsWindow = nullptr;
    QDialog* m_watermarkWindow = nullptr;
    // The scanner's status, read with progress on the pane; the latest read shows.
    WorkerSlot m_scannerStatusRead;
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
};
