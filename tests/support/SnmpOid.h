#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nexolt::testsupport {

// A numeric object identifier, ordered the way an agent walks them (sub-identifier by sub-identifier).
class SnmpOid
{
public:
    SnmpOid() = default;
    // "1.3.6.1.2.1.1.5.0" with or without a leading dot. Nothing for an empty or malformed text.
    static std::optional<SnmpOid> parse(std::string_view text);

    // Dotted text with a leading dot, the form the agent uses: ".1.3.6.1.2.1.1.5.0".
    std::string text() const;
    bool empty() const { return m_parts.empty(); }

    auto operator<=>(const SnmpOid&) const = default;
    bool operator==(const SnmpOid&) const = default;

private:
    std::vector<uint32_t> m_parts;
};

} // namespace nexolt::testsupport
