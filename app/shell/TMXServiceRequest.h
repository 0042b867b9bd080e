#pragma once

#include "platform/core/NotificationName.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Requests to the outside scan/fax and screen-print services, and the kept command: replies do not name the
// command they answer, so the last command sent stays in the user default "NotificationCommand" until its
// reply has been handled. Any thread.
class TMXServiceRequest
{
public:
    // {"Command": command, "Data": {"PrinterName": the printer list's selection, and settingName: infoDict
    // when both are given}}.
    static QVariantMap userInfo(const QString& command, const QString& settingName,
                                const QVariant& infoDict);
    // Posts the request on the channel (no object), then keeps the command.
    static void send(const DistributedNotificationName& channel, const QString& command,
                     const QString& settingName, const QVariant& infoDict);
    static QString keptCommand();
    static void setKeptCommand(const QString& command);
};
