// A stand-in for the system's DNS-SD daemon (Avahi) on a private bus, for the enumeration's Bonjour queues:
// it answers the few calls the DNS-SD compatibility library makes to resolve a service, and finds every
// service asked for at the host target given on the command line.
//
//   nexolt-fake-avahi BUS-ADDRESS HOST-TARGET
//
// It writes "ready" once it owns its name, then "resolve NAME|TYPE|DOMAIN" for every resolution asked for,
// and ends when its bus goes away.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QTimer>

#include <cstdio>

namespace {

const QString kServerInterface = QStringLiteral("org.freedesktop.Avahi.Server");
const QString kResolverInterface = QStringLiteral("org.freedesktop.Avahi.ServiceResolver");
// The interface version that the client library checks for, and the state "running".
constexpr uint kApiVersion = 515;
constexpr int kServerRunning = 2;

class FakeAvahi : public QDBusVirtualObject
{
public:
    explicit FakeAvahi(QString hostTarget) : m_hostTarget(std::move(hostTarget)) { }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusConnection bus(connection);
        const QString member = message.member();
        if (message.interface() == kServerInterface) {
            if (member == QLatin1String("GetAPIVersion"))
                return bus.send(message.createReply(QVariant::fromValue(kApiVersion)));
            if (member == QLatin1String("GetState"))
                return bus.send(message.createReply(kServerRunning));
            // Older clients are answered at once; newer ones prepare and then start the resolver.
            if (member == QLatin1String("ServiceResolverNew")
                || member == QLatin1String("ServiceResolverPrepare")) {
                const QString path = QStringLiteral("/Client1/ServiceResolver%1").arg(++m_resolvers);
                m_requests.insert(path, message);
                bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
                if (member == QLatin1String("ServiceResolverNew"))
                    found(bus, path);
                return true;
            }
        } else if (message.interface() == kResolverInterface) {
            bus.send(message.createReply());
            if (member == QLatin1String("Start"))
                found(bus, message.path());
            return true;
        }
        return bus.send(message.createErrorReply(QDBusError::UnknownMethod, member));
    }

private:
    // Sent to the asking client alone, after the reply that told it the resolver's path.
    void found(QDBusConnection& bus, const QString& path)
    {
        const QDBusMessage request = m_requests.value(path);
        const QList<QVariant> asked = request.arguments();
        if (asked.size() < 5)
            return;
        std::printf("resolve %s|%s|%s\n", qPrintable(asked[2].toString()), qPrintable(asked[3].toString()),
            qPrintable(asked[4].toString()));
        std::fflush(stdout);
        QDBusMessage signal = QDBusMessage::createTargetedSignal(
            request.service(), path, kResolverInterface, QStringLiteral("Found"));
        signal << asked[0].toInt() << 0 << asked[2] << asked[3] << asked[4] << m_hostTarget << 0
               << QStringLiteral("127.0.0.1") << QVariant::fromValue(quint16(631))
               << QVariant::fromValue(QByteArrayList()) << QVariant::fromValue(0u);
        bus.send(signal);
    }

    QString m_hostTarget;
    QHash<QString, QDBusMessage> m_requests;
    int m_resolvers = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The service's text record: a list of byte strings.
    qDBusRegisterMetaType<QByteArrayList>();
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: nexolt-fake-avahi BUS-ADDRESS HOST-TARGET\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(arguments[1], QStringLiteral("avahi"));
    FakeAvahi avahi(arguments[2]);
    if (!bus.isConnected()
        || !bus.registerVirtualObject(QStringLiteral("/"), &avahi, QDBusConnection::SubPath)
        || !bus.registerService(QStringLiteral("org.freedesktop.Avahi"))) {
        std::fprintf(stderr, "nexolt-fake-avahi: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    QTimer busWatch;
    QObject::connect(&busWatch, &QTimer::timeout, [&bus] {
        if (!bus.isConnected())
            QCoreApplication::quit();
    });
    busWatch.start(200);
    return application.exec();
}
