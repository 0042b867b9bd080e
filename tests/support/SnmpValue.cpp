/*
 * Holds a value as a type and one string, and converts it to and from text. The factories bring
 * their input into that string: raw bytes for an octet string, decimal or dotted text for the
 * other types. Both output forms can therefore copy the string as it is, except for octet strings,
 * which they write in hex. One table of type words serves both forms and deserialize(), which
 * checks a payload against its type before it builds a value.
 */
#include "tests/support/SnmpValue.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include <arpa/inet.h>

namespace nexolt::testsupport {
namespace {

struct TypeName
{
    SnmpValue::Type type;
    std::string_view name; // the agent's word for the type, also used in the table file
};

// A new Type needs a row here, because nameOf() falls back to "octet" for a type it does not find,
// and a case in deserialize().
constexpr std::array<TypeName, 7> kTypeNames {{
    {SnmpValue::Type::OctetString, "octet"},
    {SnmpValue::Type::Integer, "integer"},
    {SnmpValue::Type::Gauge, "gauge"},
    {SnmpValue::Type::Counter, "counter"},
    {SnmpValue::Type::TimeTicks, "timeticks"},
    {SnmpValue::Type::ObjectId, "objectid"},
    {SnmpValue::Type::IpAddress, "ipaddress"},
}};

std::string_view nameOf(SnmpValue::Type type)
{
    for (const TypeName& entry : kTypeNames)
        if (entry.type == type)
            return entry.name;
    return "octet";
}

// The separator goes only between bytes: 41 00 with " " gives "41 00", with "" it gives "4100".
// The loop variable is unsigned so that a byte such as 0xFF shifts to index 15, not to a negative
// one.
std::string hex(std::string_view bytes, std::string_view separator)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string result;
    for (const unsigned char byte : bytes) {
        if (!result.empty())
            result += separator;
        result += kDigits[byte >> 4];
        result += kDigits[byte & 0x0F];
    }
    return result;
}

// Takes digit pairs without separators, in either case. An empty text is valid and gives an empty
// string.
std::optional<std::string> unhex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string result;
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // Checking the end catches a pair such as "4g", where from_chars succeeds but stops after
        // the 4.
        if (error != std::errc() || end != text.data() + i + 2)
            return std::nullopt;
        result += static_cast<char>(value);
    }
    return result;
}

// The whole text must be one number within the range of Number: "4000000000" passes for uint32_t
// and fails for int32_t, and "12 " fails for both.
template <typename Number> bool isNumber(std::string_view text)
{
    Number value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool isIPv4(std::string_view text)
{
    // inet_pton needs a terminated string, which a string_view does not promise, hence the copy.
    // It wants all four parts, so "192.0.2" is refused.
    in_addr address {};
    return ::inet_pton(AF_INET, std::string(text).c_str(), &address) == 1;
}

} // namespace

SnmpValue::SnmpValue(Type type, std::string data) : m_type(type), m_data(std::move(data))
{ }

SnmpValue SnmpValue::text(std::string_view bytes)
{
    return SnmpValue(Type::OctetString, std::string(bytes));
}

SnmpValue SnmpValue::bytes(std::initializer_list<uint8_t> bytes)
{
    return SnmpValue(Type::OctetString, std::string(bytes.begin(), bytes.end()));
}

SnmpValue SnmpValue::integer(int32_t value)
{
    return SnmpValue(Type::Integer, std::to_string(value));
}

SnmpValue SnmpValue::gauge(uint32_t value)
{
    return SnmpValue(Type::Gauge, std::to_string(value));
}

SnmpValue SnmpValue::counter(uint32_t value)
{
    return SnmpValue(Type::Counter, std::to_string(value));
}

SnmpValue SnmpValue::timeTicks(uint32_t value)
{
    return SnmpValue(Type::TimeTicks, std::to_string(value));
}

SnmpValue SnmpValue::objectId(const SnmpOid& value)
{
    // Stored with the leading dot that SnmpOid::text() writes.
    return SnmpValue(Type::ObjectId, value.text());
}

SnmpValue SnmpValue::ipAddress(std::string_view dotted)
{
    if (!isIPv4(dotted))
        throw std::invalid_argument("not an IPv4 address: " + std::string(dotted));
    return SnmpValue(Type::IpAddress, std::string(dotted));
}

std::string SnmpValue::passPersistType() const
{
    return std::string(nameOf(m_type));
}

std::string SnmpValue::passPersistValue() const
{
    // Hex keeps every byte intact: the agent's "string" answer ends at a newline and cannot carry NULs.
    return m_type == Type::OctetString ? hex(m_data, " ") : m_data;
}

std::string SnmpValue::serialize() const
{
    // Hex also keeps the entry on one line of the table file: a newline in the data becomes "0A".
    return std::string(nameOf(m_type)) + " " + (m_type == Type::OctetString ? hex(m_data, "") : m_data);
}

std::optional<SnmpValue> SnmpValue::deserialize(std::string_view text)
{
    // Only the first blank separates: "integer -3" splits into "integer" and "-3". A word without
    // a blank has an empty payload, which is an empty string for "octet" and malformed for the
    // other types.
    const size_t blank = text.find(' ');
    const std::string_view name = text.substr(0, blank);
    const std::string_view payload
        = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    for (const TypeName& entry : kTypeNames) {
        if (entry.name != name)
            continue;
        if (entry.type == Type::OctetString) {
            const std::optional<std::string> bytes = unhex(payload);
            return bytes ? std::optional(SnmpValue(entry.type, *bytes)) : std::nullopt;
        }
        bool valid = false;
        switch (entry.type) {
        case Type::Integer:
            valid = isNumber<int32_t>(payload);
            break;
        case Type::Gauge:
        case Type::Counter:
        case Type::TimeTicks:
            valid = isNumber<uint32_t>(payload);
            break;
        case Type::ObjectId:
            // Parsed only as a check; the payload is kept as written, with or without its leading
            // dot.
            valid = SnmpOid::parse(payload).has_value();
            break;
        case Type::IpAddress:
            valid = isIPv4(payload);
            break;
        // Handled before the switch; the case only keeps the list of types complete.
        case Type::OctetString:
            break;
        }
        return valid ? std::optional(SnmpValue(entry.type, std::string(payload))) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace nexolt::testsupport
