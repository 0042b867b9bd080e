/*
 * Builds the pane for receiving faxes on this computer and keeps its controls in step with the
 * settings held by the background service. The constructor leaves the controls disabled until
 * updateCurrentSettings receives a reply carrying settings and fillControls spreads it over them.
 * User edits refresh the sample file name and enable Save, whose enabled state doubles as the
 * record of unsaved changes. Saving takes up to two requests: the settings go first, and once that
 * succeeds a second one turns reception on or off if the choice differs from m_faxStatus.
 * m_commandString names the request awaiting its reply and decides how that reply is handled.
 */
#include "features/TMXPCFaxSettingsView.h"

#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXPopUpButton.h"
#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXStatusLabelView.h"
#include "app/shell/TMXTextView.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXPaneSupport.h"
#include "features/TMXScanFaxTexts.h"
#include "model/TMXConstants.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXUSBIOManager.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserFolders.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace TMXShell;

namespace {

const QString kFaxSaveToKey = QStringLiteral("SaveTo");
const QString kImageTypeKey = QStringLiteral("ImageType");
const QString kPrintFaxKey = QStringLiteral("PrintFax");
const QString kActionAfterKey = QStringLiteral("ActionAfter");
const QString kPrefixKey = QStringLiteral("Prefix");
const QString kPrefixStringKey = QStringLiteral("PrefixString");
const QString kPrefixTypeKey = QStringLiteral("PrefixType");
constexpr QLatin1String kDefaultPrefix("FAX");
// The order must match the rows of saveNameFormatMatrix, as the row number is the index here: row
// 2, a folder per sender, is sent as SENDER_FOLDER, and a received value is turned back into a row
// by its position.
const QStringList kPrefixTypes {"NO_FOLDER", "DATE_FOLDER", "SENDER_FOLDER"};
// Indexed by the row of actionAfterReceivedMatrix, so reordering either one alone would save a
// different action from the one shown.
const QStringList kActions {"ACTION_NOTIFY", "ACTION_OPENWITH", "ACTION_NONE"};
// The first entry is also the type used when the popup has no selection.
const QStringList kImageTypes {"PDF", "TIFF"};
// The prefix is joined into a path as typed, so a slash in it would add a folder level.
constexpr QLatin1String kRefusedPrefixCharacters("&*:\"|/\\<>?");
constexpr int kPrefixLimit = 20;

// Lays out one radio button per title and uses the row as its button id, which the callers later
// read through checkedId. Each row's y is 24 less than the one before: top 336 gives 336, 312 and
// 288. The titles must not be empty, because row 0 is checked at the end without a null test.
QButtonGroup* matrix(
    QWidget* parent, const QString& name, const QStringList& titles, qreal x, qreal top, qreal width)
{
    auto* group = new QButtonGroup(parent);
    group->setObjectName(name);
    for (int row = 0; row < titles.size(); ++row) {
        auto* button = new QRadioButton(TMXShellServices::translated(titles.at(row)), parent);
        TMXPaneSupport::place(button, name + QString::number(row), {x, top - 24.0 * row, width, 22});
        group->addButton(button, row);
    }
    group->button(0)->setChecked(true);
    return group;
}

// An id without a button leaves the selection as it was. setChecked does not emit idClicked, so
// selecting a row from code does not count as an edit by the user.
void selectRow(QButtonGroup* group, int row)
{
    if (QAbstractButton* button = group->button(row))
        button->setChecked(true);
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// Creates the controls, connects them and leaves the pane locked with nothing to save. The
// handlers use controls made further down, such as the preview label, so nothing may trigger them
// before the closing refreshPreview.
TMXPCFaxSettingsView::TMXPCFaxSettingsView(QWidget* parent) : TMXFaxPane(parent)
{
    TMXPaneSupport::makeWhite(this);
    resize(660, 470);
    const auto label = [this](const QString& name, const QString& text, const QRectF& frame) {
        return TMXPaneSupport::label(this, name, text, frame);
    };
    m_receivingInfoLabel = label("receivingInfoLabel",
        TMXShellServices::translated("Receive faxes on this computer", " :"), {20, 430, 300, 20});
    m_faxSettingMatrix = matrix(this, "faxSettingMatrix", {"Disable", "Enable"}, 330, 430, 300);
    // A click only unlocks or locks the other controls and enables Save; no request goes out until
    // Save is pressed.
    QObject::connect(m_faxSettingMatrix, &QButtonGroup::idClicked, [this](int) { enableFaxSettings(true); });

    m_saveLocationLabel = label(
        "saveLocationLabel", TMXShellServices::translated("Save Location", " :"), {20, 372, 160, 20});
    m_saveLocationField = new QLineEdit(this);
    // The folder can be changed only through the dialog, not by typing, so the preview needs no
    // handler on this field.
    m_saveLocationField->setReadOnly(true);
    TMXPaneSupport::place(m_saveLocationField, "saveLocationField", {190, 370, 340, 24});
    m_searchButton = new QPushButton(TMXShellServices::translated("Browse..."), this);
    TMXPaneSupport::place(m_searchButton, "searchButton", {540, 368, 100, 28});
    QObject::connect(m_searchButton, &QPushButton::clicked, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, {}, m_saveLocationField->text());
        // A cancelled dialog returns an empty string, and the present folder is kept.
        if (folder.isEmpty())
            return;
        m_saveLocationField->setText(folder);
        refreshPreview();
        setSaveButtonEnabled(true);
    });

