/*
 * Shows the device's PCL fonts and macros, one kind at a time, and adds, deletes, enables or
 * disables them. One array holds both kinds; the popup picks the visible kind and with it the
 * columns, the buttons and the commands that are sent. Checked rows are kept as indexes into the
 * array and are cleared when it is replaced. After the printer confirms a deletion or a change of
 * a macro's state, the same change is made to the local data, so the list need not be read again.
 * Adding a file uses a second modal window that collects a path and an ID.
 */
#include "features/storage/TMXFontAndMacroController.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/TMXRestrictedTextField.h"
#include "app/shell/TMXShellServices.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXFeatureTableView.h"
#include "features/storage/TMXStoragePage.h"
#include "model/TMXConstants.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXUSBIOManager.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/FocusOrder.h"
#include "platform/gui/PaletteColors.h"
#include "settings/document/TMXSettingsConstants.h"

#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace TMXFeature;

namespace {

const QString kIDColumn = QStringLiteral("1");
const QString kTypefaceColumn = QStringLiteral("2");
const QString kSymbolSetColumn = QStringLiteral("3");
constexpr int kFontColumnWidth = 200;
// The limits between which a font column's width may lie; the starting width of 200 is within
// them.
constexpr int kFontColumnMinimum = 100;
constexpr int kFontColumnMaximum = 400;

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TMXFontAndMacroController::TMXFontAndMacroController(TMXStoragePage* page)
    : TMXStorageListController(page)
{
    QDialog* w = m_window.get();
    w->setObjectName(QStringLiteral("window"));
    w->setWindowTitle(QStringLiteral("PCL Fonts and Macros"));
    titletextField = named(new QLabel(QStringLiteral("Font and macro list"), w), "titletextField");
    typePopupTextField = named(new QLabel(QStringLiteral("Show :"), w), "typePopupTextField");
    typePopupButton = named(new QComboBox(w), "typePopupButton");
    // The order matters: isFontSelected() takes position 0 for fonts. The first item added becomes
    // the current one, so the dialog starts with fonts.
    typePopupButton->addItems({QStringLiteral("Fonts"), QStringLiteral("Macros")});
    fontMacroTable = named(new TMXFeatureTableView(w), "fontMacroTable");
    enableButton = named(new QPushButton(QStringLiteral("Enable"), w), "enableButton");
    disableButton = named(new QPushButton(QStringLiteral("Disable"), w), "disableButton");
    printListButton = named(new QPushButton(QStringLiteral("Print List"), w), "printListButton");
    addButton = named(new QPushButton(QStringLiteral("Add"), w), "addButton");
    deleteButton = named(new QPushButton(QStringLiteral("Delete"), w), "deleteButton");
    okButton = named(new QPushButton(QStringLiteral("OK"), w), "okButton");
    refreshButton = named(new QPushButton(QStringLiteral("Refresh"), w), "refreshButton");
    enabledMacroNote = named(
        new QLabel(QStringLiteral("The ID of the enabled macro is shown in red."), w), "enabledMacroNote");
    fontMacroTable->addColumn(kCheckColumn, QString(), 30, true);
    fontMacroTable->addColumn(kIDColumn, QStringLiteral("ID"), 80);
    // The table starts with the font view's four columns: check, ID, typeface and symbol set.
    // typePopupSelectionDidChange() relies on that count.
    addFontColumns();
    fontMacroTable->setMinimumSize(540, 240);

    auto* grid = new QGridLayout(w);
    auto* top = new QHBoxLayout;
    top->addWidget(titletextField);
    top->addStretch();
    top->addWidget(typePopupTextField);
    top->addWidget(typePopupButton);
    grid->addLayout(top, 0, 0);
    grid->addWidget(fontMacroTable, 1, 0);
    grid->addWidget(enabledMacroNote, 2, 0);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* button :
        {addButton, deleteButton, enableButton, disableButton, printListButton, refreshButton})
        bottom->addWidget(button);
    bottom->addStretch();
    bottom->addWidget(okButton);
    grid->addLayout(bottom, 3, 0);

