/*
 * Starts the body on a worker, then holds the caller in a nested wait until the worker posts the
 * call that ends it.
 */
#include "features/TMXBlockingWork.h"

#include "app/TMXAdvanceWindowControl.h"
#include "app/TMXAppController.h"
#include "platform/gui/DetachedWorker.h"
#include "platform/gui/MainThread.h"
#include "platform/gui/ModalRun.h"

#include <atomic>
#include <memory>

bool TMXBlockingWork::run(std::function<bool()> body)
{
    TMXAppController* controller = TMXAppController::sharedAppController();
    TMXAdvanceWindowControl* advanced = controller ? controller->advanceWindowController() : nullptr;
    QWidget* window = advanced ? advanced->mWindow() : nullptr;
    // Decided once, before the worker starts, so the wait is closed by the same means that opened
    // it.
    const bool indicator = window != nullptr;
    auto run = std::make_shared<ModalRun>();
    auto result = std::make_shared<std::atomic<bool>>(false);
    DetachedWorker::start([body = std::move(body), controller, run, result, indicator] {
        *result = body();
        // Posted after the result is stored, so the caller never reads it too early.
        MainThread::post([controller, run, indicator] {
            if (indicator)
                controller->removeProgressIndicator();
            else
                run->end();
        });
    });
    if (indicator)
        controller->showProgressIndicatorOnWindow(window);
    else
        run->run();
    return *result;
}
