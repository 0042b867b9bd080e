/*
 * Answers the size hints from the content's own sizes, falling back to the base class without
 * content.
 */
#include "platform/gui/ContentScrollArea.h"

ContentScrollArea::ContentScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(true);
    setWidget(content);
}

QSize ContentScrollArea::minimumSizeHint() const
{
    return widget() ? widget()->minimumSize() : QScrollArea::minimumSizeHint();
}

QSize ContentScrollArea::sizeHint() const
{
    // A hint of 200x100 with a minimum of 300x80 gives 300x100.
    return widget() ? widget()->sizeHint().expandedTo(widget()->minimumSize()) : QScrollArea::sizeHint();
}
