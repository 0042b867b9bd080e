#pragma once

#include "settings/document/TMXXMLNode.h"

#include <QMap>
#include <QString>

#include <memory>

// One entry of a combo box: the value it stands for (its element's name), the text shown, the optional
// attributes that link a typeface to its symbol sets, and its nested nodes.
class TMXComboEntry
{
public:
    // Nil for an element without "STRING".
    static std::shared_ptr<TMXComboEntry> createFromElement(const TMXXMLElement& element);

    const QString& entryValue() const { return m_entryValue; }
    const QString& entryDisplayString() const { return m_entryDisplayString; }
    // Only the present ones of "CATEGORY", "COURIERFLAG" and "SYMBOL"; empty when none.
    const QMap<QString, QString>& optionalAttributes() const { return m_optionalAttributes; }
    bool hasOptionalAttributes() const { return !m_optionalAttributes.isEmpty(); }
    const TMXXMLNodeList& children() const { return m_children; }

    // The attribute of the first nested node of that name; null when anything is missing.
    QString getValueForAttribute(const QString& attribute, const QString& nodeName) const;
    // The text of the first nested node of that name; null when there is none.
    QString getValueForNode(const QString& nodeName) const;

private:
    std::shared_ptr<TMXXMLNode> nodeNamed(const QString& nodeName) const;

    QString m_entryValue;
    QString m_entryDisplayString;
    QMap<QString, QString> m_optionalAttributes;
    TMXXMLNodeList m_children;
};
