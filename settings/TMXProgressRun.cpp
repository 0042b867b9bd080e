#include "settings/TMXProgressRun.h"

#include "app/TMXAppController.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

#include <atomic>
#include <memory>
#include <thread>

namespace {

struct RunState
{
    std::atomic<bool> done {false};
    // Main thread only: the loop waiting for the end, when one runs.
    QPointer<QEventLoop> loop;
};

} // namespace

void TMXProgressRun::run(QWidget* window, const std::function<void()>& work)
{
    auto state = std::make_shared<RunState>();
    TMXAppController* controller = TMXAppController::sharedAppController();
    const bool showIndicator = controller && window;
    std::thread([work, state, showIndicator] {
        work();
        state->done = true;
        QMetaObject::invokeMethod(
            qApp,
            [state, showIndicator] {
                // Only while shown: a removal kept for later would cut the next run short.
                if (showIndicator)
                    TMXAppController::endShownProgressIndicator();
                if (state->loop)
                    state->loop->quit();
            },
            Qt::QueuedConnection);
    }).detach();

    if (showIndicator)
        controller->showProgressIndicatorOnWindow(window);
    if (state->done)
        return;
    QEventLoop loop;
    state->loop = &loop;
    if (!state->done)
        loop.exec();
}
