/*
 * Plays the daemon manager on the session bus: it takes a bus name, listens for the notice of that
 * name and leaves when told to exit. start() must succeed before the event loop runs; from then on
 * a notice leads to handleNotice(), and after the set delay to answerAndExit().
 */
#include "tests/fakes/FakeDaemonManager.h"

#include "app/shell/TMXShellConstants.h"
#include "features/TMXFeatureConstants.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QRegularExpression>

#include <cstdio>

namespace {

// Flushed line by line, because output to a pipe is buffered and a waiting reader would not see
// it.
void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// A path with "/Library/Printers/Acme/Daemon/" in it gives the vendor "Acme".
QString busNameFor(const QString& startedAs)
{
    static const QRegularExpression vendorInPath(QStringLiteral("/Library/Printers/([^/]+)/Daemon/"));
    const QRegularExpressionMatch match = vendorInPath.match(startedAs);
    return QString(TMXShell::kDaemonManagerBundleIDFormat)
        .arg(match.hasMatch() ? match.captured(1) : QStringLiteral("Korvane"));
}

} // namespace

FakeDaemonManager::FakeDaemonManager(FakeServiceOptions options, const QString& startedAs)
    : m_options(std::move(options))
    , m_center(QDBusConnection::sessionBus())
{
    if (m_options.busName.isEmpty())
        m_options.busName = busNameFor(startedAs);
}

bool FakeDaemonManager::start()
{
    if (!m_center.registerServiceName(m_options.busName)) {
        say(QStringLiteral("cannot own ") + m_options.busName);
        return false;
    }
    // Its notices are named after the bus name it owns.
    m_center.addObserver(this, DistributedNotificationName(m_options.busName), {},
                         [this](const DistributedNotification& n) { handleNotice(n); });
    // Polls the connection, so the process does not outlive its bus.
    QObject::connect(&m_busWatch, &QTimer::timeout, [this] {
        if (!m_center.isConnected())
            QCoreApplication::exit(0);
    });
    m_busWatch.start(200);
    // Said last, when the observer is in place, so a notice sent after this line is heard.
    say(QStringLiteral("ready ") + m_options.busName);
    return true;
}

void FakeDaemonManager::handleNotice(const DistributedNotification& notification)
{
    // Its own answer comes back to it as well.
    if (m_exiting)
        return;
    say(QStringLiteral("notice ") + notification.object);
    if (notification.object != TMXFeature::kExitObject)
        return;
    // Set before the delay starts, so a second exit notice meanwhile cannot start another answer.
    m_exiting = true;
    QTimer::singleShot(m_options.delayMs, this, [this] {
        answerAndExit(m_options.fail ? QStringLiteral("FAIL") : m_options.exitAnswer);
    });
}

void FakeDaemonManager::answerAndExit(const QString& object)
{
    if (!m_options.silent) {
        m_center.postNotificationName(DistributedNotificationName(m_options.busName), object, {});
        say(QStringLiteral("answer ") + object);
    }
    // A round trip to the bus: the answer has left before the connection closes.
    QDBusConnection::sessionBus().interface()->isServiceRegistered(m_options.busName);
    QCoreApplication::exit(0);
}
