// The scan pane's settings record, its default, Save and Default, and the exchange with the scan/fax
// service.
#include "features/TMXPCScanSettingsView.h"

#include "app/TMXDaemonManagerControl.h"
#include "app/TMXFeatureServices.h"
#include "app/TMXHoverButton.h"
#include "app/TMXPopUpButton.h"
#include "app/TMXServiceReplyRouter.h"
#include "app/TMXShellConstants.h"
#include "app/TMXShellServices.h"
#include "app/TMXStatusLabelView.h"
#include "app/TMXUserResources.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXPCScanSettingsViewControls.h"
#include "features/TMXPaneSupport.h"
#include "features/TMXScanFaxTexts.h"
#include "features/TMXScanFileSettingsController.h"
#include "features/TMXScanIDController.h"
#include "settings/TMXStepper.h"
#include "features/TMXStringConstants.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXUSBIOManager.h"
#include "platform/core/DistributedNotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/UserFolders.h"
#include "platform/gui/DesktopServices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

using namespace TMXShell;
using namespace TMXScan;

namespace {

// The position of a value is also the id of its button in actionsAfterSavingMatrix, so the order
// here must match the ids given to the buttons.
const QStringList kActions {"ACTION_NONE", "ACTION_EMAIL", "ACTION_OPENWITH", "ACTION_NOTIFY"};
// Indexed by the button ids of autoRotationMatrix, both when a record is shown and when it is
// collected.
const QStringList kRotationModes {"AUTO", "PORTRAIT", "LANDSCAPE"};
// Runs parallel to kDuplexItems and to the rows of the duplex pop-up: index 1 is
// "DUPLEX_SHORTEDGE" in the record and "Short-Edge Binding" in the pop-up. The three orders must
// change together.
const QStringList kDuplexValues {"DUPLEX_OFF", "DUPLEX_SHORTEDGE", "DUPLEX_LONGEDGE"};
const QStringList kDuplexItems {"Off", "Short-Edge Binding", "Long-Edge Binding"};

QString tx(const QString& key, const QString& append = {})
{
    return TMXShellServices::translated(key, append);
}

QString documentsFolder()
{
    return UserFolders::documents() + QLatin1Char('/');
}

// An id without a button is ignored, so the matrix keeps its present choice.
void selectCell(QButtonGroup* matrix, int id)
{
    if (QAbstractButton* button = matrix->button(id))
        button->setChecked(true);
}

// An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity is lifted
// while the buttons are cleared and then restored.
void clearMatrix(QButtonGroup* matrix)
{
    matrix->setExclusive(false);
    for (QAbstractButton* button : matrix->buttons())
        button->setChecked(false);
    matrix->setExclusive(true);
}

void enableMatrix(QButtonGroup* matrix, bool enable)
{
    for (QAbstractButton* button : matrix->buttons())
        button->setEnabled(enable);
}

// The text is translated before the marker is replaced, because the lookup needs the message key
// in its original form.
QString withUser(const QString& message, const QString& user)
{
    return tx(message).replace(TMXScanFaxTexts::kUserMarker, user);
}

} // namespace

// The record.

QVariantMap TMXPCScanSettingsView::defaultScanSettings()
{
    // The feature services are asked first; the first entry of the defaults file serves only when
    // they return nothing. If both are empty, the record still gets a folder and a name below.
    QVariantMap record = TMXFeatureServices::instance().defaultScanSettings();
    if (record.isEmpty()) {
        const QString path = TMXUserResources::pathForReading(kDefaultScanSettingsFile);
        const QVariantList list = path.isEmpty()
            ? QVariantList()
            : PropertyList::readDictionary(path).value(kSettingListKey).toList();
        if (!list.isEmpty())
            record = list.first().toMap();
    }
    // Overrides whatever folder the source named, so a default record points to the current user's
    // documents.
    record.insert(kSaveToKey, documentsFolder());
    // Every list starts with the profile of this name, whatever the defaults file says.
    record.insert("Name", QString(kDefaultProfileName));
    return record;
}

// Other top-level entries of the defaults file are kept; only the settings list is replaced, by a
// list with the one default record.
QVariantMap TMXPCScanSettingsView::defaultScanDictionary()
{
    QVariantMap dictionary;
    const QString path = TMXUserResources::pathForReading(kDefaultScanSettingsFile);
    if (!path.isEmpty())
        dictionary = PropertyList::readDictionary(path);
    dictionary.insert(kSettingListKey, QVariantList {defaultScanSettings()});
    return dictionary;
}

