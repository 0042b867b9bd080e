/*
 * Keeps the table in memory and moves it to and from its line-based file. serialize() and parse()
 * define the format; save() and load() add the file access around them. Reading is lenient and
 * drops what it cannot parse, while writing throws unless the complete text is in place.
 */
#include "tests/support/SnmpValueTable.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nexolt::testsupport {
namespace {

// The trailing blank belongs to the key, so the number starts right after it.
constexpr std::string_view kDelayKey = "delay-ms ";

} // namespace

const SnmpValue* SnmpValueTable::get(const SnmpOid& oid) const
{
    const auto found = m_entries.find(oid);
    return found == m_entries.end() ? nullptr : &found->second;
}

std::string SnmpValueTable::serialize() const
{
    std::string result = std::string(kDelayKey) + std::to_string(m_delay.count()) + "\n";
    // Gives lines such as ".1.3.6.1.2.1.1.5.0 octet 6F6E65", in walk order because the map is
    // sorted by OID.
    for (const auto& [oid, value] : m_entries)
        result += oid.text() + " " + value.serialize() + "\n";
    return result;
}

SnmpValueTable SnmpValueTable::parse(std::string_view text)
{
    SnmpValueTable table;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (line.starts_with(kDelayKey)) {
            long delay = 0;
            const std::string_view number = line.substr(kDelayKey.size());
            // An unreadable number leaves the delay as it was, zero unless an earlier line set it.
            if (std::from_chars(number.data(), number.data() + number.size(), delay).ec == std::errc())
                table.m_delay = std::chrono::milliseconds(delay);
            continue;
        }
        const size_t blank = line.find(' ');
        const std::optional<SnmpOid> oid = SnmpOid::parse(line.substr(0, blank));
        // The check for a blank must come before blank + 1 is used below, since npos + 1 wraps to
        // 0.
        if (!oid || blank == std::string_view::npos)
            continue;
        // When an OID occurs twice, the later line wins.
        if (const std::optional<SnmpValue> value = SnmpValue::deserialize(line.substr(blank + 1)))
            table.set(*oid, *value);
    }
    return table;
}

void SnmpValueTable::save(const std::filesystem::path& file) const
{
    // The temporary file sits beside the target so that rename() stays within one file system,
    // which it needs to replace the file in one step. mkstemp() fills in the X's in place.
    std::string temporary = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw std::runtime_error("mkstemp " + temporary + ": " + std::strerror(errno));
    const std::string text = serialize();
    size_t written = 0;
    while (written < text.size()) {
        // One write() may take only part of the text, so the loop goes on from the bytes already
        // written.
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        written += count;
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    if (written != text.size() || ::rename(temporary.c_str(), file.c_str()) != 0) {
        // Copied before unlink(), which may overwrite errno.
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        throw std::runtime_error("cannot write " + file.string() + ": " + reason);
    }
}

SnmpValueTable SnmpValueTable::load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

} // namespace nexolt::testsupport
