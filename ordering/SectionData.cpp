/*
 * Keeps a list of pairs for file order and a hash from key to list position for lookup; setValue()
 * updates both.
 */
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
    const auto place = m_places.constFind(key);
    if (place == m_places.cend())
        return std::nullopt;
    return m_entries[*place].second;
}

void SectionData::setValue(const QString& key, const QString& value)
{
    const auto place = m_places.constFind(key);
    if (place != m_places.cend()) {
        m_entries[*place].second = value;
        return;
    }
    // The size before the append is the new entry's index: 0 for the first, 1 for the second.
    m_places.insert(key, m_entries.size());
    m_entries.append({key, value});
}
