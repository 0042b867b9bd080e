#pragma once

class QAbstractScrollArea;

// The keyboard's focus on a list or table whose rows draw none of their own: the style's focus frame along
// the inside of its viewport.
class FocusFrame
{
public:
    // Call at the end of the view's paintEvent; draws nothing unless the view has the focus.
    static void paintInViewport(QAbstractScrollArea* view);
};
