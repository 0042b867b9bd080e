/*
 * Keeps the value and limits of a password setting and answers which characters may be typed. The
 * character rules come from the child nodes, which are built at the first question and shared by
 * both character-set methods. A value set on the object reaches the element only through
 * updateXMLNode().
 */
#include "settings/document/TMXPasswordEditBox.h"

#include "settings/document/TMXEditBox.h"
#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXPasswordEditBox> TMXPasswordEditBox::createFromElement(
    const TMXXMLElement& element, const QString&)
{
    auto box = TMXModelObjects::make<TMXPasswordEditBox>();
    box->assignXMLElement(element);
    return box;
}

void TMXPasswordEditBox::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayStringFromElement(element);
    m_currentValue = element.attribute(kCURRENT);
    m_maxValue.readFrom(element);
    m_minValue.readFrom(element);
    // The nodes belong to the element assigned before; kept, they would answer with its character
    // rules.
    m_children.reset();
}

const TMXXMLNodeList& TMXPasswordEditBox::children() const
{
    if (!m_children) {
        TMXXMLNodeList nodes;
        for (const TMXXMLElement& child : controlXmlElement().childElements())
            nodes.append(TMXXMLNode::createFromElement(child));
        m_children = std::move(nodes);
    }
    return *m_children;
}

QString TMXPasswordEditBox::allowedCharacterSet() const
{
    return TMXEditBox::allowedCharacterSetOf(children());
}

QString TMXPasswordEditBox::unAllowedCharacterSet() const
{
    return TMXEditBox::unAllowedCharacterSetOf(children());
}

void TMXPasswordEditBox::updateXMLNode()
{
    writeCurrentAttribute(m_currentValue);
}

void TMXPasswordEditBox::fillControlCurrentValue(TMXValueMap& values) const
{
    // A missing "CURRENT" puts no key into the map, while an empty password still counts as a
    // value.
    if (!m_currentValue.isNull())
        values.insert(controlName(), m_currentValue);
}
