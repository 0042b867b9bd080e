/*
 * Shows the device's PostScript forms and fonts in one table and carries out uploads and deletions
 * on them. Both kinds share one array, forms first, and the popup filters which rows are seen
 * without changing the array. The set of checked rows holds indexes into that array, so it is
 * emptied whenever the array is replaced. Uploading, printing and refreshing go through the page
 * interface, while deletion talks to the printer directly and then removes the same rows here. An
 * upload takes its kind from the popup and, under "All", from the file's contents.
 */
#include "features/storage/TMXFontAndFormController.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/TMXShellServices.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXFeatureTableView.h"
#include "features/storage/TMXStoragePage.h"
#include "model/TMXPJLJob.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXUSBIOManager.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/FocusOrder.h"
#include "settings/document/TMXSettingsConstants.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

using namespace TMXFeature;

namespace {

// Column identifiers, compared in valueForColumn(); the check column has its own shared
// identifier.
const QString kTypeColumn = QStringLiteral("1");
const QString kTitleColumn = QStringLiteral("2");

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The file's text: up to its first zero byte.
QByteArray textOf(const QByteArray& contents)
{
    const qsizetype zero = contents.indexOf('\0');
    return zero < 0 ? contents : contents.left(zero);
}

} // namespace

TMXFontAndFormController::TMXFontAndFormController(TMXStoragePage* page)
    : TMXStorageListController(page)
{
    QDialog* window = m_window.get();
    window->setObjectName(QStringLiteral("fontAndFormWindow"));
    window->setWindowTitle(QStringLiteral("PostScript Fonts and Forms"));
    showPreferencePopup = named(new QComboBox(window), "showPreferencePopup");
    // The order is fixed by typeForIndex(), which maps positions 0, 1 and 2 back to these kinds.
    showPreferencePopup->addItems({kAll, kForm, kFont});
    okButton = named(new QPushButton(QStringLiteral("OK"), window), "okButton");
    printListButton = named(new QPushButton(QStringLiteral("Print List"), window), "printListButton");
    deleteButton = named(new QPushButton(QStringLiteral("Delete"), window), "deleteButton");
    browseButton = named(new QPushButton(QStringLiteral("Browse"), window), "browseButton");
    addButton = named(new QPushButton(QStringLiteral("Add"), window), "addButton");
    refreshButton = named(new QPushButton(QStringLiteral("Refresh"), window), "refreshButton");
    formTable = named(new TMXFeatureTableView(window), "formTable");
    listLabel = named(new QLabel(QStringLiteral("Font and form list"), window), "listLabel");
    showLabel = named(new QLabel(window), "showLabel");
    fileBrowser = named(new QLineEdit(window), "fileBrowser");
    formTable->addColumn(kCheckColumn, QString(), 30, true);
    formTable->addColumn(kTypeColumn, kAll, 80);
    formTable->addColumn(kTitleColumn, QStringLiteral("Name"), 320);
    formTable->setMinimumSize(460, 240);

    auto* grid = new QGridLayout(window);
    auto* top = new QHBoxLayout;
    top->addWidget(listLabel);
    top->addStretch();
    top->addWidget(showLabel);
    top->addWidget(showPreferencePopup);
    grid->addLayout(top, 0, 0, 1, 3);
    grid->addWidget(formTable, 1, 0, 1, 3);
    grid->addWidget(fileBrowser, 2, 0);
    grid->addWidget(browseButton, 2, 1);
    grid->addWidget(addButton, 2, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(deleteButton);
    bottom->addWidget(printListButton);
    bottom->addWidget(refreshButton);
    bottom->addStretch();
    bottom->addWidget(okButton);
    grid->addLayout(bottom, 3, 0, 1, 3);
    FocusOrder::chain({showPreferencePopup, formTable, fileBrowser, browseButton, addButton, deleteButton,
                       printListButton, refreshButton, okButton});

    // The activated signal comes from the user's choice and not from setCurrentIndex(), so code
    // that sets the popup calls popSelectionDidChange() itself. The window is the context object
    // of these connections: they end with it, and no lambda runs on a controller whose window is
    // gone.
    QObject::connect(
        showPreferencePopup, &QComboBox::activated, window, [this] { popSelectionDidChange(); });
    QObject::connect(okButton, &QPushButton::clicked, window, [this] { ok(); });
    QObject::connect(printListButton, &QPushButton::clicked, window, [this] { printList(); });
    QObject::connect(deleteButton, &QPushButton::clicked, window, [this] { deleteFile(); });
    QObject::connect(browseButton, &QPushButton::clicked, window, [this] { browseFile(); });
    QObject::connect(addButton, &QPushButton::clicked, window, [this] { addFile(); });
    QObject::connect(refreshButton, &QPushButton::clicked, window, [this] { refreshList(); });

    // The popup and the table exist by now, which matters because isShown() reads the popup to
    // decide whether a row belongs in the table.
    formTable->setDataSource(this);
    initializeLocalisation();
    formTable->setHeaderTag(kCheckColumn, 1);
    setImageForHeader();
    // There is no file to add and no entry to delete yet; setFilePath() and updateButtonState()
    // enable these buttons later.
    addButton->setEnabled(false);
    deleteButton->setEnabled(false);
    // The path comes from the file dialog through setFilePath(), which keeps the field and
    // m_filePath in step; typed text would change just the field.
    fileBrowser->setReadOnly(true);
}

TMXFontAndFormController::~TMXFontAndFormController() = default;

void TMXFontAndFormController::initializeLocalisation()
{
    NSObjectLocalizationExtension::localizedStrings(m_window.get());
    // The label is created without text, so it is filled here from the translated word and the
    // colon.
    showLabel->setText(TMXShellServices::translated(QStringLiteral("Show"), QStringLiteral(":")));
}

// Works from the position and not from the popup's text, so the result stays the untranslated
// constant that the rows' types are compared with. A popup without a selection has index -1 and
// gives an empty string.
QString TMXFontAndFormController::typeForIndex(int index)
{
    switch (index) {
    case 0:
        return kAll;
    case 1:
        return kForm;
    case 2:
        return kFont;
    default:
        return {};
    }
}

QString TMXFontAndFormController::shownType() const
{
    return typeForIndex(showPreferencePopup->currentIndex());
}

// Replaces the rows before the dialog runs, because exec() does not return until the dialog is
// closed. New data for a dialog that is already open belongs in updateFormArray(), which does not
// start a second modal loop.
void TMXFontAndFormController::loadTableWithFormArray(const QStringList& forms, const QStringList& fonts)
{
    updateFormArray(forms, fonts);
    updateButtonState();
    // Setting the index emits no activated signal, so the header, the buttons and the rows are
    // brought up to date by the explicit call that follows.
    showPreferencePopup->setCurrentIndex(0);
    popSelectionDidChange();
    m_window->exec();
}

// Replaces all rows and drops what depended on the old ones: the checked indexes, the path shown
// in the field and the enabled Add button. The popup is left as it is, so the new rows appear
// under the current filter.
void TMXFontAndFormController::updateFormArray(const QStringList& forms, const QStringList& fonts)
{
    fileBrowser->clear();
    addButton->setEnabled(false);
    m_dataArray.clear();
    for (const QString& form : forms)
        m_dataArray.append(TMXPSFontFormInfo(form, kForm));
    for (const QString& font : fonts)
        m_dataArray.append(TMXPSFontFormInfo(font, kFont));
    // The two counts must match the kinds in m_dataArray, since the buttons are enabled from them
    // and not by a search of the rows.
    m_numberOfFormItem = int(forms.size());
    m_numberOfFontItem = int(fonts.size());
    m_checkedRowsSet.clear();
    formTable->reloadData();
    updateButtonState();
}

// Enables both buttons from the total of both kinds. With 0 forms and 4 fonts they are both
// enabled, and popSelectionDidChange() then narrows Delete for a view of one kind.
void TMXFontAndFormController::updateButtonState()
{
    const bool any = m_numberOfFormItem + m_numberOfFontItem > 0;
    deleteButton->setEnabled(any);
    printListButton->setEnabled(any);
}

// The index is a position in m_dataArray, not a table row; the two differ as soon as a filter
// hides rows.
bool TMXFontAndFormController::isShown(int index) const
{
    const QString type = shownType();
    return type == kAll || m_dataArray.at(index).type() == type;
}

QVariant TMXFontAndFormController::valueForColumn(int index, const QString& column) const
{
    const TMXPSFontFormInfo& info = m_dataArray.at(index);
    // The type is translated for display only. Comparisons elsewhere use the untranslated value in
    // the row's data.
    if (column == kTypeColumn)
        return TMXShellServices::translated(info.type());
    return info.title();
}

void TMXFontAndFormController::popSelectionDidChange()
{
    const QString type = shownType();
    formTable->setHeaderTitle(kTypeColumn, TMXShellServices::translated(type));
    // Delete follows the count of the kind in view. Print List is left alone here because the
    // printed list does not depend on the view: with 0 forms and 4 fonts, the form view has Delete
    // disabled and Print List still as it was.
    if (type == kForm)
        deleteButton->setEnabled(m_numberOfFormItem > 0);
    else if (type == kFont)
        deleteButton->setEnabled(m_numberOfFontItem > 0);
    else
        updateButtonState();
    // The header's check mark speaks for the shown rows, so it has to be worked out again when the
    // filter changes.
    formTable->setHeaderImage(
        kCheckColumn, allShownSelected() ? kCheckboxOnState : kCheckboxOffState);
    formTable->reloadData();
}

// Keeps the path, the field and the Add button together; an empty path disables Add.
void TMXFontAndFormController::setFilePath(const QString& path)
{
    m_filePath = path;
    fileBrowser->setText(path);
    addButton->setEnabled(!path.isEmpty());
}

void TMXFontAndFormController::browseFile()
{
    const QString path = QFileDialog::getOpenFileName(m_window.get());
    // A cancelled file dialog returns an empty string, and the earlier choice then stays in place.
    if (!path.isEmpty())
        setFilePath(path);
}

// Both marks must come before the first zero byte. A file that begins with a zero byte has no text
// at all and counts as no font, so under "All" it is uploaded as a form.
bool TMXFontAndFormController::isFontFile(const QByteArray& contents)
{
    const QByteArray text = textOf(contents);
    return text.contains(kAdobeFontMark) && text.contains(kFontNameMark);
}

// Finds the font's name by scanning one token. For "/FontName /Undefined-Sans def" the mark starts
// at 0, the token runs from 10 up to but not including 25, and trimming its slash leaves
// "Undefined-Sans". The result can also be an empty string, for instance for "()", which differs
// from no value at all.
std::optional<QString> TMXFontAndFormController::getFileNameOfFile(const QByteArray& contents)
{
    const QByteArray text = textOf(contents);
    const qsizetype start = text.indexOf(kFontNameMark);
    if (start < 0)
        return std::nullopt;
    // The value is the next token, at most 999 characters on: "/Name" or "(Name)". Reading up to the next
    // "def" would cut a name that holds those letters ("/Undefined-Sans").
    const auto isWhiteSpace
        = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; };
    // strchr() also matches the string's closing zero, but no zero byte reaches this test because
    // textOf() cut the text before the first one.
    const auto isDelimiter = [](char c) { return std::strchr("()<>[]{}/%", c) != nullptr; };
    // The limit is counted from the start of the mark, not from the value, and also keeps every
    // index below within the text.
    const qsizetype limit = std::min(text.size(), start + kFontNameMaximumLength);
    qsizetype first = start + qstrlen(kFontNameMark);
    while (first < limit && isWhiteSpace(text.at(first)))
        ++first;
    qsizetype end = first;
    // A string may hold blanks, so it runs to the closing parenthesis and not to white space: "(My
    // Font)" is taken whole. Without a closing parenthesis before the limit, the token ends at the
    // limit.
    if (end < limit && text.at(end) == '(') {
        end = text.indexOf(')', end);
        end = end < 0 || end >= limit ? limit : end + 1;
    } else {
        // The leading slash is itself a delimiter; without this step the loop would stop at once
        // and give an empty name.
        if (end < limit && text.at(end) == '/')
            ++end;
        while (end < limit && !isWhiteSpace(text.at(end)) && !isDelimiter(text.at(end)))
            ++end;
    }
    QString name = QString::fromUtf8(text.mid(first, end - first));
    const QString trimmed = QStringLiteral(")(/ ");
    qsizetype from = 0;
    while (from < name.size() && trimmed.contains(name.at(from)))
        ++from;
    qsizetype last = name.size();
    // The trailing end also drops other white space, such as a line break picked up inside a
    // string.
    while (last > from && (trimmed.contains(name.at(last - 1)) || name.at(last - 1).isSpace()))
        --last;
    return name.mid(from, last - from);
}

