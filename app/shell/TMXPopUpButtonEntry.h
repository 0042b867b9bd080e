/*
 * Pairs an identifier with its shown text; the factory makes the entry as a shared pointer, so a
 * copied list of entries still refers to the same objects.
 */
#pragma once

#include <QString>

#include <memory>

// One item of a TMXPopUpButton: its identifier and the text shown.
class TMXPopUpButtonEntry
{
public:
    TMXPopUpButtonEntry() = default;
    TMXPopUpButtonEntry(QString identifier, QString displayString)
        : m_identifier(std::move(identifier)),
          m_displayString(std::move(displayString))
    {
    }

    static std::shared_ptr<TMXPopUpButtonEntry> entryWithIdentifier(const QString& identifier,
                                                                    const QString& itemDisplayString)
    {
        return std::make_shared<TMXPopUpButtonEntry>(identifier, itemDisplayString);
    }

    const QString& identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    const QString& displayString() const { return m_displayString; }
    // Changes the entry alone: an item already added to a pop-up keeps its old title and is no
    // longer found through this entry.
    void setDisplayString(const QString& displayString) { m_displayString = displayString; }

private:
    QString m_identifier;
    QString m_displayString;
};
