#include "settings/document/TMXPaperSetting.h"

#include "settings/document/TMXControlFactory.h"
#include "settings/document/TMXDocumentLimits.h"
#include "settings/document/TMXSettingsConstants.h"

#include <QSet>

using namespace TMXSettings;

std::shared_ptr<TMXPaperSetting> TMXPaperSetting::createFromElement(
    const TMXXMLElement& pageElement, const QString&)
{
    auto setting = std::make_shared<TMXPaperSetting>();
    setting->assignXMLElement(pageElement);
    return setting->m_trayArray.isEmpty() ? nullptr : setting;
}

void TMXPaperSetting::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayString(element.attribute(kSTRING));
    for (const TMXXMLElement& child : element.childElements()) {
        if (auto control = TMXControlFactory::getControlForElement(child))
            m_childControlsArray.append(control);
    }
    const QHash<QString, QList<TMXXMLElement>> trays = trayElementsByName();
    // A name listed twice would make a second row that reads and writes the same elements.
    QSet<QString> made;
    for (const QString& name : getTrayNames()) {
        if (TMXDocumentBuild::isExhausted())
            break;
        if (!made.contains(name)) {
            made.insert(name);
            getTrayDetailsForTray(name, trays.value(name));
        }
    }
    getTableHeader();
}

QStringList TMXPaperSetting::getTrayNames() const
{
    QStringList names;
    for (const TMXXMLElement& container : controlXmlElement().childElements(kPaperInfo)) {
        for (const TMXXMLElement& tray : container.childElements()) {
            if (tray.name().endsWith(kPaperInfo) && tray.hasAttribute(kSTRING))
                names.append(tray.attribute(kSTRING));
        }
    }
    return names;
}

QHash<QString, QList<TMXXMLElement>> TMXPaperSetting::trayElementsByName() const
{
    QHash<QString, QList<TMXXMLElement>> trays;
    for (const TMXXMLElement& container : controlXmlElement().childElements()) {
        for (const TMXXMLElement& trayElement : container.childElements()) {
            if (trayElement.name().endsWith(kPaperInfo) && trayElement.hasAttribute(kSTRING))
                trays[trayElement.attribute(kSTRING)].append(trayElement);
        }
    }
    return trays;
}

void TMXPaperSetting::getTrayDetailsForTray(
    const QString& trayName, const QList<TMXXMLElement>& trayElements)
{
    auto tray = std::make_shared<TMXTrayInfo>();
    tray->setTrayName(trayName);
    for (const TMXXMLElement& trayElement : trayElements) {
        for (const TMXXMLElement& child : trayElement.childElements()) {
            if (child.isNamed(kCustomSize)) {
                for (const TMXXMLElement& number : child.childElements()) {
                    const QString type = number.attribute(kTYPE);
                    if (type != kINTEGER && type != kFLOAT)
                        continue;
                    if (number.name().endsWith(kCustomPaperWidth))
                        tray->setPaperWidth(TMXNumber::createFromElement(number, number.name()));
                    else if (number.name().endsWith(kCustomPaperHeight))
                        tray->setPaperHeight(TMXNumber::createFromElement(number, number.name()));
                }
            } else if (child.attribute(kTYPE) == kPAPERSIZE) {
                tray->setPaperSize(TMXPaperSize::createFromElement(child, child.name()));
            } else if (child.attribute(kTYPE) == kCOMBOBOX) {
                tray->setPaperType(TMXComboBox::createFromElement(child, child.name()));
            }
        }
    }
    m_trayArray.append(tray);
}

void TMXPaperSetting::getTableHeader()
{
    for (const TMXXMLElement& child : controlXmlElement().childElements()) {
        const TMXXMLElement header = child.firstChildElement(kTableHeader);
        if (header.isNull())
            continue;
        for (const QLatin1String key : {kPaperTray, kPaperSize, kPaperType, kCustomSize})
            getHeaderNameForKey(key, header);
    }
}

void TMXPaperSetting::getHeaderNameForKey(const QString& key, const TMXXMLElement& header)
{
    const QList<TMXXMLElement> titles = header.childElements(key);
    if (titles.size() == 1 && titles.first().hasAttribute(kSTRING))
        m_tableHeaderDict.insert(key, titles.first().attribute(kSTRING));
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
