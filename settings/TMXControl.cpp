/*
 * Keeps the XML element behind a setting and turns its current value into an XML fragment.
 * setControlXmlElement has to come first, since the name and the fragment are taken from that
 * element. A changed value shows in the fragments only after writeCurrentAttribute has put it into
 * the element.
 */
#include "settings/TMXControl.h"

#include "settings/TMXSettingsConstants.h"

void TMXControl::setControlXmlElement(const TMXXMLElement& element)
{
    m_controlXmlElement = element;
    m_controlName = element.name();
}

QString TMXControl::getUpdatedStringValue() const
{
    if (m_readOnly)
        return QStringLiteral("");
    if (!m_controlXmlElement.hasAttribute(TMXSettings::kCURRENT))
        return {};
    return currentValueFragment(
        m_controlXmlElement.name(), m_controlXmlElement.attribute(TMXSettings::kCURRENT));
}

QString TMXControl::currentValueFragment(const QString& name, const QString& value)
{
    QString escaped = value.toHtmlEscaped();
    // Both texts go into a single arg call, so a "%1" or "%2" inside the value is not taken for a
    // placeholder.
    return QStringLiteral("<%1 CURRENT=\"%2\"/>").arg(name, escaped);
}

QString TMXControl::concatenatedFragments(const TMXControlList& controls)
{
    if (controls.isEmpty())
        return {};
    QString text = QStringLiteral("");
    for (const auto& control : controls) {
        const QString fragment = control->getUpdatedStringValue();
        // Null marks a control without a current value. A read-only one gives empty text, which
        // adds nothing either.
        if (!fragment.isNull())
            text += fragment;
    }
    return text;
}

void TMXControl::writeCurrentAttribute(const QString& value) const
{
    if (m_controlXmlElement.hasAttribute(TMXSettings::kCURRENT))
        m_controlXmlElement.setAttribute(TMXSettings::kCURRENT, value);
}
