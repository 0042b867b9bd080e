/*
 * Builds and runs the dialog that edits where scans are saved and how they are named, with a
 * preview of the resulting path. showWindow() goes through prepareWindow(), the modal run and
 * finishWindow(). In between the widgets hold the pending edits, and finishWindow(true) writes
 * them to the user defaults and the scan pane. Save starts disabled, and the prefix, folder and
 * sub-folder handlers enable it. The dialog is created on first use, so methods that touch the
 * widgets directly need fileSettingWindow() to have run before.
 */
#include "features/TMXScanFileSettingsController.h"

#include "app/shell/TMXLimitTextField.h"
#include "app/shell/TMXShellServices.h"
#include "features/TMXPCScanSettingsView.h"
#include "features/TMXPaneSupport.h"
#include "features/TMXStringConstants.h"
#include "platform/core/UserDefaults.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr QLatin1String kDefaultPrefix("SCAN");

// The order is a contract: each index equals the id of a radio button and a value of Row.
// getPrefixType() reads the list by id and rowForString() searches it the other way, so row 1 and
// date_FOLDER() must stay a pair.
QStringList prefixTypes()
{
    return {TMXStringConstants::no_Folder(), TMXStringConstants::date_FOLDER(),
        TMXStringConstants::prefix_FOLDER()};
}

} // namespace

TMXScanFileSettingsController::TMXScanFileSettingsController(TMXPCScanSettingsView* scanPane)
    : m_scanPane(scanPane)
{ }

TMXScanFileSettingsController::~TMXScanFileSettingsController()
{
    // If the parent window has already destroyed the dialog, the QPointer is null and the delete
    // does nothing. Otherwise the dialog goes here, together with the connections whose lambdas
    // hold this controller.
    delete m_fileSettingWindow;
}

QVariantMap TMXScanFileSettingsController::prefixDefaultDictionary()
{
    return {{TMXStringConstants::prefix_String(), QString(kDefaultPrefix)},
        {TMXStringConstants::prefix_Type(), TMXStringConstants::no_Folder()}};
}

QDialog* TMXScanFileSettingsController::fileSettingWindow()
{
    // The pointer is also null again after the dialog has died with its parent, and createWindow()
    // then renews all the widget pointers.
    if (!m_fileSettingWindow)
        createWindow();
    return m_fileSettingWindow;
}