// Builds the defaults for the current device and writes them to the user's defaults file. Device
// values are laid over the general default record, and keys the device does not mention keep what
// that record had.
void TMXPCScanSettingsView::updateDefaultValues()
{
    QVariantMap record = defaultScanSettings();
    // The first name is the element in the capability data, the second the key in the record. They
    // differ for "ScanColor" and "ScanResolution", which are stored as "Color" and "Resolution".
    const std::pair<const char*, const char*> pairs[] = {{"ScanSize", "ScanSize"}, {"ScanColor", "Color"},
        {"ScanResolution", "Resolution"}, {"FileFormat", "FileFormat"}, {"OriginalType", "OriginalType"},
        {"Darkness", "Darkness"}, {"Orientation", "Orientation"}, {"Quality", "Quality"}};
    for (const auto& [element, key] : pairs) {
        const QVariantMap attributes = TMXPaneSupport::attributesForPath(m_capXMLData, infoPath(element));
        // A described element wins, even if it has no "DefaultValue" and so yields an empty
        // string. Only an element that is missing falls back to the entry in
        // m_firstKeyItemDictionary.
        if (!attributes.isEmpty())
            record.insert(key, attributes.value("DefaultValue", QString("")).toString());
        else if (m_firstKeyItemDictionary.contains(key))
            record.insert(key, m_firstKeyItemDictionary.value(key));
    }
    if (isCustomSizePresent()) {
        const QVariantMap custom
            = UserDefaults::standard().objectForKey(TMXFeature::kCustomSizeDefault).toMap();
        // Width and height are taken over independently, so a missing one leaves the general
        // default in place.
        if (custom.contains("DefaultWidth"))
            record.insert("CustomSizeWidth", custom.value("DefaultWidth").toInt());
        if (custom.contains("DefaultHeight"))
            record.insert("CustomSizeHeight", custom.value("DefaultHeight").toInt());
    }
    QVariantMap dictionary = defaultScanDictionary();
    dictionary.insert(kSettingListKey, QVariantList {record});
    // A failed write keeps the earlier file in force.
    if (TMXUserResources::makeWritableFolder())
        PropertyList::writeFile(TMXUserResources::writablePath(kDefaultScanSettingsFile), dictionary);
}

// Fills the controls from a record and is the counterpart of getSettingsDictionary(). An empty
// record changes nothing. Several controls keep their present state when the key is missing, while
// check boxes read a missing value as off.
void TMXPCScanSettingsView::updateWithCurrentSettings(const QVariantMap& record)
{
    if (record.isEmpty())
        return;
    Controls& c = *m_controls;
    selectChoice(c.formatTypePopUpButton, "FileFormat", record.value("FileFormat").toString());
    selectChoice(c.scanSizeTypePopUpButton, "ScanSize", record.value("ScanSize").toString());
    // Run before the custom width and height are filled in, so the values from the record are the
    // last ones written to those fields.
    scansizeSelectionDidChange(false);
    if (record.contains("CustomSizeHeight")) {
        // Field and stepper hold the same number and are set together; otherwise the next step
        // would start from a stale value.
        c.customHeightTextField->setText(QString::number(record.value("CustomSizeHeight").toInt()));
        c.customHeightStepper->setValue(record.value("CustomSizeHeight").toInt());
    }
    if (record.contains("CustomSizeWidth")) {
        c.customWidthTextField->setText(QString::number(record.value("CustomSizeWidth").toInt()));
        c.customWidthStepper->setValue(record.value("CustomSizeWidth").toInt());
    }
    selectChoice(c.resolutionTypePopUpButton, "Resolution", record.value("Resolution").toString());
    selectChoice(c.imageTypePopUpButton, "Color", record.value("Color").toString());
    const int action = kActions.indexOf(record.value("ActionAfter").toMap().value(kValueKey).toString());
    // An unknown or missing action gives index -1 and leaves the button that was checked before.
    if (action >= 0)
        selectCell(c.actionsAfterSavingMatrix, action);
    c.autoColorCheckBox->setChecked(record.value("AutoColorBalance").toInt() != 0);
    c.autoCropCheckBox->setChecked(record.value("AutoCrop").toInt() != 0);
    c.autoexposureCheckBox->setChecked(record.value("AutoExposure").toInt() != 0);
    c.AutoStraightenCheckBox->setChecked(record.value("AutoStraighten").toInt() != 0);
    c.descreenCheckBox->setChecked(record.value("Descreen").toInt() != 0);

    const QVariantMap rotation = record.value("AutoRotation").toMap();
    // Cleared first so that a record without a known mode does not show the one from the previous
    // profile.
    clearMatrix(c.autoRotationMatrix);
    const bool rotate = rotation.value(kValueKey).toInt() != 0;
    c.autoRotationCheckBox->setChecked(rotate);
    enableMatrix(c.autoRotationMatrix, rotate);
    c.directionPopUp->setEnabled(rotate);
    const int mode = kRotationModes.indexOf(rotation.value("Mode").toString());
    if (mode >= 0)
        selectCell(c.autoRotationMatrix, mode);
    // Row 0 is left to right; any other stored direction selects row 1. Without the key the pop-up
    // stays as it is.
    if (rotation.contains("Direction"))
        c.directionPopUp->setCurrentIndex(rotation.value("Direction").toString() == "LTOR" ? 0 : 1);

    const QVariantMap background = record.value("BackgroundRemoval").toMap();
    clearMatrix(c.backGroundRemovalMatrix);
    c.backGroundRemovalCheckBox->setChecked(background.value(kValueKey).toInt() != 0);
    updateTextFieldWithSlider(background.value("ManualValue").toInt(), false);
    // Only "MANUAL" selects button 1; a missing or unknown mode falls to button 0, which is stored
    // as "AUTO".
    selectCell(c.backGroundRemovalMatrix, background.value("Mode").toString() == "MANUAL" ? 1 : 0);
    setMatrixSelectionsByCheckBox(kBackgroundRemovalTag, false);

    const QVariantMap blank = record.value("BlankPageDetection").toMap();
    clearMatrix(c.blankPageDetectionMatrix);
    c.blankPageDetectionCheckBox->setChecked(blank.value(kValueKey).toInt() != 0);
    enableMatrix(c.blankPageDetectionMatrix, blank.value(kValueKey).toInt() != 0);
    // Only "DELETE_PAGE" selects button 0, so a record without a mode shows button 1, which is
    // stored as "SEPERATE_FILE".
    selectCell(c.blankPageDetectionMatrix, blank.value("Mode").toString() == "DELETE_PAGE" ? 0 : 1);

    // A disabled pop-up is left alone, so its choice does not change with the profile.
    if (c.duplexScanPopUpButton->isEnabled()) {
        const int duplex = kDuplexValues.indexOf(record.value("DuplexScan").toString());
        if (duplex >= 0)
            c.duplexScanPopUpButton->setCurrentIndex(duplex);
    }
    updateSettingsForSupportedFeatures(record);
    if (checkForFileFormatQuality()) {
        // "FileFormat_Quality" takes precedence if the record has it. getSettingsDictionary()
        // removes that key and writes "JPEG_Quality", so a record saved from this pane is read
        // through the second branch.
        c.jpegQualitySlider->setValue(record.contains("FileFormat_Quality")
                ? record.value("FileFormat_Quality").toInt()
                : record.value("JPEG_Quality").toInt());
        c.pdfQualitySlider->setValue(record.value("PDF_Option").toMap().value("PDF_Quality").toInt());
    }
    const QString saveTo = record.value(kSaveToKey).toString();
    // A record that names kPicturesFolder is shown with the user's documents folder instead; any
    // other path is shown as stored.
    c.fileNameField->setText(saveTo == kPicturesFolder ? documentsFolder() : saveTo);
    if (isImageTabShown()) {
        const QVariantMap watermark = record.value("Watermark").toMap();
        c.watermarkCheckBox->setChecked(watermark.value(kValueKey).toInt() != 0);
        setMatrixSelectionsByCheckBox(kWatermarkTag, false);
        // Kept whole because the check box shows only its on/off value; getSettingsDictionary()
        // writes the remaining entries back from here.
        m_watermarkDictionary = watermark;
        c.FringeRemovalCheckBox->setChecked(record.value("FringeRemoval").toInt() != 0);
        // The file name prefix has no control here and travels through the user defaults, where
        // getSettingsDictionary() picks it up. Removing it when the record has none keeps the
        // previous profile's prefix from being saved into this one.
        if (record.contains(TMXStringConstants::prefixKey()))
            UserDefaults::standard().setObject(
                record.value(TMXStringConstants::prefixKey()), TMXFeature::kPrefixDefault);
        else
            UserDefaults::standard().removeObjectForKey(TMXFeature::kPrefixDefault);
    }
}