    // The main window is the parent and so deletes this window; the plain pointers to it and its
    // fields need no clean-up of their own.
    fileSelectWindow = named(new QDialog(w), "fileSelectWindow");
    fileSelectWindow->setWindowTitle(QStringLiteral("Add File"));
    fileNameLabel = named(new QLabel(QStringLiteral("File Name :"), fileSelectWindow), "fileNameLabel");
    fileBrowser = named(new QLineEdit(fileSelectWindow), "fileBrowser");
    // The path can come from browseFile() alone, which is also where Send gets enabled.
    fileBrowser->setReadOnly(true);
    bBrowse = named(new QPushButton(QStringLiteral("Browse"), fileSelectWindow), "bBrowse");
    IDNumLabel = named(new QLabel(QStringLiteral("ID :"), fileSelectWindow), "IDNumLabel");
    IDNum = named(new TMXRestrictedTextField(fileSelectWindow), "IDNum");
    note = named(
        new QLabel(QStringLiteral("The file is stored on the device under this ID."), fileSelectWindow),
        "note");
    bSend = named(new QPushButton(QStringLiteral("Send"), fileSelectWindow), "bSend");
    bCancel = named(new QPushButton(QStringLiteral("Cancel"), fileSelectWindow), "bCancel");
    auto* fileGrid = new QGridLayout(fileSelectWindow);
    fileGrid->addWidget(fileNameLabel, 0, 0);
    fileGrid->addWidget(fileBrowser, 0, 1);
    fileGrid->addWidget(bBrowse, 0, 2);
    fileGrid->addWidget(IDNumLabel, 1, 0);
    fileGrid->addWidget(IDNum, 1, 1);
    fileGrid->addWidget(note, 2, 0, 1, 3);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addStretch();
    fileButtons->addWidget(bCancel);
    fileButtons->addWidget(bSend);
    fileGrid->addLayout(fileButtons, 3, 0, 1, 3);
    fileBrowser->setMinimumWidth(300);
    FocusOrder::chain({typePopupButton, fontMacroTable, addButton, deleteButton, enableButton, disableButton,
                       printListButton, refreshButton, okButton});
    FocusOrder::chain({fileBrowser, bBrowse, IDNum, bCancel, bSend});

    // The signal follows the user's choice, even when the same entry is picked again, so the
    // handler must cope with a view that has not changed.
    QObject::connect(typePopupButton, &QComboBox::activated, w, [this] { typePopupSelectionDidChange(); });
    QObject::connect(enableButton, &QPushButton::clicked, w, [this] { enable(true); });
    QObject::connect(disableButton, &QPushButton::clicked, w, [this] { enable(false); });
    QObject::connect(deleteButton, &QPushButton::clicked, w, [this] { deleteItems(); });
    QObject::connect(addButton, &QPushButton::clicked, w, [this] { add(); });
    QObject::connect(printListButton, &QPushButton::clicked, w, [this] { printList(); });
    QObject::connect(refreshButton, &QPushButton::clicked, w, [this] { refresh(); });
    QObject::connect(okButton, &QPushButton::clicked, w, [this] { ok(); });
    QObject::connect(bBrowse, &QPushButton::clicked, w, [this] { browseFile(); });
    QObject::connect(bCancel, &QPushButton::clicked, w, [this] { browseCancel(); });
    QObject::connect(bSend, &QPushButton::clicked, w, [this] { sendFile(); });

    fontMacroTable->setDataSource(this);
    initializeLocalisation();
    fontMacroTable->setHeaderTag(kCheckColumn, 1);
    setImageForHeader();
    // Fonts are shown first, so the macro buttons and the note about the red ID start hidden.
    setHidden(isFontSelected());
    // sendFile() turns this field's text into a number, so the characters and the length are
    // limited as the text is entered.
    IDNum->setAllowedCharacters(kIDCharacters);
    IDNum->setLengthLimit(kIDLengthLimit);
    deleteButton->setEnabled(false);
}

TMXFontAndMacroController::~TMXFontAndMacroController() = default;

void TMXFontAndMacroController::initializeLocalisation()
{
    NSObjectLocalizationExtension::localizedStrings(m_window.get());
}

// Runs in the constructor and again on each return from macros to fonts. The titles are translated
// here because initializeLocalisation() runs once and would miss columns added later.
void TMXFontAndMacroController::addFontColumns()
{
    for (const auto& [identifier, title] : {std::pair {kTypefaceColumn, QStringLiteral("Typeface")},
             std::pair {kSymbolSetColumn, QStringLiteral("Symbol Set")}}) {
        fontMacroTable->addColumn(identifier, TMXShellServices::translated(title), kFontColumnWidth);
        fontMacroTable->setColumnLimits(identifier, kFontColumnMinimum, kFontColumnMaximum);
        fontMacroTable->setColumnWidthOf(identifier, kFontColumnWidth);
    }
}