void TMXScanFileSettingsController::createWindow()
{
    auto* window = new QDialog(m_scanPane ? m_scanPane->window() : nullptr);
    window->setObjectName("fileSettingWindow");
    window->setWindowTitle(TMXShellServices::translated("File Settings"));
    window->setFixedSize(560, 280);
    m_saveLocationLabel = TMXPaneSupport::label(window, "saveLocationLabel",
        TMXShellServices::translated("Save Location", " :"), {20, 240, 130, 20});
    m_saveLocationField = new QLineEdit(window);
    m_saveLocationField->setReadOnly(true);
    TMXPaneSupport::place(m_saveLocationField, "saveLocationField", {160, 238, 270, 24});
    m_searchButton = new QPushButton(TMXShellServices::translated("Browse..."), window);
    TMXPaneSupport::place(m_searchButton, "searchButton", {440, 236, 100, 28});
    QObject::connect(m_searchButton, &QPushButton::clicked, [this] {
        const QString folder
            = QFileDialog::getExistingDirectory(m_fileSettingWindow, {}, m_saveLocationField->text());
        // Cancelling the folder chooser gives an empty string, which must neither clear the field
        // nor enable Save.
        if (folder.isEmpty())
            return;
        setFileSettingsSaveEnabled(true);
        m_saveLocationField->setText(folder);
    });
    m_prefixLabel = TMXPaneSupport::label(
        window, "prefixLabel", TMXShellServices::translated("Prefix", " :"), {20, 204, 130, 20});
    m_prefixField = new TMXLimitTextField(window);
    m_prefixField->setLengthLimit(kPrefixLimit);
    TMXPaneSupport::place(m_prefixField, "prefixField", {160, 202, 270, 24});
    // textEdited reports typing but not setText(), so filling the field from code does not count
    // as a user's change.
    QObject::connect(m_prefixField, &QLineEdit::textEdited, [this] {
        setFileSettingsSaveEnabled(true);
        refreshPreview();
    });
    QObject::connect(m_prefixField, &QLineEdit::editingFinished, [this] { updatePrefixFieldIfEmpty(); });
    // A click on a blank spot of the dialog takes the focus too, so it ends the editing of the prefix.
    window->setFocusPolicy(Qt::ClickFocus);
    m_prefixNameMatrix = new QButtonGroup(window);
    m_prefixNameMatrix->setObjectName("prefixNameMatrix");
    const QStringList titles {
        "No sub-folder", "Create a folder per date", "Create a folder named like the prefix"};
    // The loop index becomes the button id that prefixTypes() and Row rely on. The rows are 24
    // apart, at 168, 144 and 120.
    for (int row = 0; row < titles.size(); ++row) {
        auto* button = new QRadioButton(TMXShellServices::translated(titles.at(row)), window);
        TMXPaneSupport::place(
            button, "prefixNameMatrix" + QString::number(row), {160, 168.0 - 24 * row, 380, 22});
        m_prefixNameMatrix->addButton(button, row);
    }
    m_prefixNameMatrix->button(0)->setChecked(true);
    // idClicked comes from clicks and not from setChecked(), so updateWindow() can select a row
    // without enabling Save.
    QObject::connect(
        m_prefixNameMatrix, &QButtonGroup::idClicked, [this](int) { matrixSelectionDidChange(true); });
    m_prefixDetailView = TMXPaneSupport::label(window, "prefixDetailView", {}, {20, 56, 520, 40});
    m_prefixDetailView->setWordWrap(true);
    m_cancelButton = new QPushButton(TMXShellServices::translated("Cancel"), window);
    TMXPaneSupport::place(m_cancelButton, "cancelButton", {330, 14, 100, 28});
    QObject::connect(m_cancelButton, &QPushButton::clicked, [this] { cancel(); });
    m_saveButton = new QPushButton(TMXShellServices::translated("Save"), window);
    TMXPaneSupport::place(m_saveButton, "saveButton", {440, 14, 100, 28});
    QObject::connect(m_saveButton, &QPushButton::clicked, [this] { save(); });
    // Set last: until this line fileSettingWindow() still sees a null pointer, so calling it, or
    // setFileSettingsSaveEnabled(), during the construction would start a second dialog.
    m_fileSettingWindow = window;
}

bool TMXScanFileSettingsController::fileSettingsSaveEnabled() const
{
    return m_saveButton && m_saveButton->isEnabled();
}

void TMXScanFileSettingsController::setFileSettingsSaveEnabled(bool enabled)
{
    fileSettingWindow();
    m_saveButton->setEnabled(enabled);
}

void TMXScanFileSettingsController::prepareWindow()
{
    fileSettingWindow();
    setFileSettingsSaveEnabled(false);
    // Read before updateWindow(), because the preview refreshed there ends in this type.
    m_selectedImageType = selectedImageTypeFromPopup();
    updateWindow();
}

void TMXScanFileSettingsController::showWindow()
{
    prepareWindow();
    // Closing the dialog with Escape or its close box gives Rejected and so counts as Cancel.
    const bool saved = m_fileSettingWindow->exec() == QDialog::Accepted;
    finishWindow(saved);
}

void TMXScanFileSettingsController::finishWindow(bool saved)
{
    if (saved) {
        // The prefix can still be empty here, and the stored record then gets "SCAN" instead.
        const QString prefix
            = m_prefixField->text().isEmpty() ? QString(kDefaultPrefix) : m_prefixField->text();
        UserDefaults::standard().setObject(QVariantMap {{TMXStringConstants::prefix_String(), prefix},
                                               {TMXStringConstants::prefix_Type(), getPrefixType()}},
            TMXStringConstants::prefixKey());
        if (m_scanPane)
            m_scanPane->updateSaveToLocation(m_saveLocationField->text());
    }
    m_fileSettingWindow->hide();
}

void TMXScanFileSettingsController::save()
{
    // This just ends the modal run. The values are stored by finishWindow() once exec() has
    // returned in showWindow().
    m_fileSettingWindow->done(QDialog::Accepted);
}

void TMXScanFileSettingsController::cancel()
{
    m_fileSettingWindow->done(QDialog::Rejected);
    setFileSettingsSaveEnabled(false);
}