    m_saveNameFormatMatrix = matrix(this, "saveNameFormatMatrix",
        {"No sub-folder", "Create a folder per date", "Create a folder per sender"}, 190, 336, 340);
    QObject::connect(
        m_saveNameFormatMatrix, &QButtonGroup::idClicked, [this](int) { matrixSelectionDidChange(true); });

    m_prefixLabel
        = label("prefixLabel", TMXShellServices::translated("File name prefix", " :"), {20, 256, 160, 20});
    m_prefixField = new TMXTextView(this);
    m_prefixField->setUnallowedCharacters(kRefusedPrefixCharacters);
    m_prefixField->setLengthLimit(kPrefixLimit);
    // Without wrapping and scroll bars, the multi-line editor looks like a single-line field.
    m_prefixField->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_prefixField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_prefixField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_prefixField->setPlainText(kDefaultPrefix);
    // The filter lets the pane notice when the field loses the focus, which is when an empty
    // prefix is replaced by the default.
    m_prefixField->installEventFilter(this);
    // A click on a blank spot of the pane takes the focus too, so it ends the editing of the prefix.
    setFocusPolicy(Qt::ClickFocus);
    TMXPaneSupport::place(m_prefixField, "prefixField", {190, 252, 340, 26});
    NotificationCenter::defaultCenter().addObserver(
        this, kTextViewDidChangeNotification, m_prefixField, [this](const Notification<TMXTextView>&) {
            refreshPreview();
            // Text set by fillControls comes from the service, so it updates the preview without
            // marking the pane as modified.
            if (!m_fillingControls)
                setSaveButtonEnabled(true);
        });

    m_imageTypeLabel
        = label("imageTypeLabel", TMXShellServices::translated("Image Type", " :"), {20, 176, 160, 20});
    m_imageTypePopup = new TMXPopUpButton(this);
    // The untranslated type is the identifier, so selection, saving and the file extension do not
    // depend on the language of the titles.
    for (const QString& type : kImageTypes)
        m_imageTypePopup->addItemWithIdentifier(type, TMXShellServices::translated(type));
    TMXPaneSupport::place(m_imageTypePopup, "imageTypePopup", {190, 172, 160, 26});
    // activated is emitted for a choice by the user, not for a change from code, so refilling the
    // list does not enable Save.
    QObject::connect(m_imageTypePopup, &QComboBox::activated, [this](int) {
        refreshPreview();
        setSaveButtonEnabled(true);
    });

    m_fileNameTextView = new QLabel(this);
    // The text holds a folder name and a typed prefix; as plain text, neither can be taken for
    // markup by the label's automatic format detection.
    m_fileNameTextView->setTextFormat(Qt::PlainText);
    m_fileNameTextView->setWordWrap(true);
    TMXPaneSupport::place(m_fileNameTextView, "fileNameTextView", {190, 208, 450, 40});

    m_actionAfterLabel = label(
        "actionAfterLabel", TMXShellServices::translated("Action after receiving"), {20, 138, 160, 20});
    m_actionAfterReceivedMatrix = matrix(
        this, "actionAfterReceivedMatrix", {"Notify", "Open with application", "Do nothing"}, 190, 136, 340);
    QObject::connect(
        m_actionAfterReceivedMatrix, &QButtonGroup::idClicked, [this](int) { setSaveButtonEnabled(true); });

