/*
 * Fills a focus option from the view and has the view's style draw it in the viewport.
 */
#include "platform/gui/FocusFrame.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

void FocusFrame::paintInViewport(QAbstractScrollArea* view)
{
    if (!view->hasFocus())
        return;
    QPainter painter(view->viewport());
    QStyleOptionFocusRect focus;
    focus.initFrom(view);
    // Replaces the view's own rectangle, set by initFrom, since the painter works in viewport
    // coordinates.
    focus.rect = view->viewport()->rect();
    focus.backgroundColor = view->palette().color(view->viewport()->backgroundRole());
    view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, view);
}
