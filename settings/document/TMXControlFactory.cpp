/*
 * Chooses the model class for a setting element by comparing its type text with known names, one
 * after another, until the first match. The matching class then builds itself from the element, so
 * only the type is read here. The result is null when the type is missing or unknown, when the
 * build is exhausted or when the class itself gives none, so callers must test it.
 */
#include "settings/document/TMXControlFactory.h"

#include "settings/document/TMXButtonType.h"
#include "settings/document/TMXCheckBox.h"
#include "settings/document/TMXComboBox.h"
#include "settings/document/TMXDateTime.h"
#include "settings/document/TMXDialogButton.h"
#include "settings/document/TMXDocumentLimits.h"
#include "settings/document/TMXEditBox.h"
#include "settings/document/TMXGroup.h"
#include "settings/document/TMXIpAddress.h"
#include "settings/document/TMXNumber.h"
#include "settings/document/TMXPasswordEditBox.h"
#include "settings/document/TMXPasswordPopup.h"
#include "settings/document/TMXSettingsConstants.h"
#include "settings/document/TMXStaticText.h"

using namespace TMXSettings;

std::shared_ptr<TMXControl> TMXControlFactory::getControlForElement(const TMXXMLElement& element)
{
    const char* typeText = element.rawAttribute(kTYPE);
    // The null test comes before the text is wrapped and compared. Once the build is exhausted no
    // further control is made here, whatever its type.
    if (!typeText || TMXDocumentBuild::isExhausted())
        return nullptr;
    // This wraps the raw attribute text without copying it, so it is good only while that text
    // lives.
    const QLatin1String type(typeText);
    // The classes take their name from the element itself.
    const QString name;
    if (type == kCOMBOBOX)
        return TMXComboBox::createFromElement(element, name);
    if (type == kEDITBOX)
        return TMXEditBox::createFromElement(element, name);
    // Three types share one class. Which of them matched is not passed on; only the element still
    // tells.
    if (type == kINTEGER || type == kSLIDER || type == kFLOAT)
        return TMXNumber::createFromElement(element, name);
    if (type == kGROUP)
        return TMXGroup::createFromElement(element, name);
    if (type == kBUTTON)
        return TMXButtonType::createFromElement(element, name);
    if (type == kCHECKBOX)
        return TMXCheckBox::createFromElement(element, name);
    // A subgroup gets the same class as a group.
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
    // The one class here that is built without the name argument.
    if (type == kPASSWORDPOPUP)
        return TMXPasswordPopup::createFromElement(element);
    return nullptr;
}
