#pragma once

#include "platform/gui/MainThread.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// The one way to wait for blocking work (device exchanges, the print scheduler, an outside service's
// reply). The work runs on a worker thread of its own and returns its result as a value; done(result) then
// runs on the main thread, unless the receiver has been destroyed meanwhile, which drops the result. While
// the work runs, the pane that waits shows progress and takes no input (PaneProgress); the rest of the
// window stays responsive.
//
// The work must not touch widgets, nor anything the main thread may change or destroy meanwhile: give it
// copies and shared pointers, and let it build what it returns. done() is where the main thread takes the
// result in. Main thread, except the work.
class WorkerTask
{
public:
    // Starts the work and returns at once. receiver: whose lifetime bounds done (not null); pane: the
    // widget that shows progress until done runs or the receiver goes (null: none).
    template <typename Work, typename Done>
    static void start(QObject* receiver, QWidget* pane, Work work, Done done);

    // The modal form, for a step that cannot go on without the answer (a check before a write, a list that a
    // dialog shows): the same worker and hand-over, while the caller waits behind a panel over the pane's
    // window (the active one without a pane) that keeps the user out of the application, shows progress and offers cancelText as its Cancel
    // button. Returns the result, or nothing when the user cancelled or the deadline passed first (in real
    // time: the time the user waits); the late result is then dropped, so the work must own what it uses.
    // Queued calls keep running while it waits.
    template <typename Work>
    static std::optional<std::invoke_result_t<Work&>> wait(QWidget* pane, std::chrono::milliseconds deadline,
                                                          const QString& cancelText, Work work);

    // The object name of the panel of a modal wait, by which the screenshot tour passes it over.
    static constexpr QLatin1String kModalPanelName {"modalWaitPanel"};

    // Started tasks whose result has neither been handed over nor dropped yet. For tests and the screenshot
    // tour, which wait until everything has settled.
    static int pendingCount();

private:
    class Ticket;
    class ModalPanel;

    static QPointer<QObject> begin(QObject* receiver, QWidget* pane);
    // Ends the ticket's progress and removes it, just before done runs; handed() after done.
    static void hand(const QPointer<QObject>& ticket);
    static void handed();
    static void launch(std::function<void()> body);
    // Runs the panel until finished() says yes, Cancel or the deadline; the caller's work is running.
    static void runModal(QWidget* pane, std::chrono::milliseconds deadline, const QString& cancelText,
                         const std::function<bool()>& finished, std::function<void()>& wake);
};

template <typename Work, typename Done>
void WorkerTask::start(QObject* receiver, QWidget* pane, Work work, Done done)
{
    using Result = std::invoke_result_t<Work&>;
    const QPointer<QObject> ticket = begin(receiver, pane);
    launch([ticket, work = std::move(work), done = std::move(done)]() mutable {
        if constexpr (std::is_void_v<Result>) {
            work();
            MainThread::post(ticket, [ticket, done = std::move(done)]() mutable {
                hand(ticket);
                done();
                handed();
            });
        } else {
            // Shared, so a result that cannot be copied still fits the hand-over.
            MainThread::post(ticket, [ticket, done = std::move(done),
                                      result = std::make_shared<Result>(work())]() mutable {
                hand(ticket);
                done(std::move(*result));
                handed();
            });
        }
    });
}

template <typename Work>
std::optional<std::invoke_result_t<Work&>> WorkerTask::wait(QWidget* pane, std::chrono::milliseconds deadline,
                                                           const QString& cancelText, Work work)
{
    using Result = std::invoke_result_t<Work&>;
    static_assert(!std::is_void_v<Result>, "a modal wait returns what the work found");
    // The scope ends with this call: a result that comes later is dropped with it.
    QObject scope;
    std::optional<Result> result;
    std::function<void()> wake;
    // The panel shows the progress; the pane only places it.
    start(&scope, nullptr, std::move(work), [&result, &wake](Result value) {
        result = std::move(value);
        if (wake)
            wake();
    });
    runModal(pane, deadline, cancelText, [&result] { return result.has_value(); }, wake);
    return result;
}
