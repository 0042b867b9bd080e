/*
 * Builds the pane where a scan profile is edited, and converts between its controls and a settings
 * record held as a QVariantMap. Capability XML of the selected device decides the choices, extra
 * rows and tabs: setCapXMLData stores it, then loadAllScanSettings fills the pop-ups from it, so
 * that order matters. Records hold the device's choice IDs while the pop-ups hold texts, and
 * m_popUpInfoDict translates between the two. updateWithCurrentSettings writes a record into the
 * controls and getSettingsDictionary reads them back for saving. The enabled state of the Save
 * button doubles as the mark for unsaved changes. Profiles, watermark, file format and the service
 * exchange live in helper objects that the pane creates.
 */
#include "features/TMXPCScanSettingsView.h"

#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXHoverButton.h"
#include "app/shell/TMXPopUpButton.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXUserResources.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXPCScanSettingsViewControls.h"
#include "features/TMXScanFaxTexts.h"
#include "features/TMXScanFileFormat.h"
#include "features/TMXScanFileSettingsController.h"
#include "features/TMXScanIDController.h"
#include "features/TMXScanProfiles.h"
#include "features/TMXScanServiceExchange.h"
#include "features/TMXScanSupport.h"
#include "features/TMXScanWatermark.h"
#include "features/TMXStringConstants.h"
#include "model/TMXConstants.h"
#include "settings/TMXStepper.h"
#include "model/TMXXmlParser.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/UserFolders.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/LowerLeftFrame.h"
#include "platform/gui/NamedImage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>

using namespace TMXShell;
using namespace TMXScan;

namespace {

// Widths of the basic settings view without and with the custom size controls. The range labels
// next to those controls run from x 628 to 778, so they need the wide layout.
constexpr int kNarrowWidth = 660;
constexpr int kWideWidth = 800;
// Fits the top block's highest row, a pop-up at y 142 that is 24 high and so ends at 166.
constexpr int kTopBlockHeight = 175;
constexpr int kBottomBlockHeight = 372;
// The same row distance as in the top block, whose pop-ups sit at 142, 109, 76, 43 and 10, so the
// added rows line up with the fixed ones.
constexpr int kFeatureRowSpacing = 33;
constexpr int kFeatureRowHeight = 22;
// Left edge of the tab view. createControls writes this distance as a plain 210, so both places
// have to change together.
constexpr int kProfileColumnWidth = 210;

// The position in this list is the cell ID in actionsAfterSavingMatrix, for reading and for
// writing: cell 1, "Attach to e-mail", is stored as ACTION_EMAIL. Reordering the list or the cells
// alone would store the wrong action.
const QStringList kActions {"ACTION_NONE", "ACTION_EMAIL", "ACTION_OPENWITH", "ACTION_NOTIFY"};
// Indexed by the cell ID of autoRotationMatrix, whose cells are Auto, Portrait and Landscape in
// that order.
const QStringList kRotationModes {"AUTO", "PORTRAIT", "LANDSCAPE"};
// Runs parallel to kDuplexItems: index 2 pairs DUPLEX_LONGEDGE with "Long-Edge Binding". A stored
// value is also shown by its index in this list, so the pop-up has to be filled in the same order.
const QStringList kDuplexValues {"DUPLEX_OFF", "DUPLEX_SHORTEDGE", "DUPLEX_LONGEDGE"};
const QStringList kDuplexItems {"Off", "Short-Edge Binding", "Long-Edge Binding"};

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRectF& frame)
{
    return TMXPaneSupport::label(parent, name, text, frame);
}

// Builds a group of radio buttons whose IDs count up from 0 in the order of the titles; the value
// lists above and the tests on checkedId() depend on that. Titles are translated here, so callers
// pass plain text, unlike with label(). There must be at least one title, and a frame for each.
QButtonGroup* matrix(
    QWidget* parent, const QString& name, const QStringList& titles, const QList<QRectF>& frames)
{
    auto* group = new QButtonGroup(parent);
    group->setObjectName(name);
    for (int cell = 0; cell < titles.size(); ++cell) {
        auto* radio = new QRadioButton(tx(titles.at(cell)), parent);
        TMXPaneSupport::place(radio, name + QString::number(cell), frames.at(cell));
        group->addButton(radio, cell);
    }
    // A new group has no checked button and would report -1 as its checked ID.
    group->button(0)->setChecked(true);
    return group;
}

void enableMatrix(QButtonGroup* matrix, bool enable)
{
    for (QAbstractButton* button : matrix->buttons())
        button->setEnabled(enable);
}

// Asks the first cell alone, since enableMatrix gives all cells the same state. An empty group
// counts as disabled.
bool isMatrixEnabled(QButtonGroup* matrix)
{
    return !matrix->buttons().isEmpty() && matrix->buttons().first()->isEnabled();
}

// An ID without a cell leaves the current selection as it is.
void selectCell(QButtonGroup* matrix, int id)
{
    if (QAbstractButton* button = matrix->button(id))
        button->setChecked(true);
}

// Clearing a matrix leaves no cell selected.
void clearMatrix(QButtonGroup* matrix)
{
    // An exclusive group ignores an attempt to uncheck its checked button, so exclusivity has to
    // be off during the loop.
    matrix->setExclusive(false);
    for (QAbstractButton* button : matrix->buttons())
        button->setChecked(false);
    // Without this, later clicks could leave several cells checked at once.
    matrix->setExclusive(true);
}

QString documentsFolder()
{
    return UserFolders::documents() + QLatin1Char('/');
}

} // namespace

// Creates the controls but reads no capability data, so the device's choices stay empty until
// loadAllScanSettings runs. The hover handler compares the sender with the pane's own check boxes
// itself.
TMXPCScanSettingsView::TMXPCScanSettingsView(QWidget* parent)
    : TMXScanPane(parent), m_controls(std::make_unique<Controls>())
{
    TMXPaneSupport::makeWhite(this);
    createControls();
    NotificationCenter::defaultCenter().addObserver(this, TMXShell::kButtonHoverNotification, nullptr,
        [this](const Notification<TMXHoverButton>& notice) { buttonHover(notice.object); });
    // Has to follow createControls, which creates the button.
    setSaveButtonEnabled(false);
}

TMXPCScanSettingsView::~TMXPCScanSettingsView()
{
    // The registered handler captures this pane, so it must not outlive it.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The prefix default is a hand-over place between updateWithCurrentSettings and
    // getSettingsDictionary. Left behind, it would end up in the record that the next pane builds.
    UserDefaults::standard().removeObjectForKey(TMXFeature::kPrefixDefault);
}

// Presence and capabilities.

std::optional<QVariantMap> TMXPCScanSettingsView::getXMLDictionaryForPath(
    const QString& path, const QByteArray& data)
{
    return TMXPaneSupport::getXMLDictionaryForPath(path, data);
}

// Judges the data passed in, not m_capXMLData, so it can be asked about a device other than the
// one the pane shows. shouldShowGuideScreen, in contrast, works on the stored data.
bool TMXPCScanSettingsView::isScanPresent(const QByteArray& capXMLData, bool withIP)
{
    return TMXPaneSupport::isFeaturePresent(capXMLData, TMXShell::kScan2PCCapabilityPath,
        TMXFeature::kScan2PCSupportedVersionsKey, TMXFeature::kScanSupportedPortPath, withIP);
}

bool TMXPCScanSettingsView::shouldShowGuideScreen()
{
    return TMXPaneSupport::shouldShowGuideScreen(
        m_capXMLData, TMXShell::kScan2PCCapabilityPath, TMXFeature::kScan2PCSupportedVersionsKey);
}

// Stores the data without refreshing the pop-ups; they keep the previous device's choices until
// loadAllScanSettings is called.
void TMXPCScanSettingsView::setCapXMLData(const QByteArray& capXMLData)
{
    m_capXMLData = capXMLData;
}

// loadAllScanSettings uses the answer to switch off the adding of profiles on such a device. A
// missing UIType reads as an empty string.
bool TMXPCScanSettingsView::isSelectedPrinterIsLEDModel() const
{
    return TMXPaneSupport::attributesForPath(m_capXMLData, infoPath("UIType"))
               .value(TMXShell::kValueKey)
               .toString()
        == kNoneLCD;
}

bool TMXPCScanSettingsView::isCustomSizePresent() const
{
    return m_isCustomSizePresent;
}

// Takes the key used in the record and answers from the flags that getRectForSupportedFeatures set
// on its last run. An unknown key gives false.
bool TMXPCScanSettingsView::isFeatureSupported(const QString& key) const
{
    if (key == "OriginalType")
        return m_isOriginalTypeSupported;
    if (key == "Darkness")
        return m_isDarkessSupported;
    if (key == "Orientation")
        return m_isOrientationSupported;
    return key == "Quality" && m_isQualitySupported;
}

bool TMXPCScanSettingsView::isImageTabShown() const
{
    return m_isImageTabShown;
}

