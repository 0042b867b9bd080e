#pragma once

#include <QPushButton>

// A button carrying a text payload that its owner reads when it is pressed (an application path or web
// address in the icon strips, a picture name in the printer strip).
class TMXButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

    const QString& message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }

private:
    QString m_message;
};
