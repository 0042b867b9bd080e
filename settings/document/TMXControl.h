#pragma once

#include "settings/document/TMXDeferredAttribute.h"
#include "settings/document/TMXSettingsConstants.h"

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

    const QString& displayString() const { return m_displayString.value(); }
    void setDisplayString(const QString& text) { m_displayString.set(text); }
    // The element of the live document that this object was read from.
    const TMXXMLElement& controlXmlElement() const { return m_controlXmlElement; }
    // Also names the control after the element.
    void setControlXmlElement(const TMXXMLElement& element);
    // The element's name.
    const QString& controlName() const;
    bool isNamed(QLatin1String name) const { return m_controlXmlElement.isNamed(name); }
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
    // The bytes are UTF-8 (true for none).
    static bool isUtf8(const char* text);

protected:
    // Stores the value in "CURRENT" only when the element has that attribute.
    void writeCurrentAttribute(const QString& value) const;
    // The display string is the source's "STRING", read when first asked for: of a large document only the
    // pages shown need their texts.
    void setDisplayStringFromElement(const TMXXMLElement& source) { m_displayString.readFrom(source); }

private:
    TMXDeferredAttribute m_displayString {TMXSettings::kSTRING};
    TMXXMLElement m_controlXmlElement;
    // Names never change in the document: read when first asked for.
    mutable QString m_controlName;
    mutable bool m_controlNameRead = true;
    bool m_readOnly = false;
    bool m_isSupported = true;
};
