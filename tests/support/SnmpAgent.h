#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/SnmpValueTable.h"

namespace nexolt::testsupport {

// The real net-snmp agent (snmpd) answering for one simulated device on UDP port 161, community "public",
// read-only, SNMPv1 and v2c. Every value comes from the device's value table through our pass_persist
// helper, so values can change while the agent runs. All operations are thread-safe and return at once.
class SnmpAgent
{
public:
    // Starts snmpd on each address ("127.0.0.N", "::1") with its files in `stateFolder`. Blocks until the
    // agent answers a request; throws std::runtime_error, with the agent's output, when it does not.
    SnmpAgent(const std::vector<std::string>& addresses, const std::filesystem::path& stateFolder);
    // Stops the agent and its helper.
    ~SnmpAgent();

    // `oid` is dotted ("1.3.6.1.2.1.1.5.0"); a malformed one throws std::invalid_argument. The next answer
    // shows the change.
    void setValue(std::string_view oid, const SnmpValue& value);
    void setValues(const SnmpValueTable::Entries& entries);
    void removeValue(std::string_view oid);
    void clearValues();
    SnmpValueTable values() const;

    // Silent: the agent receives requests and answers none (it is stopped), until the fault is lifted.
    void setSilent(bool silent);
    // Every answer is held back this long.
    void setDelay(std::chrono::milliseconds delay);

private:
    void save();

    std::filesystem::path m_valuesFile;
    mutable std::mutex m_mutex;
    SnmpValueTable m_table;
    bool m_silent = false;
    std::unique_ptr<ChildProcess> m_process;
};

} // namespace nexolt::testsupport
