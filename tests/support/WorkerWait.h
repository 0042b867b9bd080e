#pragma once

#include "platform/gui/WorkerTask.h"

#include <QCoreApplication>
#include <QTest>

namespace nexolt::testsupport {

// Runs the main event loop until every worker task that was started has handed its result over (or had it
// dropped), then once more for the queued ends of their progress; false when that took longer than the
// time-out.
inline bool settleWorkers(int timeoutMilliseconds = 120000)
{
    const bool settled
        = QTest::qWaitFor([] { return WorkerTask::pendingCount() == 0; }, timeoutMilliseconds);
    QCoreApplication::processEvents();
    return settled;
}

} // namespace nexolt::testsupport
