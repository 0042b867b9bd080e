/*
 * Turns Scan to PC on or off for the selected printer by trading commands and replies with the
 * background service, and shows the outcome on the scan pane. A save either stores the record at
 * once, when the chosen state is already the known one, or sends a command and waits. The command
 * being waited for sits in m_commandString, and the reply handler uses it to decide what the
 * answer completes; a timeout drops it. m_scanStatus holds the last known state, and the radio
 * buttons are set back to it when an attempt is refused, cancelled or left unanswered. On a
 * network printer the first enable waits for a scan ID exchange.
 */
#include "features/TMXScanServiceExchange.h"

#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXServiceRequest.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "app/shell/TMXStatusLabelView.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXPCScanSettingsView.h"
#include "features/TMXScanFaxTexts.h"
#include "features/TMXScanIDController.h"
#include "features/TMXScanProfiles.h"
#include "features/TMXScanSupport.h"
#include "model/TMXConstants.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXUSBIOManager.h"
#include "platform/core/DistributedNotificationCenter.h"
#include "platform/gui/DesktopServices.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

using namespace TMXShell;
using namespace TMXScan;

namespace {

// The marker is replaced after tx() has handled the message, so tx() receives the constant text
// and not one that differs per user. Each occurrence of the marker is replaced.
QString withUser(const QString& message, const QString& user)
{
    return tx(message).replace(TMXScanFaxTexts::kUserMarker, user);
}

} // namespace

TMXScanServiceExchange::TMXScanServiceExchange(TMXPCScanSettingsView& pane)
    : m_pane(pane), m_scanIDController(std::make_unique<TMXScanIDController>(&pane))
{
    createControls(&pane);
}

// Defined here, where the header of TMXScanIDController is included, because destroying the object
// that make_unique created needs the complete type.
TMXScanServiceExchange::~TMXScanServiceExchange() = default;

void TMXScanServiceExchange::createControls(QWidget* pane)
{
    m_scanActivationLabel
        = TMXPaneSupport::label(pane, "scanActivationLabel", tx("Scan to PC", " :"), {20, 588, 150, 20});
    m_scanActivationMatrix = new QButtonGroup(pane);
    m_scanActivationMatrix->setObjectName("scanActivationMatrix");
    m_scanEnabledCell = new QRadioButton(tx("Enable"), pane);
    TMXPaneSupport::place(m_scanEnabledCell, "scanEnabledCell", {180, 587, 120, 22});
    m_scanDisabledCell = new QRadioButton(tx("Disable"), pane);
    TMXPaneSupport::place(m_scanDisabledCell, "scanDisabledCell", {310, 587, 120, 22});
    // The tags become the group's button ids, which is why checkedId() can be compared with
    // kActivationEnabledTag elsewhere.
    m_scanActivationMatrix->addButton(m_scanEnabledCell, kActivationEnabledTag);
    m_scanActivationMatrix->addButton(m_scanDisabledCell, kActivationDisabledTag);
    m_scanDisabledCell->setChecked(true);
    // idClicked comes from clicks and not from setChecked(), so setting the activation in code
    // leaves the Save button as it is.
    connect(m_scanActivationMatrix, &QButtonGroup::idClicked, this,
        [this](int) { m_pane.setSaveButtonEnabled(true); });
    m_scanIDlabelView = make<TMXStatusLabelView>(pane, "scanIDlabelView", {440, 556, 330, 22});
    m_editScanIDButton = button(pane, "editScanIDButton", "Edit", {780, 553, 90, 28});
    connect(m_editScanIDButton, &QPushButton::clicked, this, [this] { editScanIDInformation(); });
    // Whether this button is hidden also serves as state: saveUserSettings() takes a hidden button
    // on a network printer to mean that an ID must be asked for before enabling. isHidden()
    // reports the button's own setting, so a pane that is itself not on screen does not disturb
    // the test.
    m_editScanIDButton->hide();
    m_statusLabelView = make<TMXStatusLabelView>(pane, "statusLabelView", {440, 586, 430, 22});
}

