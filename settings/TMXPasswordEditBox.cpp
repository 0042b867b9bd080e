/*
 * Holds a password setting read from an XML element and writes its current value back to that
 * element. The limits stay as text here and are converted where they are used.
 */
#include "settings/TMXPasswordEditBox.h"

#include "settings/TMXEditBox.h"
#include "settings/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXPasswordEditBox> TMXPasswordEditBox::createFromElement(
    const TMXXMLElement& element, const QString&)
{
    auto box = std::make_shared<TMXPasswordEditBox>();
    box->assignXMLElement(element);
    return box;
}

// Children are appended without clearing the list, so this expects a newly made object. They are
// kept because the character sets are looked up in them on demand.
void TMXPasswordEditBox::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayString(element.attribute(kSTRING));
    m_currentValue = element.attribute(kCURRENT);
    m_maxValue = element.attribute(kMAX);
    m_minValue = element.attribute(kMIN);
    for (const TMXXMLElement& child : element.childElements())
        m_children.append(TMXXMLNode::createFromElement(child));
}

QString TMXPasswordEditBox::allowedCharacterSet() const
{
    return TMXEditBox::allowedCharacterSetOf(m_children);
}

QString TMXPasswordEditBox::unAllowedCharacterSet() const
{
    return TMXEditBox::unAllowedCharacterSetOf(m_children);
}

// Writes whatever m_currentValue holds, so the new value must be set first.
void TMXPasswordEditBox::updateXMLNode()
{
    writeCurrentAttribute(m_currentValue);
}

void TMXPasswordEditBox::fillControlCurrentValue(TMXValueMap& values) const
{
    // An empty password is still reported; only a null one is left out.
    if (!m_currentValue.isNull())
        values.insert(controlName(), m_currentValue);
}
