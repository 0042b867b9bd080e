#pragma once

#include "settings/document/TMXDependency.h"

#include <QVariantMap>

// A message box ("TITLE", "CONTENTS", "ButtonType" of the control element) shown while a condition holds.
// Built from the control element itself, over its "Condition" children.
class TMXMessageBoxDependency : public TMXDependency
{
public:
    TMXMessageBoxDependency();

    // Read from the element when first asked for: most rules never show their box.
    const QVariantMap& attributesDict() const;

    void assignXMLElement(const TMXXMLElement& element) override;
    // "DisplayMessageBox" with the attributes (and "SenderName" when there is a sender), else
    // "RemoveMessageBox".
    void notifyDependentControlName(const QString& dependentControlName, const TMXValueMap& currentValues,
        const TMXValueMap& firmwareValues, const QString& senderName) override;

private:
    mutable QVariantMap m_attributesDict;
    // Not read yet: the element the attributes come from.
    mutable TMXXMLElement m_attributesSource;
};
