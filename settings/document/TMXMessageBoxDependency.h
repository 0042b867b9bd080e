#pragma once

#include "settings/document/TMXDependency.h"

#include <QVariantMap>

// A message box ("TITLE", "CONTENTS", "ButtonType" of the control element) shown while a condition holds.
// Built from the control element itself, over its "Condition" children.
class TMXMessageBoxDependency : public TMXDependency
{
public:
    TMXMessageBoxDependency();

    const QVariantMap& attributesDict() const { return m_attributesDict; }

    void assignXMLElement(const TMXXMLElement& element) override;
    // "DisplayMessageBox" with the attributes (and "SenderName" when there is a sender), else
    // "RemoveMessageBox".
    void notifyDependentControlName(const QString& dependentControlName, const TMXValueMap& currentValues,
        const TMXValueMap& firmwareValues, const QString& senderName) override;

private:
    QVariantMap m_attributesDict;
};
