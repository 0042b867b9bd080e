#include "app/windows/TMXTonerIDCell.h"

#include "app/shell/TMXSystemFont.h"

#include <QPainter>
#include <QWidget>

namespace {

constexpr int kSlideEnd = 10;
constexpr int kBaseline = 5;

} // namespace

TMXTonerIDCell::TMXTonerIDCell()
{
    setDrawsBackground(true);
    setFont(TMXSystemFont::systemFontOfSize(kFontPointSize));
    m_rollingTimer.setInterval(kTickMilliseconds);
    QObject::connect(&m_rollingTimer, &QTimer::timeout, [this] { rollingTimerFired(); });
    m_rollingTimer.start();
}

void TMXTonerIDCell::rollingTimerFired()
{
    ++m_textPosition;
    if (m_textPosition > kSlideEnd) {
        m_textPosition = -kSlideEnd;
        ++m_currentIndex;
        if (m_currentIndex >= m_tonerArray.size())
            m_currentIndex = 0;
        if (m_currentIndex < m_tonerArray.size())
            setTonerString(m_tonerArray.at(m_currentIndex));
    }
    // Only a rolling code changes what is drawn.
    if (controlView() && m_isMultipleTonerID && m_tonerArray.size() > 1)
        controlView()->update();
}

void TMXTonerIDCell::drawInteriorWithFrame(QPainter& painter, const QRect& frame, QWidget*)
{
    QRect textFrame = frame;
    if (m_isMultipleTonerID && m_tonerArray.size() > 1)
        textFrame.translate(0, -(m_textPosition + kBaseline));
    painter.save();
    painter.setClipRect(frame);
    painter.setFont(font());
    painter.setPen(m_idTextColor);
    painter.drawText(textFrame.adjusted(kTextInset, 0, -kTextInset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     m_tonerString);
    painter.restore();
}
