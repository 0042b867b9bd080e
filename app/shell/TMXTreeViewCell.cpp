/*
 * Draws a table row in one of three ways: an accounting line when the tag asks for it, plain text
 * through the base class when there is no printer name, or else a picture with two lines of text.
 * Two helpers work out the positions from the row's frame, the picture's size and the view type.
 * The cell holds one row's state at a time, so the setters have to run before each draw.
 */
#include "app/shell/TMXTreeViewCell.h"

#include "app/shell/TMXImageAndTextCell.h"
#include "app/shell/TMXSystemFont.h"
#include "platform/gui/PaletteColors.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace {

constexpr int kCellPointSize = 12;
constexpr int kNamePointSize = 11;
constexpr int kAddressPointSize = 10;
constexpr int kJobAccountingDrop = 7;
constexpr int kTreeImageShift = 20;
constexpr int kTreeTextShift = 15;
constexpr int kListTextShift = 5;
constexpr int kTextDrop = 5;
constexpr int kAddressDrop = 18;

} // namespace

TMXTreeViewCell::TMXTreeViewCell()
{
    setFont(TMXSystemFont::systemFontOfSize(kCellPointSize));
}

QPoint TMXTreeViewCell::imageOriginForFrame(const QRect& frame) const
{
    // The picture's lower edge sits on the row's lower edge.
    QPoint origin(frame.x() + TMXImageAndTextCell::kImageGap,
                  frame.y() + frame.height() - m_printerImage.height());
    // In the tree, a frame at x 40 puts the picture at 20 plus the gap.
    if (m_viewType == kTreeView)
        origin.rx() -= kTreeImageShift;
    return origin;
}

QRect TMXTreeViewCell::textFrameForFrame(const QRect& frame) const
{
    // Only the left edge moves here, so the text narrows by the picture and the gap; the
    // translations below shift the whole rectangle. A null picture has width 0.
    QRect text = frame.adjusted(m_printerImage.width() + TMXImageAndTextCell::kImageGap, 0, 0, 0);
    if (m_viewType == kTreeView)
        text.translate(-kTreeTextShift, kTextDrop);
    else if (m_viewType == kListView)
        text.translate(kListTextShift, kTextDrop);
    return text;
}

void TMXTreeViewCell::drawInteriorWithFrame(QPainter& painter, const QRect& frame, QWidget* controlView)
{
    // Tested first, so a cell with this tag never draws a printer row, even when its text is
    // empty.
    if (tag() == kJobAccountingTag) {
        if (!m_jobAccountInfoString.isEmpty())
            drawText(painter, frame.translated(0, kJobAccountingDrop), m_jobAccountInfoString, font(),
                     textColor());
        return;
    }
    if (m_printerName.isEmpty()) {
        TMXTextFieldCell::drawInteriorWithFrame(painter, frame, controlView);
        return;
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!m_printerImage.isNull())
        painter.drawPixmap(imageOriginForFrame(frame), m_printerImage);

    const QPalette palette = QApplication::palette();
    const QColor grey = PaletteColors::secondaryText();
    QColor nameColor = PaletteColors::contentText();
    QColor addressColor = grey;
    // Inactive wins over selected: such a printer keeps both texts grey on a highlighted row.
    if (m_printerType == kInactivePrinter)
        nameColor = grey;
    else if (isHighlighted())
        nameColor = addressColor = palette.color(QPalette::HighlightedText);

    QRect text = textFrameForFrame(frame);
    painter.save();
    painter.setFont(TMXSystemFont::systemFontOfSize(kNamePointSize));
    painter.setPen(nameColor);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, m_printerName);
    // In a list row at y 100 the name starts at 105 and the address at 123.
    text.translate(0, kAddressDrop);
    painter.setFont(TMXSystemFont::systemFontOfSize(kAddressPointSize));
    painter.setPen(addressColor);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, m_printerIPAddress);
    painter.restore();
}