// Shows the options that only some devices offer. A record without such a key, perhaps because the
// option was unsupported when it was saved, takes the value from the default settings.
void TMXPCScanSettingsView::updateSettingsForSupportedFeatures(const QVariantMap& record)
{
    Controls& c = *m_controls;
    const QVariantMap defaults = defaultScanSettings();
    const std::tuple<bool, const char*, TMXPopUpButton*> features[]
        = {{isFeatureSupported("OriginalType"), "OriginalType", c.originalTypePopup},
            {isFeatureSupported("Darkness"), "Darkness", c.darknessTypePopup},
            {isFeatureSupported("Orientation"), "Orientation", c.orientationTypePopup},
            {isFeatureSupported("Quality"), "Quality", c.qualityTypePopup}};
    for (const auto& [supported, key, popUp] : features) {
        if (!supported)
            continue;
        const QString id
            = record.contains(key) ? record.value(key).toString() : defaults.value(key).toString();
        selectChoice(popUp, key, id);
    }
}

// Unsupported options are skipped rather than removed, so a value already in the record survives
// saving.
void TMXPCScanSettingsView::saveSupportedFeatures(QVariantMap& record) const
{
    const Controls& c = *m_controls;
    const std::pair<const char*, TMXPopUpButton*> features[]
        = {{"OriginalType", c.originalTypePopup}, {"Darkness", c.darknessTypePopup},
            {"Orientation", c.orientationTypePopup}, {"Quality", c.qualityTypePopup}};
    for (const auto& [key, popUp] : features) {
        if (isFeatureSupported(key))
            record.insert(key, getEquivalentValue(popUp->identifierOfSelectedItem(), key));
    }
}

