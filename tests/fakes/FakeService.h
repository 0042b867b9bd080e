#pragma once

#include "platform/core/DBusDistributedNotificationCenter.h"
#include "tests/fakes/FakeServiceOptions.h"

#include <QObject>
#include <QTimer>

// A fake outside service on the session bus: it owns its bus name, listens to its request channel (from
// anybody) and answers each request on its reply channel with {"Data": answer}, as its options say. It
// writes one line per event on the standard output ("ready", "request COMMAND", "reply COMMAND RESULT"),
// never a payload, and ends when its bus goes away.
class FakeService : public QObject
{
public:
    // The options' bus name, else defaultBusName, is the one owned.
    FakeService(DistributedNotificationName requestChannel, DistributedNotificationName replyChannel,
                const QString& defaultBusName, FakeServiceOptions options);
    ~FakeService() override;

    // Owns the bus name and starts listening; false (with a message) when it cannot.
    bool start();

protected:
    // The reply's "Data" for a request; every answer also carries "Request", the request as received, so
    // tests can see it arrived intact.
    virtual QVariantMap answer(const QString& command, const QVariantMap& data) = 0;
    const FakeServiceOptions& options() const { return m_options; }
    // {"Result": "FAIL" under --fail, else the result}.
    QVariantMap result(const QString& success) const;

private:
    void handleRequest(const DistributedNotification& notification);

    DistributedNotificationName m_requestChannel;
    DistributedNotificationName m_replyChannel;
    FakeServiceOptions m_options;
    DBusDistributedNotificationCenter m_center;
    QTimer m_busWatch;
};
