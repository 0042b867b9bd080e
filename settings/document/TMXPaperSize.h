#pragma once

#include "settings/document/TMXPaperSizeEntry.h"

#include <optional>

// The paper size of a tray ("TYPE" "PAPERSIZE"): the entry value now set and the entries offered.
class TMXPaperSize : public TMXControl
{
public:
    static std::shared_ptr<TMXPaperSize> createFromElement(
        const TMXXMLElement& element, const QString& childName);

    const QString& currentValue() const { return m_currentValue; }
    void setCurrentValue(const QString& value) { m_currentValue = value; }
    const QString& factoryValue() const { return m_factoryValue.value(); }
    // Read from the element at the first question: a tray's sizes are needed only once the page is shown.
    const QList<std::shared_ptr<TMXPaperSizeEntry>>& paperSizeEntries() const;

    void assignXMLElement(const TMXXMLElement& element) override;
    void updateXMLNode() override;
    // Written whenever the element has "CURRENT", read-only or not.
    QString getUpdatedStringValue() const override;

private:
    QString m_currentValue;
    TMXDeferredAttribute m_factoryValue {TMXSettings::kFACTORY};
    mutable std::optional<QList<std::shared_ptr<TMXPaperSizeEntry>>> m_paperSizeEntries;
};
