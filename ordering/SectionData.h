#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One section of the data file: its name and its entries, kept in the order of their lines.
class SectionData
{
public:
    const QString& type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }

    bool hasEntries() const { return !m_entries.isEmpty(); }
    // The keys in the order they first appear.
    QStringList keys() const;
    std::optional<QString> value(const QString& key) const;
    // A key that is already there keeps its place and takes the new value.
    void setValue(const QString& key, const QString& value);

private:
    QString m_type;
    QList<std::pair<QString, QString>> m_entries;
    // Where each key stands in m_entries, so a long section is read in linear time.
    QHash<QString, qsizetype> m_places;
};
