#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/SnmpOid.h"

namespace nexolt::testsupport {

// One typed value that the simulated device's agent serves.
class SnmpValue
{
public:
    enum class Type { OctetString, Integer, Gauge, Counter, TimeTicks, ObjectId, IpAddress };

    // An OCTET STRING holding exactly these bytes (NULs and bytes above 0x7F included).
    static SnmpValue text(std::string_view bytes);
    static SnmpValue bytes(std::initializer_list<uint8_t> bytes);
    static SnmpValue integer(int32_t value);
    static SnmpValue gauge(uint32_t value);
    static SnmpValue counter(uint32_t value);
    static SnmpValue timeTicks(uint32_t value);
    static SnmpValue objectId(const SnmpOid& value);
    // Throws std::invalid_argument unless `dotted` is an IPv4 address such as "192.0.2.7".
    static SnmpValue ipAddress(std::string_view dotted);

    Type type() const { return m_type; }
    // The bytes of an OCTET STRING; the decimal or dotted text of the other types.
    const std::string& data() const { return m_data; }

    // The two answer lines of the agent's pass_persist protocol: the type word and the value.
    std::string passPersistType() const;
    std::string passPersistValue() const;

    // One line of the value table file ("octet 4b6f", "integer -3") and back; nothing for a malformed text.
    std::string serialize() const;
    static std::optional<SnmpValue> deserialize(std::string_view text);

    bool operator==(const SnmpValue&) const = default;

private:
    SnmpValue(Type type, std::string data);

    Type m_type = Type::OctetString;
    std::string m_data;
};

} // namespace nexolt::testsupport
