/*
 * Reads one combo box entry in full when it is created: value, text, optional attributes and
 * nested nodes. The later lookups search the stored nodes by name and do not go back to the
 * element.
 */
#include "settings/document/TMXComboEntry.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXComboEntry> TMXComboEntry::createFromElement(const TMXXMLElement& element)
{
    QString displayString;
    QString category;
    QString courierFlag;
    QString symbol;
    element.readAttributes({{kSTRING, &displayString}, {kCATEGORY, &category}, {kCOURIERFLAG, &courierFlag},
        {kSYMBOL, &symbol}});
    // Checked before anything is built, so a child without a text costs no entry object and its
    // nested nodes are not read.
    if (displayString.isNull())
        return nullptr;
    auto entry = TMXModelObjects::make<TMXComboEntry>();
    entry->m_entryValue = element.name();
    entry->m_entryDisplayString = std::move(displayString);
    // The pairs hold pointers to the strings read above, so one loop can test and store all three.
    // An absent attribute stays out of the map, which keeps hasOptionalAttributes true only for
    // attributes really present.
    for (auto [name, value] :
        {std::pair {kCATEGORY, &category}, {kCOURIERFLAG, &courierFlag}, {kSYMBOL, &symbol}}) {
        if (!value->isNull())
            entry->m_optionalAttributes.insert(name, *value);
    }
    for (const TMXXMLElement& child : element.childElements())
        entry->m_children.append(TMXXMLNode::createFromElement(child));
    return entry;
}

std::shared_ptr<TMXXMLNode> TMXComboEntry::nodeNamed(const QString& nodeName) const
{
    // A null name means no node was asked for; compared as a string it would equal an empty name.
    if (nodeName.isNull())
        return nullptr;
    for (const auto& node : m_children) {
        if (node->nodeName() == nodeName)
            return node;
    }
    return nullptr;
}

QString TMXComboEntry::getValueForAttribute(const QString& attribute, const QString& nodeName) const
{
    const auto node = nodeNamed(nodeName);
    // A missing node, a null attribute name and an attribute the node lacks all end in a null
    // string, so callers cannot tell them apart.
    return node && !attribute.isNull() ? node->attributes().value(attribute) : QString();
}

QString TMXComboEntry::getValueForNode(const QString& nodeName) const
{
    const auto node = nodeNamed(nodeName);
    return node ? node->nodeValue() : QString();
}