// Fills one pop-up from the ID-to-text pairs found at the path, and returns the IDs in the order
// shown. The pairs are kept under the key in m_popUpInfoDict, where selectChoice and
// getEquivalentValue look them up; the first ID goes to m_firstKeyItemDictionary as a fallback
// default. With no capability data the pop-up ends up empty and neither dictionary is touched.
QStringList TMXPCScanSettingsView::fillPopUp(
    TMXPopUpButton* popUp, const QString& path, const QString& key, bool reversed)
{
    popUp->removeAllItems();
    if (m_capXMLData.isEmpty())
        return {};
    TMXXmlParser parser;
    parser.setXMLData(m_capXMLData);
    const TMXXmlAttributes choices = parser.getContentsForPath(infoPath(path)).value_or(TMXXmlAttributes());
    // The parser keeps the document order of the IDs in the user default it fills.
    QStringList order = UserDefaults::standard().objectForKey(TMX::kPopupItemSequenceKey).toStringList();
    // An ID in the sequence that this path did not deliver has no text and would become a blank
    // item.
    order.erase(
        std::remove_if(order.begin(), order.end(), [&](const QString& id) { return !choices.contains(id); }),
        order.end());
    // Comes before the first ID is taken, so the fallback default matches the item on top: IDs a,
    // b, c give c as the first key when reversed.
    if (reversed)
        std::reverse(order.begin(), order.end());
    // A QVariantMap sorts by key and loses the document order, which is why the separate order
    // list drives the pop-up.
    QVariantMap stored;
    for (const QString& id : order)
        stored.insert(id, choices.value(id));
    m_popUpInfoDict.insert(key, stored);
    if (!order.isEmpty())
        m_firstKeyItemDictionary.insert(key, order.first());
    // The identifier is the untranslated text and the title the translated one, so lookups by
    // identifier do not depend on the user's language.
    for (const QString& id : order)
        popUp->addItemWithIdentifier(choices.value(id), tx(choices.value(id)));
    return order;
}

// Rebuilds the pane for the data last given to setCapXMLData. The steps depend on each other: the
// dictionaries are emptied, the pop-ups filled, the rules between controls applied, the device's
// defaults worked out from what was filled, and the loaded profile shown last. Save is switched
// off first, as nothing here is a change by the user.
void TMXPCScanSettingsView::loadAllScanSettings()
{
    setSaveButtonEnabled(false);
    m_firstKeyItemDictionary.clear();
    m_profiles->updateProfileLengthAndCount(m_capXMLData);
    m_profiles->loadProfiles();
    Controls& c = *m_controls;
    m_watermark->loadAngleChoices();
    m_serviceExchange->clearScanID();
    // Feature pop-ups are filled only if supported, so without this the IDs of an earlier device
    // would stay in place for a feature the new one lacks.
    m_popUpInfoDict.clear();
    fillPopUp(c.scanSizeTypePopUpButton, "ScanSize/Size", "ScanSize", false);
    // checkIfCustomSizePresent parses the size list again. Removing the key first means that a
    // custom size found there belongs to this device and not to the one before.
    UserDefaults::standard().removeObjectForKey(TMX::kCustomSizeKey);
    checkIfCustomSizePresent();
    fillPopUp(c.imageTypePopUpButton, "ScanColor/Color", "Color", true);
    fillPopUp(c.resolutionTypePopUpButton, "ScanResolution/Resolution", "Resolution", false);
    fillPopUp(c.formatTypePopUpButton, "FileFormat/Format", "FileFormat", false);
    c.duplexScanPopUpButton->removeAllItems();
    // These identifiers have to match kDuplexItems in text and order, because a profile's duplex
    // value is selected by index and read back by identifier.
    for (const char* duplex : {"Off", "Short-Edge Binding", "Long-Edge Binding"})
        c.duplexScanPopUpButton->addItemWithIdentifier(duplex, tx(duplex));
    // Follows the filling of the duplex pop-up, since it may have to select "Off" in it.
    updateScannerType();
    if (m_isOriginalTypeSupported)
        fillPopUp(c.originalTypePopup, "OriginalType/Type", "OriginalType", false);
    if (m_isDarkessSupported)
        fillPopUp(c.darknessTypePopup, "Darkness/Darkness", "Darkness", false);
    if (m_isOrientationSupported)
        fillPopUp(c.orientationTypePopup, "Orientation/Orientation", "Orientation", false);
    if (m_isQualitySupported)
        fillPopUp(c.qualityTypePopup, "Quality/Quality", "Quality", false);
    c.directionPopUp->removeAllItems();
    for (const char* direction : {"Left To Right", "Right To Left"})
        c.directionPopUp->addItemWithIdentifier(direction, tx(direction));
    c.tabViewScanSettings->setCurrentIndex(0);
    m_profiles->setAddEnabled(!isSelectedPrinterIsLEDModel());
    checkForFileFormatQuality();
    scansizeSelectionDidChange(false);
    // Needs the first keys collected by fillPopUp and the custom size just read, so it cannot move
    // above them.
    updateDefaultValues();
    m_profiles->showLoadedProfile();
}

// Parses the size list for its side effect: while reading it, the parser puts the custom size's
// attributes into a user default, which is then read here. The limits kept in the members are the
// ones controlTextDidChange checks typed values against.
void TMXPCScanSettingsView::checkIfCustomSizePresent()
{
    Controls& c = *m_controls;
    // The custom size's attributes, which the parser stored while it read the size list.
    TMXXmlParser parser;
    parser.setXMLData(m_capXMLData);
    parser.getContentsForPath(infoPath("ScanSize/Size"));
    const QVariantMap custom = UserDefaults::standard().objectForKey(TMX::kCustomSizeKey).toMap();
    // The ranges and fields keep their old contents in this case; m_isCustomSizePresent is what
    // decides whether a custom size is written to a record.
    if (custom.isEmpty()) {
        m_isCustomSizePresent = false;
        return;
    }
    m_isCustomSizePresent = true;
    const QString defaultWidth = custom.value("DefaultWidth").toString();
    const QString defaultHeight = custom.value("DefaultHeight").toString();
    // A default size is noted only if both sides are given. Below, a missing number becomes 0
    // through toInt.
    if (!defaultWidth.isEmpty() && !defaultHeight.isEmpty()) {
        m_firstKeyItemDictionary.insert("DefaultWidth", defaultWidth);
        m_firstKeyItemDictionary.insert("DefaultHeight", defaultHeight);
    }
    m_defaultWidthCustomSize = defaultWidth.toInt();
    m_defaultHeightCustomSize = defaultHeight.toInt();
    m_customSizeMinimumWidth = custom.value("WidthMIN").toInt();
    m_customSizeMaximumWidth = custom.value("WidthMAX").toInt();
    m_customSizeMinimumHeight = custom.value("HeightMIN").toInt();
    m_customSizeMaximumHeight = custom.value("HeightMAX").toInt();
    const QString unit = tx(custom.value("UNIT").toString());
    // A minimum of 100, a maximum of 216 and the unit mm show as "(100~216)mm".
    c.customSizeXaxisRangeLabel->setText(
        QString("(%1~%2)%3").arg(m_customSizeMinimumWidth).arg(m_customSizeMaximumWidth).arg(unit));
    c.customSizeYaxisRangeLabel->setText(
        QString("(%1~%2)%3").arg(m_customSizeMinimumHeight).arg(m_customSizeMaximumHeight).arg(unit));
    // The limits go in before the value, so that the default meets this device's range and not
    // that of the previous one.
    c.customWidthStepper->setMinValue(m_customSizeMinimumWidth);
    c.customWidthStepper->setMaxValue(m_customSizeMaximumWidth);
    c.customWidthStepper->setValue(m_defaultWidthCustomSize);
    c.customHeightStepper->setMinValue(m_customSizeMinimumHeight);
    c.customHeightStepper->setMaxValue(m_customSizeMaximumHeight);
    c.customHeightStepper->setValue(m_defaultHeightCustomSize);
    c.customWidthTextField->setText(QString::number(m_defaultWidthCustomSize));
    c.customHeightTextField->setText(QString::number(m_defaultHeightCustomSize));
}

// Shows or hides the width and height controls to match the chosen size; an empty pop-up counts as
// not custom. byUser tells a pick by the user from a refresh by the program, and only the former
// enables Save. The other methods with this parameter follow the same rule.
void TMXPCScanSettingsView::scansizeSelectionDidChange(bool byUser)
{
    const QString shown = m_controls->scanSizeTypePopUpButton->currentText();
    showCustomSizeControls(!shown.isEmpty() && tx(shown) == tx("Custom"));
    if (byUser)
        setSaveButtonEnabled(true);
}

void TMXPCScanSettingsView::showCustomSizeControls(bool show)
{
    for (QWidget* control : m_controls->customSizeControls())
        control->setVisible(show);
    adjustFrameIfCustomSizeisShown(show);
}