// Empties the displayed value alone; the ID and PIN held by the scan ID controller stay, unlike in
// resetUserDetails().
void TMXScanServiceExchange::clearScanID()
{
    m_scanIDlabelView->setValueFieldValue({});
}

// Forgets a command still waiting before it starts, so a late reply to an earlier save finds no
// command to complete. From there it takes one of three ways: store the record without the
// service, ask for a scan ID first, or send the activation directly.
void TMXScanServiceExchange::saveUserSettings()
{
    m_commandString.clear();
    m_enableAfterScanID = false;
    // With no button checked, checkedId() is -1, which counts as disable.
    const int tag = m_scanActivationMatrix->checkedId() == kActivationEnabledTag ? 1 : 0;
    if (tag == 0)
        resetUserDetails();
    // True when the choice equals the known state. Enable chosen (tag 1) with m_scanStatus true
    // gives true == true, so the record is just stored; Enable with m_scanStatus false gives true
    // == false, and the service has to be told.
    if ((tag == 1) == m_scanStatus) {
        // Nothing was stored when the file could not be written: Save stays for another try.
        if (!m_pane.saveScanSettingDictionary()) {
            TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kScanNotStoredMessage);
            return;
        }
        TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kScanSavedMessage);
        m_pane.setSaveButtonEnabled(false);
        return;
    }
    const QString command = tag == 1 ? QString(kEnableScan2PCCommand) : QString(kDisableScan2PCCommand);
    TMXShellServices& services = TMXShellServices::instance();
    // Checked before anything is marked as pending, so leaving here starts no wait and does not
    // touch the Save button.
    if (!TMXFeatureServices::instance().sharedDaemonManager().checkIfDaemonRunning()) {
        services.serviceReplyRouter().showCommunicationError();
        return;
    }
    if (command == kEnableScan2PCCommand && !TMXPaneSupport::isUSBPrinter()
        && m_editScanIDButton->isHidden()) {
        // The scan ID goes first, and the enable once the service has answered it: an answer is never
        // taken for the other's. A cancelled dialog sends nothing.
        if (showScanIDWhenEnabled()) {
            m_enableAfterScanID = true;
            m_pane.setSaveButtonEnabled(false);
        }
        return;
    }
    sendActivation(command);
}

// The command is kept before it is sent, so the reply handler can recognise the answer however
// early it arrives. The timeout ends the wait through replyUnanswered() if none comes.
void TMXScanServiceExchange::sendActivation(const QString& command)
{
    m_commandString = command;
    TMXShellServices& services = TMXShellServices::instance();
    services.notifyDeamon(command, {}, {});
    services.serviceReplyRouter().startTimeOutThread(&m_pane, [this] { replyUnanswered(); });
    m_pane.setSaveButtonEnabled(false);
}

// The flag is read and cleared in one step, so one save leads to at most one enable. After an ID
// change that no enable was waiting for, the flag is false and nothing is sent.
void TMXScanServiceExchange::scanIDChangeAnswered()
{
    if (std::exchange(m_enableAfterScanID, false))
        sendActivation(kEnableScan2PCCommand);
}

void TMXScanServiceExchange::replyUnanswered()
{
    // Both are tested because m_commandString is empty while an enable waits for the scan ID
    // answer; the flag is then the sole sign of a pending save. With neither set, the timeout has
    // nothing to undo.
    if (m_commandString.isEmpty() && !m_enableAfterScanID)
        return;
    // Nothing is pending any more, so a later reply to another request completes nothing here; the
    // activation shows the known state again.
    m_commandString.clear();
    m_enableAfterScanID = false;
    updateScanActivationMatrix(m_scanStatus);
}

// Returns false when the dialog was cancelled, which m_scanUpdate tells by the value 2 once the
// window call returns. It is set to 0 first so that a 2 left from an earlier dialog is not read as
// a new cancel. The old ID and PIN are emptied too, so the dialog starts without them.
bool TMXScanServiceExchange::showScanIDWhenEnabled()
{
    m_scanUpdate = 0;
    m_scanIDController->setUserID({});
    m_scanIDController->setPassword({});
    m_scanIDController->showScanIDWindow();
    if (m_scanUpdate != 2)
        return true;
    m_scanEnabledCell->setChecked(true);
    updateScanViewWithDetails(m_currentPrinterSettingDict.value(kScanSettingKey).toMap());
    return false;
}

