#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// SIGTERM and SIGINT, the system's requests to quit, handled on the event loop of the thread that made the
// object rather than by ending the process where it stands.
class TerminationSignal : public QObject
{
public:
    // Catches both signals from now on; call it first in main. A signal caught before a TerminationSignal
    // exists is handled once one does. False when the signals could not be caught.
    static bool catchSignals();

    explicit TerminationSignal(std::function<void()> onSignal, QObject* parent = nullptr);

private:
    void readSignals();

    std::function<void()> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
};