// Switches the pane between its two widths. With the custom size shown, the view becomes 800 wide,
// the pane 210 + 800 + 40 = 1050, the tab view 830 and the scroll area 824; without it they are
// 660, 910, 690 and 684, the sizes createControls starts with.
void TMXPCScanSettingsView::adjustFrameIfCustomSizeisShown(bool shown)
{
    Controls& c = *m_controls;
    const int width = shown ? kWideWidth : kNarrowWidth;
    // Most selections do not change the width, and returning here spares them a new layout and a
    // jump back to the top of the scroll area.
    if (c.basicScanSettingsView->width() == width)
        return;
    for (QWidget* view :
        {c.basicScanSettingsView, c.basicSettingView1, c.basicSettingView2, c.extraFeatureView})
        view->resize(width, view->height());
    resize(kProfileColumnWidth + width + 40, height());
    c.tabViewScanSettings->resize(width + 30, c.tabViewScanSettings->height());
    c.basicScanSettingsScrollView->resize(width + 24, c.basicScanSettingsScrollView->height());
    // The height of the blocks' container and their places are worked out anew for the changed
    // width.
    viewDidMoveToWindow();
}

// Sets the four support flags, lays out a row for each supported feature and returns the height of
// the block. Rows stack upwards from the bottom edge, so Quality is lowest and Original Type
// highest. The height is 22 + 33 * (rows - 1): 121 for four rows, 22 for one and -11 for none.
// Callers have to cope with that negative value.
int TMXPCScanSettingsView::getRectForSupportedFeatures()
{
    Controls& c = *m_controls;
    // A feature counts as supported if its element has at least one attribute in the capability
    // data.
    const auto supported = [this](const QString& element) {
        return !TMXPaneSupport::attributesForPath(m_capXMLData, infoPath(element)).isEmpty();
    };
    m_isOriginalTypeSupported = supported("OriginalType");
    m_isDarkessSupported = supported("Darkness");
    m_isOrientationSupported = supported("Orientation");
    m_isQualitySupported = supported("Quality");
    // Everything is hidden first, so that rows of a device shown earlier do not remain; the
    // supported ones are shown again below.
    for (QWidget* child : c.extraFeatureView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->hide();
    const std::pair<bool, std::pair<QLabel*, TMXPopUpButton*>> rows[]
        = {{m_isQualitySupported, {c.qualityTypeLabel, c.qualityTypePopup}},
            {m_isOrientationSupported, {c.orientationTypeLabel, c.orientationTypePopup}},
            {m_isDarkessSupported, {c.darknessTypeLabel, c.darknessTypePopup}},
            {m_isOriginalTypeSupported, {c.originalTypeLabel, c.originalTypePopup}}};
    int count = 0;
    // Frames are collected here and applied after the container has its final height, because
    // their y counts from its lower edge.
    QList<std::pair<QWidget*, QRectF>> placed;
    for (const auto& [isSupported, controls] : rows) {
        if (!isSupported)
            continue;
        const int row = count * kFeatureRowSpacing;
        placed.append({controls.first, {11, qreal(row + 3), 115, 18}});
        placed.append({controls.second, {131, qreal(row), 200, qreal(kFeatureRowHeight)}});
        ++count;
    }
    const int height = kFeatureRowHeight + kFeatureRowSpacing * (count - 1);
    c.extraFeatureView->resize(c.extraFeatureView->width(), qMax(0, height));
    for (const auto& [widget, frame] : placed) {
        LowerLeftFrame::setFrame(widget, frame);
        widget->show();
    }
    return height;
}

// Stacks the top block, the feature rows and the bottom block in the scrolled view, then settles
// whether the Image tab is there. Safe to repeat at each show or width change, as every position
// is computed from the current heights.
void TMXPCScanSettingsView::adjustViewsAccordingToSupportedFeatures()
{
    Controls& c = *m_controls;
    const int hx = getRectForSupportedFeatures();
    const int h1 = c.basicSettingView1->height();
    const int h2 = c.basicSettingView2->height();
    // The 40 points are 20 above the top block, 8 between it and the feature rows and 12 below
    // them. With two features: 175 + 372 + 55 + 40 = 642, so the top block starts at 447 and the
    // rows at 384, above the bottom block that ends at 372.
    const int documentHeight = h1 + h2 + hx + 40;
    c.basicScanSettingsView->resize(c.basicScanSettingsView->width(), documentHeight);
    const int topY = documentHeight - h1 - 20;
    LowerLeftFrame::setFrame(
        c.basicSettingView1, {20, qreal(topY), qreal(c.basicSettingView1->width()), qreal(h1)});
    // Without a supported feature the block is not shown, and the bottom block starts 9 points lower.
    LowerLeftFrame::setFrame(c.extraFeatureView,
        {20, qreal(topY - hx - 8), qreal(c.extraFeatureView->width()), qreal(qMax(0, hx))});
    c.extraFeatureView->setVisible(hx > 0);
    LowerLeftFrame::setFrame(c.basicSettingView2, {20, 0, qreal(c.basicSettingView2->width()), qreal(h2)});
    // updateTransferDataType has a branch that returns without setting the flag, so the normal
    // value is set beforehand.
    m_isImageTabShown = true;
    updateTransferDataType();
}

// Adds or removes the Image tab by the kind of image data the device transfers. Processed images
// take away the tab and the options button. Any other value, or no such element at all, brings
// both back. An element with attributes but no value leaves the tabs as they are.
void TMXPCScanSettingsView::updateTransferDataType()
{
    Controls& c = *m_controls;
    const QVariantMap transfer
        = TMXPaneSupport::attributesForPath(m_capXMLData, infoPath("TransferDataType"));
    const int imageTab = c.tabViewScanSettings->indexOf(c.imageTabView);
    if (!transfer.isEmpty() && !transfer.contains(TMXShell::kValueKey))
        return;
    if (transfer.value(TMXShell::kValueKey).toString() == kProcessedImage) {
        // removeTab does not delete the page, so its controls stay valid and the same widget can
        // be added again below.
        if (imageTab >= 0)
            c.tabViewScanSettings->removeTab(imageTab);
        c.optionsButton->hide();
        m_isImageTabShown = false;
        return;
    }
    if (imageTab < 0)
        c.tabViewScanSettings->addTab(c.imageTabView, tx("Image"));
    c.optionsButton->show();
    m_isImageTabShown = true;
}

// Called from showEvent and after each width change, so the layout follows capability data that
// arrived while the pane was hidden. Scrolling to 0 brings the top block into view.
void TMXPCScanSettingsView::viewDidMoveToWindow()
{
    Controls& c = *m_controls;
    adjustViewsAccordingToSupportedFeatures();
    c.basicScanSettingsScrollView->verticalScrollBar()->setValue(0);
}

void TMXPCScanSettingsView::showBasicTab()
{
    m_controls->tabViewScanSettings->setCurrentIndex(0);
}

void TMXPCScanSettingsView::showEvent(QShowEvent* event)
{
    TMXScanPane::showEvent(event);
    viewDidMoveToWindow();
}

// Applies the limits of the scanner type. DADF allows a duplex choice; any other type, or none,
// fixes it at "Off". FLATBED additionally restricts the blank page and watermark controls.
void TMXPCScanSettingsView::updateScannerType()
{
    Controls& c = *m_controls;
    // Lifts the restrictions of a flatbed device shown before, since the code below only ever adds
    // them.
    enableFlatbedControls(true);
    const QString type = TMXPaneSupport::attributesForPath(m_capXMLData, infoPath("ScannerType"))
                             .value(TMXShell::kValueKey)
                             .toString();
    if (type == "DADF") {
        c.duplexScanPopUpButton->setEnabled(true);
        return;
    }
    // The disabled state also tells updateWithCurrentSettings to skip a profile's duplex value, so
    // "Off" stays selected.
    c.duplexScanPopUpButton->setEnabled(false);
    c.duplexScanPopUpButton->selectItemWithIdentifier("Off");
    if (type == "FLATBED")
        enableFlatbedControls(false);
}

void TMXPCScanSettingsView::enableFlatbedControls(bool enable)
{
    Controls& c = *m_controls;
    if (enable) {
        enableMatrix(c.blankPageDetectionMatrix, true);
        m_watermark->setFirstPageEnabled(true);
    } else {
        enableMatrix(c.blankPageDetectionMatrix, false);
        enableMatrix(c.blankPageDetectionMatrix, c.blankPageDetectionCheckBox->isChecked());
        m_watermark->setFirstPageEnabled(false);
    }
}

// Control rules.

bool TMXPCScanSettingsView::checkForFileFormatQuality()
{
    // Keeps the color list and the options button in step with the file format. JPEG and PDF have
    // quality options but no Mono; other formats get Mono back as the first item. The result tells
    // updateWithCurrentSettings whether the record's qualities are to be shown.
    Controls& c = *m_controls;
    updateQualityTypeForMono();
    const QString format = c.formatTypePopUpButton->identifierOfSelectedItem();
    const QString mono = tx("Mono");
    const int monoIndex = c.imageTypePopUpButton->findText(mono);
    if (format == "JPEG" || format == "PDF") {
        c.optionsButton->setEnabled(true);
        // Only the first item is taken away, so a device whose Mono is not first keeps it.
        if (monoIndex >= 0 && c.imageTypePopUpButton->itemText(0) == mono)
            c.imageTypePopUpButton->removeItem(0);
        return true;
    }
    c.optionsButton->setEnabled(false);
    if (monoIndex < 0)
        c.imageTypePopUpButton->insertItem(0, mono);
    return false;
}

// Mono locks the quality at "Normal", any other color releases it. If the pop-up has no such item,
// for example because the device does not support the feature, its selection stays as it is.
void TMXPCScanSettingsView::updateQualityTypeForMono()
{
    Controls& c = *m_controls;
    if (c.imageTypePopUpButton->currentText() == tx("Mono")) {
        c.qualityTypePopup->setEnabled(false);
        const int normal = c.qualityTypePopup->findText(tx("Normal"));
        if (normal >= 0)
            c.qualityTypePopup->setCurrentIndex(normal);
    } else {
        c.qualityTypePopup->setEnabled(true);
    }
}

// Enables or disables the controls that depend on one check box, found by its tag. A tag without
// dependent controls falls through to the default branch and does no more than enable Save after a
// click.
void TMXPCScanSettingsView::setMatrixSelectionsByCheckBox(int tag, bool byUser)
{
    Controls& c = *m_controls;
    switch (tag) {
    case kAutoRotationTag:
        enableMatrix(c.autoRotationMatrix, c.autoRotationCheckBox->isChecked());
        c.directionPopUp->setEnabled(c.autoRotationCheckBox->isChecked());
        break;
    case kBlankPageDetectionTag:
        enableMatrix(c.blankPageDetectionMatrix, c.blankPageDetectionCheckBox->isChecked());
        break;
    case kWatermarkTag:
        c.watermarkOptionButton->setEnabled(c.watermarkCheckBox->isChecked());
        break;
    case kBackgroundRemovalTag:
        enableMatrix(c.backGroundRemovalMatrix, c.backGroundRemovalCheckBox->isChecked());
        // The amount controls follow the check box at first; if it is on, the call below narrows
        // that to the Manual mode. The matrix has to be enabled before that call, because the call
        // asks for its state.
        for (QWidget* amount : c.amountControls())
            amount->setEnabled(c.backGroundRemovalCheckBox->isChecked());
        if (c.backGroundRemovalCheckBox->isChecked())
            radioButtonMatrixSelectionDidChange(c.backGroundRemovalMatrix, false);
        break;
    default:
        break;
    }
    if (byUser)
        setSaveButtonEnabled(true);
}

void TMXPCScanSettingsView::radioButtonMatrixSelectionDidChange(QButtonGroup* matrix, bool byUser)
{
    Controls& c = *m_controls;
    if (matrix == c.backGroundRemovalMatrix) {
        // Cell 1 is "Manual". In the automatic mode, or with background removal off, the slider,
        // its stepper and the value stay disabled.
        const bool manual = c.backGroundRemovalMatrix->checkedId() == 1 && isMatrixEnabled(matrix);
        for (QWidget* amount : c.amountControls())
            amount->setEnabled(manual);
    }
    if (byUser)
        setSaveButtonEnabled(true);
}

// Keeps the slider, the stepper and the number field on one value; changes from any of them should
// pass through here. getSettingsDictionary reads the slider alone, so a value set elsewhere would
// not be saved.
void TMXPCScanSettingsView::updateTextFieldWithSlider(int value, bool byUser)
{
    Controls& c = *m_controls;
    c.backGroudRemovalSlider->setValue(value);
    c.backgroundRemovalStepper->setValue(value);
    c.backgroundRemovalValueField->setText(QString::number(value));
    if (byUser)
        setSaveButtonEnabled(true);
}

// Shows the explanation and the before and after pictures for the check box under the pointer.
// Hover notifications may come from buttons elsewhere, so the sender is first looked up among the
// pane's five check boxes.
void TMXPCScanSettingsView::buttonHover(const TMXHoverButton* button)
{
    Controls& c = *m_controls;
    const auto hover = std::find(c.hoverCheckBoxes.cbegin(), c.hoverCheckBoxes.cend(), button);
    if (hover == c.hoverCheckBoxes.cend())
        return;
    // The preview is hidden whenever the Image tab is opened and appears with the first hover. The
    // flag being true means it is still waiting for that hover.
    if (m_showImageViews) {
        for (QWidget* view : c.previewViews())
            view->show();
        m_showImageViews = false;
    }
    struct Help
    {
        const char* description;
        const char* before;
        const char* after;
    };
    // Indexed by the check box's tag, so the entries must keep the order of the titles in
    // createImageTab, from Descreen at 0 to Background Removal at 4.
    static const Help kHelp[] = {
        {"This option is used to eliminate moire(dotted or striped) patterning in a scanned image.",
            "preview-descreen_before.gif", "preview-image_2.gif"},
        {"This option is used to remove fringes(visual noise) from the scanned image.",
            "preview-Fringe-Removal_before.gif", "preview-image_2.gif"},
        {"This option is used to automatically adjust the scanned images lighting exposure.",
            "preview-image.gif", "preview-Auto Exposure.gif"},
        {"This option is used to automatically adjust the intensity of the scanned images colors.",
            "preview-image.gif", "preview_color balance.gif"},
        {"This option is used to remove un-necessary background coloring.This can be done automatically or "
         "manually (based on percentage) with the slider or up/down arrows",
            "preview-bg-removal_before.gif", "preview-image_2.gif"}};
    const auto* hoverButton = *hover;
    const int tag = hoverButton->property("tag").toInt();
    if (tag < 0 || tag >= int(std::size(kHelp))) {
        c.descriptionTextField->setPlainText({});
        c.beforeImageView->clear();
        c.afterImageView->clear();
        return;
    }
    c.descriptionTextField->setPlainText(tx(kHelp[tag].description));
    c.beforeImageView->setPixmap(NamedImage::imageNamed(kHelp[tag].before));
    c.afterImageView->setPixmap(NamedImage::imageNamed(kHelp[tag].after));
    c.imageEnhancementTitle->setText("[" + hoverButton->text() + "]");
}

// Turns a pop-up's untranslated text into the choice ID a record stores, the reverse of
// selectChoice. The comparison ignores case. The map is walked in ID order, so of two IDs with the
// same text the one sorted first wins; a text that is not found gives an empty string.
QString TMXPCScanSettingsView::getEquivalentValue(const QString& identifier, const QString& key) const
{
    const QVariantMap choices = m_popUpInfoDict.value(key).toMap();
    for (auto it = choices.cbegin(); it != choices.cend(); ++it) {
        if (it.value().toString().compare(identifier, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return "";
}

// Selects the item that belongs to a stored ID. If the current device does not offer the ID, the
// selection stays as it was instead of becoming empty.
void TMXPCScanSettingsView::selectChoice(TMXPopUpButton* popUp, const QString& key, const QString& id)
{
    const QString text = m_popUpInfoDict.value(key).toMap().value(id).toString();
    if (!text.isEmpty())
        popUp->selectItemWithIdentifier(text);
}

// Checks a number field after each edit by the user and keeps its stepper in step. Fields other
// than the two custom size ones are passed on to the watermark helper.
void TMXPCScanSettingsView::controlTextDidChange(QLineEdit* field)
{
    Controls& c = *m_controls;
    // With a range of 100 to 216 and the stepper at 210, typing "0150" gives "150" and moves the
    // stepper there, while "300" or "abc" puts "210" back. An empty field becomes "0" and the
    // stepper keeps its value. Setting the text in code does not emit textEdited, so the check
    // does not call itself.
    const auto checkRange = [field](TMXStepper* stepper, int minimum, int maximum) {
        const QString text = field->text();
        if (text.isEmpty()) {
            field->setText("0");
            return;
        }
        bool isNumber = false;
        const int value = text.toInt(&isNumber);
        if (isNumber && value >= minimum && value <= maximum) {
            field->setText(QString::number(value));
            stepper->setValue(value);
        } else {
            field->setText(QString::number(stepper->value()));
        }
    };
    if (field == c.customWidthTextField) {
        checkRange(c.customWidthStepper, m_customSizeMinimumWidth, m_customSizeMaximumWidth);
        return;
    }
    if (field == c.customHeightTextField) {
        checkRange(c.customHeightStepper, m_customSizeMinimumHeight, m_customSizeMaximumHeight);
        return;
    }
    m_watermark->controlTextDidChange(field);
}

void TMXPCScanSettingsView::setSaveButtonEnabled(bool enabled)
{
    m_controls->saveButton->setEnabled(enabled);
}

bool TMXPCScanSettingsView::isSaveButtonEnabled() const
{
    return m_controls->saveButton->isEnabled();
}

// Returns true if the page may change. With no unsaved changes the user is not asked at all.
bool TMXPCScanSettingsView::pageChangeShowAlert()
{
    return !isSaveButtonEnabled() || TMXPaneSupport::askToLeaveUnsaved();
}

// The record.

QVariantMap TMXPCScanSettingsView::defaultScanSettings() const
{
    // The record worked out by updateDefaultValues comes first. Before that has run, the defaults
    // of the feature services are used, and if those are empty, the first entry of the defaults
    // file. If nothing is found, the result still holds the save folder and the name inserted
    // below.
    QVariantMap record = m_defaultScanDictionary.isEmpty()
        ? TMXFeatureServices::instance().defaultScanSettings()
        : m_defaultScanDictionary.value(kSettingListKey).toList().value(0).toMap();
    if (record.isEmpty()) {
        const QString path = TMXUserResources::pathForReading(kDefaultScanSettingsFile);
        const QVariantList list = path.isEmpty()
            ? QVariantList()
            : PropertyList::readDictionary(path).value(kSettingListKey).toList();
        if (!list.isEmpty())
            record = list.first().toMap();
    }
    // Replaces whatever folder the source names, since the documents folder depends on the current
    // user.
    record.insert(kSaveToKey, documentsFolder());
    // Every list starts with the profile of this name, whatever the defaults file says.
    record.insert("Name", QString(kDefaultProfileName));
    return record;
}

// The whole dictionary around the default record. Its other keys come from memory or, failing
// that, from the file; the setting list is replaced by exactly one record.
QVariantMap TMXPCScanSettingsView::defaultScanDictionary() const
{
    QVariantMap dictionary = m_defaultScanDictionary;
    if (dictionary.isEmpty()) {
        const QString path = TMXUserResources::pathForReading(kDefaultScanSettingsFile);
        if (!path.isEmpty())
            dictionary = PropertyList::readDictionary(path);
    }
    dictionary.insert(kSettingListKey, QVariantList {defaultScanSettings()});
    return dictionary;
}

// Combines the stored default record with what the device reports. For each setting the device's
// DefaultValue wins, then the first ID of its pop-up, and otherwise the stored value stays. An
// element that has attributes but no DefaultValue stores an empty string, which selectChoice later
// treats as no choice.
void TMXPCScanSettingsView::updateDefaultValues()
{
    QVariantMap record = defaultScanSettings();
    // The first name is the element in the capability data, the second the key in the record. They
    // differ for color and resolution: ScanColor becomes Color.
    const std::pair<const char*, const char*> pairs[] = {{"ScanSize", "ScanSize"}, {"ScanColor", "Color"},
        {"ScanResolution", "Resolution"}, {"FileFormat", "FileFormat"}, {"OriginalType", "OriginalType"},
        {"Darkness", "Darkness"}, {"Orientation", "Orientation"}, {"Quality", "Quality"}};
    for (const auto& [element, key] : pairs) {
        const QVariantMap attributes = TMXPaneSupport::attributesForPath(m_capXMLData, infoPath(element));
        if (!attributes.isEmpty())
            record.insert(key, attributes.value("DefaultValue", QString("")).toString());
        else if (m_firstKeyItemDictionary.contains(key))
            record.insert(key, m_firstKeyItemDictionary.value(key));
    }
    if (isCustomSizePresent()) {
        const QVariantMap custom
            = UserDefaults::standard().objectForKey(TMX::kCustomSizeKey).toMap();
        if (custom.contains("DefaultWidth"))
            record.insert("CustomSizeWidth", custom.value("DefaultWidth").toInt());
        if (custom.contains("DefaultHeight"))
            record.insert("CustomSizeHeight", custom.value("DefaultHeight").toInt());
    }
    QVariantMap dictionary = defaultScanDictionary();
    dictionary.insert(kSettingListKey, QVariantList {record});
    // The pane reads what it wrote at once; the disk is waited for off the main thread, and a failed write
    // keeps the earlier file in force for the next start.
    m_defaultScanDictionary = dictionary;
    // The worker gets its own copy of the dictionary, so it does not touch the pane's members
    // while the main thread goes on changing them.
    m_defaultsWrites.start(
        nullptr,
        [dictionary] {
            if (TMXUserResources::makeWritableFolder())
                PropertyList::writeFile(
                    TMXUserResources::writablePath(kDefaultScanSettingsFile), dictionary);
        },
        [] {});
}

// Shows a record in the controls without marking the pane as changed. That works because the
// controls are connected to signals such as clicked, activated, idClicked and textEdited, which Qt
// emits for user actions and not for the setters used here. Connecting one to toggled or
// currentIndexChanged would enable Save on every load. An empty record changes nothing.
void TMXPCScanSettingsView::updateWithCurrentSettings(const QVariantMap& record)
{
    if (record.isEmpty())
        return;
    Controls& c = *m_controls;
    selectChoice(c.formatTypePopUpButton, "FileFormat", record.value("FileFormat").toString());
    selectChoice(c.scanSizeTypePopUpButton, "ScanSize", record.value("ScanSize").toString());
    scansizeSelectionDidChange(false);
    if (record.contains("CustomSizeHeight")) {
        c.customHeightTextField->setText(QString::number(record.value("CustomSizeHeight").toInt()));
        c.customHeightStepper->setValue(record.value("CustomSizeHeight").toInt());
    }
    if (record.contains("CustomSizeWidth")) {
        c.customWidthTextField->setText(QString::number(record.value("CustomSizeWidth").toInt()));
        c.customWidthStepper->setValue(record.value("CustomSizeWidth").toInt());
    }
    selectChoice(c.resolutionTypePopUpButton, "Resolution", record.value("Resolution").toString());
    selectChoice(c.imageTypePopUpButton, "Color", record.value("Color").toString());
    // An action name that is not in kActions gives -1, and the cell checked so far is kept.
    const int action = kActions.indexOf(record.value("ActionAfter").toMap().value(kValueKey).toString());
    if (action >= 0)
        selectCell(c.actionsAfterSavingMatrix, action);
    // getSettingsDictionary stores these as booleans, which toInt turns into 1 or 0. A missing key
    // reads as 0 and unchecks the box.
    c.autoColorCheckBox->setChecked(record.value("AutoColorBalance").toInt() != 0);
    c.autoCropCheckBox->setChecked(record.value("AutoCrop").toInt() != 0);
    c.autoexposureCheckBox->setChecked(record.value("AutoExposure").toInt() != 0);
    c.AutoStraightenCheckBox->setChecked(record.value("AutoStraighten").toInt() != 0);
    c.descreenCheckBox->setChecked(record.value("Descreen").toInt() != 0);

    const QVariantMap rotation = record.value("AutoRotation").toMap();
    // Cleared first, so that a record without a known mode does not appear with the mode of the
    // record shown before.
    clearMatrix(c.autoRotationMatrix);
    const bool rotate = rotation.value(kValueKey).toInt() != 0;
    c.autoRotationCheckBox->setChecked(rotate);
    enableMatrix(c.autoRotationMatrix, rotate);
    c.directionPopUp->setEnabled(rotate);
    const int mode = kRotationModes.indexOf(rotation.value("Mode").toString());
    if (mode >= 0)
        selectCell(c.autoRotationMatrix, mode);
    // "LTOR" is the first item and anything else the second. A record without a direction leaves
    // the pop-up alone.
    if (rotation.contains("Direction"))
        c.directionPopUp->setCurrentIndex(rotation.value("Direction").toString() == "LTOR" ? 0 : 1);

    const QVariantMap background = record.value("BackgroundRemoval").toMap();
    clearMatrix(c.backGroundRemovalMatrix);
    c.backGroundRemovalCheckBox->setChecked(background.value(kValueKey).toInt() != 0);
    updateTextFieldWithSlider(background.value("ManualValue").toInt(), false);
    selectCell(c.backGroundRemovalMatrix, background.value("Mode").toString() == "MANUAL" ? 1 : 0);
    // Comes last in this group, because it decides from the check box and the cell just set
    // whether the amount controls are enabled.
    setMatrixSelectionsByCheckBox(kBackgroundRemovalTag, false);

    const QVariantMap blank = record.value("BlankPageDetection").toMap();
    clearMatrix(c.blankPageDetectionMatrix);
    c.blankPageDetectionCheckBox->setChecked(blank.value(kValueKey).toInt() != 0);
    enableMatrix(c.blankPageDetectionMatrix, blank.value(kValueKey).toInt() != 0);
    // Anything but DELETE_PAGE, including a missing mode, selects "Separate file".
    selectCell(c.blankPageDetectionMatrix, blank.value("Mode").toString() == "DELETE_PAGE" ? 0 : 1);

    // A disabled pop-up means that updateScannerType found no duplex unit; the profile's value
    // must not replace "Off" then.
    if (c.duplexScanPopUpButton->isEnabled()) {
        const int duplex = kDuplexValues.indexOf(record.value("DuplexScan").toString());
        if (duplex >= 0)
            c.duplexScanPopUpButton->setCurrentIndex(duplex);
    }
    updateSettingsForSupportedFeatures(record);
    // Runs after the format has been selected, since the format decides whether there are
    // qualities to show.
    if (checkForFileFormatQuality()) {
        m_fileFormat->showQualities(record);
    }
    // The placeholder for the pictures folder is shown as the documents folder. As
    // getSettingsDictionary reads the field, the next save stores that real path.
    const QString saveTo = record.value(kSaveToKey).toString();
    c.fileNameField->setText(saveTo == kPicturesFolder ? documentsFolder() : saveTo);
    if (isImageTabShown()) {
        const QVariantMap watermark = record.value("Watermark").toMap();
        c.watermarkCheckBox->setChecked(watermark.value(kValueKey).toInt() != 0);
        setMatrixSelectionsByCheckBox(kWatermarkTag, false);
        m_watermark->setWatermarkDictionary(watermark);
        c.FringeRemovalCheckBox->setChecked(record.value("FringeRemoval").toInt() != 0);
        // The prefix has no control on this pane and waits in a user default until
        // getSettingsDictionary picks it up. Removing the default for a record without a prefix
        // keeps the previous profile's prefix out of this one.
        if (record.contains(TMXStringConstants::prefixKey()))
            UserDefaults::standard().setObject(
                record.value(TMXStringConstants::prefixKey()), TMXFeature::kPrefixDefault);
        else
            UserDefaults::standard().removeObjectForKey(TMXFeature::kPrefixDefault);
    }
}

// Takes each supported feature from the record and falls back on the default record for a profile
// that does not have the key yet.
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

// Unsupported features are left out rather than cleared, so a value stored in the profile for
// another device survives a save on this one.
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

// Reads the controls back into a record, starting from the selected profile's stored settings so
// that keys without a control here are kept. Choices are converted from texts to IDs by
// getEquivalentValue, which gives an empty string where nothing is selected.
QVariantMap TMXPCScanSettingsView::getSettingsDictionary() const
{
    const Controls& c = *m_controls;
    QVariantMap record = m_profiles->selectedProfileSettings().value_or(QVariantMap());
    const int action = c.actionsAfterSavingMatrix->checkedId();
    // With no cell checked the ID is -1, which must not be used as an index; an empty action is
    // stored instead. The whole map is replaced, so an earlier OpenWithPath does not survive.
    record.insert("ActionAfter",
        QVariantMap {{kValueKey, action >= 0 ? kActions.at(action) : QString("")}, {"OpenWithPath", " "}});
    // The nested maps start from their stored contents too. When the box is off, the on/off value
    // alone changes, and the mode and direction last used stay in the record for the next time.
    QVariantMap rotation = record.value("AutoRotation").toMap();
    rotation.insert(kValueKey, c.autoRotationCheckBox->isChecked());
    if (c.autoRotationCheckBox->isChecked()) {
        // A matrix that was cleared and got no cell reports -1; qMax turns that into 0, which
        // stores AUTO.
        rotation.insert("Mode", kRotationModes.value(qMax(0, c.autoRotationMatrix->checkedId())));
        rotation.insert(
            "Direction", c.directionPopUp->identifierOfSelectedItem() == "Left To Right" ? "LTOR" : "RTOL");
    }
    record.insert("AutoRotation", rotation);
    QVariantMap background = record.value("BackgroundRemoval").toMap();
    background.insert(kValueKey, c.backGroundRemovalCheckBox->isChecked());
    if (c.backGroundRemovalCheckBox->isChecked()) {
        background.insert("Mode", c.backGroundRemovalMatrix->checkedId() == 1 ? "MANUAL" : "AUTO");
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
    // "Short-Edge Binding" is found at index 1 and stored as DUPLEX_SHORTEDGE. Without a match the
    // profile's earlier value stays.
    const int duplex = kDuplexItems.indexOf(c.duplexScanPopUpButton->identifierOfSelectedItem());
    if (duplex >= 0)
        record.insert("DuplexScan", kDuplexValues.at(duplex));
    m_fileFormat->storeQualities(record);
    record.insert(kSaveToKey, c.fileNameField->text());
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
    record.insert("Name", m_profiles->selectedProfileName());
    // The watermark helper's dictionary may still be empty, in which case the default record
    // supplies the details. The on/off value comes from the check box either way.
    QVariantMap watermark = !m_watermark->watermarkDictionary().isEmpty()
        ? m_watermark->watermarkDictionary()
        : defaultScanSettings().value("Watermark").toMap();
    watermark.insert(kValueKey, c.watermarkCheckBox->isChecked());
    record.insert("Watermark", watermark);
    // The default may be absent or hold another type; the standard prefix dictionary is stored
    // then, so a record from here has a prefix entry in any case.
    const QVariant prefix = UserDefaults::standard().objectForKey(TMXFeature::kPrefixDefault);
    record.insert(TMXStringConstants::prefixKey(),
        prefix.typeId() == QMetaType::QVariantMap
            ? prefix.toMap()
            : TMXScanFileSettingsController::prefixDefaultDictionary());
    return record;
}

// Save and Default.

void TMXPCScanSettingsView::restoreDefaultSettings()
{
    const QString question
        = tx(TMXScanFaxTexts::kDefaultQuestion) + ". " + tx(TMXScanFaxTexts::kContinueQuestion);
    // "Yes" is the alternate button. Any other answer leaves the controls and the stored profile
    // as they are.
    if (TMXShellServices::runTMXAlertPanelWithTitle({}, question, "No", "Yes", {}, {})
        != DesktopServices::kAlternateButton)
        return;
    // The defaults are first put into the controls, because saving takes its values from there.
    updateWithCurrentSettings(defaultScanSettings());
    saveUserSettings();
}

void TMXPCScanSettingsView::saveUserSettings()
{
    m_serviceExchange->saveUserSettings();
}

// Stores the controls in the selected profile and returns whether that worked. Having no selected
// profile counts as success, as there is nothing to write. The record is shown again whatever the
// result, which brings the controls in line with it.
bool TMXPCScanSettingsView::saveScanSettingDictionary()
{
    if (!m_profiles->hasSelectedProfile())
        return true;
    const QVariantMap record = getSettingsDictionary();
    const bool written = m_profiles->storeSelectedProfile(record);
    updateWithCurrentSettings(record);
    return written;
}

// The exchange with the service.

void TMXPCScanSettingsView::updateCurrentSettings(const QVariantMap& data)
{
    TMXScanPane::updateCurrentSettings(data);
    m_serviceExchange->updateCurrentSettings(data);
}

TMXScanIdentity& TMXPCScanSettingsView::scanIDController()
{
    return m_serviceExchange->scanIDDialog();
}

void TMXPCScanSettingsView::updateScanIDInformation(const QVariantMap& settings, const QString& changedID)
{
    m_serviceExchange->updateScanIDInformation(settings, changedID);
}

void TMXPCScanSettingsView::scanIDChangeAnswered()
{
    m_serviceExchange->scanIDChangeAnswered();
}

// Save folder and file naming.

void TMXPCScanSettingsView::browsePath()
{
    // If the host may not set the file name but can read it from the device, the user chooses just
    // a folder. In all other cases, including missing attributes, the window for folder and file
    // naming opens.
    const QVariantMap fileName = TMXPaneSupport::attributesForPath(m_capXMLData, infoPath("FileName"));
    if (fileName.value("IsSettableByHost").toString() == "FALSE"
        && fileName.value("IsGettableFromDevice").toString() == "TRUE") {
        const QString folder
            = QFileDialog::getExistingDirectory(this, {}, m_controls->fileNameField->text());
        // A cancelled dialog returns an empty string, which must not replace the current folder.
        if (!folder.isEmpty())
            m_controls->fileNameField->setText(folder);
    } else {
        fileSettingsController().showWindow();
    }
    // The controller is created here if the folder branch was taken and nothing has asked for it
    // before.
    if (fileSettingsController().fileSettingsSaveEnabled())
        setSaveButtonEnabled(true);
}

// Created on first use and kept by the pane from then on.
TMXScanFileSettingsController& TMXPCScanSettingsView::fileSettingsController()
{
    if (!m_fileSettingsController)
        m_fileSettingsController = std::make_unique<TMXScanFileSettingsController>(this);
    return *m_fileSettingsController;
}

// The field's text is itself the pane's store for the save folder: getSettingsDictionary and
// getScannedImageSaveLocationPath read it from there.
void TMXPCScanSettingsView::updateSaveToLocation(const QString& path)
{
    m_controls->fileNameField->setText(path);
}

QString TMXPCScanSettingsView::getScannedImageSaveLocationPath() const
{
    return m_controls->fileNameField->text();
}

// Gives the untranslated identifier, such as "JPEG" or "PDF", so it can be compared in any
// language.
QString TMXPCScanSettingsView::selectedFormat() const
{
    return m_controls->formatTypePopUpButton->identifierOfSelectedItem();
}

// The controls, built in code with the frames of the interface.

void TMXPCScanSettingsView::createControls()
{
    // Builds the whole interface once, with frames whose y counts from the lower edge of the
    // parent. For that reason a parent gets its size before its children are placed. Click
    // handlers reach m_fileFormat and m_watermark through the pane at the time of the click, so
    // these can be created after the tabs.
    Controls& c = *m_controls;
    const int width = 210 + kNarrowWidth + 40;
    const int height = 620;
    resize(width, height);
    m_serviceExchange = std::make_unique<TMXScanServiceExchange>(*this);
    m_profiles = std::make_unique<TMXScanProfiles>(*this);

    c.tabViewScanSettings
        = make<QTabWidget>(this, "tabViewScanSettings", {210, 60, qreal(kNarrowWidth + 30), 480});
    // The pages start without a parent; addTab hands them to the tab view.
    c.basicTabView = new QWidget;
    c.basicTabView->setObjectName("basicTabView");
    c.imageTabView = new QWidget;
    c.imageTabView->setObjectName("imageTabView");
    c.tabViewScanSettings->addTab(c.basicTabView, tx("Basic"));
    c.tabViewScanSettings->addTab(c.imageTabView, tx("Image"));
    // Each time the Image tab is opened the preview is hidden again, so it does not show help for
    // a check box that is no longer under the pointer. Connected after both tabs were added, so
    // adding them does not trigger it.
    QObject::connect(c.tabViewScanSettings, &QTabWidget::currentChanged, [this](int index) {
        if (m_controls->tabViewScanSettings->widget(index) != m_controls->imageTabView)
            return;
        for (QWidget* view : m_controls->previewViews())
            view->hide();
        m_showImageViews = true;
    });
    createBasicTab();
    createImageTab();

    c.defaultButton = button(this, "defaultButton", "Default", {660, 14, 110, 30});
    QObject::connect(c.defaultButton, &QPushButton::clicked, [this] { restoreDefaultSettings(); });
    c.saveButton = button(this, "saveButton", "Save", {780, 14, 110, 30});
    QObject::connect(c.saveButton, &QPushButton::clicked, [this] { saveUserSettings(); });

    // Both helpers get a callback that enables Save, so changes made in their windows count as
    // changes of the pane.
    m_fileFormat = std::make_unique<TMXScanFileFormat>(this, [this] { setSaveButtonEnabled(true); });
    m_watermark = std::make_unique<WatermarkExtension>(this, [this] { setSaveButtonEnabled(true); });
    // These labels were built without the colon. The custom size and action labels got theirs when
    // created and are therefore not in the list.
    for (QLabel* field : {c.imageTypeLabel, c.resolutionLabel, c.scanSizeLabel, c.adfDuplexLabel,
             c.saveToLabel, c.formatLabel, c.originalTypeLabel, c.darknessTypeLabel, c.orientationTypeLabel,
             c.qualityTypeLabel})
        field->setText(field->text() + " :");
}

void TMXPCScanSettingsView::createBasicTab()
{
    Controls& c = *m_controls;
    c.basicScanSettingsScrollView = new QScrollArea(c.basicTabView);
    c.basicScanSettingsScrollView->setObjectName("basicScanSettingsScrollView");
    c.basicScanSettingsScrollView->setGeometry(0, 0, kNarrowWidth + 24, 446);
    c.basicScanSettingsScrollView->setFrameShape(QFrame::NoFrame);
    c.basicScanSettingsView = new QWidget;
    c.basicScanSettingsView->setObjectName("basicScanSettingsView");
    // A starting height of 175 + 372 + 40 = 587, without feature rows; the layout pass sets the
    // final one.
    c.basicScanSettingsView->resize(kNarrowWidth, kTopBlockHeight + kBottomBlockHeight + 40);
    c.basicScanSettingsScrollView->setWidget(c.basicScanSettingsView);
    // The view has to keep the size that adjustViewsAccordingToSupportedFeatures gives it, not be
    // stretched to the scroll area.
    c.basicScanSettingsScrollView->setWidgetResizable(false);

    // Top block.
    QWidget* top = c.basicSettingView1 = new QWidget(c.basicScanSettingsView);
    top->setObjectName("basicSettingView1");
    top->resize(kNarrowWidth, kTopBlockHeight);
    // Creates a label and pop-up pair and stores them through the references. The y is that of the
    // pop-up; the lower label sits 3 points higher.
    const auto row = [top](QLabel*& field, const QString& labelName, const QString& text,
                         TMXPopUpButton*& popUp, const QString& popUpName, qreal y) {
        field = label(top, labelName, tx(text), {11, y + 3, 115, 18});
        popUp = make<TMXPopUpButton>(top, popUpName, {131, y, 200, 24});
    };
    row(c.scanSizeLabel, "scanSizeLabel", "Scan Size", c.scanSizeTypePopUpButton, "scanSizeTypePopUpButton",
        142);
    row(c.imageTypeLabel, "imageTypeLabel", "Color", c.imageTypePopUpButton, "imageTypePopUpButton", 109);
    row(c.resolutionLabel, "resolutionLabel", "Resolution", c.resolutionTypePopUpButton,
        "resolutionTypePopUpButton", 76);
    row(c.formatLabel, "formatLabel", "File Format", c.formatTypePopUpButton, "formatTypePopUpButton", 43);
    row(c.adfDuplexLabel, "adfDuplexLabel", "Duplex", c.duplexScanPopUpButton, "duplexScanPopUpButton", 10);
    c.optionsButton = button(top, "optionsButton", "Options...", {340, 42, 110, 26});
    QObject::connect(c.optionsButton, &QPushButton::clicked,
        [this] { m_fileFormat->showImageFormatPropertyWindow(selectedFormat()); });
    QObject::connect(
        c.scanSizeTypePopUpButton, &QComboBox::activated, [this](int) { scansizeSelectionDidChange(true); });
    QObject::connect(c.formatTypePopUpButton, &QComboBox::activated, [this](int) {
        setSaveButtonEnabled(true);
        checkForFileFormatQuality();
    });
    QObject::connect(
        c.imageTypePopUpButton, &QComboBox::activated, [this](int) { updateQualityTypeForMono(); });
    for (TMXPopUpButton* popUp : {c.resolutionTypePopUpButton, c.duplexScanPopUpButton})
        QObject::connect(popUp, &QComboBox::activated, [this](int) { setSaveButtonEnabled(true); });

    c.customWidthLabel = label(top, "customWidthLabel", tx("Width", " :"), {470, 145, 70, 18});
    c.customWidthTextField = make<QLineEdit>(top, "customWidthTextField", {545, 142, 60, 24});
    c.customWidthStepper = make<TMXStepper>(top, "customWidthStepper", {607, 142, 16, 24});
    c.customSizeXaxisRangeLabel = label(top, "customSizeXaxisRangeLabel", {}, {628, 145, 150, 18});
    c.customHeightLabel = label(top, "customHeightLabel", tx("Height", " :"), {470, 112, 70, 18});
    c.customHeightTextField = make<QLineEdit>(top, "customHeightTextField", {545, 109, 60, 24});
    c.customHeightStepper = make<TMXStepper>(top, "customHeightStepper", {607, 109, 16, 24});
    c.customSizeYaxisRangeLabel = label(top, "customSizeYaxisRangeLabel", {}, {628, 112, 150, 18});
    for (auto [field, stepper] : {std::pair {c.customWidthTextField, c.customWidthStepper},
             std::pair {c.customHeightTextField, c.customHeightStepper}}) {
        // The init-capture copies the pointer, because a structured binding could not be captured
        // directly before C++20.
        QObject::connect(field, &QLineEdit::textEdited, [this, field = field] {
            controlTextDidChange(field);
            setSaveButtonEnabled(true);
        });
        // Setting the text from the stepper does not emit textEdited, so Save has to be enabled
        // here as well.
        stepper->setAction([this, field = field, stepper = stepper] {
            field->setText(QString::number(stepper->value()));
            setSaveButtonEnabled(true);
        });
    }

    // Supported features: rows placed by the layout pass.
    c.extraFeatureView = new QWidget(c.basicScanSettingsView);
    c.extraFeatureView->setObjectName("extraFeatureView");
    // No height until getRectForSupportedFeatures knows which rows are needed. Until then the
    // pairs below lie on top of each other.
    c.extraFeatureView->resize(kNarrowWidth, 0);
    c.originalTypeLabel
        = label(c.extraFeatureView, "originalTypeLabel", tx("Original Type"), {11, 3, 115, 18});
    c.originalTypePopup = make<TMXPopUpButton>(c.extraFeatureView, "originalTypePopup", {131, 0, 200, 22});
    c.darknessTypeLabel = label(c.extraFeatureView, "darknessTypeLabel", tx("Darkness"), {11, 3, 115, 18});
    c.darknessTypePopup = make<TMXPopUpButton>(c.extraFeatureView, "darknessTypePopup", {131, 0, 200, 22});
    c.orientationTypeLabel
        = label(c.extraFeatureView, "orientationTypeLabel", tx("Orientation"), {11, 3, 115, 18});
    c.orientationTypePopup
        = make<TMXPopUpButton>(c.extraFeatureView, "orientationTypePopup", {131, 0, 200, 22});
    c.qualityTypeLabel = label(c.extraFeatureView, "qualityTypeLabel", tx("Quality"), {11, 3, 115, 18});
    c.qualityTypePopup = make<TMXPopUpButton>(c.extraFeatureView, "qualityTypePopup", {131, 0, 200, 22});
    // Stays locked until updateQualityTypeForMono has looked at the chosen color.
    c.qualityTypePopup->setEnabled(false);
    for (TMXPopUpButton* popUp :
        {c.originalTypePopup, c.darknessTypePopup, c.orientationTypePopup, c.qualityTypePopup})
        QObject::connect(popUp, &QComboBox::activated, [this](int) { setSaveButtonEnabled(true); });

    // Bottom block.
    QWidget* bottom = c.basicSettingView2 = new QWidget(c.basicScanSettingsView);
    bottom->setObjectName("basicSettingView2");
    bottom->resize(kNarrowWidth, kBottomBlockHeight);
    c.saveToLabel = label(bottom, "saveToLabel", tx("Save To"), {11, 345, 115, 18});
    c.fileNameField = make<QLineEdit>(bottom, "fileNameField", {131, 342, 360, 24});
    // The folder is changed through browsePath or updateSaveToLocation, not by typing.
    c.fileNameField->setReadOnly(true);
    c.saveToLocationButton = button(bottom, "saveToLocationButton", "Browse...", {500, 340, 110, 28});
    QObject::connect(c.saveToLocationButton, &QPushButton::clicked, [this] { browsePath(); });
    c.actionsAfterSavingLabel
        = label(bottom, "actionsAfterSavingLabel", tx("Action after saving", " :"), {11, 312, 200, 18});
    c.actionsAfterSavingMatrix = matrix(bottom, "actionsAfterSavingMatrix",
        {"None", "Attach to e-mail", "Open with application", "Notify"},
        {{131, 288, 300, 22}, {131, 264, 300, 22}, {131, 240, 300, 22}, {131, 216, 300, 22}});
    c.autoRotationCheckBox = checkBox(bottom, "autoRotationCheckBox", "Auto Rotation", {11, 184, 200, 22});
    c.autoRotationMatrix = matrix(bottom, "autoRotationMatrix", {"Auto", "Portrait", "Landscape"},
        {{131, 160, 100, 22}, {236, 160, 110, 22}, {351, 160, 120, 22}});
    c.directionPopUp = make<TMXPopUpButton>(bottom, "directionPopUp", {480, 158, 150, 24});
    c.blankPageDetectionCheckBox
        = checkBox(bottom, "blankPageDetectionCheckBox", "Blank Page Detection", {11, 128, 250, 22});
    // Cell 0 stands for DELETE_PAGE and cell 1 for a separate file, both when a record is shown
    // and when it is read back.
    c.blankPageDetectionMatrix = matrix(bottom, "blankPageDetectionMatrix", {"Delete page", "Separate file"},
        {{131, 104, 160, 22}, {296, 104, 200, 22}});
    c.autoCropCheckBox = checkBox(bottom, "autoCropCheckBox", "Auto Crop", {11, 72, 200, 22});
    c.AutoStraightenCheckBox
        = checkBox(bottom, "AutoStraightenCheckBox", "Auto Straighten", {220, 72, 200, 22});
    c.watermarkCheckBox = checkBox(bottom, "watermarkCheckBox", "Watermark", {11, 40, 200, 22});
    c.watermarkOptionButton
        = button(bottom, "watermarkOptionButton", "Watermark Options...", {220, 37, 190, 28});
    QObject::connect(
        c.watermarkOptionButton, &QPushButton::clicked, [this] { m_watermark->watermarkOptions(); });
    for (auto [box, tag] : {std::pair {c.autoRotationCheckBox, kAutoRotationTag},
             std::pair {c.blankPageDetectionCheckBox, kBlankPageDetectionTag},
             std::pair {c.watermarkCheckBox, kWatermarkTag}}) {
        box->setProperty("tag", tag);
        QObject::connect(
            box, &QCheckBox::clicked, [this, tag = tag] { setMatrixSelectionsByCheckBox(tag, true); });
    }
    for (QCheckBox* box : {c.autoCropCheckBox, c.AutoStraightenCheckBox})
        QObject::connect(box, &QCheckBox::clicked, [this] { setSaveButtonEnabled(true); });
    for (QButtonGroup* group :
        {c.actionsAfterSavingMatrix, c.autoRotationMatrix, c.blankPageDetectionMatrix})
        QObject::connect(group, &QButtonGroup::idClicked,
            [this, group](int) { radioButtonMatrixSelectionDidChange(group, true); });
    QObject::connect(c.directionPopUp, &QComboBox::activated, [this](int) { setSaveButtonEnabled(true); });
    // The check boxes start unchecked, so these calls grey out the controls that depend on them,
    // without enabling Save.
    setMatrixSelectionsByCheckBox(kAutoRotationTag, false);
    setMatrixSelectionsByCheckBox(kBlankPageDetectionTag, false);
    setMatrixSelectionsByCheckBox(kWatermarkTag, false);
}

void TMXPCScanSettingsView::createImageTab()
{
    Controls& c = *m_controls;
    QWidget* tab = c.imageTabView;
    tab->resize(kNarrowWidth + 24, 446);
    const char* titles[]
        = {"Descreen", "Fringe Removal", "Auto Exposure", "Auto Color Balance", "Background Removal"};
    const char* names[] = {"descreenCheckBox", "FringeRemovalCheckBox", "autoexposureCheckBox",
        "autoColorCheckBox", "backGroundRemovalCheckBox"};
    // The tag serves as the index into hoverCheckBoxes and into the help table in buttonHover, and
    // selects the case in setMatrixSelectionsByCheckBox. A new check box needs a matching entry in
    // each of them.
    for (int tag = 0; tag < 5; ++tag) {
        auto* box = new TMXHoverButton(tx(titles[tag]), tab);
        box->setProperty("tag", tag);
        // The boxes go down from y 400 in steps of 36, which puts the fifth at 256, just above the
        // two mode cells at 220 and 196.
        TMXPaneSupport::place(box, names[tag], {20, 400.0 - 36 * tag, 220, 28});
        c.hoverCheckBoxes[size_t(tag)] = box;
        QObject::connect(
            box, &QCheckBox::clicked, [this, tag] { setMatrixSelectionsByCheckBox(tag, true); });
    }
    c.descreenCheckBox = c.hoverCheckBoxes[0];
    c.FringeRemovalCheckBox = c.hoverCheckBoxes[1];
    c.autoexposureCheckBox = c.hoverCheckBoxes[2];
    c.autoColorCheckBox = c.hoverCheckBoxes[3];
    c.backGroundRemovalCheckBox = c.hoverCheckBoxes[4];
    c.backGroundRemovalMatrix = matrix(
        tab, "backGroundRemovalMatrix", {"Automatic", "Manual"}, {{40, 220, 200, 22}, {40, 196, 200, 22}});
    QObject::connect(c.backGroundRemovalMatrix, &QButtonGroup::idClicked,
        [this](int) { radioButtonMatrixSelectionDidChange(m_controls->backGroundRemovalMatrix, true); });
    c.backGroudRemovalSlider = make<QSlider>(tab, "backGroudRemovalSlider", {60, 166, 130, 24});
    c.backGroudRemovalSlider->setOrientation(Qt::Horizontal);
    // A percentage; the stepper below gets the same upper limit, so both accept the same values.
    c.backGroudRemovalSlider->setRange(0, 100);
    c.backgroundRemovalValueField = make<QLineEdit>(tab, "backgroundRemovalValueField", {196, 166, 44, 24});
    c.backgroundRemovalValueField->setReadOnly(true);
    c.backgroundRemovalStepper = make<TMXStepper>(tab, "backgroundRemovalStepper", {242, 166, 16, 24});
    c.backgroundRemovalStepper->setMaxValue(100);
    // sliderMoved is emitted while the user drags the slider, so a value set in code when a
    // profile is shown does not enable Save.
    QObject::connect(c.backGroudRemovalSlider, &QSlider::sliderMoved,
        [this](int value) { updateTextFieldWithSlider(value, true); });
    c.backgroundRemovalStepper->setAction(
        [this] { updateTextFieldWithSlider(m_controls->backgroundRemovalStepper->value(), true); });
    // Gives the slider, stepper and field a common starting value; the next line disables them, as
    // the box is not checked yet.
    updateTextFieldWithSlider(0, false);
    setMatrixSelectionsByCheckBox(kBackgroundRemovalTag, false);

    c.imageEnhancementTitle = label(tab, "imageEnhancementTitle", {}, {290, 410, 380, 20});
    c.beforeLabel = label(tab, "beforeLabel", tx("Before"), {290, 384, 180, 18});
    c.afterLabel = label(tab, "afterLabel", tx("After"), {480, 384, 180, 18});
    c.beforeImageView = label(tab, "beforeImageView", {}, {290, 220, 180, 160});
    c.afterImageView = label(tab, "afterImageView", {}, {480, 220, 180, 160});
    for (QLabel* image : {c.beforeImageView, c.afterImageView}) {
        // The pictures are stretched to the 180 by 160 label, whatever their own size.
        image->setScaledContents(true);
        image->setFrameShape(QFrame::Box);
    }
    c.descriptionTextField = make<QPlainTextEdit>(tab, "descriptionTextField", {290, 60, 370, 150});
    c.descriptionTextField->setReadOnly(true);
    c.descriptionTextField->setFont(QFont(c.descriptionTextField->font().family(), 11));
    for (QWidget* view : c.previewViews())
        view->hide();
    // Tells buttonHover that the preview is hidden and has to be shown at the first hover.
    m_showImageViews = true;
}
