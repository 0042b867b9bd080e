/*
 * Copies an element's name, text and attributes into a node object, stripping the quotes around
 * attribute values on the way.
 */
#include "settings/document/TMXXMLNode.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

namespace {

QString trimmedQuotes(QString value)
{
    // Takes off every quote at either end, not just one pair; a text of nothing but quotes ends up
    // empty, and quotes in the middle stay.
    while (value.startsWith(QLatin1Char('"')))
        value.remove(0, 1);
    while (value.endsWith(QLatin1Char('"')))
        value.chop(1);
    return value;
}

} // namespace

std::shared_ptr<TMXXMLNode> TMXXMLNode::createFromElement(const TMXXMLElement& element)
{
    auto node = TMXModelObjects::make<TMXXMLNode>();
    node->m_nodeName = element.name();
    node->m_nodeValue = element.textContent();
    const auto attributes = element.attributes();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        node->m_attributes.insert(it.key(), trimmedQuotes(it.value()));
    return node;
}

bool TMXXMLNode::checkValueForAttribute(const QString& name) const
{
    // A name not in the map gives a default value to compare, so an absent attribute needs no
    // check of its own.
    return m_attributes.value(name) == TMXSettings::kTRUE;
}
