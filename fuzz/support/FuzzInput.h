#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The inputs of the targets that stand in for a device: a sequence of answers, one for each transfer the
// code under test makes, in the order it makes them. Each answer is a big-endian 16-bit length and that many
// bytes; the length 0xFFFF is an answer that does not come (a failed or timed-out transfer), and so is every
// answer after the input's end.
namespace nexolt::fuzz {

using Bytes = std::vector<uint8_t>;

class FuzzInput
{
public:
    static constexpr uint16_t kNoAnswer = 0xFFFF;

    FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) { }

    // The next answer; nothing when it does not come.
    std::optional<Bytes> next();
    bool atEnd() const { return m_size == 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// Writes answers in that form: the seeds of a target, recorded from a real peer or a test fake.
class FuzzRecording
{
public:
    void add(const std::optional<Bytes>& answer);
    void add(const uint8_t* data, size_t size) { add(Bytes(data, data + size)); }
    const Bytes& bytes() const { return m_bytes; }
    // Replaces the file; false when it cannot be written.
    bool save(const std::string& path) const { return write(path, m_bytes); }
    static bool write(const std::string& path, const Bytes& bytes);

private:
    Bytes m_bytes;
};

// The input cut at each occurrence of separator into at most count parts (the last keeps the rest); parts
// that are missing are empty.
std::vector<std::string> splitInput(
    const uint8_t* data, size_t size, const std::string& separator, size_t count);

} // namespace nexolt::fuzz
