/*
 * Measures text by laying it out as a single unwrapped line and reading that line's natural width.
 */
#include "app/shell/TMXTextMetrics.h"

#include <QTextLayout>

int TMXTextMetrics::getRequiredWidthOf(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    qreal width = 0;
    if (line.isValid()) {
        // Far wider than ordinary text, so the line does not bound the result.
        line.setLineWidth(1e6);
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    return int(width);
}
