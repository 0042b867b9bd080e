#include "platform/gui/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <deque>
#include <mutex>

namespace {

// The calls wait in a queue of our own, under a lock that a thread checker sees: what a worker wrote before
// posting is then ordered before what the call reads on the main thread. Qt's event only says "run one".
struct PostedCalls
{
    std::mutex mutex;
    std::deque<std::function<void()>> calls;
};

PostedCalls& postedCalls()
{
    // Never destroyed: a worker may still post while the process ends.
    static auto* posted = new PostedCalls;
    return *posted;
}

void runOnePostedCall()
{
    PostedCalls& posted = postedCalls();
    std::function<void()> call;
    {
        std::lock_guard lock(posted.mutex);
        if (posted.calls.empty())
            return;
        call = std::move(posted.calls.front());
        posted.calls.pop_front();
    }
    call();
}

} // namespace

void MainThread::postToApplication(std::function<void()> call)
{
    PostedCalls& posted = postedCalls();
    {
        std::lock_guard lock(posted.mutex);
        posted.calls.push_back(std::move(call));
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), &runOnePostedCall, Qt::QueuedConnection);
}

bool MainThread::isCurrent()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}
