#pragma once

#include <QBasicTimer>
#include <QWidget>

// The spinning busy indicator: twelve spokes whose brightness turns while it is animated.
class SpinningIndicator : public QWidget
{
public:
    explicit SpinningIndicator(QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer m_timer;
    int m_step = 0;
};