QByteArray TMXFontAndFormController::uploadHeader(const QString& kind, const QString& name, qint64 size)
{
    // Any kind other than the font kind gets the form format.
    const char* format = kind == kFont ? kPSDownloadFontFormat : kPSDownloadFormFormat;
    // Both values go in with one arg() call, so a "%2" inside a name stays as it is and is not
    // replaced by the size.
    return QString::fromLatin1(format).arg(name, QString::number(size)).toUtf8();
}

// An empty result means the name can be sent; addFile() and deleteFile() both ask here before
// anything reaches the printer.
QString TMXFontAndFormController::nameRefusal(const QString& name)
{
    using Problem = TMXPJLJob::NameProblem;
    // Each case below either returns or sets this. A value added to the enumeration needs its own
    // case, since the reason would otherwise stay null.
    const char* reason = nullptr;
    switch (TMXPJLJob::nameProblem(name)) {
    case Problem::None:
        return {};
    case Problem::Empty:
        return TMXShellServices::translated(QStringLiteral("The file has no name to store it under."));
    case Problem::Blank:
        reason = "The name \"%1\" contains a blank, which the device cannot take in a name.";
        break;
    case Problem::EqualsSign:
        reason = "The name \"%1\" contains \"=\", which the device cannot take in a name.";
        break;
    case Problem::Quote:
        reason = "The name \"%1\" contains a quotation mark, which the device cannot take in a name.";
        break;
    case Problem::ControlCharacter:
        reason = "The name \"%1\" contains a control character, which the device cannot take in a name.";
        break;
    case Problem::NotASCII:
        reason = "The name \"%1\" contains characters other than ASCII letters, digits and signs, which "
                 "the device cannot take in a name.";
        break;
    case Problem::ParentFolder:
        reason = "The name \"%1\" contains \"..\", which the device cannot take in a name.";
        break;
    }
    // Control characters of the name are not shown as they are.
    QString shown = name;
    // U+FFFD stands in for each control character, so a line feed in a name cannot break the
    // message into two lines.
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QChar(0xFFFD);
    }
    // The text is translated while it still holds "%1", and the name is put in afterwards;
    // otherwise each name would make a different text to look up.
    return TMXShellServices::translated(QString::fromLatin1(reason)).arg(shown);
}

