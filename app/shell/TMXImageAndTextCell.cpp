/*
 * Splits a cell's frame in two, an icon strip of the icon's width plus kImageGap at the left and
 * the rest for the base class, which draws the text there. Without an icon, drawing and the text
 * frame use the whole frame.
 */
#include "app/shell/TMXImageAndTextCell.h"

#include <QPainter>

void TMXImageAndTextCell::drawWithFrame(QPainter& painter, const QRect& frame, QWidget* controlView)
{
    if (m_cellImage.isNull()) {
        TMXTextFieldCell::drawWithFrame(painter, frame, controlView);
        return;
    }
    // The base class is later given only the frame to the right of this strip, so the background
    // behind the icon has to be filled here.
    const QRect imagePart(frame.x(), frame.y(), m_cellImage.width() + kImageGap, frame.height());
    if (drawsBackground())
        painter.fillRect(imagePart, backgroundColor());
    // Vertically centred in the row, rounded up as the platform's flipped tables do.
    const int top = frame.y() + (frame.height() - m_cellImage.height() + 1) / 2;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(frame.x() + kImageGap, top, m_cellImage);
    TMXTextFieldCell::drawWithFrame(painter, textFrameForCellFrame(frame), controlView);
}

QRect TMXImageAndTextCell::imageFrameForCellFrame(const QRect& frame) const
{
    if (m_cellImage.isNull())
        return {};
    return QRect(frame.x() + kImageGap, frame.y(), m_cellImage.width(), m_cellImage.height());
}

QRect TMXImageAndTextCell::textFrameForCellFrame(const QRect& frame) const
{
    if (m_cellImage.isNull())
        return frame;
    // Only the left edge moves: a 100-wide frame with a 16-wide icon leaves 81.
    return frame.adjusted(m_cellImage.width() + kImageGap, 0, 0, 0);
}

QSize TMXImageAndTextCell::cellSize() const
{
    const QSize text = TMXTextFieldCell::cellSize();
    return QSize(text.width() + (m_cellImage.isNull() ? 0 : m_cellImage.width()) + kImageGap, text.height());
}