void TMXScanServiceExchange::resetUserDetails()
{
    m_scanIDController->setUserID({});
    m_scanIDController->setPassword({});
    m_scanIDlabelView->setValueFieldValue({});
}

// Handles a reply in the light of the command kept in m_commandString. An empty reply is ignored
// and leaves that command pending; a result that is neither success nor failure just ends the
// wait.
void TMXScanServiceExchange::updateCurrentSettings(const QVariantMap& data)
{
    if (data.isEmpty())
        return;
    TMXDaemonManagerControl& daemonManager = TMXFeatureServices::instance().sharedDaemonManager();
    // A copy, because handling a refusal can put the overwrite command into m_commandString. The
    // comparison at the end then sees the enable against the overwrite, finds them different and
    // leaves the overwrite pending.
    const QString command = m_commandString;
    const QString result = data.value(kResultKey).toString();
    if (result == kResultSuccess) {
        if (command == kEnableScan2PCCommand || command == kDisableScan2PCCommand
            || command == kOverwriteScan2PCCommand) {
            if (command != kOverwriteScan2PCCommand)
                TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kScanSavedMessage);
            // An overwrite counts as an enable, since it registers this computer in place of
            // another: enable and overwrite give true, disable gives false.
            m_scanStatus = command != kDisableScan2PCCommand;
            if (m_scanStatus) {
                daemonManager.manageDaemon(TMXDaemonManagerControl::kModeServiceEnabled);
            } else {
                daemonManager.queryDaemon(TMXDaemonManagerControl::kModeServiceDisabled);
                updateScanIDInformation({}, {});
            }
            // The record is stored after the service has accepted the command, so a refused enable
            // or disable does not reach the preference file from here.
            if (!m_pane.saveScanSettingDictionary())
                TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kScanNotStoredMessage);
        }
        // Runs whichever command is pending, even none, so a reply that carries settings also
        // refreshes the pane. What it says about the state replaces the value set from the command
        // above.
        if (data.size() > 1 && data.contains(kScanSettingKey)) {
            const QVariantMap setting = data.value(kScanSettingKey).toMap();
            if (m_pane.isSelectedPrinterIsLEDModel()) {
                const QVariantMap disableState = setting.value(kDisableStateKey).toMap();
                if (!setting.isEmpty() && !disableState.isEmpty()) {
                    // On an LED model a true disable state means another user holds the function:
                    // with the value true and the ID "user7", the status becomes false and the
                    // alert names user7. With a false value the enabled entry decides. If the
                    // settings carry no disable state, m_scanStatus keeps its value.
                    if (disableState.value(kValueKey).toBool()) {
                        m_scanStatus = false;
                        TMXShellServices::runTMXAlertPanelWithTitle({},
                            withUser(TMXScanFaxTexts::kScanUsedByOtherMessage,
                                disableState.value(kIDKey).toString()),
                            "OK", {}, {}, {});
                    } else {
                        m_scanStatus = setting.value(kEnabledKey).toBool();
                    }
                }
            } else {
                m_scanStatus = setting.value(kEnabledKey).toBool();
            }
            m_currentPrinterSettingDict = setting;
            // Has to come before updateScanIDText(), which looks at the checked button to decide
            // whether the scan ID is shown or cleared.
            updateScanActivationMatrix(m_scanStatus);
            m_pane.profiles().selectDefaultProfile();
            updateScanIDText(setting);
        }
    } else if (result == kResultFail) {
        const QString reason = data.value(kReasonKey).toString();
        if (m_pane.isSelectedPrinterIsLEDModel()) {
            if (command == kOverwriteScan2PCCommand) {
                TMXShellServices::runTMXAlertPanelWithMessage(reason == kReasonDuplicatedID
                        ? QString(kDuplicateScanIDMessage)
                        : QString(TMXScanFaxTexts::kScanFailedMessage));
            } else if (command == kEnableScan2PCCommand && reason == kReasonRegisteredBy) {
                const int answer = TMXShellServices::runTMXAlertPanelWithTitle({},
                    withUser(TMXScanFaxTexts::kScanRegisteredByMessage, data.value(kRegiByKey).toString()),
                    "No", "Use this device", {}, {});
                // "Use this device" is the second label, reported as the alternate button; any
                // other answer leaves the existing registration alone.
                if (answer == DesktopServices::kAlternateButton)
                    sendOverwriteNotificationToDaemon();
            } else if (reason == kReasonDuplicatedID) {
                TMXShellServices::runTMXAlertPanelWithMessage(kDuplicateScanIDMessage);
            }
        } else if (reason == kReasonDuplicatedID) {
            TMXShellServices::runTMXAlertPanelWithMessage(kDuplicateScanIDMessage);
        } else if (reason == kReasonRegiFull) {
            TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kScanRegiFullMessage);
        } else {
            TMXShellServices::runTMXAlertPanelWithMessage(TMXScanFaxTexts::kScanFailedMessage);
        }
        m_scanEnabledCell->setChecked(true);
        updateScanViewWithDetails(m_currentPrinterSettingDict.value(kScanSettingKey).toMap());
    }
    // An overwrite sent from this handling stays pending for its own reply.
    if (m_commandString == command)
        m_commandString.clear();
}