// Settles the kind, then the name, then asks the page whether the device is ready, and only then
// starts the upload. Each step can end the call, so nothing is sent for a file that fails one of
// them. An unreadable file ends it without a message.
void TMXFontAndFormController::addFile()
{
    const QString path = m_filePath;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray contents = file.readAll();
    if (!m_page)
        return;
    const QString shown = shownType();
    QString kind = kForm;
    if (shown == kAll) {
        // Under "All" the contents decide. Under the form view they are not looked at, so a font
        // file added there is sent as a form.
        kind = isFontFile(contents) ? kFont : kForm;
    } else if (shown == kFont) {
        if (!isFontFile(contents)) {
            TMXShellServices::runTMXAlertPanelWithMessage(
                QStringLiteral("This type is wrong. It supports only \"Adobe Type1\" (ASCII type)."));
            return;
        }
        kind = kFont;
    }
    // A font is stored under the name written inside it and a form under its file name. A font
    // whose name is empty after trimming is refused just below.
    const QString name
        = kind == kFont ? getFileNameOfFile(contents).value_or(QString()) : QFileInfo(path).fileName();
    // The name goes into a PJL command line: nothing that could end it or add another, and nothing is sent
    // for a name that cannot go.
    if (const QString refusal = nameRefusal(name); !refusal.isEmpty()) {
        TMXShellServices::runTMXAlertPanelWithMessage(refusal);
        return;
    }
    if (!m_page->isDeviceReadyForWrite(contents))
        return;
    uploadFile(path, uploadHeader(kind, name, contents.size()), [this] {
        addButton->setEnabled(false);
        fileBrowser->clear();
    });
    // The window gets the same byte count that went into the upload's header.
    m_page->showDownloadingWindow(path, contents.size());
}