// Collects a full record from the controls. It starts from the selected profile's stored record,
// so entries without a control of their own are carried along, and then overwrites what the pane
// can show.
QVariantMap TMXPCScanSettingsView::getSettingsDictionary() const
{
    const Controls& c = *m_controls;
    QVariantMap record = selectedProfileSettings().value_or(QVariantMap());
    // checkedId() is -1 when no button is checked, which is stored as an empty action.
    const int action = c.actionsAfterSavingMatrix->checkedId();
    record.insert("ActionAfter",
        QVariantMap {{kValueKey, action >= 0 ? kActions.at(action) : QString("")}, {"OpenWithPath", " "}});
    QVariantMap rotation = record.value("AutoRotation").toMap();
    rotation.insert(kValueKey, c.autoRotationCheckBox->isChecked());
    // Mode and direction are replaced only while the box is checked. A stored "LANDSCAPE"
    // therefore outlives switching rotation off and saving, and is there again when it is switched
    // back on.
    if (c.autoRotationCheckBox->isChecked()) {
        // With no button checked, the id -1 is raised to 0, so the mode becomes "AUTO" and not an
        // empty string.
        rotation.insert("Mode", kRotationModes.value(qMax(0, c.autoRotationMatrix->checkedId())));
        rotation.insert(
            "Direction", c.directionPopUp->identifierOfSelectedItem() == "Left To Right" ? "LTOR" : "RTOL");
    }
    record.insert("AutoRotation", rotation);
    QVariantMap background = record.value("BackgroundRemoval").toMap();
    background.insert(kValueKey, c.backGroundRemovalCheckBox->isChecked());
    if (c.backGroundRemovalCheckBox->isChecked()) {
        background.insert("Mode", c.backGroundRemovalMatrix->checkedId() == 1 ? "MANUAL" : "AUTO");
        // The slider value is stored in automatic mode as well, so it is still there when the user
        // changes to manual.
        background.insert("ManualValue", c.backGroudRemovalSlider->value());
    }
    record.insert("BackgroundRemoval", background);
    QVariantMap blank = record.value("BlankPageDetection").toMap();
    blank.insert(kValueKey, c.blankPageDetectionCheckBox->isChecked());
    if (c.blankPageDetectionCheckBox->isChecked())
        blank.insert("Mode", c.blankPageDetectionMatrix->checkedId() == 1 ? "SEPERATE_FILE" : "DELETE_PAGE");
    record.insert("BlankPageDetection", blank);
    record.insert("AutoColorBalance", c.autoColorCheckBox->isChecked());
    record.insert("AutoCrop", c.autoCropCheckBox->isChecked());
    record.insert("AutoExposure", c.autoexposureCheckBox->isChecked());
    record.insert("AutoStraighten", c.AutoStraightenCheckBox->isChecked());
    record.insert("Descreen", c.descreenCheckBox->isChecked());
    record.insert("FringeRemoval", c.FringeRemovalCheckBox->isChecked());
    // The pop-up's identifier is translated by position: "Long-Edge Binding" is index 2 and
    // becomes "DUPLEX_LONGEDGE". An identifier outside the list leaves the stored value as it was.
    const int duplex = kDuplexItems.indexOf(c.duplexScanPopUpButton->identifierOfSelectedItem());
    if (duplex >= 0)
        record.insert("DuplexScan", kDuplexValues.at(duplex));
    // Must go, because updateWithCurrentSettings() prefers this key and would otherwise show its
    // old number instead of the slider value stored next.
    record.remove("FileFormat_Quality");
    record.insert("JPEG_Quality", c.jpegQualitySlider->value());
    // The PDF quality belongs inside "PDF_Option", where it is read back; a copy at the top level
    // is dropped.
    record.remove("PDF_Quality");
    record.insert("PDF_Option", QVariantMap {{"PDF_Quality", c.pdfQualitySlider->value()}});
    record.insert(kSaveToKey, c.fileNameField->text());
    // The pop-ups hold identifiers for display, and getEquivalentValue() turns each into the value
    // that belongs in the record under the given key.
    record.insert("Color", getEquivalentValue(c.imageTypePopUpButton->identifierOfSelectedItem(), "Color"));
    record.insert(
        "FileFormat", getEquivalentValue(c.formatTypePopUpButton->identifierOfSelectedItem(), "FileFormat"));
    record.insert("Resolution",
        getEquivalentValue(c.resolutionTypePopUpButton->identifierOfSelectedItem(), "Resolution"));
    record.insert(
        "ScanSize", getEquivalentValue(c.scanSizeTypePopUpButton->identifierOfSelectedItem(), "ScanSize"));
    if (isCustomSizePresent()) {
        record.insert("CustomSizeWidth", c.customWidthTextField->text().toInt());
        record.insert("CustomSizeHeight", c.customHeightTextField->text().toInt());
    }
    saveSupportedFeatures(record);
    const int row = selectedProfileRow();
    // Without a valid selection the record takes the default profile's name, so the result has a
    // name in either case.
    record.insert("Name",
        row >= 0 && row < m_profileList.size() ? m_profileList.at(row) : QString(kDefaultProfileName));
    // An empty dictionary means no watermark entries have been taken over yet, so the default ones
    // supply what lies behind the check box.
    QVariantMap watermark = !m_watermarkDictionary.isEmpty()
        ? m_watermarkDictionary
        : defaultScanSettings().value("Watermark").toMap();
    watermark.insert(kValueKey, c.watermarkCheckBox->isChecked());
    record.insert("Watermark", watermark);
    const QVariant prefix = UserDefaults::standard().objectForKey(TMXFeature::kPrefixDefault);
    // When no prefix map is stored, the default prefix dictionary goes into the record, so the key
    // is present in each record collected here.
    record.insert(TMXStringConstants::prefixKey(),
        prefix.typeId() == QMetaType::QVariantMap
            ? prefix.toMap()
            : TMXScanFileSettingsController::prefixDefaultDictionary());
    return record;
}

