/*
 * Runs the request and reply cycle that the fake services share. start() claims the bus name,
 * subscribes to the request channel and prints "ready"; from then on handleRequest() passes each
 * command to the subclass's answer() and posts the reply from a timer. It needs a running event
 * loop, for the replies as well as for the check that the bus is still there.
 */
#include "tests/fakes/FakeService.h"

#include "app/shell/TMXShellConstants.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    // Output to a pipe is buffered in blocks, so without the flush a test waiting for "ready"
    // would not see it.
    std::fflush(stdout);
}

} // namespace

FakeService::FakeService(DistributedNotificationName requestChannel,
                         DistributedNotificationName replyChannel, const QString& defaultBusName,
                         FakeServiceOptions options)
    : m_requestChannel(std::move(requestChannel))
    , m_replyChannel(std::move(replyChannel))
    , m_options(std::move(options))
    , m_center(QDBusConnection::sessionBus())
{
    if (m_options.busName.isEmpty())
        m_options.busName = defaultBusName;
}

FakeService::~FakeService()
{
    m_center.removeObserver(this);
}

bool FakeService::start()
{
    if (!m_center.registerServiceName(m_options.busName)) {
        say(QStringLiteral("cannot own ") + m_options.busName);
        return false;
    }
    m_center.addObserver(this, m_requestChannel, {},
                         [this](const DistributedNotification& n) { handleRequest(n); });
    // A private test bus ends with its test; so does the fake.
    QObject::connect(&m_busWatch, &QTimer::timeout, [this] {
        if (!m_center.isConnected())
            QCoreApplication::exit(0);
    });
    m_busWatch.start(200);
    // Printed last, since startFake() lets the test go on once it sees this line.
    say(QStringLiteral("ready"));
    return true;
}

QVariantMap FakeService::result(const QString& success) const
{
    return {{TMXShell::kResultKey, m_options.fail ? QString(TMXShell::kResultFail) : success}};
}

void FakeService::handleRequest(const DistributedNotification& notification)
{
    const QString command = notification.userInfo.value(TMXShell::kCommandKey).toString();
    say(QStringLiteral("request ") + command);
    if (m_options.silent)
        return;
    QVariantMap data = answer(command, notification.userInfo.value(TMXShell::kDataKey).toMap());
    // Added after answer() has run, so it replaces an entry of that name from a subclass.
    data.insert(QStringLiteral("Request"), notification.userInfo);
    const QString line = QStringLiteral("reply ") + command + QLatin1Char(' ')
        + data.value(TMXShell::kResultKey).toString();
    // A delay of 0 still goes through the event loop, and a reply pending when the service is
    // destroyed is dropped.
    QTimer::singleShot(m_options.delayMs, this, [this, data, line] {
        m_center.postNotificationName(m_replyChannel, QString(), {{TMXShell::kDataKey, data}});
        say(line);
    });
}
