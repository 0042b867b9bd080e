#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

// Up and down arrows over a whole number kept between a minimum and a maximum, as the original platform's
// stepper: a click moves the value by the increment, stops at the bounds, and then runs the action. Tab
// reaches the stepper, and the Up and Down keys step it as the arrows do.
class TMXStepper : public QWidget
{
public:
    explicit TMXStepper(QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Clamped to the bounds.
    void setValue(int value);
    int minValue() const { return m_minValue; }
    void setMinValue(int value);
    int maxValue() const { return m_maxValue; }
    void setMaxValue(int value);
    int increment() const { return m_increment; }
    void setIncrement(int increment) { m_increment = increment; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    // A click on an arrow, as the user makes it.
    void stepUp() { step(m_increment); }
    void stepDown() { step(-m_increment); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void step(int by);

    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_value = 0;
    int m_minValue = 0;
    int m_maxValue = 59;
    int m_increment = 1;
    std::function<void()> m_action;
};
