/*
 * Edits the watermark record in a modal dialog. watermarkOptions loads the record into the
 * controls, runs the dialog and, once OK has closed it, builds a new record from what the controls
 * show; Cancel leaves the old one in place. The enabled state of the OK button doubles as the
 * "something changed" flag: it is cleared on opening and set by the user's edits. The angle
 * choices must be loaded before a record is shown, because the angle is selected by its position.
 * The list of texts is held twice, in m_textStringArray and in the pop-up, and both must keep the
 * same order.
 */
#include "features/TMXScanWatermark.h"

#include "app/shell/TMXPopUpButton.h"
#include "app/shell/TMXShellConstants.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXScanFaxTexts.h"
#include "features/TMXScanSupport.h"
#include "settings/TMXStepper.h"
#include "platform/core/UserDefaults.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDataStream>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QIODevice>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace TMXScan;

namespace {

// A record may hold these two in place of a family name that the font database knows;
// updateWatermarkView turns them into real families before it selects the font.
constexpr QLatin1String kSystemFont("_SYSTEMFONT_");
constexpr QLatin1String kLucidaGrande("LucidaGrande");
// Same order as the entries of loadAngleChoices, since the index found here is used as the
// pop-up's index. Position 2, the defined angle, is also tested by number in updateWatermarkView.
const QStringList kAngleModes {"HORIZONTAL", "VERTICAL", "DEFINED"};

// The font database names a family that several foundries offer as "Family [Foundry]"; the record and the
// service know it by its family name alone.
QStringList fontFamilyNames()
{
    // Matches only a bracketed part at the very end, with the space before it: "Courier [Foundry]"
    // becomes "Courier", while brackets elsewhere in a name stay.
    static const QRegularExpression foundry(QStringLiteral(" \\[[^\\]]*\\]$"));
    QStringList names;
    for (QString family : QFontDatabase::families())
        names << family.remove(foundry);
    // Families that differed only by foundry are equal by now and would otherwise be listed once
    // per foundry.
    names.removeDuplicates();
    return names;
}

QString systemFontFamily()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// The colour as the archive the record stores.
QByteArray archivedColor(const QColor& color)
{
    // Neither this stream nor the one in unarchivedColor sets a version; one set on a single side
    // could make stored colours unreadable.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << color;
    return bytes;
}

QColor unarchivedColor(const QByteArray& bytes)
{
    // Black is the answer for everything unreadable. A record without a colour gives empty bytes,
    // the read runs past the end, and the status test below rejects the result.
    QColor color(Qt::black);
    QDataStream stream(bytes);
    stream >> color;
    return stream.status() == QDataStream::Ok && color.isValid() ? color : QColor(Qt::black);
}

} // namespace

// The callback must not be empty, because saveWatermark calls it without a test. The dialog
// belongs to the pane through Qt's parent link, not to this object.
TMXScanWatermark::TMXScanWatermark(QWidget* pane, std::function<void()> changed)
    : m_changed(std::move(changed))
{
    m_watermarkWindow = new QDialog(pane);
    createWindow();
}

