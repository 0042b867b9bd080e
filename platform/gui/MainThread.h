#pragma once

#include <QPointer>

#include <functional>
#include <utility>

// Hand-over to the main (GUI) thread.
class MainThread
{
public:
    // Queues the call for the main thread's event loop and returns at once, from any thread. The call runs
    // only while the receiver lives: a receiver destroyed before the call comes drops it. Take the pointer
    // on the main thread, before the worker starts, and hand the worker that QPointer: a raw pointer turned
    // into one on a worker could already be dangling. The call also runs inside nested loops (an alert's, a
    // modal wait's).
    template <typename T>
    static void post(QPointer<T> receiver, std::function<void()> call)
    {
        // The receiver is looked at on the main thread only, where it is destroyed.
        postToApplication([receiver = std::move(receiver), call = std::move(call)] {
            if (receiver)
                call();
        });
    }
    static bool isCurrent();

private:
    // Queued on an object of its own in the main thread, never destroyed.
    static void postToApplication(std::function<void()> call);
};