bool TMXFontAndMacroController::isFontSelected() const
{
    return typePopupButton->currentIndex() == 0;
}

QString TMXFontAndMacroController::shownType() const
{
    return isFontSelected() ? QString(kFont) : QString(kMacro);
}

// True is passed for the font view: enabling, disabling and the note about the red ID concern
// macros alone.
void TMXFontAndMacroController::setHidden(bool hidden)
{
    enableButton->setHidden(hidden);
    disableButton->setHidden(hidden);
    enabledMacroNote->setHidden(hidden);
}

// Loads the rows first, because exec() blocks until the dialog closes. An open dialog gets new
// data through updateDataSource() alone.
void TMXFontAndMacroController::showFontAndMacroInfo(const QVariantMap& info)
{
    updateDataSource(info);
    m_window->exec();
}

// Replaces the rows of both kinds but leaves the popup alone, so the user stays in the same view.
// A key missing from the map reads as an empty list and adds no rows.
void TMXFontAndMacroController::updateDataSource(const QVariantMap& info)
{
    m_dataArray.clear();
    for (const auto& font : info.value(kFont).value<QList<std::shared_ptr<TMXFontInfo>>>())
        m_dataArray.append(TMXFontMacroInfo(font));
    for (const auto& macro : info.value(kMacro).value<QList<std::shared_ptr<TMXMacroInfo>>>())
        m_dataArray.append(TMXFontMacroInfo(macro));
    // The set holds positions in the old array, which could now point at other entries or past the
    // end.
    m_checkedRowsSet.clear();
    fontMacroTable->reloadData();
    const bool any = !info.isEmpty();
    deleteButton->setEnabled(any);
    printListButton->setEnabled(any);
    // The buttons end up following the shown kind: with 3 fonts and no macros, Delete is disabled
    // while macros are shown.
    updateButtonStateForType(shownType());
}

// Returns copies of the rows of one kind, in their order. A type that is neither of the two gives
// an empty list and does not fall through to macros.
QList<TMXFontMacroInfo> TMXFontAndMacroController::getArrayOfType(const QString& type) const
{
    QList<TMXFontMacroInfo> rows;
    if (type != kFont && type != kMacro)
        return rows;
    for (const TMXFontMacroInfo& info : m_dataArray) {
        if (info.isFont() == (type == kFont))
            rows.append(info);
    }
    return rows;
}

void TMXFontAndMacroController::updateButtonStateForType(const QString& type)
{
    const bool any = !getArrayOfType(type).isEmpty();
    deleteButton->setEnabled(any);
    printListButton->setEnabled(any);
    // The font view hides the enable and disable buttons, so their state is set just for macros.
    if (type == kMacro) {
        enableButton->setEnabled(any);
        disableButton->setEnabled(any);
    }
}

// Adds or removes the two font columns to suit the chosen kind. The column count tells which view
// is in place: 4 with the font columns, 2 without. Choosing the same entry again therefore does
// not add the columns twice.
void TMXFontAndMacroController::typePopupSelectionDidChange()
{
    if (isFontSelected()) {
        if (fontMacroTable->columnCount() != 4) {
            addFontColumns();
            updateButtonStateForType(kFont);
            setHidden(true);
        }
    } else if (fontMacroTable->columnCount() != 2) {
        fontMacroTable->removeColumn(kTypefaceColumn);
        fontMacroTable->removeColumn(kSymbolSetColumn);
        updateButtonStateForType(kMacro);
        setHidden(false);
    }
    // The header's check mark starts cleared after each choice, whatever it showed for the other
    // kind.
    fontMacroTable->setHeaderImage(kCheckColumn, kCheckboxOffState);
    fontMacroTable->reloadData();
}

QVariant TMXFontAndMacroController::valueForColumn(int index, const QString& column) const
{
    const TMXFontMacroInfo& info = m_dataArray.at(index);
    if (column == kIDColumn)
        return QString::number(info.identifier());
    // For a macro, or a font without details, the columns after the ID stay empty.
    if (!info.isFont() || !info.fontInfo())
        return {};
    if (column == kTypefaceColumn)
        return info.fontInfo()->typeFace();
    if (column == kSymbolSetColumn)
        return info.fontInfo()->symbolSet();
    return {};
}

