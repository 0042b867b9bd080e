#pragma once

#include <QHash>
#include <QString>

// The language table "Torder_<code>.trs": one "key=value" per line. Keys are compared without dots, blanks
// and colons and in lower case; a key the table lacks translates to itself. Loaded once, at start.
class LanguageTranslator
{
public:
    // The main bundle's "Language Setting" when it names a language that has a table, else "EN".
    static QString getLauguageSetting();
    // Loads the table of that code from the folder, or the English one when that cannot be read; the table
    // stays empty when neither can.
    void loadLanguageFile(const QString& languageCode, const QString& langDirectoryPath);
    void loadTable(const QString& text);
    // The translation; the key unchanged when the table has none.
    QString getLocalizedString(const QString& key) const;
    // The text without any of the characters, trimmed of white space at both ends.
    static QString removeUnwatedCharectersFrom(const QString& text, const QString& unwantedChars);

    const QHash<QString, QString>& localeDictionary() const { return m_localeDictionary; }

private:
    QHash<QString, QString> m_localeDictionary;
};