    m_printReceivedCheckBox = new QCheckBox(TMXShellServices::translated("Print received faxes"), this);
    TMXPaneSupport::place(m_printReceivedCheckBox, "printReceivedCheckBox", {190, 56, 340, 22});
    // clicked, unlike toggled, is not emitted by setChecked, so fillControls can set the box
    // without enabling Save.
    QObject::connect(m_printReceivedCheckBox, &QCheckBox::clicked, [this] { setSaveButtonEnabled(true); });

    m_faxStatusLabelView = new TMXStatusLabelView(this);
    TMXPaneSupport::place(m_faxStatusLabelView, "faxStatusLabelView", {20, 20, 400, 24});
    m_saveButton = new QPushButton(TMXShellServices::translated("Save"), this);
    TMXPaneSupport::place(m_saveButton, "saveButton", {540, 18, 100, 28});
    QObject::connect(m_saveButton, &QPushButton::clicked, [this] { saveFaxSettings(); });

    m_saveLocationField->setText(QDir::cleanPath(UserFolders::documents()));
    refreshPreview();
    enableControls(false);
    setSaveButtonEnabled(false);
}

TMXPCFaxSettingsView::~TMXPCFaxSettingsView()
{
    // The observer's function captures this pane, so it must not outlive it.
    NotificationCenter::defaultCenter().removeObserver(this);
}

QWidget* TMXPCFaxSettingsView::fileNameTextView()
{
    return m_fileNameTextView;
}

bool TMXPCFaxSettingsView::isFaxPresent(const QByteArray& capXMLData, bool withIP)
{
    return TMXPaneSupport::isFeaturePresent(capXMLData, TMXFeature::kFax2PCPath,
        TMXFeature::kFax2PCSupportedVersionsKey, TMXFeature::kFaxSupportedPortPath, withIP);
}

bool TMXPCFaxSettingsView::shouldShowGuideScreen()
{
    return TMXPaneSupport::shouldShowGuideScreen(
        m_capXMLData, TMXFeature::kFax2PCPath, TMXFeature::kFax2PCSupportedVersionsKey);
}

void TMXPCFaxSettingsView::setSaveButtonEnabled(bool enabled)
{
    m_saveButton->setEnabled(enabled);
}

bool TMXPCFaxSettingsView::isSaveButtonEnabled() const
{
    return m_saveButton->isEnabled();
}

void TMXPCFaxSettingsView::resetIsModified()
{
    setSaveButtonEnabled(false);
}

// True means the page may be left. The question is asked only when Save is enabled; otherwise the
// answer is true at once.
bool TMXPCFaxSettingsView::pageChangeShowAlert()
{
    return !isSaveButtonEnabled() || TMXPaneSupport::askToLeaveUnsaved();
}

QString TMXPCFaxSettingsView::prefixText() const
{
    return TMXTextView::getString(m_prefixField);
}

// A null identifier, as when nothing is selected, counts as PDF, so the record and the preview
// have a type to work with.
QString TMXPCFaxSettingsView::selectedImageType() const
{
    const QString type = m_imageTypePopup->identifierOfSelectedItem();
    return type.isNull() ? kImageTypes.first() : type;
}

// Joins folder, optional sub-folder, prefix, time and extension. The quoted letters in the format
// are literals, which keeps Qt from reading them as date or time fields: prefix FAX and type PDF
// at 14:07:09 give a name that starts with FAX_ and ends with -14h_07m_09s.pdf.
QString TMXPCFaxSettingsView::fileNamePreview(const QDateTime& time) const
{
    const QString name = prefixText() + "_" + time.toString("yyyy'Y'-MM'M'-dd'D'-HH'h'_mm'm'_ss's'");
    QString subFolder;
    if (m_saveNameFormatMatrix->checkedId() == DateFolderRow)
        subFolder = time.toString("yyyy'Y'-MM'M'-dd'D'") + "/";
    else if (m_saveNameFormatMatrix->checkedId() == SenderFolderRow)
        subFolder = "#######/";
    QString extension = selectedImageType().toLower();
    // TIFF is the only type whose extension is not simply its name in lower case: it becomes tif.
    if (extension == "tiff")
        extension = "tif";
    QString folder = m_saveLocationField->text();
    // A root folder already ends in a slash and must not get a second one.
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + subFolder + name + "." + extension;
}

