/*
 * Holds the raw pointers to the scan pane's controls in one struct, so the code that builds the
 * pane and the code that reads it share one set. The pointers start as null and are filled while
 * the pane's tabs are built; the struct deletes nothing. The three list methods read these same
 * pointers, so their results contain nulls until the matching controls exist. Forward declarations
 * are enough here because only pointers are stored.
 */
#pragma once

#include <QList>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QWidget;
class TMXHoverButton;
class TMXPopUpButton;
class TMXStepper;

// The outlets of the scan pane's tabs and buttons, by their own names (all owned by the pane's widgets); its
// parts keep their own.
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
    QLabel* actionsAfterSavingLabel = nullptr;

    QLabel* customWidthLabel = nullptr;
    QLineEdit* customWidthTextField = nullptr;
    TMXStepper* customWidthStepper = nullptr;
    QLabel* customHeightLabel = nullptr;
    QLineEdit* customHeightTextField = nullptr;
    TMXStepper* customHeightStepper = nullptr;
    QLabel* customSizeXaxisRangeLabel = nullptr;
    QLabel* customSizeYaxisRangeLabel = nullptr;

    // Each matrix is a button group, not a widget: it can't be hidden or placed itself, only
    // through its radio buttons, whose ids are their positions in the list of titles, from 0.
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
    // The same five objects as the named pointers above, indexed by the tag each box is built
    // with: 0 descreen, 1 fringe removal, 2 auto exposure, 3 auto colour, 4 background removal.
    std::array<TMXHoverButton*, 5> hoverCheckBoxes {};

    // Slider, stepper and field show one value, from 0 to 100 as the layout code sets the slider's
    // range and the stepper's maximum.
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
    QPushButton* saveButton = nullptr;
    QPushButton* defaultButton = nullptr;
    QPushButton* watermarkOptionButton = nullptr;

    QList<QWidget*> customSizeControls() const;
    // Leaves out the Automatic and Manual radio buttons, which belong to backGroundRemovalMatrix,
    // and the check box itself.
    QList<QWidget*> amountControls() const;
    // Must not be looped over with calls on its entries before the image tab is built, as they
    // would still be null.
    QList<QWidget*> previewViews() const;
};
