#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QWidget;
class TMXHoverButton;
class TMXPopUpButton;
class TMXStatusLabelView;
class TMXStepper;
class TMXTableView;

// Names, tags and limits of the scan pane.
namespace TMXScan {

inline constexpr int kAutoRotationTag = 6;
inline constexpr int kBlankPageDetectionTag = 7;
inline constexpr int kWatermarkTag = 10;
inline constexpr int kBackgroundRemovalTag = 4;
inline constexpr int kActivationEnabledTag = 1;
inline constexpr int kActivationDisabledTag = 0;
inline constexpr int kDefaultMaximumProfileCount = 20;
inline constexpr int kDefaultProfileNameLimit = 30;
inline constexpr int kDeviceProfileNameLimit = 15;
inline constexpr int kJPEGQualityStart = 50;
inline constexpr char kNoneLCD[] = "NoneLCD";
inline constexpr char kProcessedImage[] = "Processed_IMG";
inline constexpr char kDefaultProfileName[] = "Default";
inline constexpr char kPicturesFolder[] = "_PICTURES_";

// An element below the capability document's Scan2PCInfo.
inline QString infoPath(const QString& element)
{
    return QStringLiteral("root/DeviceCapability/SoftwareInterfaceInfo/Scan2PC/Scan2PCInfo/") + element;
}

} // namespace TMXScan

// The outlets of the scan pane, by their own names (all owned by the pane's widgets).
struct TMXPCScanSettingsViewControls
{
    QTabWidget* tabViewScanSettings = nullptr;
    QWidget* basicTabView = nullptr;
    QWidget* imageTabView = nullptr;
    QScrollArea* basicScanSettingsScrollView = nullptr;
    QWidget* basicScanSettingsView = nullptr;
    QWidget* basicSettingView1 = nullptr;
    QWidget* extraFeatureView = nullptr;
    QWidget* basicSettingView2 = nullptr;

    TMXPopUpButton* imageTypePopUpButton = nullptr;
    TMXPopUpButton* resolutionTypePopUpButton = nullptr;
    TMXPopUpButton* scanSizeTypePopUpButton = nullptr;
    TMXPopUpButton* formatTypePopUpButton = nullptr;
    TMXPopUpButton* duplexScanPopUpButton = nullptr;
    TMXPopUpButton* directionPopUp = nullptr;
    TMXPopUpButton* originalTypePopup = nullptr;
    TMXPopUpButton* darknessTypePopup = nullptr;
    TMXPopUpButton* orientationTypePopup = nullptr;
    TMXPopUpButton* qualityTypePopup = nullptr;
    QLabel* imageTypeLabel = nullptr;
    QLabel* resolutionLabel = nullptr;
    QLabel* scanSizeLabel = nullptr;
    QLabel* formatLabel = nullptr;
    QLabel* adfDuplexLabel = nullptr;
    QLabel* originalTypeLabel = nullptr;
    QLabel* darknessTypeLabel = nullptr;
    QLabel* orientationTypeLabel = nullptr;
    QLabel* qualityTypeLabel = nullptr;
    QLabel* saveToLabel = nullptr;
    QLabel* scanActivationLabel = nullptr;
    QLabel* actionsAfterSavingLabel = nullptr;

    QLabel* customWidthLabel = nullptr;
    QLineEdit* customWidthTextField = nullptr;
    TMXStepper* customWidthStepper = nullptr;
    QLabel* customHeightLabel = nullptr;
    QLineEdit* customHeightTextField = nullptr;
    TMXStepper* customHeightStepper = nullptr;
    QLabel* customSizeXaxisRangeLabel = nullptr;
    QLabel* customSizeYaxisRangeLabel = nullptr;

