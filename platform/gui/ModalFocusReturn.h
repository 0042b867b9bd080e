#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Gives the keyboard back to the window that a modal window (an alert, a dialog) was opened over, once the
// modal one closes. A window manager does that on a desktop; without one (a kiosk session, a virtual
// display) Qt leaves no window active, and every key went nowhere until the window was clicked.
class ModalFocusReturn : public QObject
{
public:
    // Watches every window of the application from now on (once, however often it is called). Main thread,
    // after the application is made.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    QHash<const QWidget*, QPointer<QWidget>> m_openedOver;
};
