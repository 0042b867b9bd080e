/*
 * Chooses the class for a settings element by its type attribute and returns the object built from
 * that element, or null when there is none to build. The types are compared one after another and
 * the first match returns. Some types share a class, and there only the element itself still tells
 * them apart.
 */
#include "settings/TMXControlFactory.h"

#include "settings/TMXButtonType.h"
#include "settings/TMXCheckBox.h"
#include "settings/TMXComboBox.h"
#include "settings/TMXDateTime.h"
#include "settings/TMXDialogButton.h"
#include "settings/TMXDocumentLimits.h"
#include "settings/TMXEditBox.h"
#include "settings/TMXGroup.h"
#include "settings/TMXIpAddress.h"
#include "settings/TMXNumber.h"
#include "settings/TMXPasswordEditBox.h"
#include "settings/TMXPasswordPopup.h"
#include "settings/TMXSettingsConstants.h"
#include "settings/TMXStaticText.h"

using namespace TMXSettings;

std::shared_ptr<TMXControl> TMXControlFactory::getControlForElement(const TMXXMLElement& element)
{
    const char* typeText = element.rawAttribute(kTYPE);
    // Once TMXDocumentBuild reports that it is exhausted, a known type gives null as well, so a
    // caller has to expect null for any element.
    if (!typeText || TMXDocumentBuild::isExhausted())
        return nullptr;
    // QLatin1String refers to the text without copying it, so type is valid only as long as the
    // text behind typeText.
    const QLatin1String type(typeText);
    // The classes take their name from the element itself.
    const QString name;
    if (type == kCOMBOBOX)
        return TMXComboBox::createFromElement(element, name);
    if (type == kEDITBOX)
        return TMXEditBox::createFromElement(element, name);
    if (type == kINTEGER || type == kSLIDER || type == kFLOAT)
        return TMXNumber::createFromElement(element, name);
    if (type == kGROUP)
        return TMXGroup::createFromElement(element, name);
    if (type == kBUTTON)
        return TMXButtonType::createFromElement(element, name);
    if (type == kCHECKBOX)
        return TMXCheckBox::createFromElement(element, name);
    // A subgroup is built by the same class as a group.
    if (type == kSUBGROUP)
        return TMXGroup::createFromElement(element, name);
    if (type == kSTATICTEXT)
        return TMXStaticText::createFromElement(element, name);
    if (type == kIPADDRESS)
        return TMXIpAddress::createFromElement(element, name);
    if (type == kDIALEDITBOX)
        return TMXEditBox::createFromElement(element, name);
    if (type == kDATETIME)
        return TMXDateTime::createFromElement(element, name);
    if (type == kPWEDITBOX)
        return TMXPasswordEditBox::createFromElement(element, name);
    if (type == kPOPUP)
        return TMXDialogButton::createFromElement(element, name);
    if (type == kPASSWORDPOPUP)
        return TMXPasswordPopup::createFromElement(element);
    // An unknown type ends here without a message, so a new type needs its own test above.
    return nullptr;
}
