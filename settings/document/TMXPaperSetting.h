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
    const QMap<QString, QString>& tableHeaderDict() const { return m_tableHeaderDict; }

    QStringList getTrayNames() const;
    // The tray elements of every child of the page, by tray name, in document order: read once, so that
    // the trays cost no more than the elements that name them.
    QHash<QString, QList<TMXXMLElement>> trayElementsByName() const;
    void getTrayDetailsForTray(const QString& trayName, const QList<TMXXMLElement>& trayElements);
    void getTableHeader();

    void assignXMLElement(const TMXXMLElement& element) override;
    void fillControlCurrentValue(TMXValueMap& values) const override;
    QString getUpdatedStringValue() const override;

private:
    void getHeaderNameForKey(const QString& key, const TMXXMLElement& header);

    QList<std::shared_ptr<TMXTrayInfo>> m_trayArray;
    TMXControlList m_childControlsArray;
    QMap<QString, QString> m_tableHeaderDict;
};
