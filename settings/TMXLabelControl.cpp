/*
 * Shows a group's title in one of two forms chosen once in the constructor: a bold one whose
 * separator line is placed by the measured width of the text, or a plain one without a line.
 */
#include "settings/TMXLabelControl.h"

#include "settings/TMXSettingLabel.h"

#include "app/shell/TMXShellServices.h"

#include <QFontMetricsF>
#include <QFrame>

TMXLabelControl* TMXLabelControl::createControl(const QString& title, bool isBold, bool shortSeperatorLine)
{
    return new TMXLabelControl(title, isBold, shortSeperatorLine);
}

TMXLabelControl::TMXLabelControl(const QString& title, bool isBold, bool shortSeperatorLine)
    : m_shortSeperatorLine(shortSeperatorLine)
{
    setFrameSize(950, 35);
    m_label = new TMXSettingLabel;
    if (isBold) {
        QFont font = m_label->font();
        font.setBold(true);
        font.setPointSizeF(12);
        m_label->setFont(font);
        m_label->setText(title.isNull() ? QString() : TMXShellServices::translated(title));
        // The line starts 40 points after the title as it measures in the bold font at 14 points.
        QFont measured = font;
        measured.setPointSizeF(14);
        const int width = int(QFontMetricsF(measured).horizontalAdvance(m_label->text()));
        // A title measuring 100 gets a line of 700 from x 140, or of 500 when the short line is
        // asked for. A very long title would make the length negative, which the placing below
        // cuts to 0.
        const qreal lineWidth = 800 - width - (shortSeperatorLine ? 200 : 0);
        m_separator = new QFrame;
        m_separator->setFrameShape(QFrame::HLine);
        m_separator->setFrameShadow(QFrame::Sunken);
        addSubview(m_separator, QRectF(width + 40, 18, qMax<qreal>(lineWidth, 0), 2));
    } else {
        m_label->setText(
            title.isNull() ? QString() : TMXShellServices::translated(title, QStringLiteral(":")));
    }
    // Wide enough for the translated title; the line starts after it.
    const qreal labelWidth = isBold ? qMax<qreal>(250, m_separator->x() - 40) : 250;
    // Taking 40 from the line's x gives back the measured title width, so a title of 300 gets a
    // label of 300 and one of 100 gets the minimum of 250.
    addSubview(m_label, QRectF(0, 13, labelWidth, 18));
}

void TMXLabelControl::setLabel(const QString& text)
{
    m_label->setText(text);
}
