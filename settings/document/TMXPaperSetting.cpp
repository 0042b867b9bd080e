#include "settings/document/TMXPaperSetting.h"

#include "settings/document/TMXCollectedList.h"
#include "settings/document/TMXControlFactory.h"
#include "settings/document/TMXDocumentLimits.h"
#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

using namespace TMXSettings;

std::shared_ptr<TMXPaperSetting> TMXPaperSetting::createFromElement(
    const TMXXMLElement& pageElement, const QString&)
{
    auto setting = TMXModelObjects::make<TMXPaperSetting>();
    setting->assignXMLElement(pageElement);
    return setting->m_trayArray.isEmpty() ? nullptr : setting;
}

namespace {

// An element of the paper page that describes a tray: the tray's name ("STRING"), and whether a "PaperInfo"
// child lists it.
struct TrayElement
{
    const char* name;
    TMXXMLElement element;
    bool listed;
};

bool nameBefore(const TrayElement* a, const TrayElement* b)
{
    return std::strcmp(a->name, b->name) < 0;
}

} // namespace

void TMXPaperSetting::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayStringFromElement(element);
    // One pass over the page's children and theirs: the page's own settings, the tray elements of every
    // child, and the column titles.
    QVarLengthArray<TrayElement, 8> trayElements;
    TMXCollectedList<std::shared_ptr<TMXControl>> controls;
    for (const TMXXMLElement& child : element.childElements()) {
        if (auto control = TMXControlFactory::getControlForElement(child))
            controls.append(std::move(control));
        const bool listsTrays = child.isNamed(kPaperInfo);
        bool headerFound = false;
        for (const TMXXMLElement& trayElement : child.childElements()) {
            if (!headerFound && trayElement.isNamed(kTableHeader)) {
                m_tableHeaders.append(trayElement);
                headerFound = true;
                continue;
            }
            if (const char* trayName = trayElement.nameEndsWith(kPaperInfo) ? trayElement.rawAttribute(kSTRING)
                                                                             : nullptr)
                trayElements.append({trayName, trayElement, listsTrays});
        }
    }
    m_childControlsArray += controls.take();
    // The elements of each tray name side by side, in document order within a name: a page of thousands of
    // trays costs n log n to sort, not n squared to match.
    QVarLengthArray<TrayElement*, 8> byName;
    for (TrayElement& tray : trayElements)
        byName.append(&tray);
    std::stable_sort(byName.begin(), byName.end(), nameBefore);
    // A tray for each name in the order "PaperInfo" lists them, with that name's elements of every child. A
    // name listed twice would make a second row that reads and writes the same elements.
    for (const TrayElement& tray : trayElements) {
        if (!tray.listed)
            continue;
        if (TMXDocumentBuild::isExhausted())
            break;
        const auto [first, last] = std::equal_range(byName.begin(), byName.end(), &tray, nameBefore);
        QList<TMXXMLElement> elements;
        for (auto named = first; named != last; ++named) {
            elements.append((*named)->element);
            (*named)->listed = false;
        }
        addTray(QString::fromUtf8(tray.name), elements);
    }
}

void TMXPaperSetting::addTray(const QString& trayName, const QList<TMXXMLElement>& trayElements)
{
    auto tray = TMXModelObjects::make<TMXTrayInfo>();
    tray->setTrayName(trayName);
    for (const TMXXMLElement& trayElement : trayElements) {
        for (const TMXXMLElement& child : trayElement.childElements()) {
            if (child.isNamed(kCustomSize)) {
                for (const TMXXMLElement& number : child.childElements()) {
                    if (!number.attributeIs(kTYPE, kINTEGER) && !number.attributeIs(kTYPE, kFLOAT))
                        continue;
                    if (number.nameEndsWith(kCustomPaperWidth))
                        tray->setPaperWidth(TMXNumber::createFromElement(number, QString()));
                    else if (number.nameEndsWith(kCustomPaperHeight))
                        tray->setPaperHeight(TMXNumber::createFromElement(number, QString()));
                }
            } else if (child.attributeIs(kTYPE, kPAPERSIZE)) {
                tray->setPaperSize(TMXPaperSize::createFromElement(child, QString()));
            } else if (child.attributeIs(kTYPE, kCOMBOBOX)) {
                tray->setPaperType(TMXComboBox::createFromElement(child, QString()));
            }
        }
    }
    m_trayArray.append(tray);
}

const QMap<QString, QString>& TMXPaperSetting::tableHeaderDict() const
{
    for (const TMXXMLElement& header : std::as_const(m_tableHeaders)) {
        for (const QLatin1String key : {kPaperTray, kPaperSize, kPaperType, kCustomSize}) {
            const TMXXMLElement::Children titles = header.childElements(key);
            if (titles.size() == 1 && titles.first().hasAttribute(kSTRING))
                m_tableHeaderDict.insert(key, titles.first().attribute(kSTRING));
        }
    }
    m_tableHeaders.clear();
    return m_tableHeaderDict;
}

void TMXPaperSetting::fillControlCurrentValue(TMXValueMap& values) const
{
    for (const auto& control : m_childControlsArray)
        control->fillControlCurrentValue(values);
    for (const auto& tray : m_trayArray)
        tray->fillControlCurrentValue(values);
}

QString TMXPaperSetting::getUpdatedStringValue() const
{
    QString text = QStringLiteral("");
    for (const auto& tray : m_trayArray)
        text += tray->getUpdatedStringValue();
    for (const auto& control : m_childControlsArray) {
        const QString fragment = control->getUpdatedStringValue();
        if (!fragment.isNull())
            text += fragment;
    }
    return text;
}
