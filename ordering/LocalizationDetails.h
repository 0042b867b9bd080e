#pragma once

#include "ordering/SectionData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// The data file "Torder.dat": sections headed by "[Name]" lines, holding "key = value" lines; lines end in
// CR LF. Read once, at start.
class LocalizationDetails
{
public:
    // The file's sections; nothing when it cannot be read or has no section header.
    static std::optional<LocalizationDetails> createDataFromFileAtPath(const QString& path);

    void parseFileAtPath(const QString& path);
    void parseText(const QString& text);
    // A line without "=" that begins with "[" and ends with "]".
    static bool isSection(const QString& line);
    // A section from the lines that begin with its header: the header names it, the lines up to the next
    // header give its entries.
    static SectionData createSectionData(std::span<const QString> lines);

    const QList<SectionData>& tonerDetails() const { return m_tonerDetails; }
    // The first section of that exact name; null when there is none.
    const SectionData* tonerDataForType(const QString& type) const;

private:
    QList<SectionData> m_tonerDetails;
};
