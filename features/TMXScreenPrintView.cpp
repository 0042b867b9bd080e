/*
 * Shows the screen-print state as an On/Off pair and sends a command when Save finds it changed.
 * m_currentSelectedRow is the state last confirmed by a reply; the pair shows what the user wants.
 * Save is enabled while the two differ after a click, and that also serves as the mark of unsaved
 * changes. A reply then either confirms the new row or puts the old one back.
 */
#include "features/TMXScreenPrintView.h"

#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellServices.h"
#include "features/TMXPaneSupport.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace TMXShell;

TMXScreenPrintView::TMXScreenPrintView(QWidget* parent) : TMXScreenPrintPane(parent)
{
    TMXPaneSupport::makeWhite(this);
    resize(660, 300);
    m_screenPrintActivationLabel = TMXPaneSupport::label(this, "screenPrintActivationLabel",
        TMXShellServices::translated("Screen Print", " :"), {20, 240, 180, 20});
    m_onButton = new QRadioButton(TMXShellServices::translated("On"), this);
    TMXPaneSupport::place(m_onButton, "screenPrintOnButton", {210, 240, 200, 22});
    m_offButton = new QRadioButton(TMXShellServices::translated("Off"), this);
    TMXPaneSupport::place(m_offButton, "screenPrintOffButton", {210, 212, 200, 22});
    m_screenPrintActivationMatrix = new QButtonGroup(this);
    m_screenPrintActivationMatrix->setObjectName("screenPrintActivationMatrix");
    m_screenPrintActivationMatrix->addButton(m_onButton, kRowOn);
    m_screenPrintActivationMatrix->addButton(m_offButton, kRowOff);
    // Matches the initial m_currentSelectedRow, so the pane starts without a difference to save.
    m_onButton->setChecked(true);
    QObject::connect(m_screenPrintActivationMatrix, &QButtonGroup::idClicked,
        [this](int) { matrixSelectionDidChange(); });
    m_saveButton = new QPushButton(TMXShellServices::translated("Save"), this);
    TMXPaneSupport::place(m_saveButton, "saveButton", {540, 20, 100, 28});
    QObject::connect(m_saveButton, &QPushButton::clicked, [this] { saveSettings(); });
    setSaveButtonEnabled(false);
}

int TMXScreenPrintView::selectedRow() const
{
    return m_screenPrintActivationMatrix->checkedId();
}

// A row without a button is ignored and the selection stays.
void TMXScreenPrintView::selectRow(int row)
{
    if (QAbstractButton* button = m_screenPrintActivationMatrix->button(row))
        button->setChecked(true);
}

void TMXScreenPrintView::setSaveButtonEnabled(bool enabled)
{
    m_saveButton->setEnabled(enabled);
}

// Without unsaved changes the page may change at once; the user is asked only while Save is
// enabled.
bool TMXScreenPrintView::pageChangeShowAlert()
{
    return !m_saveButton->isEnabled() || TMXPaneSupport::askToLeaveUnsaved();
}

// Clicking back to the confirmed row disables Save again, as nothing is left to send.
void TMXScreenPrintView::matrixSelectionDidChange()
{
    setSaveButtonEnabled(selectedRow() != m_currentSelectedRow);
}

// m_currentSelectedRow is left alone here, since the request may be refused;
// checkNotificationState settles it.
void TMXScreenPrintView::saveSettings()
{
    if (selectedRow() != m_currentSelectedRow) {
        notifyScreenPrintMonitor(
            selectedRow() == kRowOn ? QString(kEnableScrPrtCommand) : QString(kDisableScrPrtCommand), {},
            {});
    }
    setSaveButtonEnabled(false);
}

void TMXScreenPrintView::updateWithCurrentSettings(const QVariantMap& data)
{
    TMXScreenPrintPane::updateWithCurrentSettings(data);
    // A failed query changes neither the selection nor the confirmed row. In a successful one, a
    // missing setting reads as false and shows Off.
    if (data.value(kResultKey).toString() != kResultSuccess)
        return;
    const bool enabled = data.value(kScrPrtSettingKey).toMap().value(kEnabledKey).toBool();
    m_currentSelectedRow = enabled ? kRowOn : kRowOff;
    selectRow(m_currentSelectedRow);
}

void TMXScreenPrintView::checkNotificationState(const QVariantMap& data)
{
    TMXScreenPrintPane::checkNotificationState(data);
    if (data.value(kResultKey).toString() == kResultSuccess) {
        m_currentSelectedRow = selectedRow();
        TMXShellServices::runTMXAlertPanelWithMessage("Changed settings are saved to device successfully");
    } else {
        // Back to the confirmed row, so the pane does not show a state that was refused.
        selectRow(m_currentSelectedRow);
    }
}
