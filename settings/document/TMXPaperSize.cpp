/*
 * Reads a tray's paper size from its element and hands it back as a fragment for the device.
 * Assigning copies the current value but only counts the entries, which are built from the kept
 * element when paperSizeEntries() first needs them. A changed value reaches the fragment only
 * after updateXMLNode() has put it into the element, since getUpdatedStringValue() reads the
 * element and not the member.
 */
#include "settings/document/TMXPaperSize.h"

#include "settings/document/TMXDocumentLimits.h"
#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXPaperSize> TMXPaperSize::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto size = TMXModelObjects::make<TMXPaperSize>();
    size->assignXMLElement(element);
    return size;
}

void TMXPaperSize::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayStringFromElement(element);
    m_currentValue = element.attribute(kCURRENT);
    m_factoryValue.readFrom(element);
    // Without this, a second assignment would go on offering the entries of the former element.
    m_paperSizeEntries.reset();
    // Made when first asked for, the entries count against the document's limit as it is read.
    for (const TMXXMLElement& child : element.childElements()) {
        if (child.hasAttribute(kSTRING))
            TMXDocumentBuild::countSetting();
    }
}

const QList<std::shared_ptr<TMXPaperSizeEntry>>& TMXPaperSize::paperSizeEntries() const
{
    // An unset optional means not read yet. An element without entries gives a set but empty list,
    // so it is not searched again.
    if (!m_paperSizeEntries) {
        QList<std::shared_ptr<TMXPaperSizeEntry>> entries;
        for (const TMXXMLElement& child : controlXmlElement().childElements()) {
            if (auto entry = TMXPaperSizeEntry::createFromElement(child))
                entries.append(entry);
        }
        m_paperSizeEntries = std::move(entries);
    }
    return *m_paperSizeEntries;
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