    QButtonGroup* scanActivationMatrix = nullptr;
    QRadioButton* scanEnabledCell = nullptr;
    QRadioButton* scanDisabledCell = nullptr;
    QButtonGroup* actionsAfterSavingMatrix = nullptr;
    QButtonGroup* autoRotationMatrix = nullptr;
    QButtonGroup* blankPageDetectionMatrix = nullptr;
    QButtonGroup* backGroundRemovalMatrix = nullptr;

    QCheckBox* autoCropCheckBox = nullptr;
    QCheckBox* autoRotationCheckBox = nullptr;
    QCheckBox* blankPageDetectionCheckBox = nullptr;
    QCheckBox* AutoStraightenCheckBox = nullptr;
    QCheckBox* watermarkCheckBox = nullptr;
    TMXHoverButton* descreenCheckBox = nullptr;
    TMXHoverButton* FringeRemovalCheckBox = nullptr;
    TMXHoverButton* autoexposureCheckBox = nullptr;
    TMXHoverButton* autoColorCheckBox = nullptr;
    TMXHoverButton* backGroundRemovalCheckBox = nullptr;
    std::array<TMXHoverButton*, 5> hoverCheckBoxes {};

    QSlider* backGroudRemovalSlider = nullptr;
    TMXStepper* backgroundRemovalStepper = nullptr;
    QLineEdit* backgroundRemovalValueField = nullptr;

    QLabel* imageEnhancementTitle = nullptr;
    QLabel* beforeLabel = nullptr;
    QLabel* afterLabel = nullptr;
    QLabel* beforeImageView = nullptr;
    QLabel* afterImageView = nullptr;
    QPlainTextEdit* descriptionTextField = nullptr;

    QLineEdit* fileNameField = nullptr;
    QPushButton* saveToLocationButton = nullptr;
    QPushButton* optionsButton = nullptr;
    QPushButton* editScanIDButton = nullptr;
    TMXStatusLabelView* scanIDlabelView = nullptr;
    TMXStatusLabelView* statusLabelView = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* defaultButton = nullptr;
    QPushButton* watermarkOptionButton = nullptr;

    // Profiles.
    TMXTableView* profileTableView = nullptr;
    QPushButton* addProfileSquareButton = nullptr;
    QPushButton* deleteProfileButton = nullptr;
    QPushButton* renameProfileButton = nullptr;
    QPushButton* moveUpButton = nullptr;
    QPushButton* moveDownButton = nullptr;
    QLabel* staticNameLabel = nullptr;
    QPushButton* addProfileButton = nullptr;
    QPushButton* cancelProfileButton = nullptr;

    // File format options window.
    QTabWidget* formatOptionsTabView = nullptr;
    QSlider* jpegQualitySlider = nullptr;
    QSlider* pdfQualitySlider = nullptr;
    QLabel* qualityLabel = nullptr;
    QLabel* pdfQualityLabel = nullptr;
    QPushButton* imageFormatOkButton = nullptr;

    // Watermark window.
    TMXPopUpButton* fontPopup = nullptr;
    TMXPopUpButton* sizePopup = nullptr;
    QPushButton* colorWell = nullptr;
    TMXPopUpButton* stylePopup = nullptr;
    TMXPopUpButton* anglePopup = nullptr;
    QComboBox* textProfilePopup = nullptr;
    QCheckBox* firstPageCheckBox = nullptr;
    QLineEdit* imageLocationField = nullptr;
    TMXStepper* angleStepper = nullptr;
    QLineEdit* angleValueField = nullptr;
    QRadioButton* textRadioButton = nullptr;
    QRadioButton* imageRadioButton = nullptr;
    QPushButton* imageBrowseButton = nullptr;
    QPushButton* addTextButton = nullptr;
    QPushButton* deleteTextButton = nullptr;
    QPushButton* watermarkOkButton = nullptr;
    QPushButton* watermarkCancelButton = nullptr;
    QStringList textStringArray;

    QList<QWidget*> customSizeControls() const;
    QList<QWidget*> amountControls() const;
    QList<QWidget*> previewViews() const;
    QList<QWidget*> watermarkTextControls() const;
};