// Save and Default.

void TMXPCScanSettingsView::saveUserSettings()
{
    Controls& c = *m_controls;
    m_commandString.clear();
    const int tag = c.scanActivationMatrix->checkedId() == kActivationEnabledTag ? 1 : 0;
    // Choosing the disabled state drops the ID and PIN before anything else, on both paths.
    if (tag == 0)
        resetUserDetails();
    // For example, with the service on and "enabled" still checked, both sides are true and no
    // command is needed.
    if ((tag == 1) == m_scanStatus) {
        // Nothing was stored when the file could not be written: Save stays for another try.
        if (!saveScanSettingDictionary()) {
            TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kScanNotStoredMessage);
            return;
        }
        TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kScanSavedMessage);
        // Reached only after a successful write, so a disabled Save button means that the shown
        // settings are stored.
        setSaveButtonEnabled(false);
        return;
    }
    const QString command = tag == 1 ? QString(kEnableScan2PCCommand) : QString(kDisableScan2PCCommand);
    TMXShellServices& services = TMXShellServices::instance();
    // Checked before the command is noted as pending: without the service no reply would come, and
    // Save stays enabled for another try.
    if (!TMXFeatureServices::instance().sharedDaemonManager().checkIfDaemonRunning()) {
        services.serviceReplyRouter().showCommunicationError();
        return;
    }
    // The reply is matched to this text in updateCurrentSettings(), so it has to be set before the
    // command goes out. An ID is asked for only when enabling a printer that is not on USB while
    // the edit button is hidden.
    m_commandString = command;
    // A cancelled scan ID dialog sends nothing, so no reply may find the command pending.
    if (command == kEnableScan2PCCommand && !TMXPaneSupport::isUSBPrinter() && c.editScanIDButton->isHidden()
        && !showScanIDWhenEnabled()) {
        m_commandString.clear();
        return;
    }
    services.notifyDeamon(command, {}, {});
    // Started after sending, so that a service that stays silent is noticed. Save is disabled
    // already at this point, while the profile itself waits for the reply.
    services.serviceReplyRouter().startTimeOutThread(this);
    setSaveButtonEnabled(false);
}

// Asks for a fresh scan ID and returns true if the enable command may be sent. Both fields are
// blanked first, so the window does not offer an earlier ID.
bool TMXPCScanSettingsView::showScanIDWhenEnabled()
{
    m_scanUpdate = 0;
    m_scanIDController->setUserID({});
    m_scanIDController->setPassword({});
    m_scanIDController->showScanIDWindow();
    // m_scanUpdate is read right after the window call, so the outcome has to be set by the time
    // that call returns; 2 means the user backed out.
    if (m_scanUpdate != 2)
        return true;
    m_controls->scanEnabledCell->setChecked(true);
    // Puts the activation choice back to m_scanStatus, so the pane does not show a state that was
    // never requested.
    updateScanViewWithDetails(m_currentPrinterSettingDict.value(kScanSettingKey).toMap());
    return false;
}

// Loads the default values into the controls and then saves as if the user had pressed Save. The
// selected profile keeps its own name, because getSettingsDictionary() takes that from the list
// and not from the defaults.
void TMXPCScanSettingsView::restoreDefaultSettings()
{
    const QString question
        = tx(TMXScanFaxTexts::kDefaultQuestion) + ". " + tx(TMXScanFaxTexts::kContinueQuestion);
    // "Yes" is the second button and so the alternate result; any other answer leaves controls and
    // profiles untouched.
    if (TMXShellServices::runTMXAlertPanelWithTitle({}, question, "No", "Yes", {}, {})
        != DesktopServices::kAlternateButton)
        return;
    updateWithCurrentSettings(defaultScanSettings());
    saveUserSettings();
}

void TMXPCScanSettingsView::resetUserDetails()
{
    m_scanIDController->setUserID({});
    m_scanIDController->setPassword({});
    m_controls->scanIDlabelView->setValueFieldValue({});
}

// Replies.

