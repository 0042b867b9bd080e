/*
 * Builds one settings row from a button description, with a label, a push button and optional help
 * texts, and decides what a click does. The constructor creates the help controls first, because
 * the row's height and the positions of the other parts depend on them. A click goes by the
 * control's name to a launch, a value-change notice or the settings page, and otherwise sends a
 * button-press document to the selected printer. showAlertAndSave() reaches that same sending step
 * after a confirmed question.
 */
#include "settings/TMXButtonControl.h"

#include "settings/TMXDeviceSettingsView.h"
#include "settings/TMXHelpControl.h"
#include "settings/TMXSettingLabel.h"
#include "settings/TMXSettingXML.h"
#include "settings/document/TMXSettingsConstants.h"

#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXTextMetrics.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXModelInfo.h"
#include "model/TMXNetAddress.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "platform/gui/DesktopServices.h"

#include <QPushButton>
#include <QUrl>

using namespace TMXSettings;

TMXButtonControl* TMXButtonControl::createControl(
    const std::shared_ptr<TMXButtonType>& buttonType, int xIndentPosition)
{
    // Callers have to expect null, both for a missing description and for an unsupported button.
    if (!buttonType || !buttonType->isSupported())
        return nullptr;
    return new TMXButtonControl(buttonType, xIndentPosition);
}

TMXButtonControl::TMXButtonControl(const std::shared_ptr<TMXButtonType>& buttonType, int xIndentPosition)
    : m_buttonType(buttonType), m_buttonState(TMXSettings::kNotClicked)
{
    for (const auto& help : buttonType->children())
        m_viewArray.append(TMXHelpControl::createControl(help));
    const int height = getHeightOfView();
    setFrameSize(800, height);

    // A deeper indent shortens the label by the same amount, so buttons line up in one column once
    // the row itself is shifted by its indent.
    const int labelWidth = 285 - xIndentPosition;
    m_label = new TMXSettingLabel(TMXSettingLabel::captionFor(buttonType->displayString()));
    addSubview(m_label, QRectF(0, height - 22, labelWidth, 18));

    m_button = new QPushButton(TMXShellServices::translated(buttonType->labelText()));
    m_button->setObjectName(buttonType->controlName());
    qreal buttonWidth = 215;
    const int required = TMXTextMetrics::getRequiredWidthOf(m_button->text(), m_button->font());
    // Text up to 185 wide fits the standard 215; wider text gets 50 extra, so 200 makes the button
    // 250 wide.
    if (required > 185)
        buttonWidth = required + 50;
    addSubview(m_button, QRectF(labelWidth, height - 28, buttonWidth, 32));
    connect(m_button, &QPushButton::clicked, this, [this] { buttonClicked(); });

    // Filling from y = 5 in reverse gives the first help text the highest y, next to the button.
    // With heights 14 and 20 the row is 69 high: the second text takes 5 to 25, the first 25 to
    // 39, and the button starts at 41.
    int y = 5;
    for (auto it = m_viewArray.rbegin(); it != m_viewArray.rend(); ++it) {
        addSubview(*it, QRectF(labelWidth + 2, y, (*it)->width(), (*it)->height()));
        y += (*it)->height();
    }
}

int TMXButtonControl::getHeightOfView() const
{
    int height = 32;
    for (const TMXHelpControl* help : m_viewArray)
        height += help->height();
    return m_buttonType->children().isEmpty() ? height : height + 3;
}

void TMXButtonControl::setEnabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

bool TMXButtonControl::isEnabled() const
{
    return m_button->isEnabled();
}

void TMXButtonControl::setHidden(bool hidden)
{
    m_label->setHidden(hidden);
    m_button->setHidden(hidden);
}

void TMXButtonControl::buttonClicked()
{
    // Set before the branches and reset after them, so the state is kClicked while
    // postValueChanged() runs.
    m_buttonState = TMXSettings::kClicked;
    const QString name = m_buttonType->controlName();
    TMXDeviceSettingsView* page = TMXDeviceSettingsView::sharedSettingsView();
    if (name == kAirvell) {
        launchAirvell();
    } else if (name == kNetworkSettingClear || name == kSecureFaxPrint) {
        postValueChanged();
    } else if (name == kStorageInformation) {
        if (page)
            page->handleStorageInformationButton();
    } else if (name == kFontAndMacro) {
        if (page)
            page->handleFontAndMacroInformationButton(QString());
    } else if (name == kFontAndForm) {
        if (page)
            page->handleFontAndFormInformationButton(QString());
    } else {
        // Names without a branch of their own end here, so a new button that must not send a press
        // needs a branch above.
        sendXMLToPrinter();
    }
    m_buttonState = TMXSettings::kNotClicked;
}

void TMXButtonControl::sendXMLToPrinter()
{
    // The document carries the node name, not the control name that buttonClicked() compares; an
    // empty one sends nothing.
    const QString name = m_buttonType->getNodeName();
    if (name.isEmpty())
        return;
    TMXSettingXML::saveTMXXMLForPrinter(
        TMXDataModel::sharedDataModel().selectedPrinter(), TMXSettingXML::buttonPressDocument(name));
}

void TMXButtonControl::showAlertAndSave(const QVariantMap& attributes)
{
    const QString type = attributes.value(QStringLiteral("ButtonType")).toString();
    QString defaultButton;
    QString alternateButton;
    QString otherButton;
    // With three buttons No moves to the third place and Cancel takes the second. An unknown type
    // leaves all three captions empty.
    if (type == QLatin1String("OK")) {
        defaultButton = QStringLiteral("Ok");
    } else if (type == QLatin1String("OKCANCEL")) {
        defaultButton = QStringLiteral("Ok");
        alternateButton = QStringLiteral("Cancel");
    } else if (type == QLatin1String("YESNO")) {
        defaultButton = QStringLiteral("Yes");
        alternateButton = QStringLiteral("No");
    } else if (type == QLatin1String("YESNOCANCEL")) {
        defaultButton = QStringLiteral("Yes");
        alternateButton = QStringLiteral("Cancel");
        otherButton = QStringLiteral("No");
    }
    // A missing title stays empty rather than becoming the application's name.
    QString title = attributes.value(QStringLiteral("TITLE")).toString();
    if (title.isNull())
        title = QStringLiteral("");
    const int answer = TMXShellServices::runTMXAlertPanelWithTitle(title,
        attributes.value(QStringLiteral("CONTENTS")).toString(), defaultButton, alternateButton, otherButton,
        QString());
    // Ok and Yes sit in the default place, so Cancel and No end without sending.
    if (answer == DesktopServices::kDefaultButton)
        sendXMLToPrinter();
}

void TMXButtonControl::launchAirvell()
{
    const auto printer = TMXPrinterList::sharedPrinterList().selectedPrinter();
    if (!printer || !printer->printerInfo())
        return;
    const TMXPrinterInfo& info = *printer->printerInfo();
    // A printer without a device configuration takes the network route below. The launched program
    // gets PID before VID, both as decimal text.
    if (printer->deviceConfig() && printer->deviceConfig()->isUSB()) {
        DesktopServices::instance().launchProgram(
            TMXModelInfo::getApplicationPath() + QStringLiteral("Airvell.app/Contents/MacOS/Airvell"),
            {QString::number(info.PID()), QString::number(info.VID()), QStringLiteral("SkipSearch")});
        return;
    }
    // Only a real address opens; anything else would give the browser an address of the device's choosing.
    const QString address = info.primaryIPAddress();
    if (TMXNetAddress::isNetworkAddress(address))
        DesktopServices::instance().openUrl(QUrl(TMXNetAddress::httpURL(address, QStringLiteral("/"))));
}
