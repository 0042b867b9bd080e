/*
 * Picks a language code, reads that language's table file into a hash and translates keys by
 * looking them up there. Table keys and looked-up keys go through the same stripping and
 * lower-casing helper, so a change to one side must be matched on the other or entries stop
 * matching. Loading comes before the first lookup: until then each key comes back as it was given.
 */
#include "ordering/LanguageTranslator.h"

#include "ordering/OrdalisConstants.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"

#include <QFile>

#include <algorithm>

namespace {

const QString kTableKeyCharacters = QStringLiteral(". :");
// The lookup leaves colons in the key, so a key that holds one is never found.
const QString kLookupKeyCharacters = QStringLiteral(". ");

std::optional<QString> readText(const QString& path)
{
    QFile file(path);
    // The size is checked before reading, so an oversized file is refused whole and not cut off in
    // mid-table.
    if (!file.open(QIODevice::ReadOnly) || file.size() > Ordalis::kMaximumFileSize)
        return std::nullopt;
    return QString::fromUtf8(file.read(Ordalis::kMaximumFileSize));
}

} // namespace

QString LanguageTranslator::getLauguageSetting()
{
    const QString setting
        = BundleStrings::localizedStringForKey(Bundle::main(), Ordalis::kLanguageSettingKey, QString());
    const auto& codes = Ordalis::kLanguageCodes;
    // The match is exact, case included: "IT" is returned, "it" gives the default.
    if (std::find(codes.begin(), codes.end(), setting) != codes.end())
        return setting;
    return Ordalis::kDefaultLanguageCode;
}

void LanguageTranslator::loadLanguageFile(const QString& languageCode, const QString& langDirectoryPath)
{
    const auto pathFor = [&](const QString& code) {
        return langDirectoryPath + QLatin1Char('/') + QString(Ordalis::kLanguageFileFormat).arg(code);
    };
    std::optional<QString> text;
    // The code becomes part of a file name: only a plain one is tried.
    if (!languageCode.contains(QLatin1Char('/')) && !languageCode.contains(QLatin1String("..")))
        text = readText(pathFor(languageCode.toLower()));
    if (!text)
        text = readText(pathFor(Ordalis::kFallbackLanguageFileCode));
    if (text)
        loadTable(*text);
}

void LanguageTranslator::loadTable(const QString& text)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line == QLatin1String("\r"))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = removeUnwatedCharectersFrom(line.left(equals), kTableKeyCharacters).toLower();
        // The value ends at a second "=": "Key=a=b" stores "a".
        QString value = line.sliced(equals + 1).section(QLatin1Char('='), 0, 0);
        value = value.section(QLatin1Char('\r'), 0, 0).trimmed();
        // A repeated key takes the later value, and a second load adds to the table without
        // clearing it.
        m_localeDictionary.insert(key, value);
    }
}

QString LanguageTranslator::getLocalizedString(const QString& key) const
{
    const QString lookup = removeUnwatedCharectersFrom(key, kLookupKeyCharacters).toLower();
    const auto found = m_localeDictionary.constFind(lookup);
    return found == m_localeDictionary.cend() ? key : *found;
}

QString LanguageTranslator::removeUnwatedCharectersFrom(const QString& text, const QString& unwantedChars)
{
    QString result = text;
    // Trimming follows each removal, so a tab or CR laid bare at either end goes too.
    for (const QChar c : unwantedChars)
        result = result.remove(c).trimmed();
    return result;
}