void TMXPCScanSettingsView::updateCurrentSettings(const QVariantMap& data)
{
    TMXScanPane::updateCurrentSettings(data);
    if (data.isEmpty())
        return;
    Controls& c = *m_controls;
    TMXDaemonManagerControl& daemonManager = TMXFeatureServices::instance().sharedDaemonManager();
    // The decisions below use this copy. A reply that comes while no command is pending can still
    // update the pane, but it does not store a profile.
    const QString command = m_commandString;
    const QString result = data.value(kResultKey).toString();
    if (result == kResultSuccess) {
        if (command == kEnableScan2PCCommand || command == kDisableScan2PCCommand
            || command == kOverwriteScan2PCCommand) {
            if (command != kOverwriteScan2PCCommand)
                TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kScanSavedMessage);
            m_scanStatus = command != kDisableScan2PCCommand;
            if (m_scanStatus) {
                daemonManager.manageDaemon(TMXDaemonManagerControl::kModeServiceEnabled);
            } else {
                daemonManager.queryDaemon(TMXDaemonManagerControl::kModeServiceDisabled);
                // With empty settings the ID comes from the controller. The pane then shows or
                // hides the ID row according to the activation choice and the connection.
                updateScanIDInformation({}, {});
            }
            // Has to run before selectDefaultProfile() below: that call may change the selected
            // row and refills the controls, and the user's edits would be gone before they were
            // stored.
            if (!saveScanSettingDictionary())
                TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kScanNotStoredMessage);
        }
        // The settings block is optional; a reply that holds only the result leaves the shown
        // settings alone.
        if (data.size() > 1 && data.contains(kScanSettingKey)) {
            const QVariantMap setting = data.value(kScanSettingKey).toMap();
            if (isSelectedPrinterIsLEDModel()) {
                const QVariantMap disableState = setting.value(kDisableStateKey).toMap();
                // For these models the activation is taken only from a reply that carries a
                // disable state. Without one, m_scanStatus keeps its value.
                if (!setting.isEmpty() && !disableState.isEmpty()) {
                    // Another user holds the function, so it counts as off here even if the
                    // settings say enabled, and the message names the ID that holds it.
                    if (disableState.value(kValueKey).toBool()) {
                        m_scanStatus = false;
                        TMXShellServices::runTMXAlertPanelWithTitle({},
                            withUser(TMXScanFaxTexts::kScanUsedByOtherMessage,
                                disableState.value(kIDKey).toString()),
                            "OK", {}, {}, {});
                    } else {
                        m_scanStatus = setting.value(kEnabledKey).toBool();
                    }
                }
            } else {
                m_scanStatus = setting.value(kEnabledKey).toBool();
            }
            m_currentPrinterSettingDict = setting;
            // The activation buttons must be set before updateScanIDText(), because the ID row is
            // shown or hidden by which of them is checked.
            updateScanActivationMatrix(m_scanStatus);
            selectDefaultProfile();
            updateScanIDText(setting);
        }
    } else if (result == kResultFail) {
        const QString reason = data.value(kReasonKey).toString();
        if (isSelectedPrinterIsLEDModel()) {
            if (command == kOverwriteScan2PCCommand) {
                TMXShellServices::runTMXAlertPanelWithMessage(reason == kReasonDuplicatedID
                        ? QString(kDuplicateScanIDMessage)
                        : QString(TMXScanFaxTexts::kScanFailedMessage));
            } else if (command == kEnableScan2PCCommand && reason == kReasonRegisteredBy) {
                // The device is registered to someone else, named in the reply. Only the second
                // button, "Use this device", sends the overwrite; otherwise the registration
                // stays.
                const int answer = TMXShellServices::runTMXAlertPanelWithTitle({},
                    withUser(TMXScanFaxTexts::kScanRegisteredByMessage, data.value(kRegiByKey).toString()),
                    "No", "Use this device", {}, {});
                if (answer == DesktopServices::kAlternateButton)
                    sendOverwriteNotificationToDaemon();
            } else if (reason == kReasonDuplicatedID) {
                TMXShellServices::runTMXAlertPanelWithMessage(kDuplicateScanIDMessage);
            }
        } else if (reason == kReasonDuplicatedID) {
            TMXShellServices::runTMXAlertPanelWithMessage(kDuplicateScanIDMessage);
        } else if (reason == kReasonRegiFull) {
            TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kScanRegiFullMessage);
        } else {
            TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kScanFailedMessage);
        }
        c.scanEnabledCell->setChecked(true);
        // This branch does not touch m_scanStatus, so the call returns the buttons to the state
        // from before the failed command, whichever one is checked now.
        updateScanViewWithDetails(m_currentPrinterSettingDict.value(kScanSettingKey).toMap());
    }
    m_commandString.clear();
}

// Takes over a device registered to another user. The ID comes from the controller, so it must
// still hold the one entered for the enable command.
void TMXPCScanSettingsView::sendOverwriteNotificationToDaemon()
{
    m_commandString = kOverwriteScan2PCCommand;
    const QVariantMap data {{kPrinterNameKey, TMXPaneSupport::selectedPrinterName()},
        {kIDKey, m_scanIDController->userID()}, {kPasswordKey, QString("")}};
    DistributedNotificationCenter::defaultCenter().postNotificationName(kDev2PCNotificationCenter, QString(),
        {{kCommandKey, QString(kOverwriteScan2PCCommand)}, {kDataKey, data}});
    TMXShellServices::instance().serviceReplyRouter().startTimeOutThread(this);
}

