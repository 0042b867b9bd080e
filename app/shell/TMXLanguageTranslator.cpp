/*
 * Fills two dictionaries from the language's table files and answers text lookups from them. The
 * GX table goes to m_glimraDictionary under lower-case keys; the APP and PSU tables share
 * m_localeDictionary, whose keys keep their case. Keys lose the same punctuation when stored and
 * when looked up, so the two sides must go on using the same character set. A lookup tries
 * m_localeDictionary, then m_glimraDictionary, then the bundle. Loading has to be finished before
 * lookups start, because the dictionaries have no lock.
 */
#include "app/shell/TMXLanguageTranslator.h"

#include "model/TMXConstants.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

// The tables are our own shipped files; anything larger is not one of them.
constexpr qint64 kMaximumTableSize = TMX::kMaximumDocumentSize;

// Dropped from m_localeDictionary keys, so "Paper Size." and "Paper Size" both become "PaperSize".
const QString kApplicationUnwanted = QStringLiteral(". ");
// The colon goes as well here, so "Ready:" and "ready" meet under one m_glimraDictionary key once
// lower-cased.
const QString kGlimraUnwanted = QStringLiteral(". :");

// The file of that name in folder; when the exact name is missing, the one whose name differs only in
// case (the tables name their files in either case).
QString findFile(const QString& folder, const QString& fileName)
{
    const QString exact = folder + QLatin1Char('/') + fileName;
    if (QFileInfo(exact).isFile())
        return exact;
    // Reached only when the exact name is missing. The first entry that matches wins, and a
    // missing folder lists nothing, which ends in the null result that callers test for.
    for (const QString& entry : QDir(folder).entryList(QDir::Files))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + entry;
    return {};
}

// Returns false and leaves bytes untouched when there is no path, the file cannot be opened or it
// is too large.
bool readWhole(const QString& path, QByteArray* bytes)
{
    // A null path is how findFile reports that it found nothing.
    if (path.isNull())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaximumTableSize)
        return false;
    *bytes = file.read(file.size());
    return true;
}

// A line table's text: UTF-16 in the order of its byte-order mark; otherwise UTF-8, or Latin-1 for a file
// that is not valid UTF-8.
QString decodeLineTable(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                                   : QStringDecoder::Utf16BE);
        // The two bytes of the mark are skipped so that they do not become part of the first key.
        return decoder(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // The decoder does its work when its result is turned into the QString above, so hasError()
    // means something only after that line.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

const QStringList& TMXLanguageTranslator::acceptedLanguageCodes()
{
    static const QStringList codes{QStringLiteral("EN"), QStringLiteral("FN"), QStringLiteral("GR"),
                                   QStringLiteral("KR"), QStringLiteral("CP"), QStringLiteral("CT"),
                                   QStringLiteral("DT"), QStringLiteral("PT"), QStringLiteral("IT"),
                                   QStringLiteral("SP")};
    return codes;
}

// Nothing is cleared first: a second call replaces entries with equal keys and keeps the others.
// Because PSU is read after APP into the same dictionary, a PSU entry wins over an APP entry with
// the same key.
void TMXLanguageTranslator::loadLanguageFile(const QString& languageCode, const QString& langDirectoryPath)
{
    const QString gxFolder = langDirectoryPath + QStringLiteral("/GX");
    QString gx = findFile(gxFolder, QStringLiteral("panel_%1.trs").arg(languageCode.toUpper()));
    // GX and PSU fall back to their English tables when the language has none.
    if (gx.isNull())
        gx = findFile(gxFolder, QStringLiteral("panel_en.trs"));
    loadLineTable(gx, QStringLiteral("\n"), true);

    // There is no English fallback for this table: with no file nothing is loaded, and lookups go
    // on to the remaining sources.
    loadApplicationTable(findFile(langDirectoryPath + QStringLiteral("/APP"),
                                  QStringLiteral("%1.xml").arg(languageCode.toLower())));

    const QString psuFolder = langDirectoryPath + QStringLiteral("/PSU");
    QString psu = findFile(psuFolder, QStringLiteral("STR_%1.DAT").arg(languageCode.toUpper()));
    if (psu.isNull())
        psu = findFile(psuFolder, QStringLiteral("STR_EN.DAT"));
    loadLineTable(psu, QStringLiteral("\r\n"), false);
}

void TMXLanguageTranslator::loadLineTable(const QString& path, const QString& separator, bool forGlimra)
{
    QByteArray bytes;
    if (!readWhole(path, &bytes))
        return;
    const QString text = decodeLineTable(bytes);
    for (const QString& line : text.split(separator)) {
        // Splitting a file with "\r\n" endings at "\n" leaves a lone "\r" for each blank line.
        if (line.isEmpty() || line == QLatin1String("\r"))
            continue;
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() < 2)
            continue;
        // The value ends at a second equals sign, so "A=B=C" stores "B" under "A".
        QString value = parts.at(1);
        // Needed for the GX table, which is split at "\n" alone: "Ready=Bereit\r" must store
        // "Bereit" without the carriage return.
        const qsizetype carriageReturn = value.indexOf(QLatin1Char('\r'));
        if (carriageReturn >= 0)
            value.truncate(carriageReturn);
        if (forGlimra)
            m_glimraDictionary.insert(removeUnwatedCharectersFrom(parts.at(0), kGlimraUnwanted).toLower(),
                                      value);
        else
            m_localeDictionary.insert(removeUnwatedCharectersFrom(parts.at(0), kApplicationUnwanted), value);
    }
}

