#include "settings/document/TMXPaperSize.h"

#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXPaperSize> TMXPaperSize::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto size = std::make_shared<TMXPaperSize>();
    size->assignXMLElement(element);
    return size;
}

void TMXPaperSize::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayString(element.attribute(kSTRING));
    m_currentValue = element.attribute(kCURRENT);
    m_factoryValue = element.attribute(kFACTORY);
    for (const TMXXMLElement& child : element.childElements()) {
        if (auto entry = TMXPaperSizeEntry::createFromElement(child))
            m_paperSizeEntries.append(entry);
    }
}

void TMXPaperSize::updateXMLNode()
{
    writeCurrentAttribute(m_currentValue);
}

QString TMXPaperSize::getUpdatedStringValue() const
{
    const TMXXMLElement& element = controlXmlElement();
    if (!element.hasAttribute(kCURRENT))
        return {};
    return currentValueFragment(element.name(), element.attribute(kCURRENT));
}