void TMXFontAndFormController::deleteFile()
{
    // Checked rows count whatever the view: a font checked under "All" goes with the forms checked later.
    updateSelectedItems(false);
    if (m_checkedRowsSet.isEmpty()) {
        TMXShellServices::runTMXAlertPanelWithMessage(
            QStringLiteral("No entries are selected for deletion"));
        return;
    }
    // Each checked row goes by its own kind: a font's name sent as a form would delete another file.
    QStringList fonts;
    QStringList forms;
    for (int index : m_checkedRowsSet) {
        const TMXPSFontFormInfo& info = m_dataArray.at(index);
        // One refused name ends the whole deletion, before the question is asked and before any
        // entry is deleted.
        if (const QString refusal = nameRefusal(info.title()); !refusal.isEmpty()) {
            TMXShellServices::runTMXAlertPanelWithMessage(refusal);
            return;
        }
        (info.type() == kFont ? fonts : forms).append(info.title());
    }
    if (TMXShellServices::runTMXAlertPanelWithTitle({}, QStringLiteral("Are you sure you want to delete ?"),
            QStringLiteral("Yes"), QStringLiteral("No"), {}, {})
        != DesktopServices::kDefaultButton)
        return;
    const PrinterTarget target = selectedTarget();
    if (!target.usable)
        return;
    // The lambda holds copies of the target and the names, so the work does not read the dialog's
    // members. A wait that yields no result counts as a failure, and the rows then stay.
    const bool deleted = TMXShellServices::waitModal(m_window.get(), [target, fonts, forms] {
        return target.isUSB
            ? TMXUSBIOManager::deletePSFontForm(fonts, forms, target.vid, target.pid, target.serialNumber)
            : TMXSNMPDeviceInfo::deletePSFontForm(fonts, forms, target.address);
    }).value_or(false);
    if (deleted)
        updateTable();
}