void TMXPCScanSettingsView::updateScanActivationMatrix(bool enabled)
{
    (enabled ? m_controls->scanEnabledCell : m_controls->scanDisabledCell)->setChecked(true);
}

// Returns the pane to the default profile after a reply. If no profile has that name, selection
// and controls stay as they are.
void TMXPCScanSettingsView::selectDefaultProfile()
{
    const int row = getIndexOfProfile(kDefaultProfileName);
    if (row < 0)
        return;
    // Selecting the row that is already selected changes nothing, so its record is shown here.
    const bool alreadySelected = selectedProfileRow() == row;
    selectProfileRow(row);
    if (alreadySelected)
        tableViewSelectionDidChange();
}

// Shows settings received from the service again, beginning with the first tab. The order matters:
// activation first, because the ID row depends on it, then the ID, then the record.
void TMXPCScanSettingsView::updateScanViewWithDetails(const QVariantMap& settings)
{
    m_controls->tabViewScanSettings->setCurrentIndex(0);
    if (settings.isEmpty()) {
        // Nothing kept to show again: the activation returns to the known state and the shown record stays.
        m_currentPrinterSettingDict.clear();
        updateScanActivationMatrix(m_scanStatus);
        updateScanIDInformation({}, {});
        return;
    }
    m_currentPrinterSettingDict = settings;
    updateScanActivationMatrix(m_scanStatus);
    updateScanIDText(settings);
    // Only the first record of the list is shown, and it fills the controls directly without
    // changing the selected profile or the stored list.
    const QVariantList list = settings.value(kSettingListKey).toList();
    if (!list.isEmpty())
        updateWithCurrentSettings(list.first().toMap());
}

// Updates the ID row at once and the scanner status separately: the first function passed to
// start() obtains the status text, the second puts it into the label.
void TMXPCScanSettingsView::updateScanIDText(const QVariantMap& settings)
{
    updateScanIDInformation(settings, {});
    const auto printer = TMXPaneSupport::selectedPrinter();
    // No printer, or one without information, gives an empty address and -1 for both IDs, which
    // ends in "Status unknown" below.
    const QString address
        = printer && printer->printerInfo() ? printer->printerInfo()->primaryIPAddress() : QString();
    const int vendorID = printer && printer->printerInfo() ? printer->printerInfo()->VID() : -1;
    const int productID = printer && printer->printerInfo() ? printer->printerInfo()->PID() : -1;
    // The reading function captures plain copies and neither the pane nor the printer, so a change
    // of selection in the meantime does not affect what it reads.
    m_scannerStatusRead.start(
        this,
        [address, vendorID, productID] {
            QString status;
            // A USB printer has a fixed marker in place of an address and is found by its two IDs,
            // so both must be known. A network printer is found by address alone, with zeros for
            // the IDs.
            if (address == TMXFeature::kUSBAddress) {
                if (vendorID != -1 && productID != -1)
                    status = TMXUSBIOManager::getScanAndFaxStatus(vendorID, productID, {}, true);
            } else if (!address.isEmpty()) {
                status = TMXUSBIOManager::getScanAndFaxStatus(0, 0, address, true);
            }
            // An empty or blank answer is replaced here, so the text to be translated is not
            // blank.
            if (status.trimmed().isEmpty())
                status = "Status unknown";
            return status;
        },
        [this](const QString& status) {
            QString text = tx(status);
            // A translation made only of blanks is treated as no text, which leaves just the title
            // in the label.
            if (text.trimmed().isEmpty())
                text.clear();
            m_controls->statusLabelView->createTextWithTwoTitle(tx("Scanner Status", " :"), text, 12);
        });
}

