/*
 * Plays the device's side of the address book exchange on a connection that is already open.
 * serve() reads one fixed-size request after another, recognises it by comparing the whole block,
 * and either sends the book or takes in a new one. The setters run on other threads, so all
 * settings are kept under m_mutex. serve() copies what it needs under the lock and releases it
 * before any network call, so a slow peer does not block a setter.
 */
#include "tests/support/AddressBookStore.h"

#include <algorithm>
#include <thread>

namespace nexolt::testsupport {
namespace {

// Pads the verb with zero bytes to the full block: ABOOK GET has 9 characters and gets 7 zeros.
// Requests can then be compared as whole strings.
std::string request(std::string_view verb)
{
    std::string block(verb);
    block.resize(AddressBookStore::kRequestSize, '\0');
    return block;
}

std::string bigEndian32(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF),
        static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

// The reply header: a mark, then the value at bytes 12 to 15.
std::string header(uint32_t value)
{
    // Five bytes of mark, seven zeros and four bytes of value make the 16 bytes of the header.
    return std::string(AddressBookStore::kReplyMark) + std::string(7, '\0') + bigEndian32(value);
}

} // namespace

std::string AddressBookStore::readRequest()
{
    return request("ABOOK GET");
}

std::string AddressBookStore::writeRequest()
{
    return request("ABOOK SET");
}

void AddressBookStore::serve(TcpConnection& connection)
{
    while (const std::optional<std::string> verb = readExactly(connection, kRequestSize)) {
        if (*verb == readRequest()) {
            std::string book;
            size_t segments = 1;
            DeviceFault fault;
            {
                std::lock_guard lock(m_mutex);
                book = m_book;
                // Only the copy is cut or padded; the stored book keeps its size.
                if (m_declaredLength)
                    book.resize(*m_declaredLength, '\0');
                // At least one, because the piece size below is divided by this number.
                segments = std::max<size_t>(m_segments, 1);
                fault = m_fault;
            }
            const std::string head = header(static_cast<uint32_t>(book.size()));
            // With a fault set, the segment count is not used.
            if (fault.kind != DeviceFault::Kind::None) {
                if (!sendWithFault(connection.channel(), head + book, fault))
                    return;
                continue;
            }
            if (!connection.write(head))
                return;
            // Rounded up, so 10 bytes in 3 segments go out as 4, 4 and 2. For an empty book this
            // is 0, but then the loop does not run.
            const size_t piece = (book.size() + segments - 1) / segments;
            for (size_t sent = 0; sent < book.size(); sent += piece) {
                if (sent > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (!connection.write(std::string_view(book).substr(sent, piece)))
                    return;
            }
        } else if (*verb == writeRequest()) {
            // The expected size is fixed before the bytes arrive.
            size_t size = 0;
            {
                std::lock_guard lock(m_mutex);
                size = m_book.size();
            }
            const std::optional<std::string> book = readExactly(connection, size);
            if (!book)
                return;
            uint32_t result = 0;
            DeviceFault fault;
            std::optional<std::string> reply;
            {
                std::lock_guard lock(m_mutex);
                result = m_writeResult;
                // Storing depends on the result alone. A replaced reply or a fault does not undo
                // it.
                if (result == 0)
                    m_book = *book;
                fault = m_fault;
                reply = m_writeReply;
            }
            if (!sendWithFault(connection.channel(), reply.value_or(header(0) + bigEndian32(result)), fault))
                return;
        } else {
            return;
        }
    }
}

std::optional<std::string> AddressBookStore::readExactly(TcpConnection& connection, size_t size)
{
    std::string bytes;
    while (bytes.size() < size) {
        // Asks for no more than is still missing, so bytes of the next request stay in the
        // connection. The 30 seconds apply to each read, not to the whole block.
        const std::string chunk = connection.read(size - bytes.size(), std::chrono::seconds(30));
        if (chunk.empty())
            return std::nullopt;
        bytes += chunk;
    }
    return bytes;
}

void AddressBookStore::setBook(std::string bytes)
{
    std::lock_guard lock(m_mutex);
    m_book = std::move(bytes);
}

std::string AddressBookStore::book() const
{
    std::lock_guard lock(m_mutex);
    return m_book;
}

void AddressBookStore::setDeclaredLength(std::optional<uint32_t> length)
{
    std::lock_guard lock(m_mutex);
    m_declaredLength = length;
}

void AddressBookStore::setSegments(size_t count)
{
    std::lock_guard lock(m_mutex);
    m_segments = count;
}

void AddressBookStore::setWriteResult(uint32_t result)
{
    std::lock_guard lock(m_mutex);
    m_writeResult = result;
}

void AddressBookStore::setFault(DeviceFault fault)
{
    std::lock_guard lock(m_mutex);
    m_fault = std::move(fault);
}

void AddressBookStore::setWriteReply(std::optional<std::string> bytes)
{
    std::lock_guard lock(m_mutex);
    m_writeReply = std::move(bytes);
}

} // namespace nexolt::testsupport
