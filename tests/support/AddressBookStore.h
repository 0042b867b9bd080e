#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "tests/support/DeviceFault.h"
#include "tests/support/TcpConnection.h"

namespace nexolt::testsupport {

// The simulated device's address book on TCP 9403. A read request is answered by a 16-byte header, "ABOOK"
// and bytes 12 to 15 declaring the book's length (big-endian), then the book. A write request is followed by
// the whole book, which the device stores, and answered by a 16-byte header, "ABOOK" and zeros, and the
// 4-byte result (0: stored).
// Requests are the 16-byte blocks below, which the device's settings document would describe. Setters are
// thread-safe and apply to the next request.
class AddressBookStore
{
public:
    static constexpr size_t kRequestSize = 16;
    static constexpr size_t kReplyHeaderSize = 16;

    static std::string readRequest();
    static std::string writeRequest();
    // The mark that begins every reply header.
    static constexpr const char* kReplyMark = "ABOOK";

    // Answers the requests of one connection until the peer closes it or sends something else.
    void serve(TcpConnection& connection);

    // The stored book; a write must bring exactly as many bytes.
    void setBook(std::string bytes);
    std::string book() const;
    // Declares this length in place of the book's own (the book is cut or zero-padded to it).
    void setDeclaredLength(std::optional<uint32_t> length);
    // The book goes out in this many pieces, a short pause apart.
    void setSegments(size_t count);
    // A non-zero result refuses every write: nothing is stored.
    void setWriteResult(uint32_t result);
    // Every answer goes out as the fault says (a read's header and book as one answer).
    void setFault(DeviceFault fault);
    // A write is answered with these bytes in place of its header and result.
    void setWriteReply(std::optional<std::string> bytes);

private:
    // Exactly size bytes from the peer; nothing when it closes first.
    static std::optional<std::string> readExactly(TcpConnection& connection, size_t size);

    mutable std::mutex m_mutex;
    std::string m_book;
    std::optional<uint32_t> m_declaredLength;
    size_t m_segments = 1;
    uint32_t m_writeResult = 0;
    DeviceFault m_fault;
    std::optional<std::string> m_writeReply;
};

} // namespace nexolt::testsupport