void TMXPCFaxSettingsView::refreshPreview()
{
    m_fileNameTextView->setText(fileNamePreview(QDateTime::currentDateTime()));
}

void TMXPCFaxSettingsView::matrixSelectionDidChange(bool byUser)
{
    refreshPreview();
    if (byUser)
        setSaveButtonEnabled(true);
}

// Follows the Enable row, whose id is 1. With byUser false, only the controls change and Save
// keeps its state.
void TMXPCFaxSettingsView::enableFaxSettings(bool byUser)
{
    enableControls(m_faxSettingMatrix->checkedId() == 1);
    if (byUser)
        setSaveButtonEnabled(true);
}

// The Disable and Enable buttons are left out on purpose of use: they must stay clickable, or
// reception could not be switched on again from a locked pane.
void TMXPCFaxSettingsView::enableControls(bool enable)
{
    for (QLabel* label : {m_saveLocationLabel, m_prefixLabel, m_actionAfterLabel, m_imageTypeLabel})
        label->setEnabled(enable);
    m_imageTypePopup->setEnabled(enable);
    for (QAbstractButton* button : m_saveNameFormatMatrix->buttons())
        button->setEnabled(enable);
    for (QAbstractButton* button : m_actionAfterReceivedMatrix->buttons())
        button->setEnabled(enable);
    m_saveLocationField->setEnabled(enable);
    m_printReceivedCheckBox->setEnabled(enable);
    m_searchButton->setEnabled(enable);
    m_prefixField->setReadOnly(!enable);
    m_prefixField->setEnabled(enable);
    m_fileNameTextView->setEnabled(enable);
}

bool TMXPCFaxSettingsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_prefixField && event->type() == QEvent::FocusOut)
        prefixEditingDidEnd();
    // The event is passed on, not consumed, so the field still does its own work on losing the
    // focus.
    return TMXFaxPane::eventFilter(watched, event);
}

// Runs when the field loses the focus, not on each change, so the user can clear the prefix and
// type a new one without the default coming back in between.
void TMXPCFaxSettingsView::prefixEditingDidEnd()
{
    if (!prefixText().isEmpty())
        return;
    m_prefixField->setPlainText(kDefaultPrefix);
    refreshPreview();
}

// Collects the controls into the nested form that fillControls reads back: the enabled state
// outside, the details under kFaxSettingKey within. With PDF and a folder per date chosen, the
// details hold FORMAT_PDF and DATE_FOLDER.
QVariantMap TMXPCFaxSettingsView::faxSettingRecord() const
{
    // The prefix can still be empty here if the field has not lost the focus yet.
    const QString prefix = prefixText().isEmpty() ? QString(kDefaultPrefix) : prefixText();
    // checkedId is -1 when no button is checked; qMax turns that into row 0, so the list lookups
    // below stay in range.
    const int folderRow = qMax(0, m_saveNameFormatMatrix->checkedId());
    const int actionRow = qMax(0, m_actionAfterReceivedMatrix->checkedId());
    const QVariantMap setting {{kFaxSaveToKey, m_saveLocationField->text()},
        {kImageTypeKey, "FORMAT_" + selectedImageType()},
        {kPrintFaxKey, m_printReceivedCheckBox->isChecked()}, {kActionAfterKey, kActions.at(actionRow)},
        {kPrefixKey,
            QVariantMap {{kPrefixStringKey, prefix}, {kPrefixTypeKey, kPrefixTypes.at(folderRow)}}}};
    return {{kEnabledKey, qMax(0, m_faxSettingMatrix->checkedId())}, {kFaxSettingKey, setting}};
}

// Sends the settings only; switching reception on or off is left to enableStep, which runs when
// the reply reports success.
void TMXPCFaxSettingsView::saveFaxSettings()
{
    m_commandString.clear();
    const QVariantMap record = faxSettingRecord();
    setSaveButtonEnabled(false);
    TMXServiceReplyRouter& router = TMXShellServices::instance().serviceReplyRouter();
    // Set before sending, so a reply handled during the call already finds its command; a failed
    // send clears it again.
    m_commandString = kChangeFaxSettingCommand;
    // Unanswered, a request is not pending any more: a later reply to another one completes nothing.
    if (router.notifyDeamonIfRunning(kChangeFaxSettingCommand, kFaxSettingKey, record))
        router.startTimeOutThread(this, [this] { m_commandString.clear(); });
    else
        m_commandString.clear();
}

