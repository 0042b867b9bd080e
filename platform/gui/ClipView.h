#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QWidget>

// A clipped view onto a larger plane, as the original platform's clip view: children are placed by frames
// in the plane's coordinates (origin at the lower left, y growing upward) and the view shows the part of the
// plane whose lower-left corner is the scroll point. Children outside the view are clipped.
class ClipView : public QWidget
{
public:
    explicit ClipView(QWidget* parent = nullptr);

    // Adds the widget as a child at the frame (plane coordinates) and shows it.
    void addSubview(QWidget* child, const QRectF& frame);
    void setFrameOfSubview(QWidget* child, const QRectF& frame);
    QRectF frameOfSubview(QWidget* child) const;
    // Removes (and deletes) every child.
    void removeAllSubviews();

    // Shows the plane from this point on; the children move accordingly.
    void scrollToPoint(const QPointF& point);
    // The visible part of the plane: the scroll point and the view's size.
    QRectF bounds() const;

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(QWidget* child);
    // The children placed by frames (each keeps its frame as a property).
    QList<QWidget*> placedChildren() const;

    QPointF m_origin;
    QColor m_backgroundColor;
};