// Brings the ID row and the controller into line. The data comes from one of three cases: an ID
// just changed by the user, settings sent by the service, or, with empty settings, what the
// controller already holds.
void TMXPCScanSettingsView::updateScanIDInformation(const QVariantMap& settings, const QString& changedID)
{
    Controls& c = *m_controls;
    const QString title = tx("Scan Id", " :");
    // Null is tested, not empty: callers that pass {} mean "no change reported", whereas an empty
    // but non-null string still counts as a change. The row must also be in use, which the visible
    // edit button shows.
    if (!changedID.isNull() && !c.editScanIDButton->isHidden()) {
        c.scanIDlabelView->createTextWithTwoTitle(title, m_scanIDController->userID(), 12);
        c.scanIDlabelView->setValueFieldValue(m_scanIDController->userID());
        return;
    }
    const bool fromController = settings.isEmpty();
    QString id = fromController ? m_scanIDController->userID() : settings.value(kIDKey).toString();
    QString password = fromController ? m_scanIDController->password() : settings.value(kPasswordKey).toString();
    if (!fromController) {
        // What the service registered is offered, and later sent back, only when it keeps the rules that
        // typing enforces; anything else counts as no ID (or no PIN) for the user to set anew.
        m_scanIDController->updateScanIDandPasswordLength();
        if (!m_scanIDController->isValidScanID(id))
            id.clear();
        if (!TMXScanIDController::isValidPIN(password))
            password.clear();
    }
    // An ID applies only to a printer that is not on USB and has scanning switched on. The checked
    // button decides, not m_scanStatus, so callers set the buttons first.
    if (!TMXPaneSupport::isUSBPrinter() && c.scanActivationMatrix->checkedId() == kActivationEnabledTag) {
        c.scanIDlabelView->show();
        c.editScanIDButton->show();
        c.scanIDlabelView->createTextWithTwoTitle(title, id, 12);
        m_scanIDController->setUserID(id);
        m_scanIDController->setPassword(password);
        // Records the accepted pair together with the fields, so the controller's notion of the
        // current ID matches what the row shows.
        m_scanIDController->setCurrentScanIDPassword({{kIDKey, id}, {kAcceptedPasswordKey, password}});
        return;
    }
    // In the other case the ID and PIN are dropped as well as hidden, so a later enable does not
    // start from leftover values. The hidden edit button is also what makes saveUserSettings() ask
    // for an ID.
    m_scanIDController->setUserID({});
    m_scanIDController->setPassword({});
    c.scanIDlabelView->hide();
    c.editScanIDButton->hide();
}

void TMXPCScanSettingsView::editScanIDInformation()
{
    m_scanIDController->showScanIDWindow();
}

TMXScanIdentity& TMXPCScanSettingsView::scanIDController()
{
    return *m_scanIDController;
}

// Save folder, file naming and the format options.

void TMXPCScanSettingsView::browsePath()
{
    const QVariantMap fileName = TMXPaneSupport::attributesForPath(m_capXMLData, infoPath("FileName"));
    if (fileName.value("IsSettableByHost").toString() == "FALSE"
        && fileName.value("IsGettableFromDevice").toString() == "TRUE") {
        const QString folder
            = QFileDialog::getExistingDirectory(this, {}, m_controls->fileNameField->text());
        // A cancelled folder dialog returns an empty string, and the present path then stays.
        if (!folder.isEmpty())
            m_controls->fileNameField->setText(folder);
    } else {
        fileSettingsController().showWindow();
    }
    if (fileSettingsController().fileSettingsSaveEnabled())
        setSaveButtonEnabled(true);
}

// Created on first use and owned by the pane, so the reference stays good for as long as the pane
// holds it. Callers go through this method and not the member, which may still be null.
TMXScanFileSettingsController& TMXPCScanSettingsView::fileSettingsController()
{
    if (!m_fileSettingsController)
        m_fileSettingsController = std::make_unique<TMXScanFileSettingsController>(this);
    return *m_fileSettingsController;
}

// The text field is the only place the chosen path is held until getSettingsDictionary() copies it
// into the record on Save.
void TMXPCScanSettingsView::updateSaveToLocation(const QString& path)
{
    m_controls->fileNameField->setText(path);
}

QString TMXPCScanSettingsView::getScannedImageSaveLocationPath() const
{
    return m_controls->fileNameField->text();
}

QString TMXPCScanSettingsView::selectedFormat() const
{
    return m_controls->formatTypePopUpButton->identifierOfSelectedItem();
}

// Picks the options page for the chosen format: 0 for JPEG, 1 for PDF. Other formats have no page
// here and leave the current one in front.
void TMXPCScanSettingsView::selectTabViewItem()
{
    const QString format = selectedFormat();
    if (format == "JPEG")
        m_controls->formatOptionsTabView->setCurrentIndex(0);
    else if (format == "PDF")
        m_controls->formatOptionsTabView->setCurrentIndex(1);
}

void TMXPCScanSettingsView::showImageFormatPropertyWindow()
{
    selectTabViewItem();
    // OK starts disabled and is enabled by fileFormatQualitySliderAction() once a slider is used.
    // Both this and the page are set before exec(), which does not return until the window closes.
    setFileFormatSaveEnabled(false);
    m_optionsWindow->exec();
    m_optionsWindow->hide();
}

void TMXPCScanSettingsView::fileFormatQualitySliderAction()
{
    setFileFormatSaveEnabled(true);
}

// Accepting writes nothing by itself. It marks the pane as changed, and the slider values go into
// the record when Save collects it.
void TMXPCScanSettingsView::imageFormatPropertyOkAction()
{
    m_optionsWindow->done(QDialog::Accepted);
    setSaveButtonEnabled(true);
}

void TMXPCScanSettingsView::imageFormatPropertyCancelAction()
{
    m_optionsWindow->done(QDialog::Rejected);
}

// The button's enabled state is itself the flag, with no separate member to keep in step.
bool TMXPCScanSettingsView::fileFormatSaveEnabled() const
{
    return m_controls->imageFormatOkButton->isEnabled();
}

void TMXPCScanSettingsView::setFileFormatSaveEnabled(bool enabled)
{
    m_controls->imageFormatOkButton->setEnabled(enabled);
}
