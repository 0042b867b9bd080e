#pragma once

#include <QString>
#include <QVariantMap>

// Notices between processes: to and from the maker's outside services. The outside-services layer installs
// the real centre (a D-Bus session-bus signal); until then posts go nowhere.
class DistributedNotificationCenter
{
public:
    virtual ~DistributedNotificationCenter() = default;

    // Sends the notice to every process that listens for its name. Never blocks for an answer and reports
    // nothing: a notice that nobody receives is not detected.
    virtual void postNotificationName(const QString& name, const QString& object,
                                      const QVariantMap& userInfo)
        = 0;

    // The installed centre; one that drops every notice when none is installed.
    static DistributedNotificationCenter& defaultCenter();
    // Installs a centre for the whole process (not owned); nullptr restores the one that drops notices.
    static void install(DistributedNotificationCenter* center);
};