void TMXScanWatermark::createWindow()
{
    QDialog* window = m_watermarkWindow;
    window->setObjectName("watermarkWindow");
    window->setWindowTitle(tx("Watermark"));
    window->setFixedSize(560, 400);
    m_textRadioButton = make<QRadioButton>(window, "textRadioButton", {20, 360, 200, 22});
    m_textRadioButton->setText(tx("Text"));
    m_imageRadioButton = make<QRadioButton>(window, "imageRadioButton", {20, 110, 200, 22});
    m_imageRadioButton->setText(tx("Image"));
    // The connections in this method use clicked, activated and textEdited, which Qt emits for the
    // user's actions and not for setChecked, setCurrentIndex or setText. Loading a record
    // therefore does not count as a change; toggled or textChanged would break that.
    connect(m_textRadioButton, &QRadioButton::clicked, this, [this] { radioButtonAction(true, true); });
    connect(m_imageRadioButton, &QRadioButton::clicked, this, [this] { radioButtonAction(false, true); });
    TMXPaneSupport::label(window, "watermarkTextLabel", tx("Text", " :"), {40, 330, 100, 18});
    m_textProfilePopup = make<QComboBox>(window, "textProfilePopup", {150, 326, 220, 26});
    m_textProfilePopup->setEditable(true);
    // Only Add puts a text into the list (Enter presses it), so the list holds each text once.
    m_textProfilePopup->setInsertPolicy(QComboBox::NoInsert);
    m_addTextButton = button(window, "addTextButton", "Add", {380, 325, 80, 28});
    connect(m_addTextButton, &QPushButton::clicked, this, [this] { addTextString(); });
    m_deleteTextButton = button(window, "deleteTextButton", "Delete", {465, 325, 80, 28});
    connect(m_deleteTextButton, &QPushButton::clicked, this, [this] { removeTextString(); });
    TMXPaneSupport::label(window, "watermarkFontLabel", tx("Font", " :"), {40, 296, 100, 18});
    m_fontPopup = make<TMXPopUpButton>(window, "fontPopup", {150, 292, 220, 26});
    TMXPaneSupport::label(window, "watermarkSizeLabel", tx("Size", " :"), {40, 262, 100, 18});
    m_sizePopup = make<TMXPopUpButton>(window, "sizePopup", {150, 258, 90, 26});
    m_colorWell = button(window, "colorWell", {}, {250, 258, 50, 26});
    // A swatch without a title: named for those who do not see it.
    m_colorWell->setAccessibleName(tx("Color"));
    connect(m_colorWell, &QPushButton::clicked, this, [this] { chooseColor(); });
    TMXPaneSupport::label(window, "watermarkStyleLabel", tx("Style", " :"), {40, 228, 100, 18});
    m_stylePopup = make<TMXPopUpButton>(window, "stylePopup", {150, 224, 150, 26});
    TMXPaneSupport::label(window, "watermarkAngleLabel", tx("Angle", " :"), {40, 194, 100, 18});
    m_anglePopup = make<TMXPopUpButton>(window, "anglePopup", {150, 190, 150, 26});
    // These three have more to do than mark a change: the font refills the styles, the angle mode
    // switches the angle's own controls, and the text choice is remembered. Size and style below
    // only mark the change.
    const QList<QComboBox*> popUps {m_fontPopup, m_anglePopup, m_textProfilePopup};
    for (QComboBox* popUp : popUps)
        connect(popUp, &QComboBox::activated, this, [this, popUp](int) { popUpSelectionDidChange(popUp); });
    for (TMXPopUpButton* popUp : {m_sizePopup, m_stylePopup})
        connect(popUp, &QComboBox::activated, this, [this](int) { watermarkValueChanged(); });
    m_angleValueField = make<QLineEdit>(window, "angleValueField", {310, 190, 60, 26});
    m_angleStepper = make<TMXStepper>(window, "angleStepper", {372, 190, 16, 26});
    m_angleStepper->setMinValue(-360);
    m_angleStepper->setMaxValue(360);
    m_angleStepper->setAction([this] { changeAngle(); });
    connect(m_angleValueField, &QLineEdit::textEdited, this,
        [this] { controlTextDidChange(m_angleValueField); });
    m_imageLocationField = make<QLineEdit>(window, "imageLocationField", {40, 80, 330, 26});
    m_imageLocationField->setReadOnly(true);
    m_imageBrowseButton = button(window, "imageBrowseButton", "Browse...", {380, 79, 110, 28});
    connect(m_imageBrowseButton, &QPushButton::clicked, this, [this] { browseImage(); });
    m_firstPageCheckBox = checkBox(window, "firstPageCheckBox", "First page only", {20, 50, 300, 22});
    connect(m_firstPageCheckBox, &QCheckBox::clicked, this, [this] { watermarkValueChanged(); });
    m_watermarkCancelButton = button(window, "watermarkCancelButton", "Cancel", {330, 12, 100, 28});
    connect(m_watermarkCancelButton, &QPushButton::clicked, this, [this] { cancelChanges(); });
    m_watermarkOkButton = button(window, "watermarkOkButton", "OK", {440, 12, 100, 28});
    // A failed check keeps the dialog open with its message shown; only a passed one ends exec()
    // with Accepted, on which watermarkOptions stores the record.
    connect(m_watermarkOkButton, &QPushButton::clicked, this, [this] {
        if (saveWatermark())
            m_watermarkWindow->done(QDialog::Accepted);
    });
    m_angleValueField->setText("0");
}

// The angle field and stepper are included, so code that enables this whole list has to call
// updateAngleOutlets afterwards.
QList<QWidget*> TMXScanWatermark::textControls() const
{
    return {m_fontPopup, m_sizePopup, m_colorWell, m_stylePopup, m_anglePopup, m_angleValueField,
        m_angleStepper, m_textProfilePopup, m_addTextButton, m_deleteTextButton};
}

