/*
 * Takes a scan ID and an optional PIN from the user, checks them and sends them to the scan
 * service in one command. prepareScanIDWindow() reads the limits, then fills the dialog from the
 * stored pair. Edits in the PIN fields are corrected as they happen, and OK checks both values
 * again before it stores or sends anything. After OK the pair is stored, the command is posted,
 * the dialog closes and the wait for the reply starts, in that order. Cancel leaves the stored
 * pair as it was.
 */
#include "features/TMXScanIDController.h"

#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXTextView.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXPCScanSettingsView.h"
#include "features/TMXPaneSupport.h"
#include "features/TMXScanFaxTexts.h"
#include "features/TMXScanServiceExchange.h"
#include "platform/core/DistributedNotificationCenter.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>

using namespace TMXShell;

namespace {

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

TMXScanIDController::TMXScanIDController(TMXPCScanSettingsView* scanPane) : m_scanPane(scanPane)
{ }

TMXScanIDController::~TMXScanIDController()
{
    // Does nothing if the parent window has already destroyed the dialog, since the QPointer is
    // null by then.
    delete m_scanIDWindow;
}

QDialog* TMXScanIDController::scanIDWindow()
{
    if (!m_scanIDWindow)
        createWindow();
    return m_scanIDWindow;
}

bool TMXScanIDController::isWindowVisible() const
{
    // Asks without creating the dialog, so a controller whose dialog was never opened answers
    // false.
    return m_scanIDWindow && m_scanIDWindow->isVisible();
}

void TMXScanIDController::createWindow()
{
    auto* window = new QDialog(m_scanPane ? m_scanPane->window() : nullptr);
    window->setObjectName("scanIDWindow");
    window->setWindowTitle(TMXShellServices::translated("Scan ID"));
    // The limit stands beside the ID whole, however long its translation: the dialog widens for it.
    const QString limit = "(" + TMXShellServices::translated("Max 15 characters") + ")";
    const int limitWidth = window->fontMetrics().horizontalAdvance(limit) + 4;
    // 345 is where the limit label begins and 20 is the margin after it. A label up to 95 wide
    // keeps the dialog at 460; one of 150 makes it 515.
    const int width = std::max(460, 345 + limitWidth + 20);
    window->setFixedSize(width, 250);
    const auto label = [window](const QString& name, const QString& text, const QRectF& frame) {
        return TMXPaneSupport::label(window, name, text, frame);
    };
    m_registerStringLabel = label("registerStringLabel",
        TMXShellServices::translated("Register the Scan ID used on the device"),
        {20, 215, qreal(width - 40), 20});
    m_scanIDLabel = label("scanIDLabel", TMXShellServices::translated("Scan Id", " :"), {20, 180, 150, 20});
    m_scanIDTextView = new TMXTextView(window);
    m_scanIDTextView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_scanIDTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scanIDTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One line of text: Tab goes on to the next control.
    m_scanIDTextView->setTabChangesFocus(true);
    TMXPaneSupport::place(m_scanIDTextView, "scanIDTextView", {180, 176, 160, 26});
    m_maxCharTextLabel = label("maxCharTextLabel", limit, {345, 180, qreal(limitWidth), 20});
    m_enablePasswordButton = new QCheckBox(TMXShellServices::translated("Use PIN"), window);
    TMXPaneSupport::place(m_enablePasswordButton, "enablePasswordButton", {20, 140, 300, 22});
    // clicked comes from the user and not from setChecked(), which is why prepareScanIDWindow()
    // calls updateControls() itself.
    QObject::connect(m_enablePasswordButton, &QCheckBox::clicked, [this] { enablePassword(); });
    m_passwordLabel = label("passwordLabel", TMXShellServices::translated("PIN", " :"), {20, 108, 150, 20});
    m_scanIDPasswordField = new QLineEdit(window);
    m_scanIDPasswordField->setEchoMode(QLineEdit::Password);
    TMXPaneSupport::place(m_scanIDPasswordField, "scanIDPasswordField", {180, 105, 160, 24});
    m_confirmPasswordLabel = label(
        "confirmPasswordLabel", TMXShellServices::translated("Confirm PIN", " :"), {20, 76, 150, 20});
    m_scanIDConfirmPasswordField = new QLineEdit(window);
    m_scanIDConfirmPasswordField->setEchoMode(QLineEdit::Password);
    TMXPaneSupport::place(m_scanIDConfirmPasswordField, "scanIDConfirmPasswordField", {180, 73, 160, 24});
    // textEdited is not sent for setText(), so the corrections made in controlTextDidChange() do
    // not call it again.
    for (QLineEdit* field : {m_scanIDPasswordField, m_scanIDConfirmPasswordField})
        QObject::connect(field, &QLineEdit::textEdited, [this, field] { controlTextDidChange(field); });
    m_cancelButton = new QPushButton(TMXShellServices::translated("Cancel"), window);
    TMXPaneSupport::place(m_cancelButton, "cancelButton", {qreal(width - 220), 15, 100, 28});
    QObject::connect(m_cancelButton, &QPushButton::clicked, [this] { saveAccountInformation(kCancelTag); });
    m_okButton = new QPushButton(TMXShellServices::translated("OK"), window);
    TMXPaneSupport::place(m_okButton, "okButton", {qreal(width - 115), 15, 100, 28});
    m_okButton->setDefault(true);
    QObject::connect(m_okButton, &QPushButton::clicked, [this] { saveAccountInformation(kOkTag); });
    m_scanIDWindow = window;
}

void TMXScanIDController::prepareScanIDWindow()
{
    scanIDWindow();
    // A value left from an earlier opening would otherwise be put back into a field when the first
    // wrong character is typed.
    m_previousString.clear();
    m_scanIDTextView->setUnallowedCharacters(TMXScanFaxTexts::kScanIDRefusedCharacters);
    // Must run before setLengthLimit(), which takes the limit that this call reads.
    updateScanIDandPasswordLength();
    m_scanIDTextView->setLengthLimit(m_idLengthLimit);
    m_scanIDTextView->setPlainText(userID());
    m_scanIDTextView->setShouldHandleInputSource(true);
    // These models get the PIN part switched off, and the early return skips the filling in of a
    // stored PIN. OK then sends an empty one.
    if (m_scanPane && m_scanPane->isSelectedPrinterIsLEDModel()) {
        m_enablePasswordButton->setChecked(false);
        showPasswordBox(false);
        return;
    }
    showPasswordBox(true);
    if (isBlank(password())) {
        m_enablePasswordButton->setChecked(false);
        clearPasswordFields();
    } else {
        m_scanIDPasswordField->setText(password());
        m_scanIDConfirmPasswordField->setText(password());
        m_previousString = password();
        m_enablePasswordButton->setChecked(true);
    }
    // Comes after showPasswordBox(true), which has enabled both PIN fields; they have to be
    // disabled again when the box is not checked.
    updateControls(m_enablePasswordButton->isChecked());
}

void TMXScanIDController::showScanIDWindow()
{
    prepareScanIDWindow();
    m_scanIDWindow->exec();
}

void TMXScanIDController::updateScanIDandPasswordLength()
{
    if (!m_scanPane)
        return;
    const QVariantMap idLength = TMXPaneSupport::attributesForPath(
        m_scanPane->capXMLData(), TMXFeature::kScan2PCInfoPath + "/MaxUserIDLength");
    // Without the attribute the limit stays as it was. A value that is zero, negative or not a
    // number falls back to the default: "20" gives 20, "abc" reads as 0 and gives 15.
    if (!idLength.isEmpty()) {
        const int limit = idLength.value(TMXShell::kValueKey).toInt();
        m_idLengthLimit = limit > 0 ? limit : kDefaultIDLength;
    }
    // The PIN is 4 digits whatever the device declares.
    m_passwordLength = kPasswordLength;
}

// Switches the whole PIN part, the check box and labels included, whereas updateControls() follows
// the check box and switches the two fields.
void TMXScanIDController::showPasswordBox(bool show)
{
    m_enablePasswordButton->setEnabled(show);
    m_scanIDPasswordField->setEnabled(show);
    m_scanIDConfirmPasswordField->setEnabled(show);
    m_passwordLabel->setEnabled(show);
    m_confirmPasswordLabel->setEnabled(show);
}

void TMXScanIDController::enablePassword()
{
    updateControls(m_enablePasswordButton->isChecked());
}

void TMXScanIDController::updateControls(int state)
{
    m_scanIDPasswordField->setEnabled(state != 0);
    m_scanIDConfirmPasswordField->setEnabled(state != 0);
}

void TMXScanIDController::clearPasswordFields()
{
    m_scanIDPasswordField->clear();
    m_scanIDConfirmPasswordField->clear();
}

bool TMXScanIDController::stringIsNumeric(const QString& text)
{
    // Empty text passes, which lets the user clear a PIN field. Comparing with '0' to '9' refuses
    // the digits of other scripts, which QChar::isDigit() would accept.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= '0' && c <= '9'; });
}

bool TMXScanIDController::isValidScanID(const QString& id) const
{
    // isPrint() also keeps out control characters, such as a line break pasted into the middle of
    // the ID. Blanks at the ends fail here, so callers trim first if they want to allow them.
    const QString refused = TMXScanFaxTexts::kScanIDRefusedCharacters;
    return !id.isEmpty() && id == id.trimmed() && TMXTextView::getStringLength(id) <= m_idLengthLimit
        && std::none_of(id.cbegin(), id.cend(), [&refused](QChar c) { return refused.contains(c) || !c.isPrint(); });
}

bool TMXScanIDController::isValidPIN(const QString& pin)
{
    // "" and "1234" pass; "123" and "12a4" do not. A caller that requires a PIN has to test for
    // empty itself.
    return pin.isEmpty() || (pin.size() == kPasswordLength && stringIsNumeric(pin));
}

void TMXScanIDController::setPreviousString(const QString& text)
{
    if (stringIsNumeric(text))
        m_previousString = text;
}

// Keeps a PIN field to digits and to the length limit by rewriting it after each edit. With "12"
// as the previous text, "12a" goes back to "12". "12345" is cut to "1234", while a pasted "12a45"
// is cut to "12a4", which is not numeric, and so becomes "12" as well.
void TMXScanIDController::controlTextDidChange(QLineEdit* field)
{
    if (field != m_scanIDPasswordField && field != m_scanIDConfirmPasswordField)
        return;
    const QString text = field->text();
    if (stringIsNumeric(text) && text.size() <= m_passwordLength) {
        setPreviousString(text);
        return;
    }
    if (text.size() > m_passwordLength) {
        const QString cut = text.left(m_passwordLength);
        field->setText(stringIsNumeric(cut) ? cut : m_previousString);
        setPreviousString(field->text());
        return;
    }
    // Reached with text that is short enough but holds something other than a digit.
    field->setText(m_previousString);
}

void TMXScanIDController::runScanIDAlert()
{
    QString range = TMXShellServices::translated(TMXScanFaxTexts::kScanIDRangeMessage);
    // The markers are replaced after the translation, so each translated message must contain them
    // unchanged.
    range.replace("^[COUNT]^", QString::number(m_idLengthLimit));
    QString characters = TMXShellServices::translated(TMXScanFaxTexts::kScanIDCharactersMessage);
    characters.replace("^[CONTROL]^", TMXShellServices::translated("Scan Id"));
    characters.replace("^[CHARACTERS]^", TMXScanFaxTexts::kScanIDRefusedCharacters);
    characters.replace("^[LITERAL]^", "characters");
    TMXShellServices::runTMXAlertPanelWithMessage(range + ". " + characters);
}

void TMXScanIDController::saveAccountInformation(int tag)
{
    if (tag != kOkTag) {
        if (m_scanPane)
            m_scanPane->serviceExchange().SetScanUpdate(2);
        endDialog(false);
        return;
    }
    // The text as it stands, wherever it came from (typed, pasted or shown from the service).
    const QString id = TMXTextView::getString(m_scanIDTextView).trimmed();
    // Returning before endDialog() leaves the dialog open with the entry in it, and nothing has
    // been stored yet. The PIN checks below do the same.
    if (!isValidScanID(id)) {
        runScanIDAlert();
        return;
    }
    QString pin;
    // With the box unchecked or disabled the PIN stays empty, so OK also removes a PIN set
    // earlier.
    if (m_enablePasswordButton->isChecked() && m_enablePasswordButton->isEnabled()) {
        const QString first = m_scanIDPasswordField->text();
        const QString second = m_scanIDConfirmPasswordField->text();
        // The first field is tested for empty because isValidPIN() accepts an empty text. An empty
        // second field passes here and is caught by the comparison: "1234" with "" brings the
        // mismatch message, "123" the length message.
        if (first.isEmpty() || !isValidPIN(first) || !isValidPIN(second)) {
            TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kPinLengthMessage);
            return;
        }
        if (first != second) {
            TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kPinMismatchMessage);
            return;
        }
        pin = first;
    }
    // Both values have passed their checks by now, so the stored ID and PIN change together or not
    // at all.
    setUserID(id);
    setPassword(pin);
    // Set before the command is posted, so it is already true when a reply to it comes in.
    gChangeScanIDNotify = true;
    const QVariantMap data {
        {kPrinterNameKey, TMXPaneSupport::selectedPrinterName()}, {kIDKey, id}, {kPasswordKey, pin}};
    DistributedNotificationCenter::defaultCenter().postNotificationName(kDev2PCNotificationCenter, QString(),
        {{kCommandKey, QString(kChangeIDPWCommand)}, {kDataKey, data}});
    endDialog(true);
    std::function<void()> whenUnanswered;
    // The callback holds the pane and not this controller, so the pane has to live until the wait
    // is over. Without a pane the callback stays empty.
    if (m_scanPane)
        whenUnanswered = [pane = m_scanPane] { pane->serviceExchange().replyUnanswered(); };
    TMXShellServices::instance().serviceReplyRouter().startTimeOutThread(m_scanPane, whenUnanswered);
}

void TMXScanIDController::endDialog(bool accepted)
{
    // Cancel may be called when no dialog was ever created, and there is then nothing to close.
    if (!m_scanIDWindow)
        return;
    if (accepted)
        m_scanIDWindow->accept();
    else
        m_scanIDWindow->reject();
    m_scanIDWindow->hide();
}