// Asks the service to register this computer in place of the user who holds the printer. It posts
// the notification itself instead of going through sendActivation(), and starts its own timeout.
void TMXScanServiceExchange::sendOverwriteNotificationToDaemon()
{
    m_commandString = kOverwriteScan2PCCommand;
    // The ID is read now because the caller goes on to refresh the view, and with m_scanStatus
    // false that refresh empties the controller's ID. The password is sent as an empty string.
    const QVariantMap data {{kPrinterNameKey, TMXPaneSupport::selectedPrinterName()},
        {kIDKey, m_scanIDController->userID()}, {kPasswordKey, QString("")}};
    DistributedNotificationCenter::defaultCenter().postNotificationName(kDev2PCNotificationCenter, QString(),
        {{kCommandKey, QString(kOverwriteScan2PCCommand)}, {kDataKey, data}});
    // Sent while the enable's refusal is handled, the overwrite is not kept as a command of its own: its
    // answer comes here because the enable's command is still kept. The router emptied that before this
    // pane heard the refusal, so it is kept again.
    TMXServiceRequest::setKeptCommand(kEnableScan2PCCommand);
    TMXShellServices::instance().serviceReplyRouter().startTimeOutThread(
        &m_pane, [this] { replyUnanswered(); });
}

void TMXScanServiceExchange::updateScanActivationMatrix(bool enabled)
{
    (enabled ? m_scanEnabledCell : m_scanDisabledCell)->setChecked(true);
}

// Both paths set the activation from m_scanStatus, so a button the caller checked just before does
// not last. With settings present, the first record of their list is what the pane shows; an empty
// list leaves the shown record alone.
void TMXScanServiceExchange::updateScanViewWithDetails(const QVariantMap& settings)
{
    m_pane.showBasicTab();
    if (settings.isEmpty()) {
        // Nothing kept to show again: the activation returns to the known state and the shown record stays.
        m_currentPrinterSettingDict.clear();
        updateScanActivationMatrix(m_scanStatus);
        updateScanIDInformation({}, {});
        return;
    }
    m_currentPrinterSettingDict = settings;
    updateScanActivationMatrix(m_scanStatus);
    updateScanIDText(settings);
    const QVariantList list = settings.value(kSettingListKey).toList();
    if (!list.isEmpty())
        m_pane.updateWithCurrentSettings(list.first().toMap());
}

