// The simulated device's pass_persist helper: snmpd starts it and asks it for every value under its subtree.
// It answers from the value table file named by NEXOLT_SNMP_VALUES, read again whenever it has changed, so a
// value that a test sets shows in the agent's next answer. It waits the table's delay before every answer.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <csignal>
#include <sys/prctl.h>

#include "tests/support/SnmpValueTable.h"

using nexolt::testsupport::SnmpOid;
using nexolt::testsupport::SnmpValue;
using nexolt::testsupport::SnmpValueTable;

namespace {

class TableFile
{
public:
    explicit TableFile(std::string path) : m_path(std::move(path)) { }

    // The table as the file holds it now; it is parsed again only when its text changed.
    const SnmpValueTable& current()
    {
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (text.str() != m_text) {
            m_text = text.str();
            m_table = SnmpValueTable::parse(m_text);
        }
        return m_table;
    }

private:
    std::string m_path;
    std::string m_text;
    SnmpValueTable m_table;
};

// The answer lines for one get or getnext: OID, type and value, or "NONE".
std::string answer(const std::string& command, const std::string& oidText, const SnmpValueTable& table)
{
    const std::optional<SnmpOid> oid = SnmpOid::parse(oidText);
    if (!oid)
        return "NONE";
    if (command == "get") {
        const SnmpValue* value = table.get(*oid);
        return value ? oid->text() + "\n" + value->passPersistType() + "\n" + value->passPersistValue()
                     : "NONE";
    }
    const auto next = table.next(*oid);
    if (next == table.entries().end())
        return "NONE";
    return next->first.text() + "\n" + next->second.passPersistType() + "\n"
        + next->second.passPersistValue();
}

} // namespace

int main()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const char* path = std::getenv("NEXOLT_SNMP_VALUES");
    if (!path) {
        std::cerr << "nexolt-snmp-passpersist: NEXOLT_SNMP_VALUES is not set" << std::endl;
        return 2;
    }
    TableFile file(path);
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "PING") {
            std::cout << "PONG" << std::endl;
        } else if (command == "get" || command == "getnext") {
            std::string oidText;
            std::getline(std::cin, oidText);
            const SnmpValueTable& table = file.current();
            if (table.delay().count() > 0)
                std::this_thread::sleep_for(table.delay());
            std::cout << answer(command, oidText, table) << std::endl;
        } else if (command == "set") {
            std::string ignored;
            std::getline(std::cin, ignored);
            std::getline(std::cin, ignored);
            std::cout << "not-writable" << std::endl;
        } else {
            std::cout << "NONE" << std::endl;
        }
    }
    return 0;
}
