#pragma once

#include "settings/document/TMXXMLElement.h"

#include <QMap>
#include <QString>

#include <memory>

// A child element that a setting keeps as data (a character set, a nested node of a combo entry): its name,
// its text and its attributes, each value with '"' trimmed from both ends.
class TMXXMLNode
{
public:
    static std::shared_ptr<TMXXMLNode> createFromElement(const TMXXMLElement& element);

    const QString& nodeName() const { return m_nodeName; }
    const QString& nodeValue() const { return m_nodeValue; }
    const QMap<QString, QString>& attributes() const { return m_attributes; }
    // The attribute is "TRUE".
    bool checkValueForAttribute(const QString& name) const;
    bool getXMLNodeForNodeName(const QString& name) const { return name == m_nodeName; }

private:
    QString m_nodeName;
    QString m_nodeValue;
    QMap<QString, QString> m_attributes;
};

using TMXXMLNodeList = QList<std::shared_ptr<TMXXMLNode>>;
