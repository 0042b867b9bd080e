#include "features/TMXPCScanSettingsView.h"

#include "app/TMXFeatureServices.h"
#include "app/TMXHoverButton.h"
#include "app/TMXPopUpButton.h"
#include "app/TMXShellConstants.h"
#include "app/TMXShellServices.h"
#include "app/TMXStatusLabelView.h"
#include "app/TMXTableColumn.h"
#include "app/TMXTableView.h"
#include "app/TMXTextView.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXPCScanSettingsViewControls.h"
#include "features/TMXPaneSupport.h"
#include "features/TMXScanFileSettingsController.h"
#include "features/TMXScanIDController.h"
#include "settings/TMXStepper.h"
#include "model/TMXXmlParser.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/gui/LowerLeftFrame.h"
#include "platform/gui/NamedImage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>

using namespace TMXScan;

namespace {

constexpr int kNarrowWidth = 660;
constexpr int kWideWidth = 800;
constexpr int kTopBlockHeight = 175;
constexpr int kBottomBlockHeight = 372;
constexpr int kFeatureRowSpacing = 33;
constexpr int kFeatureRowHeight = 22;
constexpr int kProfileColumnWidth = 210;
constexpr int kTopStripHeight = 84;
constexpr int kTabHeight = 470;
constexpr int kBottomStripHeight = 50;

QString tx(const QString& key, const QString& append = {})
{
    return TMXShellServices::translated(key, append);
}

QRadioButton* radio(QWidget* parent, QButtonGroup* group, const QString& name, const QString& title, int id,
    const QRectF& frame)
{
    auto* button = new QRadioButton(tx(title), parent);
    TMXPaneSupport::place(button, name, frame);
    group->addButton(button, id);
    return button;
}

QButtonGroup* group(QWidget* owner, const QString& name)
{
    auto* matrix = new QButtonGroup(owner);
    matrix->setObjectName(name);
    return matrix;
}

void enableMatrix(QButtonGroup* matrix, bool enable)
{
    for (QAbstractButton* button : matrix->buttons())
        button->setEnabled(enable);
}

bool isMatrixEnabled(QButtonGroup* matrix)
{
    return !matrix->buttons().isEmpty() && matrix->buttons().first()->isEnabled();
}

void selectCell(QButtonGroup* matrix, int id)
{
    if (QAbstractButton* button = matrix->button(id))
        button->setChecked(true);
}

// Clearing a matrix leaves no cell selected.
void clearMatrix(QButtonGroup* matrix)
{
    matrix->setExclusive(false);
    for (QAbstractButton* button : matrix->buttons())
        button->setChecked(false);
    matrix->setExclusive(true);
}

} // namespace

TMXPCScanSettingsView::TMXPCScanSettingsView(QWidget* parent)
    : TMXScanPane(parent), m_controls(std::make_unique<Controls>()),
      m_scanIDController(std::make_unique<TMXScanIDController>(this))
{
    TMXPaneSupport::makeWhite(this);
    createControls();
    NotificationCenter::defaultCenter().addObserver(this, TMXShell::kButtonHoverNotification, nullptr,
        [this](const Notification& notice) { buttonHover(notice.object); });
    NotificationCenter::defaultCenter().addObserver(
        this, TMXShell::kTextViewDidChangeNotification, nullptr, [this](const Notification& notice) {
            if (notice.object == m_nameTextView)
                m_controls->addProfileButton->setEnabled(true);
        });
    setMaximumProfileCount(kDefaultMaximumProfileCount);
    setSaveButtonEnabled(false);
}

TMXPCScanSettingsView::~TMXPCScanSettingsView()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    UserDefaults::standard().removeObjectForKey(TMXFeature::kPrefixDefault);
}

// Presence and capabilities.

std::optional<QVariantMap> TMXPCScanSettingsView::getXMLDictionaryForPath(
    const QString& path, const QByteArray& data)
{
    return TMXPaneSupport::getXMLDictionaryForPath(path, data);
}

bool TMXPCScanSettingsView::isScanPresent(const QByteArray& capXMLData, bool withIP)
{
    return TMXPaneSupport::isFeaturePresent(capXMLData, TMXFeature::kScan2PCPath,
        TMXFeature::kScan2PCSupportedVersionsKey, TMXFeature::kScanSupportedPortPath, withIP);
}

bool TMXPCScanSettingsView::shouldShowGuideScreen()
{
    return TMXPaneSupport::shouldShowGuideScreen(
        m_capXMLData, TMXFeature::kScan2PCPath, TMXFeature::kScan2PCSupportedVersionsKey);
}

void TMXPCScanSettingsView::setCapXMLData(const QByteArray& capXMLData)
{
    m_capXMLData = capXMLData;
}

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
    QStringList order = UserDefaults::standard().objectForKey("PopupItemSequence").toStringList();
    order.erase(
        std::remove_if(order.begin(), order.end(), [&](const QString& id) { return !choices.contains(id); }),
        order.end());
    if (reversed)
        std::reverse(order.begin(), order.end());
    QVariantMap stored;
    for (const QString& id : order)
        stored.insert(id, choices.value(id));
    m_popUpInfoDict.insert(key, stored);
    if (!order.isEmpty())
        m_firstKeyItemDictionary.insert(key, order.first());
    for (const QString& id : order)
        popUp->addItemWithIdentifier(choices.value(id), tx(choices.value(id)));
    return order;
}

