/*
 * Shows a combo-box setting as a pop-up and moves values between it and the document object.
 * populateData fills the pop-up with the entries that are not disabled and selects the document's
 * value. A choice by the user marks the view modified and posts notices, but the document object
 * and its XML change only in saveValue. setValuesForControlName narrows the list to the allowed
 * values, and resetValues builds it again from the document's entries.
 */
#include "settings/TMXComboBoxControl.h"

#include "settings/TMXSettingLabel.h"
#include "settings/document/TMXSettingsConstants.h"
#include "settings/document/TMXSettingsNotifications.h"

#include "app/shell/TMXPopUpButton.h"
#include "app/shell/TMXShellServices.h"
#include "platform/core/NotificationCenter.h"

using namespace TMXSettings;

TMXComboBoxControl* TMXComboBoxControl::createControl(
    const std::shared_ptr<TMXComboBox>& comboBox, int xIndentPosition)
{
    return new TMXComboBoxControl(comboBox, xIndentPosition);
}

TMXComboBoxControl::TMXComboBoxControl(const std::shared_ptr<TMXComboBox>& comboBox, int xIndentPosition)
    : m_comboBox(comboBox)
{
    setFrameSize(700, 35);
    const qreal labelWidth = 285 - xIndentPosition;
    m_label = new TMXSettingLabel(TMXSettingLabel::captionFor(comboBox->displayString()));
    addSubview(m_label, QRectF(0, 13, labelWidth, 18));
    m_popUpButton = new TMXPopUpButton;
    m_popUpButton->setObjectName(comboBox->controlName());
    addSubview(m_popUpButton, QRectF(int(labelWidth + 2), 11, 200, 22));
    populateData();
    // activated comes only from a choice by the user, so filling or selecting from code does not
    // reach valueChanged. m_action is looked up at each choice, so setAction works after
    // construction too.
    connect(m_popUpButton, &QComboBox::activated, this, [this] {
        if (m_action)
            m_action();
        else
            valueChanged();
    });
}

QString TMXComboBoxControl::titleOfSelectedItem() const
{
    return m_popUpButton->currentText();
}

void TMXComboBoxControl::addEntry(const TMXComboEntry& entry)
{
    m_popUpButton->addItemWithIdentifier(
        entry.entryValue(), TMXShellServices::translated(entry.entryDisplayString()));
}

void TMXComboBoxControl::selectTitle(const QString& title)
{
    // A title that is no longer in the list leaves the selection alone.
    const int index = m_popUpButton->findText(title, Qt::MatchExactly);
    if (index >= 0)
        m_popUpButton->setCurrentIndex(index);
}

QString TMXComboBoxControl::currentValue()
{
    return m_popUpButton->identifierOfSelectedItem();
}

void TMXComboBoxControl::setCurrentValue(const QString& value)
{
    if (!value.isNull())
        m_popUpButton->selectItemWithIdentifier(value);
}

void TMXComboBoxControl::populateData()
{
    // Without entries the pop-up keeps what it holds instead of being emptied.
    if (m_comboBox->comboEntries().isEmpty())
        return;
    m_popUpButton->removeAllItems();
    for (const auto& entry : m_comboBox->comboEntries()) {
        if (!m_comboBox->isItemDisabled(entry->entryValue()))
            addEntry(*entry);
    }
    if (!m_comboBox->currentValue().isNull())
        m_popUpButton->selectItemWithIdentifier(m_comboBox->currentValue());
}

void TMXComboBoxControl::valueChanged()
{
    setIsModified(true);
    notifyControlForChangedOptionalAttributes();
    postValueChanged();
}

void TMXComboBoxControl::notifyControlForChangedOptionalAttributes()
{
    // The notice carries a plain pointer; the entry still belongs to the combo box's list.
    const auto entry = m_comboBox->getComboEntryForValue(currentValue());
    if (entry && entry->hasOptionalAttributes())
        NotificationCenter::defaultCenter().postNotificationName(
            kComboControlOptionalAttributesNotification, entry.get());
}

void TMXComboBoxControl::saveValue()
{
    // With no value to save, the document object and the XML both keep the old one.
    const QString value = currentValue();
    if (value.isNull())
        return;
    m_comboBox->setCurrentValue(value);
    m_comboBox->updateXMLNode();
}

void TMXComboBoxControl::setDefaultValues()
{
    if (!m_comboBox->factoryValue().isNull())
        m_popUpButton->selectItemWithIdentifier(m_comboBox->factoryValue());
    // The mark and the notice are given even when there is no factory value and the selection
    // stays.
    setIsModified(true);
    sendDefaultValueChangeNotification();
}

void TMXComboBoxControl::setEnabled(bool enabled)
{
    m_popUpButton->setEnabled(enabled);
}

void TMXComboBoxControl::setHidden(bool hidden)
{
    m_label->setHidden(hidden);
    m_popUpButton->setHidden(hidden);
}

void TMXComboBoxControl::setValuesForControlName(const QString& controlName, const QVariant& values)
{
    // An invalid variant sets no limit. A valid but empty list does go on, and leaves the pop-up
    // without items.
    if (controlName != m_comboBox->controlName() || !values.isValid())
        return;
    // The title is kept because removing the items loses the selection.
    const QString selected = titleOfSelectedItem();
    m_popUpButton->removeAllItems();
    // The outer loop runs over the allowed values, so the pop-up takes their order and not the
    // document's. With B, A, C allowed and the entries A and B, it shows B and then A, and C is
    // passed over.
    for (const QString& allowed : values.toStringList()) {
        for (const auto& entry : m_comboBox->comboEntries()) {
            if (entry->entryValue() == allowed && !m_comboBox->isItemDisabled(allowed))
                addEntry(*entry);
        }
    }
    if (!selected.isEmpty())
        selectTitle(selected);
    else if (m_popUpButton->count() > 0)
        m_popUpButton->setCurrentIndex(0);
}

void TMXComboBoxControl::resetValues()
{
    // The choice on screen outlives the rebuild: populateData selects the document's value, and
    // the remembered title is then selected over it.
    const QString selected = titleOfSelectedItem();
    populateData();
    if (!selected.isEmpty())
        selectTitle(selected);
    else if (m_popUpButton->count() > 0)
        m_popUpButton->setCurrentIndex(0);
}

bool TMXComboBoxControl::isDirty()
{
    const QString value = currentValue();
    return value.isNull() || value != m_comboBox->currentValue();
}
