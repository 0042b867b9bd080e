/*
 * Runs the device login in one modal dialog that is built on first use and then kept.
 * loadLoginWindow() picks a title and hands over to runLoginWindowWithTitle(), which empties the
 * fields, remembers the printer and blocks in exec() until the dialog closes. Meanwhile login()
 * and cancel() write their result into that printer's device configuration, as nothing is returned
 * to the caller. m_printer is set only during such a run, so the handlers test it before they use
 * it.
 */
#include "app/windows/TMXLogin.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/TMXDeviceSettingsPane.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXSystemFont.h"
#include "app/windows/TMXAdvanceWindowController.h"
#include "app/windows/TMXAppController.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "platform/gui/PaletteColors.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kWindowWidth = 440;
constexpr int kWindowHeight = 250;
constexpr int kLabelX = 20;
constexpr int kLabelWidth = 130;
// Captions end at 20 + 130 = 150, 10 pixels short of the fields, which end at 160 + 260 = 420 and
// so leave the same 20 pixel margin on the right as on the left.
constexpr int kFieldX = 160;
constexpr int kFieldWidth = 260;
constexpr int kRowHeight = 22;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;

template <typename T> T* outlet(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

QLabel* label(QWidget* parent, const char* name, const char* text, int y)
{
    auto* field = outlet(new QLabel(QLatin1String(text), parent), name);
    field->setTextFormat(Qt::PlainText);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setGeometry(kLabelX, y, kLabelWidth, kRowHeight);
    return field;
}

QLabel* value(QWidget* parent, const char* name, int y)
{
    auto* field = outlet(new QLabel(parent), name);
    // These labels show device data; plain text keeps Qt from rendering markup in it, as its
    // automatic format detection could.
    field->setTextFormat(Qt::PlainText);
    field->setGeometry(kFieldX, y, kFieldWidth, kRowHeight);
    return field;
}

QLineEdit* entry(QWidget* parent, const char* name, int y)
{
    auto* field = outlet(new QLineEdit(parent), name);
    // Two pixels taller than a caption; callers pass a y one pixel higher (101 beside 102), which
    // keeps both centred on the same line.
    field->setGeometry(kFieldX, y, kFieldWidth, kRowHeight + 2);
    return field;
}

} // namespace

TMXLogin::TMXLogin() = default;

TMXLogin::~TMXLogin()
{
    // The dialog has no parent widget, so it is freed here, and its child widgets with it.
    delete m_loginWindow;
}

