#pragma once

#include "settings/document/TMXControl.h"
#include "settings/document/TMXHelpText.h"

// A "BUTTON" setting: an action, not a value. Its element's name selects what a press does.
class TMXButtonType : public TMXControl
{
public:
    static std::shared_ptr<TMXButtonType> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    const QString& labelText() const { return m_labelText; }
    void setLabelText(const QString& text) { m_labelText = text; }
    // The "HELPTEXT" notes in document order.
    const QList<std::shared_ptr<TMXHelpText>>& children() const { return m_children; }
    void setChildren(const QList<std::shared_ptr<TMXHelpText>>& children) { m_children = children; }
    QString getNodeName() const { return controlXmlElement().name(); }

    void assignXMLElement(const TMXXMLElement& element) override;
    // "NotClicked": a condition can test a button only while its press is handled.
    void fillControlCurrentValue(TMXValueMap& values) const override;

private:
    QString m_labelText;
    QList<std::shared_ptr<TMXHelpText>> m_children;
};
