#pragma once

// For tests: the fake outside services as child processes, and this process's own centre on a private bus.
// Targets that include it define NEXOLT_FAKES_BIN_DIR.

#include "platform/core/DBusDistributedNotificationCenter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SessionBus.h"

#include <QDBusConnection>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace nexolt::testsupport {

inline constexpr const char* kFakeScanFaxService = NEXOLT_FAKES_BIN_DIR "/nexolt-fake-dev2pc";
inline constexpr const char* kFakeScreenPrintService = NEXOLT_FAKES_BIN_DIR "/nexolt-fake-scrprtmon";
inline constexpr const char* kFakeDaemonManager = NEXOLT_FAKES_BIN_DIR "/nexolt-fake-daemonmanager";
// Takes the bus address and the host target it resolves every service to.
inline constexpr const char* kFakeAvahi = NEXOLT_FAKES_BIN_DIR "/nexolt-fake-avahi";

// Starts a fake on the bus that DBUS_SESSION_BUS_ADDRESS names (SessionBus::exportAddress) and returns once
// it owns its bus name.
inline std::unique_ptr<ChildProcess> startFake(const std::string& program,
                                               std::vector<std::string> arguments = {})
{
    arguments.insert(arguments.begin(), program);
    auto fake = std::make_unique<ChildProcess>(std::move(arguments));
    if (!fake->waitForOutput("ready", std::chrono::seconds(10)))
        throw std::runtime_error(program + " did not start: " + fake->output());
    return fake;
}

// How many lines of the fake's output are exactly `line`.
inline int countLines(const ChildProcess& fake, const std::string& line)
{
    const std::string output = std::string("\n").append(fake.output());
    int count = 0;
    for (size_t at = output.find("\n" + line + "\n"); at != std::string::npos;
         at = output.find("\n" + line + "\n", at + 1))
        ++count;
    return count;
}

// A centre on a connection of its own to the bus, installed as the process's centre while it lives.
class InstalledBusCenter
{
public:
    InstalledBusCenter(const SessionBus& bus, const QString& connectionName, bool install = true)
        : m_name(connectionName)
        , m_installed(install)
    {
        m_center = std::make_unique<DBusDistributedNotificationCenter>(
            QDBusConnection::connectToBus(QString::fromStdString(bus.address()), connectionName));
        if (install)
            DistributedNotificationCenter::install(m_center.get());
    }
    ~InstalledBusCenter()
    {
        if (m_installed)
            DistributedNotificationCenter::install(nullptr);
        m_center.reset();
        QDBusConnection::disconnectFromBus(m_name);
    }
    InstalledBusCenter(const InstalledBusCenter&) = delete;
    InstalledBusCenter& operator=(const InstalledBusCenter&) = delete;

    DBusDistributedNotificationCenter& center() { return *m_center; }
    // The connection's unique bus name, which its posts carry as sender.
    QString uniqueName() const { return QDBusConnection(m_name).baseService(); }

private:
    QString m_name;
    bool m_installed;
    std::unique_ptr<DBusDistributedNotificationCenter> m_center;
};

} // namespace nexolt::testsupport
