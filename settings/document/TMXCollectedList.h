#pragma once

#include <QList>
#include <QVarLengthArray>

#include <iterator>
#include <utility>

// What one walk over an element's children makes, gathered on the stack and listed with one allocation at the
// end: a list grown item by item reallocates several times, and counting the children first is a second walk.
template <typename T>
class TMXCollectedList
{
public:
    void append(T item) { m_items.append(std::move(item)); }
    bool isEmpty() const { return m_items.isEmpty(); }
    // The items, moved out: the collection is spent.
    QList<T> take()
    {
        return QList<T>(std::make_move_iterator(m_items.begin()), std::make_move_iterator(m_items.end()));
    }

private:
    QVarLengthArray<T, 32> m_items;
};
