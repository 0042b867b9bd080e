/*
 * Builds the model of a whole settings document and answers requests on it. Building sorts the
 * root's children into pages, rules and version, and drops the entire model if the build was
 * refused. Value maps are gathered from page to page, while a single value asked for by path is
 * read from the selected printer's document instead of the model.
 */
#include "settings/document/TMXDeviceSetting.h"

#include "settings/document/TMXCollectedList.h"
#include "settings/document/TMXDependencyManager.h"
#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

#include "model/TMXDataModel.h"
#include "model/TMXPrinter.h"

using namespace TMXSettings;

std::shared_ptr<TMXDeviceSetting> TMXDeviceSetting::createFromElement(
    const TMXXMLElement& documentElement, const QString&, TMXDocumentRefusal* refusal)
{
    // Cleared first, so that a null result for a document without children is not mistaken for a
    // refusal.
    if (refusal)
        *refusal = TMXDocumentRefusal::None;
    const TMXXMLElement::Children children = documentElement.childElements();
    if (children.isEmpty())
        return nullptr;
    // Stands before the first model object and lives until the verdict is read below.
    const TMXDocumentBuild build;
    auto setting = TMXModelObjects::make<TMXDeviceSetting>();
    setting->m_settingsXMLDocument = documentElement;
    for (const TMXXMLElement& child : children) {
        if (child.isNamed(kTMXInfo)) {
            TMXCollectedList<std::shared_ptr<TMXPage>> pages;
            for (const TMXXMLElement& pageElement : child.childElements()) {
                // An element of this name gives no page.
                if (pageElement.isNamed(kAbout))
                    continue;
                if (auto page = TMXPage::createFromElement(pageElement))
                    pages.append(std::move(page));
            }
            // Assigned, not appended: a second element of this name would replace the pages of the
            // first.
            setting->m_pageArray = pages.take();
        } else if (child.isNamed(kDependencies)) {
            if (auto manager = TMXDependencyManager::createFromElement(child))
                setting->m_dependencyManager = manager;
        } else if (child.isNamed(kXMLVersion)) {
            setting->m_xmlVersion = child.textContent();
        }
    }
    // Asked once all children are read, so a partly built model is never returned.
    if (build.isRefused()) {
        if (refusal)
            *refusal = TMXDocumentRefusal::TooManySettings;
        return nullptr;
    }
    return setting;
}

std::shared_ptr<TMXPage> TMXDeviceSetting::getPageForLabel(
    const QString& label, const TMXTranslation& translate) const
{
    for (const auto& page : m_pageArray) {
        const QString& key = page->displayString();
        // An empty translate function counts as false, and then the key itself is compared. If two
        // pages show the same label, the later one is not found.
        if ((translate ? translate(key) : key) == label)
            return page;
    }
    return nullptr;
}

void TMXDeviceSetting::fillControlCurrentValue(TMXValueMap& values) const
{
    for (const auto& page : m_pageArray)
        page->fillControlCurrentValue(values);
}

void TMXDeviceSetting::fillControlFirmwareValue(TMXValueMap& values) const
{
    for (const auto& page : m_pageArray)
        page->fillControlFirmwareValue(values);
}

QString TMXDeviceSetting::getCurrentValueOfElement(const QString& path)
{
    const std::shared_ptr<TMXPrinter> printer = TMXDataModel::sharedDataModel().selectedPrinter();
    const auto setting = printer ? printer->deviceSetting<TMXDeviceSetting>() : nullptr;
    if (!setting)
        return {};
    // Reads the live document, so a value changed in a control shows here only after it is written
    // to its node.
    const TMXXMLElement element = setting->settingsXMLDocument().elementAtPath(path);
    return element.attribute(kCURRENT);
}

QString TMXDeviceSetting::getLocation()
{
    return getCurrentValueOfElement(kLocationPath);
}
