#pragma once

#include "platform/gui/WorkerTask.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <utility>

// Work of one kind for one owner (the fetch of the chosen printer, a refresh of the list), latest request
// first. A start drops the result of every worker the slot has running. The new worker starts at once while
// fewer than maxRunning of them run (a worker cannot be stopped inside a device's wait, so with more than
// one a silent device does not hold up the next request); otherwise it waits for one to end, and a later
// start replaces a waiting one, so a burst of requests (the selection moved by the keyboard) costs a few
// exchanges, not one each. Progress shows on the pane of the latest request until its result is handed
// over, it is cancelled, or the slot goes (make it a member or a child of its owner). Main thread.
class WorkerSlot : public QObject
{
public:
    explicit WorkerSlot(QObject* parent = nullptr, int maxRunning = 1);
    ~WorkerSlot() override;

    // As WorkerTask::start, with the slot as the receiver.
    template <typename Work, typename Done>
    void start(QWidget* pane, Work work, Done done);
    // Drops the running worker's result and a waiting request; the progress ends.
    void cancel();
    // The latest request runs or waits (workers whose results are dropped may still run).
    bool isBusy() const { return m_latestPending; }
    // Workers of the slot that run, the dropped ones included.
    int runningCount() const { return m_running; }

private:
    void request(QWidget* pane, std::function<void()> launch);
    // On the main thread when a worker of the slot has ended: true when its result is still wanted.
    bool workerEnded(quint64 generation);
    void startWaiting();
    void showProgressOn(QWidget* pane);

    const int m_maxRunning;
    quint64 m_generation = 0;
    int m_running = 0;
    bool m_latestPending = false;
    std::function<void()> m_waiting;
    QPointer<QWidget> m_progressPane;
};

template <typename Work, typename Done>
void WorkerSlot::start(QWidget* pane, Work work, Done done)
{
    using Result = std::invoke_result_t<Work&>;
    const quint64 generation = ++m_generation;
    request(pane, [this, generation, work = std::move(work), done = std::move(done)]() mutable {
        ++m_running;
        if constexpr (std::is_void_v<Result>) {
            WorkerTask::start(this, nullptr, std::move(work), [this, generation, done]() mutable {
                if (workerEnded(generation))
                    done();
                startWaiting();
            });
        } else {
            WorkerTask::start(this, nullptr, std::move(work), [this, generation, done](Result result) mutable {
                if (workerEnded(generation))
                    done(std::move(result));
                startWaiting();
            });
        }
    });
}
