#pragma once

#include <QList>

#include <initializer_list>

class QWidget;

// Tab's way through a window: its controls in reading order. Siblings are read in rows by their top edges,
// each row from left to right, and what a box holds is read before the box beside it, so a column beside
// a pane is read whole before the pane. Main thread only.
class FocusOrder
{
public:
    // Siblings whose top edges lie this close form one row.
    static constexpr int kRowTolerance = 10;

    // The widgets of the window that Tab stops at (taking focus by Tab, handing it to no proxy), in reading
    // order: only those shown, or every one placed where its geometry puts it.
    static QList<QWidget*> readingOrder(QWidget* window, bool shownOnly);
    // Puts the window's focus chain in reading order; called once it is built and whenever its content
    // changes (a pane swapped in, a strip rebuilt).
    static void followLayout(QWidget* window);
    // Sets Tab's way through the widgets in the order given: for a window built from layouts, the order of
    // its layouts, which holds also for a control shown later.
    static void chain(std::initializer_list<QWidget*> widgets);

private:
    static void placeInOrder(QWidget* window, const QList<QWidget*>& widgets);
};
