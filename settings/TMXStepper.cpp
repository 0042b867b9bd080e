/*
 * Keeps a bounded whole number behind two arrow buttons. Clicks and keys both end in step(), which
 * clamps the new value and runs the action. The setters clamp without running it, so an owner can
 * set the value from its own handlers without a loop.
 */
#include "settings/TMXStepper.h"

#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <climits>

TMXStepper::TMXStepper(QWidget* parent) : QWidget(parent)
{
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    m_down->setObjectName(QStringLiteral("down"));
    // Arrows only: named for screen readers.
    m_up->setAccessibleName(QStringLiteral("Increase"));
    m_down->setAccessibleName(QStringLiteral("Decrease"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Stepper"));
    for (QToolButton* arrow : {m_up, m_down}) {
        arrow->setAutoRaise(false);
        arrow->setFocusPolicy(Qt::NoFocus);
        // The keys of the stepper work them.
        arrow->setFocusProxy(this);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepDown(); });
}

void TMXStepper::setValue(int value)
{
    // std::clamp needs ordered bounds: with a minimum of 10 and a maximum of 5 the value becomes
    // 10.
    m_value = std::clamp(value, m_minValue, std::max(m_minValue, m_maxValue));
}

void TMXStepper::setMinValue(int value)
{
    m_minValue = value;
    setValue(m_value);
}

void TMXStepper::setMaxValue(int value)
{
    m_maxValue = value;
    setValue(m_value);
}

void TMXStepper::step(int by)
{
    if (!isEnabled())
        return;
    // Added in 64 bits, since INT_MAX + 1 would overflow an int.
    setValue(int(std::clamp<qint64>(qint64(m_value) + by, INT_MIN, INT_MAX)));
    // Runs even when the value stayed at a bound.
    if (m_action)
        m_action();
}

void TMXStepper::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        stepUp();
    else if (event->key() == Qt::Key_Down)
        stepDown();
    else
        QWidget::keyPressEvent(event);
}

void TMXStepper::resizeEvent(QResizeEvent*)
{
    // An odd height gives the spare pixel to the lower arrow: 23 splits into 11 and 12.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}
