/*
 * Counts running workers against the limit and keeps at most one launch waiting. Each start and
 * cancel raises the generation, by which workerEnded tells a wanted result from a dropped one.
 * After each ended worker startWaiting must follow, or a waiting launch would stay where it is.
 */
#include "platform/gui/WorkerSlot.h"

#include "platform/gui/PaneProgress.h"

#include <algorithm>

WorkerSlot::WorkerSlot(QObject* parent, int maxRunning)
    : QObject(parent)
    , m_maxRunning(std::max(1, maxRunning))
{
    setObjectName(QStringLiteral("workerSlot"));
}

WorkerSlot::~WorkerSlot()
{
    // The owner, the pane among its children perhaps, may be going: the end is queued.
    if (m_progressPane)
        PaneProgress::endLater(m_progressPane);
}

void WorkerSlot::request(QWidget* pane, std::function<void()> launch)
{
    showProgressOn(pane);
    m_latestPending = true;
    if (m_running >= m_maxRunning) {
        m_waiting = std::move(launch);
        return;
    }
    m_waiting = nullptr;
    launch();
}

bool WorkerSlot::workerEnded(quint64 generation)
{
    // Counted down for dropped workers too: they held a place until now.
    --m_running;
    if (generation != m_generation)
        return false;
    m_latestPending = false;
    showProgressOn(nullptr);
    return true;
}

void WorkerSlot::startWaiting()
{
    if (m_running >= m_maxRunning || !m_waiting)
        return;
    // Emptied before the call, so the same launch cannot run twice.
    std::function<void()> launch = std::exchange(m_waiting, nullptr);
    launch();
}

void WorkerSlot::cancel()
{
    ++m_generation;
    m_waiting = nullptr;
    m_latestPending = false;
    showProgressOn(nullptr);
}

void WorkerSlot::showProgressOn(QWidget* pane)
{
    if (m_progressPane == pane)
        return;
    if (m_progressPane)
        PaneProgress::end(m_progressPane);
    m_progressPane = pane;
    PaneProgress::begin(pane);
}
