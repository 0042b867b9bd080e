#pragma once

#include "settings/document/TMXPage.h"

// The settings of a "POPUP" dialog, as a page of their own.
class TMXDialog : public TMXControl
{
public:
    static std::shared_ptr<TMXDialog> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    // Nil when the element gives no page.
    const std::shared_ptr<TMXPage>& dialogPage() const { return m_dialogPage; }

    void assignXMLElement(const TMXXMLElement& element) override;
    void fillControlCurrentValue(TMXValueMap& values) const override;
    void fillControlFirmwareValue(TMXValueMap& values) const override;

private:
    std::shared_ptr<TMXPage> m_dialogPage;
};