// Colours the ID of an enabled macro, as the note under the table says; an invalid value leaves
// the usual colour. The table passes a row of the filtered view, so it is first mapped to an index
// into the array.
QVariant TMXFontAndMacroController::foregroundForTableColumnRow(
    TMXFeatureTableView*, const QString& column, int row)
{
    const int index = dataIndexOfRow(row);
    if (column != kIDColumn || index < 0)
        return {};
    const TMXFontMacroInfo& info = m_dataArray.at(index);
    return !info.isFont() && info.macroInfo() && info.macroInfo()->isEnabled()
        ? QVariant(PaletteColors::alertText())
        : QVariant();
}

// Changes the state of exactly one checked macro: first on the printer, then in the list. The two
// messages for an empty and for a multiple selection depend on the direction.
void TMXFontAndMacroController::enable(bool enableMacro)
{
    updateSelectedItems(true);
    if (m_checkedRowsSet.isEmpty()) {
        TMXShellServices::runTMXAlertPanelWithMessage(enableMacro
                ? QStringLiteral("No entries are selected to be enabled !")
                : QStringLiteral("Select an item!"));
        return;
    }
    if (m_checkedRowsSet.size() > 1) {
        TMXShellServices::runTMXAlertPanelWithMessage(enableMacro
                ? QStringLiteral("Multiple macro(s) can not be enabled.")
                : QStringLiteral("Multiple macro(s) can not be disabled."));
        return;
    }
    const TMXFontMacroInfo& chosen = m_dataArray.at(m_checkedRowsSet.first());
    const PrinterTarget target = selectedTarget();
    // A font, a row without macro details or an unusable printer ends the call before anything is
    // sent; the table is still redrawn.
    if (chosen.isFont() || !chosen.macroInfo() || !target.usable) {
        fontMacroTable->reloadData();
        return;
    }
    const int id = chosen.identifier();
    // The lambda takes the ID and the target by value. No result from the wait is treated as a
    // failure, which leaves the local states unchanged.
    const bool done = TMXShellServices::waitModal(m_window.get(), [target, enableMacro, id] {
        return target.isUSB
            ? TMXUSBIOManager::setEnableMacro(enableMacro, target.vid, target.pid, id, target.serialNumber)
            : TMXSNMPDeviceInfo::setEnableMacro(enableMacro, target.address, id);
    }).value_or(false);
    if (done) {
        if (enableMacro) {
            // At most one macro is shown as enabled, so the others are cleared before the chosen
            // one is set. If macro 3 was enabled and 7 is enabled now, 7 alone is red. Disabling
            // touches just the chosen macro.
            for (const TMXFontMacroInfo& info : m_dataArray) {
                if (!info.isFont() && info.macroInfo())
                    info.macroInfo()->setIsEnabled(false);
            }
        }
        chosen.macroInfo()->setIsEnabled(enableMacro);
    }
    fontMacroTable->reloadData();
}

// Deletes the checked entries of the shown kind. The question and the printer commands are each
// chosen once for the whole selection, so the set must not mix fonts and macros.
void TMXFontAndMacroController::deleteItems()
{
    updateSelectedItems(true);
    if (m_checkedRowsSet.isEmpty()) {
        TMXShellServices::runTMXAlertPanelWithMessage(
            QStringLiteral("No entries are selected for deletion"));
        return;
    }
    const bool fonts = isFontSelected();
    const bool several = m_checkedRowsSet.size() > 1;
    const QString question = fonts
        ? (several ? QStringLiteral("Are you sure you want to delete the font(s)?")
                   : QStringLiteral("Are you sure you want to delete the font?"))
        : (several ? QStringLiteral("Are you sure you want to delete the macro(s)?")
                   : QStringLiteral("Are you sure you want to delete the macro?"));
    if (TMXShellServices::runTMXAlertPanelWithTitle(
            {}, question, QStringLiteral("Yes"), QStringLiteral("No"), {}, {})
        != DesktopServices::kDefaultButton)
        return;
    // The printer is addressed by IDs and not by positions, so the indexes are translated before
    // the job is built.
    QList<int> ids;
    for (int index : m_checkedRowsSet)
        ids.append(m_dataArray.at(index).identifier());
    // The map carries the command for one entry, the command for several and the closing command.
    // The device writer gets it together with the IDs, and both transports receive the same map.
    const QVariantMap commands = fonts
        ? QVariantMap {{TMX::kPJLSingleCommandKey, QByteArray(kFSDeleteFont)},
            {TMX::kPJLMultipleCommandKey, QByteArray(kFSMultiDeleteFont)},
            {TMX::kPJLEndCommandKey, QByteArray(TMX::kPJLMultiJobEnd)}}
        : QVariantMap {{TMX::kPJLSingleCommandKey, QByteArray(kFSDeleteMacro)},
            {TMX::kPJLMultipleCommandKey, QByteArray(kFSMultiDeleteMacro)},
            {TMX::kPJLEndCommandKey, QByteArray(TMX::kPJLMultiJobEnd)}};
    const PrinterTarget target = selectedTarget();
    // The printer is looked up after the user has confirmed; without a usable one the list stays
    // as it is.
    if (!target.usable)
        return;
    const bool deleted = TMXShellServices::waitModal(m_window.get(), [target, ids, commands] {
        return target.isUSB
            ? TMXUSBIOManager::deleteFontMacro(ids, target.vid, target.pid, commands, target.serialNumber)
            : TMXSNMPDeviceInfo::deleteFontMacro(ids, target.address, commands);
    }).value_or(false);
    if (deleted)
        updateTable();
}

