/*
 * Turns a signal into an ordinary call on the event loop: the handler writes a byte to a pipe, a
 * QSocketNotifier wakes readSignals(), and that runs the callback. The pipe must exist before the
 * object is made, or no notifier is set up.
 */
#include "ordering/TerminationSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler's only way out: one byte per signal into a pipe that the event loop watches.
int gPipe[2] = {-1, -1};

void onSignal(int)
{
    // write() may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

bool TerminationSignal::catchSignals()
{
    if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

TerminationSignal::TerminationSignal(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal))
{
    if (gPipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignal::readSignals);
}

void TerminationSignal::readSignals()
{
    char bytes[16];
    bool received = false;
    // Drains the pipe, so several waiting signals make one call; O_NONBLOCK lets read() fail once
    // it is empty instead of hanging.
    while (::read(gPipe[0], bytes, sizeof bytes) > 0)
        received = true;
    if (received && m_onSignal)
        m_onSignal();
}
