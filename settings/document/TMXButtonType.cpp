/*
 * Builds a button's model from its element: the label, the support flag and the help notes are
 * read at once, and nothing is written back because a button holds no value.
 */
#include "settings/document/TMXButtonType.h"

#include "settings/document/TMXModelObjects.h"
#include "settings/document/TMXSettingsConstants.h"

using namespace TMXSettings;

std::shared_ptr<TMXButtonType> TMXButtonType::createFromElement(const TMXXMLElement& element, const QString&)
{
    auto button = TMXModelObjects::make<TMXButtonType>();
    button->assignXMLElement(element);
    return button;
}

void TMXButtonType::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    setDisplayStringFromElement(element);
    const char* label = nullptr;
    const char* supported = nullptr;
    element.readRawAttributes({{kBUTTONLABEL, &label}, {kSUPPORTED, &supported}});
    // Null stands for a missing label, while a present but empty attribute gives an empty string.
    m_labelText = label ? QString::fromUtf8(label) : QString();
    // Only the exact false text withdraws support; a missing attribute or other text leaves the
    // flag as it was.
    if (supported && QLatin1String(supported) == kFALSE)
        setIsSupported(false);
    // Without this, assigning a second element would append its notes to those of the first.
    m_children.clear();
    for (const TMXXMLElement& child : element.childElements(kHELPTEXT)) {
        if (auto help = TMXHelpText::createFromElement(child))
            m_children.append(help);
    }
}

void TMXButtonType::fillControlCurrentValue(TMXValueMap& values) const
{
    values.insert(controlName(), kNotClicked);
}
