#pragma once

#include "settings/document/TMXControl.h"
#include "settings/document/TMXPage.h"

#include "model/TMXPrinter.h"

#include <functional>

class TMXDependencyManager;

// Turns a text key of the document into the text the user sees.
using TMXTranslation = std::function<QString(const QString& key)>;

// The parsed settings document of one printer: its pages, its dependency rules and its version, over the
// live document they were read from. The printer record holds it; main thread only.
class TMXDeviceSetting : public TMXPrinter::SettingsDocument
{
public:
    // The whole model of a document element; nil when it has no child elements, or when the document makes
    // more settings than TMXDocumentLimits allows (refusal then says so). The name is not used.
    static std::shared_ptr<TMXDeviceSetting> createFromElement(const TMXXMLElement& documentElement,
        const QString& childName, TMXDocumentRefusal* refusal = nullptr);

    const QList<std::shared_ptr<TMXPage>>& pageArray() const { return m_pageArray; }
    const TMXXMLElement& settingsXMLDocument() const { return m_settingsXMLDocument; }
    void setSettingsXMLDocument(const TMXXMLElement& documentElement)
    {
        m_settingsXMLDocument = documentElement;
    }
    const std::shared_ptr<TMXDependencyManager>& dependencyManager() const { return m_dependencyManager; }
    const QString& xmlVersion() const { return m_xmlVersion; }

    // The first page whose display string, as translate shows it (the key itself without one), is the
    // label; nil when none.
    std::shared_ptr<TMXPage> getPageForLabel(const QString& label, const TMXTranslation& translate = {}) const;
    void fillControlCurrentValue(TMXValueMap& values) const;
    void fillControlFirmwareValue(TMXValueMap& values) const;

    // "CURRENT" of the element at the path (from the document element, each the first child of that name)
    // in the document of the data model's selected printer; null when anything on the way is missing.
    static QString getCurrentValueOfElement(const QString& path);
    // The device's location, as the login dialog shows it.
    static QString getLocation();

private:
    QList<std::shared_ptr<TMXPage>> m_pageArray;
    TMXXMLElement m_settingsXMLDocument;
    std::shared_ptr<TMXDependencyManager> m_dependencyManager;
    QString m_xmlVersion;
};