// The identifiers stay untranslated because the record is written from them: "Defined" in upper
// case is the "DEFINED" that getIndexFromString looks for. Clearing first lets this run again
// without doubling the entries.
void TMXScanWatermark::loadAngleChoices()
{
    m_anglePopup->removeAllItems();
    for (const char* angle : {"Horizontal", "Vertical", "Defined"})
        m_anglePopup->addItemWithIdentifier(angle, tx(angle));
}

// Only the availability changes; the check mark stays and still goes into the record.
void TMXScanWatermark::setFirstPageEnabled(bool enabled)
{
    m_firstPageCheckBox->setEnabled(enabled);
}

QStringList TMXScanWatermark::systemSizeArray()
{
    return {"9", "10", "11", "12", "13", "14", "18", "24", "36", "48", "64", "72", "96", "144", "288"};
}

// Maps the database's styles to the four the record can hold. "Regular", "Light" and "Bold Italic"
// give "Normal" and "Bold_Italic"; "Light" is dropped.
QStringList TMXScanWatermark::stylesForFontFamily(const QString& family)
{
    const QString name = family == kSystemFont ? systemFontFamily() : family;
    QStringList styles;
    for (QString style : QFontDatabase::styles(name)) {
        if (checkTypeInterface(style))
            styles << style;
    }
    // A family with both "Regular" and "Normal" yields "Normal" twice after the renaming.
    styles.removeDuplicates();
    // Keeps the pop-up from being empty for an unknown family or one with none of the four styles.
    if (styles.isEmpty())
        styles << "Normal";
    return styles;
}

// The name is rewritten in place, so the caller must pass a copy it can use afterwards.
bool TMXScanWatermark::checkTypeInterface(QString& styleName)
{
    if (styleName == "Regular" || styleName == "Normal")
        styleName = "Normal";
    else if (styleName == "Bold Italic")
        styleName = "Bold_Italic";
    return styleName == "Normal" || styleName == "Italic" || styleName == "Bold"
        || styleName == "Bold_Italic";
}

// An unknown or missing mode is -1 in the list and becomes 0, horizontal. The comparison is
// case-sensitive: "DEFINED" gives 2, "Defined" gives 0.
int TMXScanWatermark::getIndexFromString(const QString& angleMode)
{
    return qMax(0, int(kAngleModes.indexOf(angleMode)));
}

// Reverses the upper-casing done by saveWatermarkPreferences. An empty result means the style is
// unknown, and the caller then leaves the pop-up's selection alone.
QString TMXScanWatermark::getStyleFromString(const QString& style)
{
    if (style == "NORMAL")
        return "Normal";
    if (style == "ITALIC")
        return "Italic";
    if (style == "BOLD")
        return "Bold";
    if (style == "BOLD_ITALIC")
        return "Bold_Italic";
    return {};
}

bool TMXScanWatermark::watermarkOkButtonEnabled() const
{
    return m_watermarkOkButton->isEnabled();
}

void TMXScanWatermark::setWatermarkOkButtonEnabled(bool enabled)
{
    m_watermarkOkButton->setEnabled(enabled);
}

void TMXScanWatermark::watermarkValueChanged()
{
    setWatermarkOkButtonEnabled(true);
}

void TMXScanWatermark::watermarkOptions()
{
    updateWatermarkView(m_watermarkDictionary);
    // Comes after the loading, so a state left by the previous run does not pass for a change and
    // OK waits for the first edit.
    setWatermarkOkButtonEnabled(false);
    if (m_watermarkWindow->exec() == QDialog::Accepted)
        saveWatermarkPreferences();
    m_watermarkWindow->hide();
}

