/*
 * Holds one tray's values as plain fields that are set and read independently; the setters store
 * what they are given, so keeping level, capacity and size text consistent is up to the caller.
 */
#pragma once

#include <QString>

// One paper tray of a printer.
class TMXPaperInfo
{
public:
    const QString& input() const { return m_input; }
    void setInput(const QString& input) { m_input = input; }
    int capacity() const { return m_capacity; }
    void setCapacity(int capacity) { m_capacity = capacity; }
    // The size's display name, or "Paper empty" or "Not installed".
    const QString& paperSize() const { return m_paperSize; }
    void setPaperSize(const QString& size) { m_paperSize = size; }
    int paperLevel() const { return m_paperLevel; }
    void setPaperLevel(int level) { m_paperLevel = level; }
    const QString& paperType() const { return m_paperType; }
    void setPaperType(const QString& type) { m_paperType = type; }
    bool paperTraySensor() const { return m_paperTraySensor; }
    void setPaperTraySensor(bool sensor) { m_paperTraySensor = sensor; }

private:
    QString m_input;
    int m_capacity = 0;
    QString m_paperSize;
    // Starts at zero, so a level that was never set reads the same as one set to 0.
    int m_paperLevel = 0;
    QString m_paperType;
    bool m_paperTraySensor = false;
};
