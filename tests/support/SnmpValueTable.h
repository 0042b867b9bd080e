#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "tests/support/SnmpOid.h"
#include "tests/support/SnmpValue.h"

namespace nexolt::testsupport {

// What the simulated device's agent answers: values by OID in walk order, and a delay before each answer.
// The device writes it to a file in its state folder; the agent's pass_persist helper reads it back.
class SnmpValueTable
{
public:
    using Entries = std::map<SnmpOid, SnmpValue>;

    void set(const SnmpOid& oid, const SnmpValue& value) { m_entries.insert_or_assign(oid, value); }
    void remove(const SnmpOid& oid) { m_entries.erase(oid); }
    void clear() { m_entries.clear(); }
    const Entries& entries() const { return m_entries; }

    std::chrono::milliseconds delay() const { return m_delay; }
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }

    // The value of exactly this OID, or nullptr.
    const SnmpValue* get(const SnmpOid& oid) const;
    // The first entry after `oid` in walk order, or end() of entries() when there is none.
    Entries::const_iterator next(const SnmpOid& oid) const { return m_entries.upper_bound(oid); }

    // The file form: "delay-ms N", then one "OID TYPE PAYLOAD" line per value. Lines that do not parse are
    // skipped by parse().
    std::string serialize() const;
    static SnmpValueTable parse(std::string_view text);

    // Replaces the file atomically (temporary file and rename), so a reader never sees half a table. Throws
    // std::runtime_error on failure.
    void save(const std::filesystem::path& file) const;
    // The table in the file; an empty table when the file cannot be read.
    static SnmpValueTable load(const std::filesystem::path& file);

private:
    Entries m_entries;
    std::chrono::milliseconds m_delay {0};
};

} // namespace nexolt::testsupport
