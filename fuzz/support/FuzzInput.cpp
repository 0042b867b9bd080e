/*
 * Reads and writes the length-prefixed answers, and cuts plain inputs into parts. FuzzInput moves
 * its pointer and remaining size together and copies each answer out, so the caller's buffer must
 * outlive the reader but not the answers.
 */
#include "fuzz/support/FuzzInput.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace nexolt::fuzz {

std::optional<Bytes> FuzzInput::next()
{
    // A single leftover byte cannot hold a length; dropping it makes atEnd() true.
    if (m_size < 2) {
        m_size = 0;
        return std::nullopt;
    }
    // The bytes 0x01 0x02 give 258.
    const size_t length = size_t(m_data[0]) << 8 | m_data[1];
    m_data += 2;
    m_size -= 2;
    if (length == kNoAnswer)
        return std::nullopt;
    // An answer cut short by the input's end still comes, with what there is.
    const size_t taken = std::min(length, m_size);
    Bytes answer(m_data, m_data + taken);
    m_data += taken;
    m_size -= taken;
    return answer;
}

void FuzzRecording::add(const std::optional<Bytes>& answer)
{
    // A longer answer is cut: the form cannot carry it, and no target needs it whole.
    const size_t length
        = answer ? std::min<size_t>(answer->size(), FuzzInput::kNoAnswer - 1) : FuzzInput::kNoAnswer;
    m_bytes.push_back(uint8_t(length >> 8));
    m_bytes.push_back(uint8_t(length));
    if (answer)
        m_bytes.insert(m_bytes.end(), answer->begin(), answer->begin() + long(length));
}

bool FuzzRecording::write(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Stream errors stick, so a failed open or write shows here as well.
    return bool(file.flush());
}

std::vector<std::string> splitInput(
    const uint8_t* data, size_t size, const std::string& separator, size_t count)
{
    std::vector<std::string> parts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // Stops one part short of count, so later separators stay in the last part: "a|b|c" cut at "|"
    // with count 2 gives "a" and "b|c".
    while (parts.size() + 1 < count) {
        const size_t at = rest.find(separator);
        if (at == std::string_view::npos)
            break;
        parts.emplace_back(rest.substr(0, at));
        rest.remove_prefix(at + separator.size());
    }
    parts.emplace_back(rest);
    parts.resize(count);
    return parts;
}

} // namespace nexolt::fuzz
