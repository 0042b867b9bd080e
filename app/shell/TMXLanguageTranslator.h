#pragma once

#include <QHash>
#include <QString>

// Maps the application's English texts to the user's language, from three tables beside the application
// bundle (LANG/GX, LANG/APP, LANG/PSU), then the bundle's own texts, then the key itself. Loaded once on the
// main thread before any window shows; afterwards only read, from any thread.
class TMXLanguageTranslator
{
public:
    // The language codes the tables come in; "EN" is the default.
    static const QStringList& acceptedLanguageCodes();

    // Loads the GX, APP and PSU tables of the language, in that order, from langDirectoryPath.
    void loadLanguageFile(const QString& languageCode, const QString& langDirectoryPath);
    // The translation of key (never null): application texts, status-panel texts, the bundle's texts, the
    // key.
    QString getLocalizedString(const QString& key) const;
    // The status-panel text of key, else the bundle's text, else key.
    QString chekForGXAndLocalStrings(const QString& key) const;
    // The override set by setLocal, else the bundle's "Language Setting" when it is an accepted code, else
    // "EN".
    QString getLauguageSetting() const;
    void setLocal(const QString& languageCode) { m_localstr = languageCode; }
    // The bundle's spelled-out language name ("Expanded Language Setting"; the key when it has none).
    QString getExpandedLauguage() const;
    // For "Pellion", the bundle's "Expanded Language Name Pellion"; null for every other vendor.
    QString getExpandedLanguageName(const QString& vendorName) const;

    // A copy of text without any of the characters of unwantedChars (each taken as an 8-bit character).
    static QString removeUnwatedCharectersFrom(const QString& text, const QString& unwantedChars);
    // source with every occurrence of target replaced, left to right; a replaced part is not scanned again.
    static QString replaceString(const QString& source, const QString& target, const QString& replacement);

    const QHash<QString, QString>& localeDictionary() const { return m_localeDictionary; }
    const QHash<QString, QString>& glimraDictionary() const { return m_glimraDictionary; }

private:
    void loadLineTable(const QString& path, const QString& separator, bool forGlimra);
    void loadApplicationTable(const QString& path);

    QHash<QString, QString> m_localeDictionary;
    QHash<QString, QString> m_glimraDictionary;
    QString m_localstr = QStringLiteral("");
};
