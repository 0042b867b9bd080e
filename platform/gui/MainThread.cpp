#include "platform/gui/MainThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <deque>
#include <mutex>

namespace {

const QEvent::Type kRunPostedCall = QEvent::Type(QEvent::User + 1);

// The calls wait in a queue of our own, under a lock that a thread checker sees. Qt's own locking is
// invisible to it, so the event that says "run one" is posted under that lock and looked at only once the
// main thread holds it: what a worker wrote before posting, the event included, is then ordered before what
// the main thread reads.
class PostedCalls final : public QObject
{
public:
    PostedCalls() { moveToThread(QCoreApplication::instance()->thread()); }

    void post(std::function<void()> call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
        QCoreApplication::postEvent(this, new QEvent(kRunPostedCall));
    }

protected:
    bool event(QEvent* event) override
    {
        std::unique_lock lock(m_mutex);
        if (event->type() != kRunPostedCall) {
            lock.unlock();
            return QObject::event(event);
        }
        if (m_calls.empty())
            return true;
        const std::function<void()> call = std::move(m_calls.front());
        m_calls.pop_front();
        lock.unlock();
        call();
        return true;
    }

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_calls;
};

PostedCalls& postedCalls()
{
    // Never destroyed: a worker may still post while the process ends.
    static auto* posted = new PostedCalls;
    return *posted;
}

} // namespace

void MainThread::postToApplication(std::function<void()> call)
{
    // A worker that ends after the application has gone has nobody left to run its call.
    if (!QCoreApplication::instance())
        return;
    postedCalls().post(std::move(call));
}

bool MainThread::isCurrent()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}