// Second half of a save. If the chosen row already agrees with m_faxStatus, the save is complete
// and the message is shown at once. Otherwise, say with m_faxStatus false and row 1 checked, the
// enable command is sent, and the message and the new m_faxStatus wait for its reply.
void TMXPCFaxSettingsView::enableStep()
{
    const bool on = m_faxSettingMatrix->checkedId() == 1;
    if (on == m_faxStatus) {
        TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kFaxSavedMessage);
        return;
    }
    const QString command = on ? QString(kEnableFax2PCCommand) : QString(kDisableFax2PCCommand);
    TMXServiceReplyRouter& router = TMXShellServices::instance().serviceReplyRouter();
    if (!router.notifyDeamonIfRunning(command, {}, {}))
        return;
    m_commandString = command;
    router.startTimeOutThread(this, [this] { m_commandString.clear(); });
}

// Handles a reply according to the command that was pending. A successful reply with no command
// pending runs none of the command steps and only fills the controls, if it carries settings.
void TMXPCFaxSettingsView::updateCurrentSettings(const QVariantMap& data)
{
    TMXFaxPane::updateCurrentSettings(data);
    m_fileNameTextView->show();
    if (data.isEmpty())
        return;
    // A nested reply (the enable answered inside the progress run of the settings change) clears the
    // command, so this handling goes on with what it started with.
    const QString command = m_commandString;
    const QString result = data.value(kResultKey).toString();
    if (result == kResultSuccess) {
        if (command == kEnableFax2PCCommand) {
            TMXFeatureServices::instance().sharedDaemonManager().manageDaemon(
                TMXDaemonManagerControl::kModeServiceEnabled);
            TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kFaxSavedMessage);
            m_faxStatus = true;
        } else if (command == kDisableFax2PCCommand) {
            TMXFeatureServices::instance().sharedDaemonManager().queryDaemon(
                TMXDaemonManagerControl::kModeServiceDisabled);
            TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kFaxSavedMessage);
            m_faxStatus = false;
        } else if (command == kChangeFaxSettingCommand) {
            // Must come before enableStep, which may store the enable or disable command as the
            // next one pending; clearing afterwards would lose it.
            m_commandString.clear();
            enableStep();
        }
        if (data.contains(kFaxSettingKey)) {
            fillControls(data);
            startFaxStatusWorker();
        }
    } else if (result == kResultFail) {
        QString message;
        // With the name of the registered user in the reply, the message names him in place of
        // XXX; without it, a general conflict message is shown.
        if (data.contains(kRegiByKey)) {
            message = BundleStrings::localizedStringForKey(
                Bundle::main(), TMXScanFaxTexts::kFaxConflictWithUserMessage);
            message.replace("XXX", data.value(kRegiByKey).toString());
        } else {
            message = TMXShellServices::translated(TMXScanFaxTexts::kFaxConflictMessage);
        }
        TMXShellServices::runTMXAlertPanelWithMessage(message);
        // The pane falls back to Disable. Checking the row from code does not emit idClicked, so
        // the controls have to be locked separately.
        selectRow(m_faxSettingMatrix, 0);
        enableControls(false);
    }
    // Clears only the command this call started with. After a settings change, an enable command
    // stored by enableStep differs from it and stays pending.
    if (m_commandString == command)
        m_commandString.clear();
}

