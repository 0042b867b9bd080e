#pragma once

#include "platform/gui/WorkerTask.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <utility>

// Work of one kind for one owner (the fetch of the chosen printer, a refresh of the list), latest request
// first. A start while the slot's worker runs drops that worker's result and waits for it to end, so at
// most one worker of the kind runs and a burst of requests (the selection moved by the keyboard) costs one
// exchange more, not one each; a later start replaces a waiting one. Progress shows on the pane of the
// latest request until its result is handed over, it is cancelled, or the slot goes (make it a member or
// a child of its owner). Main thread.
class WorkerSlot : public QObject
{
public:
    explicit WorkerSlot(QObject* parent = nullptr);
    ~WorkerSlot() override;

    // As WorkerTask::start, with the slot as the receiver.
    template <typename Work, typename Done>
    void start(QWidget* pane, Work work, Done done);
    // Drops the running worker's result and a waiting request; the progress ends.
    void cancel();
    // A request runs or waits.
    bool isBusy() const { return m_running || m_waiting; }

private:
    void request(QWidget* pane, std::function<void()> launch);
    // On the main thread when a worker of the slot has ended: true when its result is still wanted.
    bool workerEnded(quint64 generation);
    void startWaiting();
    void showProgressOn(QWidget* pane);

    quint64 m_generation = 0;
    bool m_running = false;
    std::function<void()> m_waiting;
    QPointer<QWidget> m_progressPane;
};

template <typename Work, typename Done>
void WorkerSlot::start(QWidget* pane, Work work, Done done)
{
    using Result = std::invoke_result_t<Work&>;
    const quint64 generation = ++m_generation;
    request(pane, [this, generation, work = std::move(work), done = std::move(done)]() mutable {
        m_running = true;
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
