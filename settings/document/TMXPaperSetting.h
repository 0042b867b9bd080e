#pragma once

#include "settings/document/TMXTrayInfo.h"

#include <QHash>
#include <QMap>

// The model of the paper page: one tray per tray name, the column titles of the table and the page's other
// settings.
class TMXPaperSetting : public TMXControl
{
public:
    // Nil when the page lists no tray.
    static std::shared_ptr<TMXPaperSetting> createFromElement(
        const TMXXMLElement& pageElement, const QString& childName);

    const QList<std::shared_ptr<TMXTrayInfo>>& trayArray() const { return m_trayArray; }
    const TMXControlList& childControlsArray() const { return m_childControlsArray; }
    // "PaperTray", "PaperSize", "PaperType", "CustomSize" to the titles found.
    // Read from the document when first asked for: only the page shown needs them.
    const QMap<QString, QString>& tableHeaderDict() const;

    void assignXMLElement(const TMXXMLElement& element) override;
    void fillControlCurrentValue(TMXValueMap& values) const override;
    QString getUpdatedStringValue() const override;

private:
    void addTray(const QString& trayName, const QList<TMXXMLElement>& trayElements);

    QList<std::shared_ptr<TMXTrayInfo>> m_trayArray;
    TMXControlList m_childControlsArray;
    mutable QMap<QString, QString> m_tableHeaderDict;
    // Not read yet: the table headers of the page's children, in document order.
    mutable QList<TMXXMLElement> m_tableHeaders;
};