void TMXLanguageTranslator::loadApplicationTable(const QString& path)
{
    QByteArray bytes;
    if (!readWhole(path, &bytes))
        return;
    // Entries read before a malformed part stay.
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::Invalid) {
        if (!reader.isStartElement())
            continue;
        // The element's name and depth do not matter; whatever carries both attributes supplies an
        // entry, and a later one with the same key replaces it.
        const QXmlStreamAttributes attributes = reader.attributes();
        if (attributes.hasAttribute(QLatin1String("en")) && attributes.hasAttribute(QLatin1String("local")))
            m_localeDictionary.insert(
                removeUnwatedCharectersFrom(attributes.value(QLatin1String("en")).toString(),
                                            kApplicationUnwanted),
                attributes.value(QLatin1String("local")).toString());
    }
}

QString TMXLanguageTranslator::getLocalizedString(const QString& key) const
{
    const QString normalised = removeUnwatedCharectersFrom(key, kApplicationUnwanted);
    // A key made up only of dots and blanks, or an empty one, gives an empty but non-null text.
    if (normalised.isEmpty())
        return QStringLiteral("");
    const auto found = m_localeDictionary.constFind(normalised);
    if (found != m_localeDictionary.constEnd())
        return *found;
    // The original key is passed on, not the normalised one, because the next dictionary strips
    // its own set of characters and the bundle is asked for the key as written.
    const QString text = chekForGXAndLocalStrings(key);
    return text.isNull() ? QStringLiteral(" ") : text;
}

QString TMXLanguageTranslator::chekForGXAndLocalStrings(const QString& key) const
{
    const auto found
        = m_glimraDictionary.constFind(removeUnwatedCharectersFrom(key, kGlimraUnwanted).toLower());
    if (found != m_glimraDictionary.constEnd())
        return *found;
    return BundleStrings::localizedStringForKey(Bundle::main(), key);
}

QString TMXLanguageTranslator::getLauguageSetting() const
{
    // The override is returned as it is, without a check against acceptedLanguageCodes().
    if (!m_localstr.isEmpty())
        return m_localstr;
    const QString setting
        = BundleStrings::localizedStringForKey(Bundle::main(), QStringLiteral("Language Setting"));
    // A bundle without this entry gives back the key itself, which is not an accepted code and so
    // ends as "EN".
    return acceptedLanguageCodes().contains(setting) ? setting : QStringLiteral("EN");
}

QString TMXLanguageTranslator::getExpandedLauguage() const
{
    return BundleStrings::localizedStringForKey(Bundle::main(), QStringLiteral("Expanded Language Setting"));
}

QString TMXLanguageTranslator::getExpandedLanguageName(const QString& vendorName) const
{
    if (vendorName != TMX::kVendorPellion)
        return {};
    return BundleStrings::localizedStringForKey(Bundle::main(),
                                                QStringLiteral("Expanded Language Name Pellion"));
}

QString TMXLanguageTranslator::removeUnwatedCharectersFrom(const QString& text, const QString& unwantedChars)
{
    QString result = text;
    if (unwantedChars.isNull())
        return result;
    // The comparison is case-sensitive, and every occurrence of the character goes, not just those
    // at the ends.
    for (const QChar character : unwantedChars)
        result.remove(QChar(character.toLatin1()));
    return result;
}

QString TMXLanguageTranslator::replaceString(const QString& source, const QString& target,
                                             const QString& replacement)
{
    if (source.isEmpty())
        return QStringLiteral("");
    // QString::replace() with an empty target would insert the replacement around every character.
    if (target.isEmpty())
        return source;
    QString result = source;
    return result.replace(target, replacement);
}
