/*
 * Keeps a list of entries beside the combo box's own items and joins the two by display text, not
 * by position. A lookup goes from the identifier to the entry, then by its text to the item; the
 * selected item is traced back by its title. The two lists can differ in length and order, so an
 * index in one must not be used in the other.
 */
#include "app/shell/TMXPopUpButton.h"

#include <QWheelEvent>

TMXPopUpButton::TMXPopUpButton(QWidget* parent)
    : QComboBox(parent)
{
    // The wheel neither focuses it nor, unfocused, changes it: scrolling a form over a pop-up scrolls it.
    setFocusPolicy(Qt::StrongFocus);
}

void TMXPopUpButton::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

TMXPopUpButton::~TMXPopUpButton() = default;

void TMXPopUpButton::addItemWithIdentifier(const QString& identifier, const QString& displayString)
{
    m_entries.append(TMXPopUpButtonEntry::entryWithIdentifier(identifier, displayString));
    // After ("a", "Auto") and ("b", "Auto") there are two entries but one item, and selecting it
    // gives "a", the first entry with that text.
    const int existing = findText(displayString, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (existing >= 0)
        removeItem(existing);
    addItem(displayString);
}

int TMXPopUpButton::getIndexOfIdentifier(const QString& identifier) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i)->identifier() == identifier)
            return int(i);
    return -1;
}

void TMXPopUpButton::removeItemWithIdentifier(const QString& identifier)
{
    const int index = getIndexOfIdentifier(identifier);
    if (index < 0)
        return;
    const int item
        = findText(m_entries.at(index)->displayString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item >= 0)
        removeItem(item);
    m_entries.removeAt(index);
}

void TMXPopUpButton::selectItemWithIdentifier(const QString& identifier)
{
    const int index = getIndexOfIdentifier(identifier);
    if (index < 0)
        return;
    const int item
        = findText(m_entries.at(index)->displayString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item >= 0)
        setCurrentIndex(item);
}

QString TMXPopUpButton::identifierOfSelectedItem() const
{
    // Without a selection the title is empty, which could otherwise match an entry with an empty
    // text.
    if (currentIndex() < 0)
        return {};
    const QString title = currentText();
    for (const auto& entry : m_entries)
        if (entry->displayString() == title)
            return entry->identifier();
    return {};
}

void TMXPopUpButton::removeAllItems()
{
    clear();
    m_entries.clear();
}
