#pragma once

#include "settings/document/TMXXMLElement.h"

#include <memory>

class TMXCheckBox;
class TMXComboBox;

// The four sound settings of one element: key and alarm sounds (check boxes), speaker and ringer (combo
// boxes).
class TMXSoundSetting
{
public:
    // Read from the one child element of that name; nil when there is not exactly one.
    static std::shared_ptr<TMXSoundSetting> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    const std::shared_ptr<TMXCheckBox>& keySound() const { return m_keySound; }
    const std::shared_ptr<TMXCheckBox>& alarmSound() const { return m_alarmSound; }
    const std::shared_ptr<TMXComboBox>& speaker() const { return m_speaker; }
    const std::shared_ptr<TMXComboBox>& ringer() const { return m_ringer; }

private:
    std::shared_ptr<TMXCheckBox> m_keySound;
    std::shared_ptr<TMXCheckBox> m_alarmSound;
    std::shared_ptr<TMXComboBox> m_speaker;
    std::shared_ptr<TMXComboBox> m_ringer;
};
