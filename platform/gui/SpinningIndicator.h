#pragma once

#include <QBasicTimer>
#include <QWidget>

// The spinning busy indicator: twelve spokes whose brightness turns while it is animated. It turns only
// while it is seen: hidden (with its window, or its pane put away) it stops, and goes on once shown again.
class SpinningIndicator : public QWidget
{
public:
    explicit SpinningIndicator(QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_animating; }
    // The steps are running: animated and shown.
    bool isTurning() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QBasicTimer m_timer;
    bool m_animating = false;
    int m_step = 0;
};
