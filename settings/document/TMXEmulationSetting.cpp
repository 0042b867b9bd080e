/*
 * Builds a chooser and its sub-pages from one page element. The chooser is the kEmulationSelect
 * element inside the first kEmulationSetting child, and it also gives the display string; the
 * sub-pages are the page's direct children of type kEMUL. Without a combo box the sub-pages are
 * not read at all.
 */
#include "settings/document/TMXEmulationSetting.h"

#include "settings/document/TMXDocumentLimits.h"
#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXEmulationSetting> TMXEmulationSetting::createFromElement(
    const TMXXMLElement& pageElement, const QString&)
{
    auto setting = TMXModelObjects::make<TMXEmulationSetting>();
    setting->assignXMLElement(pageElement);
    return setting;
}

void TMXEmulationSetting::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    m_emulationPages.clear();
    const TMXXMLElement select
        = element.firstChildElement(kEmulationSetting).firstChildElement(kEmulationSelect);
    if (select.isNull())
        return;
    setDisplayStringFromElement(select);
    if (select.attributeIs(kTYPE, kCOMBOBOX))
        m_emulationComboBox = TMXComboBox::createFromElement(select, QString());
    if (!m_emulationComboBox)
        return;
    for (const TMXXMLElement& child : element.childElements()) {
        if (TMXDocumentBuild::isExhausted())
            break;
        if (!child.attributeIs(kTYPE, kEMUL))
            continue;
        // A sub-page without a string or without controls comes back as nil and is left out. Of
        // two with the same display string, the later replaces the earlier.
        if (auto page = TMXPage::createFromElement(child))
            m_emulationPages.insert(page->displayString(), page);
    }
}

QString TMXEmulationSetting::getUpdatedStringValue() const
{
    QString text = QStringLiteral("");
    // The map is walked in key order, not document order: sub-pages "B" then "A" are written as
    // "A", "B".
    for (const auto& page : m_emulationPages) {
        const QString fragment = page->getUpdatedStringValue();
        if (!fragment.isNull())
            text += fragment;
    }
    return text;
}
