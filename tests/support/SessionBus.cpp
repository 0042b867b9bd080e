/*
 * Starts a dbus-daemon on a configuration written here and takes the bus address from the daemon's
 * output. The constructor returns only once the whole address is known, so address() and
 * exportAddress() can rely on it. The destructor puts the environment back before the daemon and
 * its folder are torn down.
 */
#include "tests/support/SessionBus.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace nexolt::testsupport {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr std::string_view kAddressStart = "unix:";

void writeConfiguration(const std::filesystem::path& file, const std::filesystem::path& socketFolder)
{
    // No <servicedir>: nothing is activated on this bus, whatever a program asks for.
    std::ofstream out(file);
    out << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir="
        << socketFolder.string()
        << "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
    if (!out)
        throw std::runtime_error("cannot write the bus configuration " + file.string());
}

} // namespace

SessionBus::SessionBus()
{
    const std::filesystem::path configuration = m_folder / "session.conf";
    writeConfiguration(configuration, m_folder.path());
    // With --nofork the started process stays the daemon itself, and --print-address=1 sends the
    // address to standard output, where the wait below looks for it.
    m_daemon = std::make_unique<ChildProcess>(std::vector<std::string>{
        "dbus-daemon", "--config-file=" + configuration.string(), "--nofork", "--print-address=1"});
    // The address is the line that starts with the transport; written whole, it may still come in two
    // reads.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    // Both waits share one deadline: the loop gets only what this call leaves of the ten seconds.
    if (m_daemon->waitForOutput(kAddressStart, kStartTimeout)) {
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string output = m_daemon->output();
            const size_t start = output.find(kAddressStart);
            const size_t end = output.find('\n', start);
            // Output that ends in "unix:pa" has no line end yet, so the loop reads again after 5
            // ms instead of keeping half an address.
            if (end != std::string::npos) {
                m_address = output.substr(start, end - start);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    throw std::runtime_error("dbus-daemon did not start: " + m_daemon->output());
}

SessionBus::~SessionBus()
{
    // A variable that was unset before is removed again, not set to an empty text.
    if (m_exported) {
        if (m_previousAddress)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", m_previousAddress->c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

void SessionBus::exportAddress()
{
    // Only the first call saves the former value; a second one would otherwise save this bus's own
    // address and restore that.
    if (!m_exported) {
        if (const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            m_previousAddress = previous;
        m_exported = true;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
}

} // namespace nexolt::testsupport
