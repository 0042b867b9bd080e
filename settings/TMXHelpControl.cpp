/*
 * Shows a translated help note and takes its own height from the wrapped text before placing the
 * label.
 */
#include "settings/TMXHelpControl.h"

#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXSystemFont.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

constexpr int kMeasureWidth = 500;
constexpr int kWidth = 540;
constexpr int kFontSize = 10;
constexpr int kHeightWithoutText = 5;

} // namespace

TMXHelpControl* TMXHelpControl::createControl(const std::shared_ptr<TMXHelpText>& help)
{
    return new TMXHelpControl(help);
}

TMXHelpControl::TMXHelpControl(const std::shared_ptr<TMXHelpText>& help)
{
    m_help = new QLabel(TMXShellServices::translated(help->helpString()));
    m_help->setTextFormat(Qt::PlainText);
    m_help->setWordWrap(true);
    m_help->setFont(TMXSystemFont::systemFontOfSize(kFontSize));
    const QFontMetrics metrics(m_help->font());
    // The bounding height is so large that only the wrapping at 500 decides the result; the label
    // then gets 540, which leaves some room to spare.
    const int needed = m_help->text().isEmpty()
        ? 0
        : metrics.boundingRect(QRect(0, 0, kMeasureWidth, 1 << 20), Qt::TextWordWrap, m_help->text())
              .height();
    // An empty note still yields a view 5 high, with a label of 500 by 10 in it.
    const int height = needed != 0 ? needed : kHeightWithoutText;
    setFrameSize(kWidth, height);
    addSubview(m_help, QRectF(0, 0, needed != 0 ? kWidth : kMeasureWidth, needed != 0 ? needed : 10));
}