void TMXScanServiceExchange::updateScanIDText(const QVariantMap& settings)
{
    updateScanIDInformation(settings, {});
    const auto printer = TMXPaneSupport::selectedPrinter();
    const QString address
        = printer && printer->printerInfo() ? printer->printerInfo()->primaryIPAddress() : QString();
    const int vendorID = printer && printer->printerInfo() ? printer->printerInfo()->VID() : -1;
    const int productID = printer && printer->printerInfo() ? printer->printerInfo()->PID() : -1;
    const QString serial
        = printer && printer->printerInfo() ? printer->printerInfo()->serialNumber() : QString();
    // The address, IDs and serial number are copied beforehand, so the first function uses neither
    // this object nor the printer. Its result is handed to the second, which fills the status
    // label.
    m_scannerStatusRead.start(
        &m_pane,
        [address, vendorID, productID, serial] {
            QString status;
            // A USB printer is queried by vendor ID, product ID and serial number, a network
            // printer by address with both IDs 0. Without a selected printer the address is empty
            // and the IDs are -1, so no query is made and the status becomes kStatusUnknown.
            if (address == TMX::kUSBPortAddress) {
                if (vendorID != -1 && productID != -1)
                    status = TMXUSBIOManager::getScanAndFaxStatus(vendorID, productID, {}, true, serial);
            } else if (!address.isEmpty()) {
                status = TMXUSBIOManager::getScanAndFaxStatus(0, 0, address, true);
            }
            if (status.trimmed().isEmpty())
                status = TMX::kStatusUnknown;
            return status;
        },
        [this](const QString& status) {
            QString text = tx(status);
            if (text.trimmed().isEmpty())
                text.clear();
            m_statusLabelView->createTextWithTwoTitle(tx("Scanner Status", " :"), text, 12);
        });
}

// Shows or hides the scan ID and keeps the controller in step with it. Empty settings mean that
// the controller's own ID and PIN are used; otherwise they come from the settings.
void TMXScanServiceExchange::updateScanIDInformation(const QVariantMap& settings, const QString& changedID)
{
    const QString title = tx("Scan Id", " :");
    // The test is for null, not empty: passing {} means no change is reported, while QString("")
    // counts as one. The text shown is the controller's ID, not changedID itself.
    if (!changedID.isNull() && !m_editScanIDButton->isHidden()) {
        m_scanIDlabelView->createTextWithTwoTitle(title, m_scanIDController->userID(), 12);
        m_scanIDlabelView->setValueFieldValue(m_scanIDController->userID());
        return;
    }
    const bool fromController = settings.isEmpty();
    QString id = fromController ? m_scanIDController->userID() : settings.value(kIDKey).toString();
    QString password
        = fromController ? m_scanIDController->password() : settings.value(kPasswordKey).toString();
    if (!fromController) {
        // What the service registered is offered, and later sent back, only when it keeps the rules that
        // typing enforces; anything else counts as no ID (or no PIN) for the user to set anew.
        m_scanIDController->updateScanIDandPasswordLength();
        if (!m_scanIDController->isValidScanID(id))
            id.clear();
        if (!TMXScanIDController::isValidPIN(password))
            password.clear();
    }
    // Depends on the activation having been set first. For example, settings with a valid ID that
    // arrive while Disable is checked fall through to the end, where the controller is emptied.
    if (!TMXPaneSupport::isUSBPrinter() && m_scanActivationMatrix->checkedId() == kActivationEnabledTag) {
        m_scanIDlabelView->show();
        m_editScanIDButton->show();
        m_scanIDlabelView->createTextWithTwoTitle(title, id, 12);
        m_scanIDController->setUserID(id);
        m_scanIDController->setPassword(password);
        m_scanIDController->setCurrentScanIDPassword({{kIDKey, id}, {kAcceptedPasswordKey, password}});
        return;
    }
    m_scanIDController->setUserID({});
    m_scanIDController->setPassword({});
    m_scanIDlabelView->hide();
    // Hiding the button makes the next enable on a network printer open the scan ID dialog again.
    m_editScanIDButton->hide();
}

// Opens the dialog with the controller's present ID and PIN left in place, unlike
// showScanIDWhenEnabled(), and without requesting an enable afterwards.
void TMXScanServiceExchange::editScanIDInformation()
{
    m_scanIDController->showScanIDWindow();
}
