#include "ordering/LocalizationDetails.h"

#include "ordering/OrdalisConstants.h"

#include <QFile>
#include <QHash>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The text without the given characters at either end.
QString trimmed(const QString& text, const QString& characters)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && characters.contains(text[first]))
        ++first;
    while (last > first && characters.contains(text[last - 1]))
        --last;
    return text.sliced(first, last - first);
}

} // namespace

std::optional<LocalizationDetails> LocalizationDetails::createDataFromFileAtPath(const QString& path)
{
    LocalizationDetails details;
    details.parseFileAtPath(path);
    if (details.m_tonerDetails.isEmpty())
        return std::nullopt;
    return details;
}

void LocalizationDetails::parseFileAtPath(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > Ordalis::kMaximumFileSize)
        return;
    parseText(QString::fromUtf8(file.read(Ordalis::kMaximumFileSize)));
}

void LocalizationDetails::parseText(const QString& text)
{
    const QStringList lines = text.split(kLineEnd);
    // A header that occurs twice gives the section at its first place both times. Only a whole line is a
    // place, so a comment that names a header does not hide its section.
    QHash<QString, SectionData> readAtFirstPlace;
    QList<SectionData> sections;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty() || !isSection(lines[i]))
            continue;
        auto section = readAtFirstPlace.constFind(lines[i]);
        if (section == readAtFirstPlace.cend())
            section = readAtFirstPlace.insert(
                lines[i], createSectionData(std::span(lines.constData(), lines.size()).subspan(i)));
        sections.append(*section);
    }
    if (!sections.isEmpty())
        m_tonerDetails = sections;
}

bool LocalizationDetails::isSection(const QString& line)
{
    return !line.contains(QLatin1Char('=')) && line.startsWith(QLatin1Char('['))
        && line.endsWith(QLatin1Char(']'));
}

SectionData LocalizationDetails::createSectionData(std::span<const QString> lines)
{
    SectionData section;
    if (lines.empty())
        return section;
    section.setType(trimmed(lines.front(), QStringLiteral(" []")));
    for (size_t i = 1; i < lines.size() && !isSection(lines[i]); ++i) {
        const QStringList parts = lines[i].split(QLatin1Char('='));
        // A value cannot hold "=": such a line is no entry.
        if (parts.size() != 2)
            continue;
        section.setValue(parts[0].trimmed(), parts[1].trimmed());
    }
    return section;
}

const SectionData* LocalizationDetails::tonerDataForType(const QString& type) const
{
    for (const SectionData& section : m_tonerDetails)
        if (section.type() == type)
            return &section;
    return nullptr;
}
