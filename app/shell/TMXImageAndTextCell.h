#pragma once

#include "app/shell/TMXTextFieldCell.h"

#include <QPixmap>
#include <QRectF>

// A text cell with an icon at its left: the icon takes its width plus 3 points, the text the rest.
class TMXImageAndTextCell : public TMXTextFieldCell
{
public:
    static constexpr int kImageGap = 3;

    const QPixmap& cellImage() const { return m_cellImage; }
    void setCellImage(const QPixmap& image) { m_cellImage = image; }

    void drawWithFrame(QPainter& painter, const QRect& frame, QWidget* controlView) override;
    // The icon's rectangle in a cell frame (top-left coordinates); empty without an icon.
    QRect imageFrameForCellFrame(const QRect& frame) const;
    // The frame without the icon's part, where the text is drawn, edited and selected.
    QRect textFrameForCellFrame(const QRect& frame) const;
    QSize cellSize() const override;

private:
    QPixmap m_cellImage;
};