QVariantMap TMXScanFileSettingsController::getCurrentPrefixDictionary()
{
    const QVariant stored = UserDefaults::standard().objectForKey(TMXStringConstants::prefixKey());
    // A missing value or one of another type falls back to the default record.
    if (stored.typeId() == QMetaType::QVariantMap)
        return stored.toMap();
    return prefixDefaultDictionary();
}

QString TMXScanFileSettingsController::getPrefixType() const
{
    // Without a group or a checked button the id is -1, which must not reach at(); the result is
    // then an empty string.
    const int row = m_prefixNameMatrix ? m_prefixNameMatrix->checkedId() : -1;
    return row < 0 ? QString("") : prefixTypes().at(row);
}

int TMXScanFileSettingsController::rowForString(const QString& value)
{
    // An unknown or missing type gives -1 from indexOf(), raised to 0, so it is shown as "No
    // sub-folder".
    return qMax(0, int(prefixTypes().indexOf(value)));
}

QString TMXScanFileSettingsController::getSaveLocationPath() const
{
    return m_scanPane ? m_scanPane->getScannedImageSaveLocationPath() : QString();
}

QString TMXScanFileSettingsController::selectedImageTypeFromPopup() const
{
    const QString format = m_scanPane ? m_scanPane->selectedFormat() : QString();
    // "TIFF" and longer names that contain it give "tif"; other formats are only lowered, as "PDF"
    // to "pdf".
    if (format.contains("tiff", Qt::CaseInsensitive))
        return "tif";
    return format.toLower();
}

void TMXScanFileSettingsController::updateWindow()
{
    // With no path from the pane the field keeps the text it had.
    const QString folder = getSaveLocationPath();
    if (!folder.isEmpty())
        m_saveLocationField->setText(folder);
    const QVariantMap prefix = getCurrentPrefixDictionary();
    m_prefixField->setStringValue(prefix.value(TMXStringConstants::prefix_String()).toString());
    m_prefixNameMatrix->button(rowForString(prefix.value(TMXStringConstants::prefix_Type()).toString()))
        ->setChecked(true);
    refreshPreview();
}

void TMXScanFileSettingsController::updatePrefixFieldIfEmpty()
{
    // editingFinished can also arrive as the dialog closes. The hidden field is then left alone,
    // and finishWindow() supplies the default.
    if (m_prefixField->text().isEmpty() && m_fileSettingWindow->isVisible()) {
        m_prefixField->setStringValue(kDefaultPrefix);
        refreshPreview();
    }
}

void TMXScanFileSettingsController::matrixSelectionDidChange(bool byUser)
{
    refreshPreview();
    if (byUser)
        setFileSettingsSaveEnabled(true);
}

// With folder "/scans", prefix "SCAN", the date row and type "pdf", 5 March 2024 at 14:30:09 gives
// "/scans/20240305/SCAN_20240305_143009.pdf". The prefix row would give "/scans/SCAN/" before the
// same name.
QString TMXScanFileSettingsController::previewPath(const QDateTime& time) const
{
    const QString prefix = m_prefixField->text();
    const QString name = prefix + "_" + time.toString("yyyyMMdd_HHmmss");
    QString subFolder;
    if (m_prefixNameMatrix->checkedId() == DateFolderRow)
        subFolder = time.toString("yyyyMMdd") + "/";
    else if (m_prefixNameMatrix->checkedId() == PrefixFolderRow)
        subFolder = prefix + "/";
    QString folder = m_saveLocationField->text();
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + subFolder + name + "." + m_selectedImageType;
}

QString TMXScanFileSettingsController::previewText() const
{
    return m_prefixDetailView ? m_prefixDetailView->text() : QString();
}

void TMXScanFileSettingsController::refreshPreview()
{
    m_prefixDetailView->setText(previewPath(QDateTime::currentDateTime()));
}

QVariantMap TMXScanFileSettingsController::saveFileSettingsDictionary() const
{
    // The prefix is returned as it stands in the field, so it may be empty, unlike the one
    // finishWindow() stores.
    return {{TMXStringConstants::prefix_String(), m_prefixField->text()},
        {TMXStringConstants::prefix_Type(), getPrefixType()}};
}