// Removes rows by kind and ID together, since a font and a macro may share a number. If font 5 is
// deleted while macro 5 exists, the macro's row stays because its kind differs. Several rows of
// the shown kind with the same ID go together.
void TMXFontAndMacroController::updateTable()
{
    const bool fonts = isFontSelected();
    QList<int> checkedIDs;
    // The IDs are read while the indexes still fit the array, that is, before it is replaced
    // below.
    for (int index : m_checkedRowsSet)
        checkedIDs.append(m_dataArray.at(index).identifier());
    QList<TMXFontMacroInfo> kept;
    for (const TMXFontMacroInfo& info : m_dataArray) {
        if (info.isFont() != fonts || !checkedIDs.contains(info.identifier()))
            kept.append(info);
    }
    m_dataArray = kept;
    updateButtonStateForType(shownType());
    m_checkedRowsSet.clear();
    fontMacroTable->setHeaderTag(kCheckColumn, 1);
    setImageForHeader();
}

// Clears what an earlier use left behind, so Send stays disabled until a file is chosen and no old
// ID is carried over.
void TMXFontAndMacroController::add()
{
    bSend->setEnabled(false);
    fileBrowser->clear();
    IDNum->setStringValue(QString());
    fileSelectWindow->exec();
}

void TMXFontAndMacroController::browseFile()
{
    const QString path = QFileDialog::getOpenFileName(fileSelectWindow);
    // Cancelling keeps an earlier choice, along with the state of Send.
    if (path.isEmpty())
        return;
    fileBrowser->setText(path);
    bSend->setEnabled(true);
}

void TMXFontAndMacroController::browseCancel()
{
    fileSelectWindow->reject();
}

// Pads the ID to five characters, with zeros for a font and with blanks for a macro: 42 becomes
// "00042" or "   42". A longer number is not cut.
QByteArray TMXFontAndMacroController::uploadHeader(bool font, qint64 size, int id)
{
    const QString idText = font ? QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0'))
                                : QStringLiteral("%1").arg(id, 5, 10, QLatin1Char(' '));
    return QString::fromLatin1(font ? kFSDownloadFontFormat : kFSDownloadMacroFormat)
        .arg(QString::number(size), idText)
        .toLatin1();
}

// Reads the file and closes the window before any check, so the window goes away whether or not an
// upload follows. The file's kind is taken from the popup; its contents are not examined.
void TMXFontAndMacroController::sendFile()
{
    const QString path = fileBrowser->text();
    QFile file(path);
    const QByteArray contents = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    fileSelectWindow->accept();
    // Empty contents alone would not tell an unreadable file from an empty one, so isOpen() is
    // tested too. An empty file still goes on to the page's readiness check.
    if (path.isEmpty() || !file.isOpen() || !m_page || !m_page->isDeviceReadyForWrite(contents))
        return;
    // An ID field without a number is read as 0.
    uploadFile(path, uploadHeader(isFontSelected(), contents.size(), IDNum->text().toInt()));
    m_page->showDownloadingWindow(path, contents.size());
}

void TMXFontAndMacroController::printList()
{
    // Unlike the PostScript dialog, this one asks for the list of the kind in view.
    if (m_page)
        m_page->printList(shownType());
}

void TMXFontAndMacroController::refresh()
{
    // The request goes out under the refresh sender's name, so the page can tell it from other
    // senders.
    if (m_page)
        m_page->handleFontAndMacroInformationButton(TMXSettings::kRefreshSender);
}
