/*
 * Draws a ring of spokes of graded opacity and moves the grading on by one spoke at each timer
 * step. m_animating holds what the caller asked for, while the timer runs only when the widget is
 * shown as well; the show and hide events bring the two together.
 */
#include "platform/gui/SpinningIndicator.h"

#include <QPainter>
#include <QTimerEvent>

namespace {

constexpr int kSpokes = 12;
constexpr int kStepMilliseconds = 80;

} // namespace

SpinningIndicator::SpinningIndicator(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SpinningIndicator::startAnimation()
{
    m_animating = true;
    show();
    // Under a hidden parent show() does not make the widget visible; showEvent starts the timer
    // later.
    if (isVisible() && !m_timer.isActive())
        m_timer.start(kStepMilliseconds, this);
}

void SpinningIndicator::stopAnimation()
{
    m_animating = false;
    m_timer.stop();
    update();
}

void SpinningIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_animating && !m_timer.isActive())
        m_timer.start(kStepMilliseconds, this);
}

void SpinningIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void SpinningIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setWidthF(qMax(1.5, side / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        QColor color = pen.color();
        // With m_step 3, spoke 3 gets 0 of 11 and is faintest (0.15), while spoke 2 gets 11 of 11
        // and is opaque.
        color.setAlphaF(0.15 + 0.85 * ((i + kSpokes - m_step) % kSpokes) / (kSpokes - 1.0));
        pen.setColor(color);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        painter.rotate(360.0 / kSpokes);
    }
}

void SpinningIndicator::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_step = (m_step + 1) % kSpokes;
    update();
}
