#pragma once

#include <QRect>
#include <QRectF>

class QWidget;

// Frames given as the original platform gives them, with the origin at the lower left of the parent, turned
// into Qt's top-left geometry inside the parent's height.
class LowerLeftFrame
{
public:
    static QRect toGeometry(const QRectF& frame, qreal parentHeight);
    static QRectF fromGeometry(const QRect& geometry, qreal parentHeight);
    // Places the widget at the frame inside its parent (a widget without parent: inside its own height).
    static void setFrame(QWidget* widget, const QRectF& frame);
    static QRectF frame(const QWidget* widget);
};
