/*
 * Moves the body into a new thread and returns at once.
 */
#include "platform/gui/DetachedWorker.h"

#include <thread>

void DetachedWorker::start(std::function<void()> body)
{
    std::thread(std::move(body)).detach();
}
