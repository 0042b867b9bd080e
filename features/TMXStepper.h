#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

// A pair of up and down arrows that step a whole number within its bounds, beside the field that shows it.
class TMXStepper : public QWidget
{
public:
    explicit TMXStepper(QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Kept within the bounds; tells no one.
    void setValue(int value);
    void setMinValue(int value);
    void setMaxValue(int value);
    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }
    void setIncrement(int increment) { m_increment = increment; }
    // Called after a click changed the value.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // A click on the arrows (tests use it).
    void step(int direction);

private:
    QToolButton* m_up;
    QToolButton* m_down;
    int m_value = 0;
    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
    std::function<void()> m_action;
};
