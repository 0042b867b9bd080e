/*
 * Converts object identifiers between dotted text and a list of 32-bit numbers; parse() accepts
 * the leading dot that text() writes, so the two round-trip.
 */
#include "tests/support/SnmpOid.h"

#include <charconv>

namespace nexolt::testsupport {

std::optional<SnmpOid> SnmpOid::parse(std::string_view text)
{
    if (!text.empty() && text.front() == '.')
        text.remove_prefix(1);
    SnmpOid oid;
    while (!text.empty()) {
        uint32_t part = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), part);
        // Also refuses a part above 4294967295, a sign, and the empty part in "1..3".
        if (error != std::errc() || end == text.data())
            return std::nullopt;
        oid.m_parts.push_back(part);
        text.remove_prefix(end - text.data());
        if (!text.empty()) {
            // Only a dot with more text after it may follow a number, so "1.3x" and "1.3." fail.
            if (text.front() != '.' || text.size() == 1)
                return std::nullopt;
            text.remove_prefix(1);
        }
    }
    // Reached with no parts for "" and for a lone ".".
    if (oid.m_parts.empty())
        return std::nullopt;
    return oid;
}

std::string SnmpOid::text() const
{
    std::string result;
    for (const uint32_t part : m_parts) {
        result += '.';
        result += std::to_string(part);
    }
    return result;
}

} // namespace nexolt::testsupport