// The order matters: the font is selected before the styles are filled, as they depend on it, and
// the style is selected last. The record may be m_watermarkDictionary itself, as watermarkOptions
// passes it.
void TMXScanWatermark::updateWatermarkView(const QVariantMap& record)
{
    m_watermarkDictionary = record;
    m_fontPopup->removeAllItems();
    for (const QString& family : fontFamilyNames())
        m_fontPopup->addItemWithIdentifier(family, family);
    // Anything but "TEXT", a missing mode included, shows as an image watermark.
    const bool textMode = record.value("Mode").toString() == "TEXT";
    m_textRadioButton->setChecked(textMode);
    m_imageRadioButton->setChecked(!textMode);
    radioButtonAction(textMode, false);

    const QVariantMap text = record.value("Text").toMap();
    const int degree = text.value("Angle_Degree").toInt();
    m_angleValueField->setText(QString::number(degree));
    m_angleStepper->setValue(degree);
    const int angle = getIndexFromString(text.value("Angle_Mode").toString());
    m_anglePopup->setCurrentIndex(angle);
    // radioButtonAction above judged the angle controls by the pop-up's earlier selection; this
    // corrects them for the mode just loaded.
    updateAngleOutlets(textMode && angle == 2);
    const QColor color = unarchivedColor(text.value("TextColor").toByteArray());
    // The property holds the actual colour for the chooser and for saving; the style sheet only
    // paints the swatch, so both must be set together.
    m_colorWell->setProperty("color", color);
    m_colorWell->setStyleSheet("background-color: " + color.name(QColor::HexArgb));
    QString family = text.value("TextFont").toString();
    if (family == kSystemFont)
        family = systemFontFamily();
    else if (family == kLucidaGrande)
        family = "Lucida Grande";
    m_fontPopup->selectItemWithIdentifier(family);
    fillStylePopup();
    m_sizePopup->removeAllItems();
    for (const QString& size : systemSizeArray())
        m_sizePopup->addItemWithIdentifier(size, size);
    m_sizePopup->selectItemWithIdentifier(QString::number(text.value("TextSize").toInt()));
    const QString style = getStyleFromString(text.value("TextStyle").toString());
    if (!style.isEmpty())
        m_stylePopup->selectItemWithIdentifier(style);

    m_textProfilePopup->clear();
    m_textStringArray = text.value("TextString").toStringList();
    if (!m_textStringArray.isEmpty()) {
        m_textProfilePopup->addItems(m_textStringArray);
        // A stored index can lie outside the list: 5 with three texts falls back to 0.
        int index = text.value("TextIndex").toInt();
        if (index < 0 || index >= m_textStringArray.size())
            index = 0;
        m_textProfilePopup->setCurrentIndex(index);
        UserDefaults::standard().setObject(index, TMXFeature::kSelectedWatermarkTextIndexDefault);
    }
    const QVariantMap image = record.value("Image").toMap();
    if (image.contains("Image_Location"))
        m_imageLocationField->setText(image.value("Image_Location").toString());
    m_firstPageCheckBox->setChecked(record.value("FirstPageOnly").toBool());
}

// The identifier is the untranslated style, so the record does not depend on the interface
// language; only the visible title is translated.
void TMXScanWatermark::fillStylePopup()
{
    m_stylePopup->removeAllItems();
    for (const QString& style : stylesForFontFamily(m_fontPopup->currentText()))
        m_stylePopup->addItemWithIdentifier(style, tx(style));
}

// byUser is false while a record is loaded, which leaves the change flag as it was.
void TMXScanWatermark::radioButtonAction(bool text, bool byUser)
{
    m_textRadioButton->setChecked(text);
    m_imageRadioButton->setChecked(!text);
    enableTextControls(text);
    m_imageLocationField->setEnabled(!text);
    m_imageBrowseButton->setEnabled(!text);
    if (byUser)
        setWatermarkOkButtonEnabled(true);
}

void TMXScanWatermark::enableTextControls(bool enabled)
{
    for (QWidget* control : textControls())
        control->setEnabled(enabled);
    // Runs after the loop, which has just enabled the angle controls too: in text mode with
    // "Horizontal" selected they are switched off again here.
    updateAngleOutlets(enabled && m_anglePopup->identifierOfSelectedItem() == "Defined");
}

void TMXScanWatermark::updateAngleOutlets(bool enabled)
{
    m_angleValueField->setEnabled(enabled);
    m_angleStepper->setEnabled(enabled);
}

void TMXScanWatermark::popUpSelectionDidChange(QComboBox* popUp)
{
    if (popUp == m_fontPopup)
        fillStylePopup();
    else if (popUp == m_anglePopup)
        updateAngleOutlets(m_anglePopup->identifierOfSelectedItem() == "Defined");
    else if (popUp == m_textProfilePopup)
        UserDefaults::standard().setObject(
            m_textProfilePopup->currentIndex(), TMXFeature::kSelectedWatermarkTextIndexDefault);
    setWatermarkOkButtonEnabled(true);
}

void TMXScanWatermark::changeAngle()
{
    m_angleValueField->setText(QString::number(m_angleStepper->value()));
    setWatermarkOkButtonEnabled(true);
}

void TMXScanWatermark::chooseColor()
{
    const QColor color = QColorDialog::getColor(m_colorWell->property("color").value<QColor>(),
        m_watermarkWindow, {}, QColorDialog::ShowAlphaChannel);
    // The chooser returns an invalid colour when cancelled, and the old one stays.
    if (!color.isValid())
        return;
    m_colorWell->setProperty("color", color);
    m_colorWell->setStyleSheet("background-color: " + color.name(QColor::HexArgb));
    watermarkValueChanged();
}

