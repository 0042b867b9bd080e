#pragma once

#include <functional>

// A worker thread that nobody joins. It hands its results to the main thread with MainThread::post and must
// hold (shared ownership) whatever it writes into.
class DetachedWorker
{
public:
    static void start(std::function<void()> body);
};