QDialog* TMXLogin::loginWindow()
{
    if (m_loginWindow)
        return m_loginWindow;
    m_loginWindow = outlet(new QDialog, "loginWindow");
    m_loginWindow->setModal(true);
    m_loginWindow->setFont(TMXSystemFont::systemFontOfSize(TMXSystemFont::kDefaultSize));
    m_loginWindow->setFixedSize(kWindowWidth, kWindowHeight);
    m_loginWindow->setWindowTitle(QStringLiteral("Login Window"));
    QDialog* window = m_loginWindow;
    m_messageLabel
        = outlet(new QLabel(QStringLiteral("Enter the login ID and password of the device."), window),
            "messageLabel");
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setGeometry(kLabelX, 14, kWindowWidth - 2 * kLabelX, kRowHeight);
    m_ipAddressLabel = label(window, "ipAddressLabel", "IP Address", 46);
    m_ipAddress = value(window, "ipAddress", 46);
    m_locationLabel = label(window, "locationLabel", "Location", 72);
    m_location = value(window, "location", 72);
    m_loginIDLabel = label(window, "loginIDLabel", "Login ID", 102);
    m_loginID = entry(window, "loginID", 101);
    m_loginPasswordLabel = label(window, "loginPasswordLabel", "Password", 132);
    m_loginPassword = entry(window, "loginPassword", 131);
    m_loginPassword->setEchoMode(QLineEdit::Password);
    m_message = value(window, "message", 162);
    QPalette alert = m_message->palette();
    alert.setColor(QPalette::WindowText, PaletteColors::alertText(alert.color(QPalette::Window)));
    m_message->setPalette(alert);
    m_cancelButton = outlet(new QPushButton(QStringLiteral("Cancel"), window), "cancelButton");
    m_cancelButton->setGeometry(kWindowWidth - 2 * (kButtonWidth + 12), 202, kButtonWidth, kButtonHeight);
    m_loginButton = outlet(new QPushButton(QStringLiteral("Login"), window), "loginButton");
    m_loginButton->setGeometry(kWindowWidth - kButtonWidth - 12, 202, kButtonWidth, kButtonHeight);
    m_loginButton->setDefault(true);
    connect(m_loginButton, &QPushButton::clicked, this, [this] { login(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    // Closing the window is cancelling.
    connect(m_loginWindow, &QDialog::rejected, this, [this] {
        // Escape and the title bar get here without passing through cancel(); after Cancel the
        // same flag is merely set again.
        if (m_printer && m_printer->deviceConfig() && !m_loginWindow->property("accepted").toBool())
            m_printer->deviceConfig()->setIsLoginCancelled(true);
    });
    // textEdited reports typing only, so the clear() calls in login() and setAllTextfields() do
    // not count as a change.
    for (QLineEdit* field : {m_loginID, m_loginPassword})
        connect(field, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    // Last, and once per dialog: the widgets must exist by now, and a second pass would add a
    // second colon to the captions.
    awakeFromNib();
    return m_loginWindow;
}

void TMXLogin::awakeFromNib()
{
    for (QObject* object : std::initializer_list<QObject*> {m_messageLabel, m_ipAddressLabel,
             m_locationLabel, m_loginIDLabel, m_loginPasswordLabel, m_loginButton, m_cancelButton})
        NSObjectLocalizationExtension::localizedStrings(object);
    // The colon goes on after the translation, so that the lookup is made with the bare caption,
    // "Location" rather than "Location :".
    for (QLabel* caption : {m_ipAddressLabel, m_locationLabel, m_loginIDLabel, m_loginPasswordLabel})
        caption->setText(caption->text() + QStringLiteral(" :"));
}

void TMXLogin::loadLoginWindow(TMXPrinter& printer)
{
    const TMXAdvanceWindowController* advanced
        = TMXAdvanceWindowController::existingAdvanceWindowController();
    // Without the null test on mLastVisibleView(), two null pointers would compare equal and pass
    // for the settings page.
    const bool settingsPage = advanced && advanced->mLastVisibleView()
        && advanced->mLastVisibleView() == static_cast<QWidget*>(advanced->mTMXDeviceSettingsView());
    if (settingsPage)
        showLoginWindow(printer);
    else
        showLoginPermissionWindow(printer);
}

void TMXLogin::showLoginWindow(TMXPrinter& printer)
{
    runLoginWindowWithTitle(printer, TMXAppController::translated(QStringLiteral("Device Settings")));
}

void TMXLogin::showLoginPermissionWindow(TMXPrinter& printer)
{
    runLoginWindowWithTitle(printer, TMXAppController::translated(QStringLiteral("Login Window")));
}

void TMXLogin::runLoginWindowWithTitle(TMXPrinter& printer, const QString& title)
{
    QDialog* window = loginWindow();
    m_printer = &printer;
    window->setWindowTitle(title);
    // The dialog is reused, so the mark left by an earlier successful login has to go before the
    // next run.
    window->setProperty("accepted", false);
    setAllTextfields(printer);
    m_loginID->setFocus();
    // Blocks in a nested event loop; the printer is held by address only and must outlive it.
    window->exec();
    // The typed password stays in the device configuration only.
    m_loginPassword->clear();
    m_printer = nullptr;
}

void TMXLogin::setAllTextfields(const TMXPrinter& printer)
{
    setValueForTextField(
        m_ipAddress, printer.printerInfo() ? printer.printerInfo()->primaryIPAddress() : QString());
    // Comes from the shared feature services, not from the printer passed in.
    setValueForTextField(m_location, TMXFeatureServices::instance().deviceSettingLocation());
    m_loginPassword->clear();
    m_loginID->clear();
    setValueForTextField(m_message, QString());
}

void TMXLogin::setValueForTextField(QLabel* field, const QString& value)
{
    field->setText(value.isNull() ? QString() : value);
}

void TMXLogin::login()
{
    if (!m_printer || !m_printer->deviceConfig())
        return;
    TMXDeviceConfig& config = *m_printer->deviceConfig();
    config.setUserID(m_loginID->text());
    config.setUserPassword(m_loginPassword->text());
    // The entries are stored before the advanced window is asked, because isLoginValid() is handed
    // none of them. A refusal empties both fields and leaves the dialog open for another try; with
    // no advanced window there is no check and the login is accepted.
    TMXAdvanceWindowController* advanced = TMXAdvanceWindowController::existingAdvanceWindowController();
    if (advanced && !advanced->isLoginValid()) {
        m_loginID->clear();
        m_loginPassword->clear();
        m_loginID->setFocus();
        m_message->setText(TMXAppController::translated(TMXShell::kInvalidEntryMessage));
        return;
    }
    m_loginWindow->setProperty("accepted", true);
    m_loginWindow->accept();
}

void TMXLogin::cancel()
{
    // Marked before the dialog closes, so the flag already stands when exec() returns.
    if (m_printer && m_printer->deviceConfig())
        m_printer->deviceConfig()->setIsLoginCancelled(true);
    m_loginWindow->reject();
}

void TMXLogin::controlTextDidChange()
{
    m_message->clear();
}
