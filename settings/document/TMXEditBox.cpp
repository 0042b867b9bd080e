/*
 * Reads a text box from its element, keeps the edited value apart from it, and writes that value
 * back in updateXMLNode(). The child nodes are turned into a list at the first question and kept
 * until another element is assigned. Both character set questions go through static functions that
 * take such a list, so a box of another class can use them with its own nodes.
 */
#include "settings/document/TMXEditBox.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXEditBox> TMXEditBox::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto editBox = TMXModelObjects::make<TMXEditBox>();
    editBox->assignXMLElement(element);
    return editBox;
}

void TMXEditBox::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayStringFromElement(element);
    m_currentValue = element.attribute(kCURRENT);
    m_maxValue.readFrom(element);
    // Drops the nodes of a former element; otherwise children() would go on answering from them.
    m_children.reset();
}

const TMXXMLNodeList& TMXEditBox::children() const
{
    if (!m_children) {
        TMXXMLNodeList nodes;
        for (const TMXXMLElement& child : controlXmlElement().childElements())
            nodes.append(TMXXMLNode::createFromElement(child));
        m_children = std::move(nodes);
    }
    return *m_children;
}

// The first node that settles the question wins. ASCII and multi-language sets end the search with
// null, even if a later node lists characters. A node that allows listed characters only, but has
// no text, is passed over and the search goes on.
QString TMXEditBox::allowedCharacterSetOf(const TMXXMLNodeList& children)
{
    for (const auto& node : children) {
        if (node->nodeName() != kAllowedCharacters || node->attributes().isEmpty())
            continue;
        const QString symbolSet = node->attributes().value(kSymbolSet);
        if (symbolSet == kSymbolSetASCII || symbolSet == kSymbolSetMultiLanguage)
            return {};
        if (symbolSet == kSymbolSetAllowedCharOnly && !node->nodeValue().isEmpty())
            return node->nodeValue();
    }
    return {};
}

QString TMXEditBox::unAllowedCharacterSetOf(const TMXXMLNodeList& children)
{
    for (const auto& node : children) {
        if (node->nodeName() == kUnAllowedCharacters && !node->nodeValue().isEmpty())
            return node->nodeValue();
    }
    return {};
}

QString TMXEditBox::allowedCharacterSet() const
{
    return allowedCharacterSetOf(children());
}

QString TMXEditBox::unAllowedCharacterSet() const
{
    return unAllowedCharacterSetOf(children());
}

void TMXEditBox::updateXMLNode()
{
    writeCurrentAttribute(m_currentValue);
}

// A null value is left out of the map, while an empty text that is not null is still entered.
void TMXEditBox::fillControlCurrentValue(TMXValueMap& values) const
{
    if (!m_currentValue.isNull())
        values.insert(controlName(), m_currentValue);
}
