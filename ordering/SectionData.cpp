#include "ordering/SectionData.h"

QStringList SectionData::keys() const
{
    QStringList keys;
    keys.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        keys.append(entry.first);
    return keys;
}

std::optional<QString> SectionData::value(const QString& key) const
{
    for (const auto& entry : m_entries)
        if (entry.first == key)
            return entry.second;
    return std::nullopt;
}

void SectionData::setValue(const QString& key, const QString& value)
{
    for (auto& entry : m_entries)
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    m_entries.append({key, value});
}
