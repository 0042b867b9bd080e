#pragma once

#include <QString>

// The print manager's queue list, on the CUPS scheduler that the client library names (CUPS_SERVER, the
// client configuration or the local socket). Blocking: one request to the scheduler; worker threads only.
class PrintManager
{
public:
    // How long the scheduler may take to answer.
    static constexpr int kTimeoutMilliseconds = 10000;

    // A text that can be a queue name at all: 1 to 127 bytes of UTF-8, no control character, blank, "/" or
    // "#". Anything else names no queue and is never sent to the scheduler.
    static bool isPlausibleQueueName(const QString& queueId);
    // The device URI of the queue whose name is exactly queueId; null when there is no such queue, the name
    // is not plausible or the scheduler does not answer.
    static QString deviceURIForQueue(const QString& queueId);
};
