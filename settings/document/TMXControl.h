#pragma once

#include "settings/document/TMXXMLElement.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

// Control name to value, as the dependency engine compares them. A control without a value is left out.
using TMXValueMap = QMap<QString, QString>;

class TMXControl;
using TMXControlList = QList<std::shared_ptr<TMXControl>>;

// The base of every element class of the settings document: what it was read from, how it is named and
// shown, and how it writes its value back. Plain model code, main thread only.
class TMXControl
{
public:
    // Counts against the setting limit of the document being built.
    TMXControl();
    virtual ~TMXControl() = default;
    TMXControl(const TMXControl&) = delete;
    TMXControl& operator=(const TMXControl&) = delete;

    const QString& displayString() const { return m_displayString; }
    void setDisplayString(const QString& text) { m_displayString = text; }
    // The element of the live document that this object was read from.
    const TMXXMLElement& controlXmlElement() const { return m_controlXmlElement; }
    // Also names the control after the element.
    void setControlXmlElement(const TMXXMLElement& element);
    const QString& controlName() const { return m_controlName; }
    void setControlName(const QString& name) { m_controlName = name; }
    // A read-only control contributes nothing to the write-back.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isSupported() const { return m_isSupported; }
    void setIsSupported(bool supported) { m_isSupported = supported; }

    virtual void assignXMLElement(const TMXXMLElement& element) { }
    // Writes the object's value into the element's "CURRENT" attribute.
    virtual void updateXMLNode() { }
    virtual void fillControlCurrentValue(TMXValueMap& values) const { }
    // The values the device delivered with the document; only combo boxes have them.
    virtual void fillControlFirmwareValue(TMXValueMap& values) const { }
    // The save-document fragment: the empty string for a read-only control, null for none.
    virtual QString getUpdatedStringValue() const;

    // <name CURRENT="value"/> with the value escaped as XML attribute text; null for a value XML cannot
    // carry.
    static QString currentValueFragment(const QString& name, const QString& value);
    // The fragments of the controls in order, nothing between them; null when the list is empty.
    static QString concatenatedFragments(const TMXControlList& controls);

protected:
    // Stores the value in "CURRENT" only when the element has that attribute.
    void writeCurrentAttribute(const QString& value) const;

private:
    QString m_displayString;
    TMXXMLElement m_controlXmlElement;
    QString m_controlName;
    bool m_readOnly = false;
    bool m_isSupported = true;
};
