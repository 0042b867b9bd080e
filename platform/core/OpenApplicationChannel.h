#pragma once

#include <QDBusConnection>
#include <QLatin1String>
#include <QObject>
#include <QString>

#include <functional>

// The open-application event between instances of one application, on the session bus: the first instance
// owns the application's bus name and takes "Open(s printerId)" calls on kObjectPath; a later instance
// hands its printer to it and ends. Only processes of the same user reach the session bus.
class OpenApplicationChannel : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.korvane.OpenApplication")

public:
    static constexpr QLatin1String kObjectPath{"/com/korvane/OpenApplication"};
    static constexpr QLatin1String kInterface{"com.korvane.OpenApplication"};
    static constexpr QLatin1String kMember{"Open"};
    // How long a later instance waits for the running one to take its printer.
    static constexpr int kHandOverTimeoutMilliseconds = 5000;
    // Longer printer ids are not passed on.
    static constexpr qsizetype kMaximumIdLength = 1024;

    using Handler = std::function<void(const QString& printerId)>;

    enum class Result {
        // This instance owns the name; the handler receives the printers of later instances.
        Listening,
        // A running instance took the printer: this one should end.
        HandedOver,
        // No bus, or a name that cannot be had nor reached: this instance runs on its own.
        Alone,
    };

    OpenApplicationChannel(const QDBusConnection& connection, const QString& busName, Handler handler,
                           QObject* parent = nullptr);
    ~OpenApplicationChannel() override;

    // Takes the bus name, or hands printerId (empty: none) to the instance that holds it. Blocks for a few
    // round trips to the bus; the hand-over waits kHandOverTimeoutMilliseconds at most.
    Result openOrHandOver(const QString& printerId);

public slots:
    // Called over the bus by a later instance; an id with control characters or too long is dropped.
    Q_SCRIPTABLE void Open(const QString& printerId);

private:
    bool handOver(const QString& printerId);

    QDBusConnection m_connection;
    QString m_busName;
    Handler m_handler;
    bool m_ownsName = false;
    bool m_registeredObject = false;
};