void TMXPCScanSettingsView::loadAllScanSettings()
{
    setSaveButtonEnabled(false);
    m_firstKeyItemDictionary.clear();
    updateProfileLengthAndCount();
    loadProfiles();
    Controls& c = *m_controls;
    c.anglePopup->removeAllItems();
    for (const char* angle : {"Horizontal", "Vertical", "Defined"})
        c.anglePopup->addItemWithIdentifier(angle, tx(angle));
    c.scanIDlabelView->setValueFieldValue({});
    m_popUpInfoDict.clear();
    fillPopUp(c.scanSizeTypePopUpButton, "ScanSize/Size", "ScanSize", false);
    UserDefaults::standard().removeObjectForKey(TMXFeature::kCustomSizeDefault);
    checkIfCustomSizePresent();
    fillPopUp(c.imageTypePopUpButton, "ScanColor/Color", "Color", true);
    fillPopUp(c.resolutionTypePopUpButton, "ScanResolution/Resolution", "Resolution", false);
    fillPopUp(c.formatTypePopUpButton, "FileFormat/Format", "FileFormat", false);
    c.duplexScanPopUpButton->removeAllItems();
    for (const char* duplex : {"Off", "Short-Edge Binding", "Long-Edge Binding"})
        c.duplexScanPopUpButton->addItemWithIdentifier(duplex, tx(duplex));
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
    c.addProfileSquareButton->setEnabled(!isSelectedPrinterIsLEDModel());
    checkForFileFormatQuality();
    scansizeSelectionDidChange(false);
    updateDefaultValues();
    showLoadedProfile();
}

void TMXPCScanSettingsView::checkIfCustomSizePresent()
{
    Controls& c = *m_controls;
    // The custom size's attributes, which the parser stored while it read the size list.
    TMXXmlParser parser;
    parser.setXMLData(m_capXMLData);
    parser.getContentsForPath(infoPath("ScanSize/Size"));
    const QVariantMap custom = UserDefaults::standard().objectForKey(TMXFeature::kCustomSizeDefault).toMap();
    if (custom.isEmpty()) {
        m_isCustomSizePresent = false;
        return;
    }
    m_isCustomSizePresent = true;
    const QString defaultWidth = custom.value("DefaultWidth").toString();
    const QString defaultHeight = custom.value("DefaultHeight").toString();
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
    c.customSizeXaxisRangeLabel->setText(
        QString("(%1~%2)%3").arg(m_customSizeMinimumWidth).arg(m_customSizeMaximumWidth).arg(unit));
    c.customSizeYaxisRangeLabel->setText(
        QString("(%1~%2)%3").arg(m_customSizeMinimumHeight).arg(m_customSizeMaximumHeight).arg(unit));
    c.customWidthStepper->setMinValue(m_customSizeMinimumWidth);
    c.customWidthStepper->setMaxValue(m_customSizeMaximumWidth);
    c.customWidthStepper->setValue(m_defaultWidthCustomSize);
    c.customHeightStepper->setMinValue(m_customSizeMinimumHeight);
    c.customHeightStepper->setMaxValue(m_customSizeMaximumHeight);
    c.customHeightStepper->setValue(m_defaultHeightCustomSize);
    c.customWidthTextField->setText(QString::number(m_defaultWidthCustomSize));
    c.customHeightTextField->setText(QString::number(m_defaultHeightCustomSize));
}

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

void TMXPCScanSettingsView::adjustFrameIfCustomSizeisShown(bool shown)
{
    Controls& c = *m_controls;
    const int width = shown ? kWideWidth : kNarrowWidth;
    if (c.basicScanSettingsView->width() == width)
        return;
    for (QWidget* view :
        {c.basicScanSettingsView, c.basicSettingView1, c.basicSettingView2, c.extraFeatureView})
        view->resize(width, view->height());
    resize(kProfileColumnWidth + width + 40, height());
    c.tabViewScanSettings->resize(width + 30, c.tabViewScanSettings->height());
    c.basicScanSettingsScrollView->resize(width + 24, c.basicScanSettingsScrollView->height());
    viewDidMoveToWindow();
}

