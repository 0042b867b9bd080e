#pragma once

#include <QDBusMessage>
#include <QObject>

#include <functional>

// The receiver of one bus subscription (a notification name, maybe limited to one sender). Each subscription
// has its own receiver, so a signal that matches two subscriptions reaches each of them once.
class DBusNotificationSubscription : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const QDBusMessage&)>;

    explicit DBusNotificationSubscription(Handler handler);

public slots:
    void handlePost(const QDBusMessage& message);

private:
    Handler m_handler;
};
