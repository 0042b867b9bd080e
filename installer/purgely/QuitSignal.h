#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP taken from a signalfd on the event loop, so that the system's request to quit ends the
// program through its own loop. block() must come first in main, before any thread starts.
class QuitSignal : public QObject
{
public:
    static void block();

    explicit QuitSignal(std::function<void()> onSignal, QObject* parent = nullptr);
    ~QuitSignal() override;

private:
    std::function<void()> m_onSignal;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
