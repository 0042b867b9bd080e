#include "platform/gui/FocusOrder.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QWidget>

#include <algorithm>

namespace {

bool counts(const QWidget* widget, const QWidget* window, bool shownOnly)
{
    return !shownOnly || (widget->isVisibleTo(window) && widget->width() > 0 && widget->height() > 0);
}

void appendInReadingOrder(const QWidget* parent, QWidget* window, bool shownOnly, QList<QWidget*>& order)
{
    QList<QWidget*> children;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && counts(child, window, shownOnly))
            children << child;
    }
    std::stable_sort(children.begin(), children.end(),
        [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    QHash<const QWidget*, int> rows;
    int row = -1;
    int rowTop = 0;
    for (const QWidget* child : std::as_const(children)) {
        if (row < 0 || child->y() > rowTop + FocusOrder::kRowTolerance) {
            ++row;
            rowTop = child->y();
        }
        rows.insert(child, row);
    }
    std::stable_sort(children.begin(), children.end(), [&rows](const QWidget* a, const QWidget* b) {
        return std::pair(rows.value(a), a->x()) < std::pair(rows.value(b), b->x());
    });
    for (QWidget* child : std::as_const(children)) {
        if ((child->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !child->focusProxy())
            order << child;
        appendInReadingOrder(child, window, shownOnly, order);
    }
}

} // namespace

QList<QWidget*> FocusOrder::readingOrder(QWidget* window, bool shownOnly)
{
    QList<QWidget*> order;
    appendInReadingOrder(window, window, shownOnly, order);
    return order;
}

void FocusOrder::chain(std::initializer_list<QWidget*> widgets)
{
    if (widgets.size() > 0)
        placeInOrder((*widgets.begin())->window(), QList<QWidget*>(widgets));
}

void FocusOrder::followLayout(QWidget* window)
{
    // The order is read from where the layouts put the widgets: pending layouts are done first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    placeInOrder(window, readingOrder(window, false));
}

void FocusOrder::placeInOrder(QWidget* window, const QList<QWidget*>& widgets)
{
    // Moving a widget in the chain is not cheap in a large window: a chain already in order is left be.
    const QSet<const QWidget*> placed(widgets.cbegin(), widgets.cend());
    QList<QWidget*> current;
    for (QWidget* next = window->nextInFocusChain(); next != window; next = next->nextInFocusChain()) {
        if (placed.contains(next))
            current << next;
    }
    if (current == widgets)
        return;
    // Qt reads the chain as a ring: a widget put after the last one, when it is the first, stays where it
    // is. Two stand-ins go at the end of the chain: the first widget follows the first of them, which is not
    // the last, and the others follow it, so the chain starts with them.
    QWidget start(window);
    start.setFocusPolicy(Qt::TabFocus);
    QWidget end(window);
    end.setFocusPolicy(Qt::TabFocus);
    QWidget* previous = &start;
    for (QWidget* widget : widgets) {
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