// Shows a reply's settings without marking them as edits. m_fillingControls is set for the whole
// run, so an early return added here must reset it, or typing a prefix would no longer enable
// Save.
void TMXPCFaxSettingsView::fillControls(const QVariantMap& data)
{
    m_fillingControls = true;
    // Remembered because the list is rebuilt below; a reply without detailed settings then keeps
    // the present type.
    const QString selectedType = m_imageTypePopup->identifierOfSelectedItem();
    m_imageTypePopup->removeAllItems();
    for (const QString& type : kImageTypes)
        m_imageTypePopup->addItemWithIdentifier(type, TMXShellServices::translated(type));
    m_imageTypePopup->selectItemWithIdentifier(selectedType);
    // Empties the status line, so the old status does not stay beside new settings while the next
    // one is being read.
    m_faxStatusLabelView->createTextWithTwoTitle({}, {}, 12);
    m_currentPrinterSettingsDict = data;
    // The same key occurs twice: the outer value holds the enabled state, and its own
    // kFaxSettingKey entry, if present, holds the details.
    const QVariantMap reply = data.value(kFaxSettingKey).toMap();
    m_faxStatus = reply.value(kEnabledKey).toBool();
    selectRow(m_faxSettingMatrix, m_faxStatus ? 1 : 0);
    enableControls(m_faxStatus);
    if (reply.contains(kFaxSettingKey)) {
        const QVariantMap setting = reply.value(kFaxSettingKey).toMap();
        const bool multiForward
            = TMXPaneSupport::getXMLDictionaryForPath(TMXFeature::kMultiForwardSupportPath, m_capXMLData)
                  .has_value();
        // On a device with multi-forward support the box is both hidden and cleared, so a later
        // save sends false and not a choice the user cannot see.
        m_printReceivedCheckBox->setChecked(!multiForward && setting.value(kPrintFaxKey).toBool());
        m_printReceivedCheckBox->setVisible(!multiForward);
        const QString saveTo = setting.value(kFaxSaveToKey).toString();
        m_saveLocationField->setText(isBlank(saveTo) ? QDir::cleanPath(UserFolders::documents()) : saveTo);
        const QString action = setting.value(kActionAfterKey).toString();
        // A blank action keeps the present row, while an unknown one has index -1 and becomes row
        // 0.
        if (!isBlank(action))
            selectRow(m_actionAfterReceivedMatrix, qMax(0, kActions.indexOf(action)));
        const QString imageType = setting.value(kImageTypeKey).toString();
        const QStringList parts = imageType.split('_');
        QString identifier = imageType;
        // FORMAT_PDF splits into two parts, and the second, PDF, is the popup's identifier. A
        // value of any other shape is tried whole, after the first entry has been selected.
        if (parts.size() == 2) {
            identifier = parts.at(1);
        } else {
            m_imageTypePopup->setCurrentIndex(0);
        }
        m_imageTypePopup->selectItemWithIdentifier(identifier);
        const QVariantMap prefix = setting.value(kPrefixKey).toMap();
        const QString prefixString = prefix.value(kPrefixStringKey).toString();
        m_prefixField->setPlainText(isBlank(prefixString) ? QString(kDefaultPrefix) : prefixString);
        selectRow(
            m_saveNameFormatMatrix, qMax(0, kPrefixTypes.indexOf(prefix.value(kPrefixTypeKey).toString())));
    }
    refreshPreview();
    // Comes after all the changes above: the controls now show what the service reported, so there
    // is nothing to save.
    setSaveButtonEnabled(false);
    m_fillingControls = false;
}

// Reads the device's fax status apart from the settings. The first function holds only copied
// values, with no pointer to the pane or the printer; the second receives the status and is the
// one that touches the label.
void TMXPCFaxSettingsView::startFaxStatusWorker()
{
    const auto printer = TMXPaneSupport::selectedPrinter();
    if (!printer || !printer->printerInfo())
        return;
    const QString address = printer->printerInfo()->primaryIPAddress();
    const int vendorID = printer->printerInfo()->VID();
    const int productID = printer->printerInfo()->PID();
    const QString serial = printer->printerInfo()->serialNumber();
    m_faxStatusRead.start(
        this,
        [address, vendorID, productID, serial] {
            QString status;
            if (address == TMX::kUSBPortAddress) {
                // An id of -1 means there is no device to ask over USB; the status then stays
                // blank and ends up as unknown.
                if (vendorID != -1 && productID != -1)
                    status = TMXUSBIOManager::getScanAndFaxStatus(vendorID, productID, {}, false, serial);
            } else {
                // A network device is found by its address alone, so both USB ids are passed as 0.
                status = TMXUSBIOManager::getScanAndFaxStatus(0, 0, address, false);
            }
            if (isBlank(status))
                status = TMX::kStatusUnknown;
            return status;
        },
        [this](const QString& status) {
            m_faxStatusLabelView->createTextWithTwoTitle(TMXShellServices::translated("Fax Status", " :"),
                TMXShellServices::translated(status), 12);
        });
}
