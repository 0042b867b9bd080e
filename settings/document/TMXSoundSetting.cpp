/*
 * Builds the sound settings from one uniquely named child element, turning each of its known
 * children that exists into a check box or combo box and leaving the pointer null for one that
 * does not.
 */
#include "settings/document/TMXSoundSetting.h"

#include "settings/document/TMXCheckBox.h"
#include "settings/document/TMXComboBox.h"
#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXSoundSetting> TMXSoundSetting::createFromElement(
    const TMXXMLElement& element, const QString& childName)
{
    const TMXXMLElement::Children matches = element.childElements(childName);
    // The size counts every child of that name, so two matches give null just as none does.
    if (matches.size() != 1)
        return nullptr;
    const TMXXMLElement source = matches.first();
    auto setting = TMXModelObjects::make<TMXSoundSetting>();
    // Of several children with one name the first is taken, so duplicates at this level do not
    // refuse the whole setting.
    const auto checkBox = [&](const QString& name) {
        const TMXXMLElement child = source.firstChildElement(name);
        return child.isNull() ? nullptr : TMXCheckBox::createFromElement(child, name);
    };
    const auto comboBox = [&](const QString& name) {
        const TMXXMLElement child = source.firstChildElement(name);
        return child.isNull() ? nullptr : TMXComboBox::createFromElement(child, name);
    };
    setting->m_keySound = checkBox(kKeySound);
    setting->m_alarmSound = checkBox(kAlarmSound);
    setting->m_speaker = comboBox(kSoundSetupSpeaker);
    setting->m_ringer = comboBox(kSoundSetupRinger);
    return setting;
}
