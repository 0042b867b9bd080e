// The scan pane's watermark dialog: a text or an image stamped on every scanned page or on the first only.
#include "features/TMXPCScanSettingsView.h"

#include "app/TMXPopUpButton.h"
#include "app/TMXShellConstants.h"
#include "app/TMXShellServices.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXPCScanSettingsViewControls.h"
#include "features/TMXScanFaxTexts.h"
#include "settings/TMXStepper.h"
#include "platform/core/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDialog>
#include <QFontDatabase>
#include <QIODevice>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace TMXScan;

namespace {

// These stand in TextFont where the font database would list a family name. updateWatermarkView
// replaces both before it selects a font, since the font popup is filled with database families.
constexpr QLatin1String kSystemFont("_SYSTEMFONT_");
constexpr QLatin1String kLucidaGrande("LucidaGrande");
// The order is the popup's order: getIndexFromString returns a position in this list, and
// updateWatermarkView selects the popup item at that position and treats position 2 as the mode
// with free degrees.
const QStringList kAngleModes {"HORIZONTAL", "VERTICAL", "DEFINED"};

QString tx(const QString& key)
{
    return TMXShellServices::translated(key);
}

QString systemFontFamily()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// The colour as the archive the record stores.
QByteArray archivedColor(const QColor& color)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << color;
    return bytes;
}

// Reads what archivedColor wrote; both leave the stream at its default version, so a change to one
// must be made in the other. Missing or truncated bytes set the stream's status, and that case,
// like an invalid colour, gives black.
QColor unarchivedColor(const QByteArray& bytes)
{
    QColor color(Qt::black);
    QDataStream stream(bytes);
    stream >> color;
    return stream.status() == QDataStream::Ok && color.isValid() ? color : QColor(Qt::black);
}

} // namespace

// The sizes are strings because each serves as both identifier and title in the popup. The record
// holds a number, so 24 is turned into "24" to find its entry.
QStringList TMXPCScanSettingsView::systemSizeArray()
{
    return {"9", "10", "11", "12", "13", "14", "18", "24", "36", "48", "64", "72", "96", "144", "288"};
}

// Reduces the font's own style names to the four the record can hold, so a style such as
// "Condensed" is dropped. The results double as popup identifiers: "Bold_Italic" is saved in upper
// case as "BOLD_ITALIC", and getStyleFromString turns it back.
QStringList TMXPCScanSettingsView::stylesForFontFamily(const QString& family)
{
    const QString name = family == kSystemFont ? systemFontFamily() : family;
    QStringList styles;
    for (const QString& style : QFontDatabase::styles(name)) {
        if (style == "Regular" || style == "Normal")
            styles << "Normal";
        else if (style == "Italic" || style == "Bold")
            styles << style;
        else if (style == "Bold Italic")
            styles << "Bold_Italic";
    }
    // A family with both "Regular" and "Normal" has yielded "Normal" twice by now.
    styles.removeDuplicates();
    // A family with none of the known styles still gets one entry, so the style popup is not left
    // empty.
    if (styles.isEmpty())
        styles << "Normal";
    return styles;
}

// An unknown or missing mode gives -1 from indexOf and is raised to 0, the horizontal entry;
// "DEFINED" gives 2.
int TMXPCScanSettingsView::getIndexFromString(const QString& angleMode)
{
    return qMax(0, int(kAngleModes.indexOf(angleMode)));
}

// The match is exact and in upper case. Any other value gives an empty string, which
// updateWatermarkView takes as a sign to leave the style popup alone.
QString TMXPCScanSettingsView::getStyleFromString(const QString& style)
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

bool TMXPCScanSettingsView::watermarkOkButtonEnabled() const
{
    return m_controls->watermarkOkButton->isEnabled();
}

void TMXPCScanSettingsView::setWatermarkOkButtonEnabled(bool enabled)
{
    m_controls->watermarkOkButton->setEnabled(enabled);
}

// Runs the dialog modally and writes the controls back to the record only after acceptance. OK is
// disabled after the fill, so the dialog opens with it off even if filling the controls had
// switched it on.
void TMXPCScanSettingsView::watermarkOptions()
{
    updateWatermarkView(m_watermarkDictionary);
    setWatermarkOkButtonEnabled(false);
    if (m_watermarkWindow->exec() == QDialog::Accepted)
        saveWatermarkPreferences();
    m_watermarkWindow->hide();
}

