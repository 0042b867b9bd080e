/*
 * Draws one line of text in a cell's frame: drawWithFrame fills the background if asked, then
 * drawInteriorWithFrame picks the colour and drawText paints. Font and text colour come from the
 * application's settings when the cell is constructed.
 */
#include "app/shell/TMXTextFieldCell.h"

#include "app/shell/TMXSystemFont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QWidget>

TMXTextFieldCell::TMXTextFieldCell()
    : m_font(TMXSystemFont::systemFontOfSize(TMXSystemFont::kDefaultSize))
    , m_textColor(QApplication::palette().color(QPalette::Text))
{
}

QColor TMXTextFieldCell::backgroundColor() const
{
    // An unset colour is invalid and falls back to the palette's current base colour.
    return m_backgroundColor.isValid() ? m_backgroundColor : QApplication::palette().color(QPalette::Base);
}

void TMXTextFieldCell::drawWithFrame(QPainter& painter, const QRect& frame, QWidget* controlView)
{
    if (m_drawsBackground)
        painter.fillRect(frame, backgroundColor());
    drawInteriorWithFrame(painter, frame, controlView);
}

void TMXTextFieldCell::drawInteriorWithFrame(QPainter& painter, const QRect& frame, QWidget*)
{
    const QColor color
        = m_highlighted ? QApplication::palette().color(QPalette::HighlightedText) : m_textColor;
    drawText(painter, frame, stringValue(), m_font, color);
}

QSize TMXTextFieldCell::cellSize() const
{
    const QFontMetrics metrics(m_font);
    // Counts the inset on both sides, as drawText does; an empty text still has the font's height.
    return QSize(metrics.horizontalAdvance(stringValue()) + 2 * kTextInset, metrics.height());
}

void TMXTextFieldCell::drawText(QPainter& painter, const QRect& frame, const QString& text,
                                const QFont& font, const QColor& color) const
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // Text too long for the frame is cut at its edge; restore() then removes the clip, font and
    // pen for the next cell.
    painter.setClipRect(frame);
    painter.drawText(frame.adjusted(kTextInset, 0, -kTextInset, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}
