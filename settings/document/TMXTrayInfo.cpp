/*
 * Collects a tray's current values into a value map and joins the update texts of its controls
 * into one string, skipping the parts the tray lacks.
 */
#include "settings/document/TMXTrayInfo.h"

void TMXTrayInfo::fillControlCurrentValue(TMXValueMap& values) const
{
    // A part without a value adds no entry, so whatever the map already holds under that name
    // stays.
    if (m_paperType && !m_paperType->currentValue().isNull())
        values.insert(m_paperType->controlName(), m_paperType->currentValue());
    if (m_paperSize && !m_paperSize->currentValue().isNull())
        values.insert(m_paperSize->controlName(), m_paperSize->currentValue());
    for (const auto& number : {m_paperWidth, m_paperHeight}) {
        if (number && number->currentValue().isValid())
            values.insert(number->controlName(), TMXNumber::shortestText(number->currentValue()));
    }
}

QString TMXTrayInfo::getUpdatedStringValue() const
{
    QString text;
    // The array order is the order of the fragments in the result.
    const std::shared_ptr<TMXControl> parts[] = {m_paperType, m_paperSize, m_paperHeight, m_paperWidth};
    for (const auto& part : parts) {
        if (!part)
            continue;
        const QString fragment = part->getUpdatedStringValue();
        if (!fragment.isNull())
            text += fragment;
    }
    return text;
}
