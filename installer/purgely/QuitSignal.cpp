/*
 * Turns the blocked quit signals into one callback on the event loop: block() masks a set, and the
 * constructor opens a signalfd on that same set, which a notifier watches. The mask must already
 * be in place, since an unblocked signal takes its default action instead of waiting in the
 * descriptor.
 */
#include "installer/purgely/QuitSignal.h"

#include <QSocketNotifier>

#include <csignal>

#include <sys/signalfd.h>
#include <unistd.h>

namespace {

sigset_t quitSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    // The terminal closing asks for the same end: clean up, and the run's answer is "cancelled" (-128).
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

void QuitSignal::block()
{
    const sigset_t set = quitSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

QuitSignal::QuitSignal(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal))
{
    const sigset_t set = quitSignals();
    m_fd = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info {};
        // Empties the non-blocking descriptor first, so several signals pending together make one
        // callback.
        while (::read(m_fd, &info, sizeof info) == sizeof info) {
        }
        if (m_onSignal)
            m_onSignal();
    });
}

QuitSignal::~QuitSignal()
{
    // The notifier goes first, so it never watches a closed descriptor.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}
