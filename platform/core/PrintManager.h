#pragma once

#include <QList>
#include <QString>

typedef struct _ipp_s ipp_t;

// The print manager's queue list, on the CUPS scheduler that the client library names (CUPS_SERVER, the
// client configuration or the local socket). The one place that asks the scheduler; the filter, which the
// scheduler runs, reads only its own PPD. Blocking: requests to the scheduler; worker threads only.
class PrintManager
{
public:
    // How long the scheduler may take to answer.
    static constexpr int kTimeoutMilliseconds = 10000;

    // One queue as the scheduler lists it; texts are null where the scheduler sent no such attribute.
    struct Queue
    {
        QString name;
        QString deviceURI;
        QString info;
        QString makeAndModel;
        // The queue's PPD sets "cupsFax" to "true" (read only for queues with a device URI).
        bool fax = false;
    };

    // A text that can be a queue name at all: 1 to 127 bytes of UTF-8, no control character, blank, "/" or
    // "#". Anything else names no queue and is never sent to the scheduler.
    static bool isPlausibleQueueName(const QString& queueId);
    // The device URI of the queue whose name is exactly queueId, percent escapes decoded as queues() gives
    // it; null when there is no such queue, the name is not plausible or the scheduler does not answer.
    static QString deviceURIForQueue(const QString& queueId);
    // Every queue in the scheduler's order, attribute texts with percent escapes decoded; empty when the
    // scheduler does not answer. One request for the list, then one PPD fetch for each queue with a device
    // URI.
    static QList<Queue> queues();
    // The queues of the scheduler's answer to the queue list request, fax unset.
    static QList<Queue> queuesInAnswer(ipp_t* answer);
};