// Fills the controls from the record in dependency order: fonts before the chosen font, and the
// chosen font before its styles. It also makes the record the current one.
void TMXPCScanSettingsView::updateWatermarkView(const QVariantMap& record)
{
    Controls& c = *m_controls;
    m_watermarkDictionary = record;
    c.fontPopup->removeAllItems();
    for (const QString& family : QFontDatabase::families())
        c.fontPopup->addItemWithIdentifier(family, family);
    const bool textMode = record.value("Mode").toString() == "TEXT";
    c.textRadioButton->setChecked(textMode);
    c.imageRadioButton->setChecked(!textMode);
    // Passing false keeps this programmatic choice of mode from enabling OK as a user's click
    // would.
    radioButtonAction(textMode, false);

    const QVariantMap text = record.value("Text").toMap();
    const int degree = text.value("Angle_Degree").toInt();
    c.angleValueField->setText(QString::number(degree));
    c.angleStepper->setValue(degree);
    const int angle = getIndexFromString(text.value("Angle_Mode").toString());
    c.anglePopup->setCurrentIndex(angle);
    // radioButtonAction ran before the record's angle was selected and judged by the popup's
    // earlier choice, so the degree controls are set again here.
    c.angleValueField->setEnabled(textMode && angle == 2);
    c.angleStepper->setEnabled(textMode && angle == 2);
    const QColor color = unarchivedColor(text.value("TextColor").toByteArray());
    c.colorWell->setProperty("color", color);
    c.colorWell->setStyleSheet("background-color: " + color.name(QColor::HexArgb));
    QString family = text.value("TextFont").toString();
    if (family == kSystemFont)
        family = systemFontFamily();
    else if (family == kLucidaGrande)
        family = "Lucida Grande";
    c.fontPopup->selectItemWithIdentifier(family);
    c.stylePopup->removeAllItems();
    // The styles come from the font the popup now shows, not from the name in the record, so the
    // two popups agree.
    for (const QString& style : stylesForFontFamily(c.fontPopup->currentText()))
        c.stylePopup->addItemWithIdentifier(style, tx(style));
    c.sizePopup->removeAllItems();
    for (const QString& size : systemSizeArray())
        c.sizePopup->addItemWithIdentifier(size, size);
    c.sizePopup->selectItemWithIdentifier(QString::number(text.value("TextSize").toInt()));
    const QString style = getStyleFromString(text.value("TextStyle").toString());
    if (!style.isEmpty())
        c.stylePopup->selectItemWithIdentifier(style);

    c.textProfilePopup->clear();
    c.textStringArray = text.value("TextString").toStringList();
    if (!c.textStringArray.isEmpty()) {
        c.textProfilePopup->addItems(c.textStringArray);
        // The stored index may not fit the list: 5 with three strings falls back to 0. The index
        // used is also kept in the user defaults, where saveWatermarkPreferences looks when the
        // edited text matches no entry.
        int index = text.value("TextIndex").toInt();
        if (index < 0 || index >= c.textStringArray.size())
            index = 0;
        c.textProfilePopup->setCurrentIndex(index);
        UserDefaults::standard().setObject(index, TMXFeature::kSelectedWatermarkTextIndexDefault);
    }
    const QVariantMap image = record.value("Image").toMap();
    // A record without a location leaves the text already in the field.
    if (image.contains("Image_Location"))
        c.imageLocationField->setText(image.value("Image_Location").toString());
    c.firstPageCheckBox->setChecked(record.value("FirstPageOnly").toBool());
}

// Switches the enabled state of the text and image controls to one mode. byUser tells a real
// choice, which enables OK, from a call made while loading.
void TMXPCScanSettingsView::radioButtonAction(bool text, bool byUser)
{
    Controls& c = *m_controls;
    c.textRadioButton->setChecked(text);
    c.imageRadioButton->setChecked(!text);
    for (QWidget* control : c.watermarkTextControls())
        control->setEnabled(text);
    if (text) {
        // This follows the loop so that in text mode the degree field and stepper end up enabled
        // only for the "Defined" angle, whatever the loop did to them.
        const bool defined = c.anglePopup->identifierOfSelectedItem() == "Defined";
        c.angleValueField->setEnabled(defined);
        c.angleStepper->setEnabled(defined);
    }
    c.imageLocationField->setEnabled(!text);
    c.imageBrowseButton->setEnabled(!text);
    if (byUser)
        setWatermarkOkButtonEnabled(true);
}