// Drops the selected rows after the printer has deleted them, without reading the device again.
// With 3 forms and 2 fonts, of which one each is checked, 3 rows are kept: 2 forms are counted and
// the fonts follow as 3 - 2 = 1.
void TMXFontAndFormController::updateTable()
{
    QList<TMXPSFontFormInfo> kept;
    for (const TMXPSFontFormInfo& info : m_dataArray) {
        if (!info.isSelected())
            kept.append(info);
    }
    m_dataArray = kept;
    m_numberOfFormItem = int(std::count_if(
        kept.begin(), kept.end(), [](const TMXPSFontFormInfo& info) { return info.type() == kForm; }));
    m_numberOfFontItem = int(kept.size()) - m_numberOfFormItem;
    m_checkedRowsSet.clear();
    updateButtonState();
    // The view returns to "All"; the last call of this method then redraws the rows and header,
    // since setting the index does not trigger it.
    showPreferencePopup->setCurrentIndex(0);
    formTable->setHeaderTag(kCheckColumn, 1);
    setImageForHeader();
    popSelectionDidChange();
}

void TMXFontAndFormController::printList()
{
    // The device's PostScript list is requested whatever the popup shows.
    if (m_page)
        m_page->printList(TMXSettings::kListPSFont);
}

void TMXFontAndFormController::refreshList()
{
    if (m_page)
        m_page->handleFontAndFormInformationButton(TMXSettings::kRefreshSender);
}
