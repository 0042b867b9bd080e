#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace nexolt::testsupport {

// A private CUPS scheduler (cupsd) for one test: its own configuration, spool, state, logs and programs in a
// temporary folder, reachable only through a Unix socket there (no TCP, no browsing, no web interface).
// While it lives, CUPS_SERVER names that socket, so the code under test reaches it through the CUPS client
// library, and CUPS_SERVERROOT names its configuration folder (where queue PPDs are, in "ppd"). One
// scheduler per process at a time. Needs root (the scheduler runs its programs as user lp).
class CupsScheduler
{
public:
    struct Options
    {
        // Filter programs to offer in the scheduler's filter folder, as addFilter() does: name, program.
        std::vector<std::pair<std::string, std::filesystem::path>> filters;
    };

    struct Queue
    {
        std::string name;
        std::string deviceUri;
        std::filesystem::path ppd; // none: a raw queue
        std::string info;          // printer-info; none: the scheduler uses the queue name
    };

    // Builds the folder, starts cupsd and sets the variables. Blocks until the scheduler answers an IPP
    // request; throws std::runtime_error, with the scheduler's log, when it does not.
    explicit CupsScheduler(Options options = {});
    // Stops the scheduler, restores the variables and removes the folder.
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    // The socket path, as CUPS_SERVER holds it.
    const std::string& serverName() const { return m_socket; }
    // The scheduler's configuration folder; queue PPDs are in its "ppd" folder.
    std::filesystem::path serverRoot() const { return m_folder / "root"; }
    std::filesystem::path ppdPath(const std::string& queue) const
    {
        return serverRoot() / "ppd" / (queue + ".ppd");
    }
    // The scheduler's error log so far.
    std::string log() const { return m_process->output(); }
    // Blocks until `text` appears in the log (true) or `timeout` passes (false).
    bool waitForLog(std::string_view text, std::chrono::milliseconds timeout) const
    {
        return m_process->waitForOutput(text, timeout);
    }

    // Offers a copy of a filter program under `name` (user lp may not reach the original); jobs started
    // afterwards can use it.
    void addFilter(const std::string& name, const std::filesystem::path& program);

    // Adds and enables a queue with lpadmin; blocks until lpadmin ends. Throws std::runtime_error with
    // lpadmin's message when the scheduler refuses it.
    void addQueue(const Queue& queue);
    void addQueue(const std::string& name, const std::string& deviceUri)
    {
        addQueue(Queue {name, deviceUri, {}, {}});
    }
    void deleteQueue(const std::string& name);

private:
    void setVariable(const std::string& name, const std::string& value);
    void writeConfiguration();
    void buildServerBin();
    void lpadmin(std::vector<std::string> arguments);

    TempFolder m_folder;
    std::string m_socket;
    // The variables as they were before: name, value (none when unset).
    std::vector<std::pair<std::string, std::optional<std::string>>> m_previousEnvironment;
    std::unique_ptr<ChildProcess> m_process;
};

} // namespace nexolt::testsupport