void TMXScanWatermark::browseImage()
{
    const QString path = QFileDialog::getOpenFileName(
        m_watermarkWindow, {}, {}, "Images (*.tiff *.bmp *.jpeg *.jpg *.gif *.png *.dib *.ico *.icns)");
    if (path.isEmpty())
        return;
    m_imageLocationField->setText(path);
    setWatermarkOkButtonEnabled(true);
}

void TMXScanWatermark::addTextString()
{
    const QString text = m_textProfilePopup->currentText();
    // Blanks are ignored only for the emptiness test. The text is stored as typed, so "Draft" and
    // "Draft " are two entries.
    if (text.trimmed().isEmpty() || m_textStringArray.contains(text))
        return;
    m_textStringArray << text;
    m_textProfilePopup->addItem(text);
    m_textProfilePopup->setCurrentIndex(m_textProfilePopup->count() - 1);
    setWatermarkOkButtonEnabled(true);
}

void TMXScanWatermark::removeTextString()
{
    const QString text = m_textProfilePopup->currentText();
    m_textStringArray.removeAll(text);
    const int index = m_textProfilePopup->findText(text);
    if (index >= 0)
        m_textProfilePopup->removeItem(index);
    // Removing an item lets the pop-up move to a neighbour. Emptying the edit field makes the user
    // pick a text, as saveWatermark refuses an empty one.
    m_textProfilePopup->setEditText({});
    setWatermarkOkButtonEnabled(true);
}

void TMXScanWatermark::controlTextDidChange(QLineEdit* field)
{
    const int angle = m_angleValueField->text().toInt();
    m_angleStepper->setValue(angle);
    // Input that is not a number reads as 0: "12a" turns the field into "0". An emptied field is
    // left empty so that a new number can be typed, and it is saved as 0.
    if (angle == 0 && !m_angleValueField->text().isEmpty())
        m_angleValueField->setText("0");
    if (field == m_angleValueField)
        setWatermarkOkButtonEnabled(true);
}

// Only the chosen mode is checked, so an unfinished text does not block an image watermark. Text
// mode needs both a shown text and at least one added to the list.
bool TMXScanWatermark::saveWatermark()
{
    if (m_imageRadioButton->isChecked() && m_imageLocationField->text().isEmpty()) {
        TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kSelectImageMessage);
        return false;
    }
    if (m_textRadioButton->isChecked()
        && (m_textProfilePopup->currentText().trimmed().isEmpty() || m_textStringArray.isEmpty())) {
        TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kSelectTextMessage);
        return false;
    }
    // This runs before watermarkOptions rebuilds the record, so a callback that reads
    // watermarkDictionary here still gets the previous one.
    if (watermarkOkButtonEnabled())
        m_changed();
    return true;
}

// Nothing is undone in the controls or in m_textStringArray; the next watermarkOptions reloads
// them from the unchanged record.
void TMXScanWatermark::cancelChanges()
{
    setWatermarkOkButtonEnabled(false);
    m_watermarkWindow->done(QDialog::Rejected);
}

void TMXScanWatermark::saveWatermarkPreferences()
{
    int index = m_textProfilePopup->currentIndex();
    // A text typed but never added has no index of its own. With "A" and "B" listed, "B" chosen
    // and then "C" typed, the remembered index 1 is saved and "C" is not.
    if (index < 0 || m_textProfilePopup->currentText() != m_textProfilePopup->itemText(index))
        index = int(UserDefaults::standard().integerForKey(TMXFeature::kSelectedWatermarkTextIndexDefault));
    const QVariantMap text {{"Angle_Degree", m_angleValueField->text().toInt()},
        {"Angle_Mode", m_anglePopup->identifierOfSelectedItem().toUpper()},
        {"TextColor", archivedColor(m_colorWell->property("color").value<QColor>())},
        {"TextFont", m_fontPopup->currentText()},
        {"TextSize", m_sizePopup->identifierOfSelectedItem().toInt()},
        {"TextStyle", m_stylePopup->identifierOfSelectedItem().toUpper()}, {"TextString", m_textStringArray},
        {"TextIndex", index}};
    // Replaces the whole record, so a key not listed here is lost. Text and image are both written
    // whatever the mode, which keeps the other one's settings when the user switches back.
    m_watermarkDictionary
        = {{TMXShell::kValueKey, true}, {"Mode", m_textRadioButton->isChecked() ? "TEXT" : "IMAGE"},
            {"Text", text}, {"Image", QVariantMap {{"Image_Location", m_imageLocationField->text()}}},
            {"FirstPageOnly", m_firstPageCheckBox->isChecked()}};
}
