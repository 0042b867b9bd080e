#include "settings/document/TMXControl.h"

#include "settings/document/TMXDocumentLimits.h"
#include "settings/document/TMXSettingsConstants.h"

#include <QStringDecoder>

TMXControl::TMXControl()
{
    TMXDocumentBuild::countSetting();
}


void TMXControl::setControlXmlElement(const TMXXMLElement& element)
{
    m_controlXmlElement = element;
    m_controlNameRead = false;
}

const QString& TMXControl::controlName() const
{
    if (!m_controlNameRead) {
        m_controlName = m_controlXmlElement.name();
        m_controlNameRead = true;
    }
    return m_controlName;
}

QString TMXControl::getUpdatedStringValue() const
{
    if (m_readOnly)
        return QStringLiteral("");
    if (!m_controlXmlElement.hasAttribute(TMXSettings::kCURRENT))
        return {};
    // A value the device sent in bytes that are not UTF-8 reads back as replacement signs: unless the user
    // changed it, it is not sent, and the device keeps what it has.
    if (!isUtf8(m_controlXmlElement.rawAttribute(TMXSettings::kCURRENT)))
        return {};
    return currentValueFragment(
        m_controlXmlElement.name(), m_controlXmlElement.attribute(TMXSettings::kCURRENT));
}

QString TMXControl::currentValueFragment(const QString& name, const QString& value)
{
    // A value XML cannot carry (only a device can have sent one: the fields refuse them) is not sent back,
    // so the document stays well-formed and the device keeps what it has.
    const QString escaped = TMXXMLElement::escapedAttributeValue(value);
    if (escaped.isNull())
        return {};
    return QLatin1Char('<') + name + QLatin1String(" CURRENT=\"") + escaped + QLatin1String("\"/>");
}

QString TMXControl::concatenatedFragments(const TMXControlList& controls)
{
    if (controls.isEmpty())
        return {};
    QString text = QStringLiteral("");
    for (const auto& control : controls) {
        const QString fragment = control->getUpdatedStringValue();
        if (!fragment.isNull())
            text += fragment;
    }
    return text;
}

void TMXControl::writeCurrentAttribute(const QString& value) const
{
    // An unchanged value keeps the device's own bytes (see getUpdatedStringValue).
    if (m_controlXmlElement.hasAttribute(TMXSettings::kCURRENT)
        && m_controlXmlElement.attribute(TMXSettings::kCURRENT) != value)
        m_controlXmlElement.setAttribute(TMXSettings::kCURRENT, value);
}

bool TMXControl::isUtf8(const char* text)
{
    if (!text)
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = decoder.decode(QByteArrayView(text));
    return !decoder.hasError();
}