int TMXPCScanSettingsView::getRectForSupportedFeatures()
{
    Controls& c = *m_controls;
    const auto supported = [this](const QString& element) {
        return !TMXPaneSupport::attributesForPath(m_capXMLData, infoPath(element)).isEmpty();
    };
    m_isOriginalTypeSupported = supported("OriginalType");
    m_isDarkessSupported = supported("Darkness");
    m_isOrientationSupported = supported("Orientation");
    m_isQualitySupported = supported("Quality");
    for (QWidget* child : c.extraFeatureView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->hide();
    const std::pair<bool, std::pair<QLabel*, TMXPopUpButton*>> rows[]
        = {{m_isQualitySupported, {c.qualityTypeLabel, c.qualityTypePopup}},
            {m_isOrientationSupported, {c.orientationTypeLabel, c.orientationTypePopup}},
            {m_isDarkessSupported, {c.darknessTypeLabel, c.darknessTypePopup}},
            {m_isOriginalTypeSupported, {c.originalTypeLabel, c.originalTypePopup}}};
    int count = 0;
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

void TMXPCScanSettingsView::adjustViewsAccordingToSupportedFeatures()
{
    Controls& c = *m_controls;
    const int hx = getRectForSupportedFeatures();
    const int h1 = c.basicSettingView1->height();
    const int h2 = c.basicSettingView2->height();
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
    m_isImageTabShown = true;
    updateTransferDataType();
}

void TMXPCScanSettingsView::updateTransferDataType()
{
    Controls& c = *m_controls;
    const QVariantMap transfer
        = TMXPaneSupport::attributesForPath(m_capXMLData, infoPath("TransferDataType"));
    const int imageTab = c.tabViewScanSettings->indexOf(c.imageTabView);
    if (!transfer.isEmpty() && !transfer.contains(TMXShell::kValueKey))
        return;
    if (transfer.value(TMXShell::kValueKey).toString() == kProcessedImage) {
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

void TMXPCScanSettingsView::viewDidMoveToWindow()
{
    Controls& c = *m_controls;
    adjustViewsAccordingToSupportedFeatures();
    c.basicScanSettingsScrollView->verticalScrollBar()->setValue(0);
}

void TMXPCScanSettingsView::showEvent(QShowEvent* event)
{
    TMXScanPane::showEvent(event);
    viewDidMoveToWindow();
}

void TMXPCScanSettingsView::updateScannerType()
{
    Controls& c = *m_controls;
    enableFlatbedControls(true);
    const QString type = TMXPaneSupport::attributesForPath(m_capXMLData, infoPath("ScannerType"))
                             .value(TMXShell::kValueKey)
                             .toString();
    if (type == "DADF") {
        c.duplexScanPopUpButton->setEnabled(true);
        return;
    }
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
        c.firstPageCheckBox->setEnabled(true);
    } else {
        enableMatrix(c.blankPageDetectionMatrix, false);
        enableMatrix(c.blankPageDetectionMatrix, c.blankPageDetectionCheckBox->isChecked());
        c.firstPageCheckBox->setEnabled(false);
    }
}

// Control rules.

bool TMXPCScanSettingsView::checkForFileFormatQuality()
{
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
        const bool manual = c.backGroundRemovalMatrix->checkedId() == 1 && isMatrixEnabled(matrix);
        for (QWidget* amount : c.amountControls())
            amount->setEnabled(manual);
    }
    if (byUser)
        setSaveButtonEnabled(true);
}

void TMXPCScanSettingsView::updateTextFieldWithSlider(int value, bool byUser)
{
    Controls& c = *m_controls;
    c.backGroudRemovalSlider->setValue(value);
    c.backgroundRemovalStepper->setValue(value);
    c.backgroundRemovalValueField->setText(QString::number(value));
    if (byUser)
        setSaveButtonEnabled(true);
}

void TMXPCScanSettingsView::buttonHover(const void* button)
{
    Controls& c = *m_controls;
    const auto hover = std::find(c.hoverCheckBoxes.cbegin(), c.hoverCheckBoxes.cend(), button);
    if (hover == c.hoverCheckBoxes.cend())
        return;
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

QString TMXPCScanSettingsView::getEquivalentValue(const QString& identifier, const QString& key) const
{
    const QVariantMap choices = m_popUpInfoDict.value(key).toMap();
    for (auto it = choices.cbegin(); it != choices.cend(); ++it) {
        if (it.value().toString().compare(identifier, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return "";
}

void TMXPCScanSettingsView::selectChoice(TMXPopUpButton* popUp, const QString& key, const QString& id)
{
    const QString text = m_popUpInfoDict.value(key).toMap().value(id).toString();
    if (!text.isEmpty())
        popUp->selectItemWithIdentifier(text);
}

void TMXPCScanSettingsView::controlTextDidChange(QLineEdit* field)
{
    Controls& c = *m_controls;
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
    const int angle = c.angleValueField->text().toInt();
    c.angleStepper->setValue(angle);
    if (angle == 0 && !c.angleValueField->text().isEmpty())
        c.angleValueField->setText("0");
    if (field == c.angleValueField)
        setWatermarkOkButtonEnabled(true);
}

void TMXPCScanSettingsView::setSaveButtonEnabled(bool enabled)
{
    m_controls->saveButton->setEnabled(enabled);
}

bool TMXPCScanSettingsView::isSaveButtonEnabled() const
{
    return m_controls->saveButton->isEnabled();
}

bool TMXPCScanSettingsView::pageChangeShowAlert()
{
    return !isSaveButtonEnabled() || TMXPaneSupport::askToLeaveUnsaved();
}
