/*
 * Shows a check-box setting and carries its state between the box and the document object. Going
 * in, getStateForValue turns a value into ticked or clear; coming out, the entries turn the tick
 * back into a value. The document object changes only in saveValue, so until then resetValues can
 * restore the box from it. A click by the user ends in valueChanged, while setChecked calls from
 * code do not, because they emit no clicked signal.
 */
#include "settings/TMXCheckBoxControl.h"

#include "settings/TMXDeviceSettingsView.h"
#include "settings/TMXSettingLabel.h"
#include "settings/TMXSettingXML.h"
#include "settings/document/TMXSettingsConstants.h"

#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinter.h"

using namespace TMXSettings;

TMXCheckBoxControl* TMXCheckBoxControl::createControl(
    const std::shared_ptr<TMXCheckBox>& checkBox, int xIndentPosition)
{
    return new TMXCheckBoxControl(checkBox, xIndentPosition);
}

TMXCheckBoxControl::TMXCheckBoxControl(const std::shared_ptr<TMXCheckBox>& checkBox, int xIndentPosition)
    : m_checkBox(checkBox)
{
    setFrameSize(500, 35);
    const qreal labelWidth = 285 - xIndentPosition;
    m_label = new TMXSettingLabel(TMXSettingLabel::captionFor(checkBox->displayString()));
    addSubview(m_label, QRectF(0, 13, labelWidth, 18));
    m_checkBoxButton = new TMXInterceptCheckBox;
    m_checkBoxButton->setObjectName(checkBox->controlName());
    // The caption stands beside the box: screen readers say it as the box's name.
    m_checkBoxButton->setAccessibleName(checkBox->displayString());
    m_checkBoxButton->setChecked(checkBox->getStateForValue(checkBox->currentValue()));
    m_checkBoxButton->setAdminRequired(checkBox->adminRequired());
    m_checkBoxButton->setDelegate(this);
    addSubview(m_checkBoxButton, QRectF(int(labelWidth + 5), 11, 22, 22));
    connect(m_checkBoxButton, &QCheckBox::clicked, this, [this] { valueChanged(); });
}

QString TMXCheckBoxControl::currentValue()
{
    const QString word = m_checkBoxButton->isChecked() ? kOn : kOff;
    for (const auto& entry : m_checkBox->checkBoxEntries()) {
        if (entry->entryValue().contains(word))
            return entry->entryValue();
    }
    // Used when no value holds the word. With the entries "1" shown as "Enable" and "0" shown as
    // "Disable", a ticked box finds no "On" in the values, so the "Enable" entry is taken and the
    // result is "1".
    const auto entry = entryShowingState(m_checkBoxButton->isChecked());
    return entry ? entry->entryValue() : QString();
}

std::shared_ptr<TMXCheckBoxEntry> TMXCheckBoxControl::entryShowingState(bool ticked) const
{
    const QString plain = ticked ? kOn : kOff;
    const QString word = ticked ? kEnable : kDisable;
    for (const auto& entry : m_checkBox->checkBoxEntries()) {
        if (entry->entryDisplayString() == plain || entry->entryDisplayString() == word)
            return entry;
    }
    return nullptr;
}

void TMXCheckBoxControl::valueChanged()
{
    if (!m_checkBox->readOnly())
        setIsModified(true);
    // The post goes out for a read-only setting too; only the modified mark is withheld from it.
    postValueChanged();
}

void TMXCheckBoxControl::saveValue()
{
    // When no entry shows the state, the old value stays and is what updateXMLNode writes.
    if (const auto entry = entryShowingState(m_checkBoxButton->isChecked()))
        m_checkBox->setCurrentValue(entry->entryValue());
    m_checkBox->updateXMLNode();
}

void TMXCheckBoxControl::setDefaultValues()
{
    m_checkBoxButton->setChecked(m_checkBox->getStateForValue(m_checkBox->factoryValue()));
    // setChecked does not lead to valueChanged, so the mark and the notice are given here.
    setIsModified(true);
    sendDefaultValueChangeNotification();
}

void TMXCheckBoxControl::setEnabled(bool enabled)
{
    m_checkBoxButton->setEnabled(enabled);
}

void TMXCheckBoxControl::setValuesForControlName(const QString& controlName, const QVariant& values)
{
    const QStringList allowed = values.toStringList();
    // An empty list sets no limit, so the box stays as it is.
    if (controlName != m_checkBox->controlName() || allowed.isEmpty())
        return;
    for (const QString& value : allowed)
        m_checkBoxButton->setChecked(m_checkBox->getStateForValue(value));
}

void TMXCheckBoxControl::resetValues()
{
    // Only the tick goes back to the document's value; the modified mark is not touched here.
    m_checkBoxButton->setChecked(m_checkBox->getStateForValue(m_checkBox->currentValue()));
}

bool TMXCheckBoxControl::isModified()
{
    return !m_checkBox->readOnly() && TMXView::isModified();
}

bool TMXCheckBoxControl::isDirty()
{
    return !m_checkBox->readOnly() && currentValue() != m_checkBox->currentValue();
}

bool TMXCheckBoxControl::buttonShouldChangeState(TMXInterceptCheckBox*)
{
    // The checks run from the nearest to the costliest: a page whose kHideNetworkKey control reads
    // "Off" lets the click through at once, then a user ID already known for the printer does.
    // Only when neither helps is an empty document saved to the printer, and its result decides.
    if (TMXDeviceSettingsView* page = TMXDeviceSettingsView::sharedSettingsView()) {
        if (page->getCurrentValueOfControl(kHideNetworkKey) == kOff)
            return true;
    }
    const auto printer = TMXDataModel::sharedDataModel().selectedPrinter();
    if (!printer)
        return false;
    if (printer->deviceConfig() && !printer->deviceConfig()->userID().isEmpty())
        return true;
    return TMXSettingXML::saveTMXXMLForPrinter(printer, TMXSettingXML::emptyDocument());
}
