#pragma once

class QEventLoop;

// A modal run of the main thread: a nested event loop that end() stops. Queued calls (workers' hand-overs)
// keep running inside it. An end() that comes while no run is active is kept, and the next run() returns at
// once, so a worker that finishes before its caller has started waiting cannot leave the run hanging.
// Main thread only.
class ModalRun
{
public:
    void run();
    void end();
    bool isRunning() const { return m_loop != nullptr; }

private:
    QEventLoop* m_loop = nullptr;
    bool m_endPending = false;
};