// Adds the edited text to the array and the popup at the same position, which lets a popup index
// be stored as TextIndex. Blank text and exact duplicates are ignored; otherwise the text is kept
// as typed, outer spaces included.
void TMXPCScanSettingsView::addTextString()
{
    Controls& c = *m_controls;
    const QString text = c.textProfilePopup->currentText();
    if (text.trimmed().isEmpty() || c.textStringArray.contains(text))
        return;
    c.textStringArray << text;
    c.textProfilePopup->addItem(text);
    c.textProfilePopup->setCurrentIndex(c.textProfilePopup->count() - 1);
    setWatermarkOkButtonEnabled(true);
}

void TMXPCScanSettingsView::removeTextString()
{
    Controls& c = *m_controls;
    const QString text = c.textProfilePopup->currentText();
    c.textStringArray.removeAll(text);
    const int index = c.textProfilePopup->findText(text);
    if (index >= 0)
        c.textProfilePopup->removeItem(index);
    // Removing an entry can leave the popup showing a neighbour. Clearing the edit text avoids
    // that, and in text mode saveWatermark then refuses until a text is chosen.
    c.textProfilePopup->setEditText({});
    setWatermarkOkButtonEnabled(true);
}

// Checks only the selected mode and returns false after an alert when its content is missing. It
// does not write the record; saveWatermarkPreferences does that once the dialog has been accepted.
bool TMXPCScanSettingsView::saveWatermark()
{
    Controls& c = *m_controls;
    if (c.imageRadioButton->isChecked() && c.imageLocationField->text().isEmpty()) {
        TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kSelectImageMessage);
        return false;
    }
    if (c.textRadioButton->isChecked()
        && (c.textProfilePopup->currentText().trimmed().isEmpty() || c.textStringArray.isEmpty())) {
        TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kSelectTextMessage);
        return false;
    }
    // The OK button doubles as the mark of a change, so accepting an untouched dialog does not
    // enable Save.
    if (watermarkOkButtonEnabled())
        setSaveButtonEnabled(true);
    return true;
}

// The rejected result makes watermarkOptions skip saving, and the next opening refills the
// controls from the unchanged record.
void TMXPCScanSettingsView::cancelChanges()
{
    setWatermarkOkButtonEnabled(false);
    m_watermarkWindow->done(QDialog::Rejected);
}

// Replaces the whole record, so a key not listed here is lost. Text and image settings are both
// written whatever the mode, which keeps the unused one for a later switch.
void TMXPCScanSettingsView::saveWatermarkPreferences()
{
    Controls& c = *m_controls;
    int index = c.textProfilePopup->currentIndex();
    // Text that was typed but never added matches no item. The index last loaded is then stored:
    // with entry 2 loaded and its text edited, TextIndex stays 2 and the typed text is not kept.
    if (index < 0 || c.textProfilePopup->currentText() != c.textProfilePopup->itemText(index))
        index = int(UserDefaults::standard().integerForKey(TMXFeature::kSelectedWatermarkTextIndexDefault));
    const QVariantMap text {{"Angle_Degree", c.angleValueField->text().toInt()},
        {"Angle_Mode", c.anglePopup->identifierOfSelectedItem().toUpper()},
        {"TextColor", archivedColor(c.colorWell->property("color").value<QColor>())},
        {"TextFont", c.fontPopup->currentText()},
        {"TextSize", c.sizePopup->identifierOfSelectedItem().toInt()},
        {"TextStyle", c.stylePopup->identifierOfSelectedItem().toUpper()}, {"TextString", c.textStringArray},
        {"TextIndex", index}};
    m_watermarkDictionary
        = {{TMXShell::kValueKey, true}, {"Mode", c.textRadioButton->isChecked() ? "TEXT" : "IMAGE"},
            {"Text", text}, {"Image", QVariantMap {{"Image_Location", c.imageLocationField->text()}}},
            {"FirstPageOnly", c.firstPageCheckBox->isChecked()}};
}
