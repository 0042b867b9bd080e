/*
 * Hands each signal the bus delivers, unchanged, to the handler given at construction.
 */
#include "platform/core/DBusNotificationSubscription.h"

DBusNotificationSubscription::DBusNotificationSubscription(Handler handler)
    : m_handler(std::move(handler))
{
}

void DBusNotificationSubscription::handlePost(const QDBusMessage& message)
{
    m_handler(message);
}
