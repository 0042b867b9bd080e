/*
 * Two stacked arrow buttons change a bounded integer by m_increment and report it through
 * m_action. Only the arrows run the action; setValue and the limit setters change the value
 * silently, so an owner can set it from within its own handlers.
 */
#include "features/TMXStepper.h"

#include <QToolButton>
#include <QVBoxLayout>

TMXStepper::TMXStepper(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

void TMXStepper::setValue(int value)
{
    // The inner qMax keeps the bounds ordered while the limits are set one after the other:
    // minimum 10 with maximum still 5 gives 10.
    m_value = qBound(m_min, value, qMax(m_min, m_max));
}

void TMXStepper::setMinValue(int value)
{
    m_min = value;
    setValue(m_value);
}

void TMXStepper::setMaxValue(int value)
{
    m_max = value;
    setValue(m_value);
}

void TMXStepper::step(int direction)
{
    const int before = m_value;
    setValue(m_value + direction * m_increment);
    // At a limit the value does not move, so a held arrow stops reporting.
    if (m_value != before && m_action)
        m_action();
}
