/*
 * Carries property-list requests and responses, and open descriptors, between two processes over a
 * local stream socket. Plain transfers go through one loop that alternates a poll with a single
 * transfer until the whole size has moved, while descriptors travel as ancillary data and wait for
 * an acknowledgement byte. Deadlines are absolute, so a caller can pass the same one to successive
 * steps and they share its time. The stream has no message marks besides the length header, so
 * both ends must take matching steps in the same order, and an exchange that failed midway cannot
 * be resumed. The remaining functions check or interpret the decoded maps and lists, and nothing
 * is kept between calls.
 */
#include "installer/authorization/HelperExchange.h"

#include "installer/authorization/HelperConstants.h"
#include "installer/authorization/ResultCodes.h"
#include "installer/common/InstallerConstants.h"
#include "platform/core/PropertyList.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono;

constexpr size_t kLargestTransfer = 1024 * 1024;

// Waits until fd is ready for events: 0, ETIMEDOUT once the deadline has passed, or an errno value. A
// hang-up or error counts as ready, so that the transfer that follows reports it.
int waitUntilReady(int fd, short events, HelperExchange::Deadline deadline)
{
    // The time left is worked out anew each round, so repeated signals cannot stretch the wait
    // past the deadline.
    for (;;) {
        int timeout = -1;
        if (deadline != HelperExchange::kNoDeadline) {
            // Rounded up: with 0.4 ms left, rounding down would give 0 and report a timeout too
            // early.
            const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
            if (left <= 0)
                return ETIMEDOUT;
            // poll takes an int. A wait cut to INT_MAX ends with 0 and simply goes round again.
            timeout = static_cast<int>(std::min<long long>(left, INT_MAX));
        }
        pollfd ready {fd, events, 0};
        const int n = ::poll(&ready, 1, timeout);
        if (n > 0)
            return 0;
        // A result of 0 also loops: the check above then decides whether the deadline has really
        // passed.
        if (n < 0 && errno != EINTR)
            return errno;
    }
}

// One read or write that never blocks and never raises SIGPIPE; pipes and files take the plain calls.
ssize_t readOnce(int fd, char* buffer, size_t size)
{
    // MSG_DONTWAIT affects this call alone and leaves the descriptor's own blocking mode as it is.
    const ssize_t n = ::recv(fd, buffer, size, MSG_DONTWAIT);
    return n < 0 && errno == ENOTSOCK ? ::read(fd, buffer, size) : n;
}

ssize_t writeOnce(int fd, const char* buffer, size_t size)
{
    const ssize_t n = ::send(fd, buffer, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    return n < 0 && errno == ENOTSOCK ? ::write(fd, buffer, size) : n;
}

// Shared loop of BASRead and BASWrite. If 4 of 10 bytes move at first, the next round asks for 6
// at buffer + 4. A size of 0 succeeds without polling, and one above the limit gives EINVAL with
// nothing moved.
template <typename Buffer, typename Move>
int moveAll(int fd, Buffer buffer, size_t size, size_t* count, HelperExchange::Deadline deadline,
    short events, Move move)
{
    size_t done = 0;
    int error = size > kLargestTransfer ? EINVAL : 0;
    while (!error && done < size) {
        error = waitUntilReady(fd, events, deadline);
        if (error)
            break;
        const ssize_t n = move(fd, buffer + done, size - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0)
            error = EPIPE;
        else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            error = errno;
    }
    // Set on failure too, so the caller can tell how far a broken transfer got.
    if (count)
        *count = done;
    return error;
}

} // namespace

namespace HelperExchange {

Deadline deadlineIn(std::chrono::milliseconds limit)
{
    return steady_clock::now() + limit;
}

int BASRead(int fd, void* buffer, size_t size, size_t* count, Deadline deadline)
{
    return moveAll(fd, static_cast<char*>(buffer), size, count, deadline, POLLIN, readOnce);
}

int BASWrite(int fd, const void* buffer, size_t size, size_t* count, Deadline deadline)
{
    return moveAll(fd, static_cast<const char*>(buffer), size, count, deadline, POLLOUT, writeOnce);
}

int BASWriteDictionary(const QVariantMap& dictionary, int fd, Deadline deadline)
{
    const QByteArray body = PropertyList::toXml(dictionary);
    // The size is checked before it is narrowed to 32 bits. An empty body is refused because the
    // reader rejects a length of 0.
    if (body.isEmpty() || static_cast<size_t>(body.size()) > Installer::kLargestFrame)
        return EINVAL;
    const uint32_t length = static_cast<uint32_t>(body.size());
    // Most significant byte first: a length of 300 goes out as 00 00 01 2C.
    const unsigned char header[4]
        = {static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
            static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    if (const int error = BASWrite(fd, header, sizeof header, nullptr, deadline))
        return error;
    return BASWrite(fd, body.constData(), static_cast<size_t>(body.size()), nullptr, deadline);
}

int BASReadDictionary(int fd, QVariantMap* dictionary, Deadline deadline)
{
    unsigned char header[4];
    if (const int error = BASRead(fd, header, sizeof header, nullptr, deadline))
        return error;
    // Widened to uint32_t before shifting, because a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    const uint32_t length = (uint32_t(header[0]) << 24) | (uint32_t(header[1]) << 16)
        | (uint32_t(header[2]) << 8) | uint32_t(header[3]);
    // The length comes from the peer, so it is bounded before memory is allocated for it.
    if (length == 0 || length > Installer::kLargestFrame)
        return EINVAL;
    QByteArray body(static_cast<qsizetype>(length), Qt::Uninitialized);
    if (const int error = BASRead(fd, body.data(), length, nullptr, deadline))
        return error;
    if (body.startsWith(
            QByteArray(Installer::kBinaryPlistMagic.data(), Installer::kBinaryPlistMagic.size())))
        return EINVAL;
    const QVariant tree = PropertyList::fromData(body);
    // The caller's map is assigned only after this last check, so a failed read leaves it as it
    // was.
    if (tree.typeId() != QMetaType::QVariantMap)
        return EINVAL;
    if (dictionary)
        *dictionary = tree.toMap();
    return 0;
}

int sendDescriptor(int socket, int descriptor, Deadline deadline)
{
    char byte = Helper::kDescriptorByte;
    // A stream socket needs at least one byte of ordinary data to carry ancillary data.
    iovec data {&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] {};
    msghdr message {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    // CMSG_LEN leaves out the trailing padding that CMSG_SPACE reserved in the buffer.
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &descriptor, sizeof(int));

    for (;;) {
        if (const int error = waitUntilReady(socket, POLLOUT, deadline))
            return error;
        const ssize_t n = ::sendmsg(socket, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n == 1)
            break;
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        return n < 0 ? errno : EPIPE;
    }
    // Waiting here keeps descriptors in step, one per acknowledgement. The sender's own descriptor
    // stays open for the caller to close.
    char answer = 0;
    if (const int error = BASRead(socket, &answer, 1, nullptr, deadline))
        return error;
    return answer == Helper::kAcknowledgeByte ? 0 : EPROTO;
}

int receiveDescriptor(int socket, int* descriptor, Deadline deadline)
{
    char byte = 0;
    iovec data {&byte, 1};
    // Room for more than one, so that a message carrying several is seen (and all of them closed).
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * Helper::kMostDescriptors)] {};
    msghdr message {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t n = -1;
    while (n < 0) {
        if (const int error = waitUntilReady(socket, POLLIN, deadline))
            return error;
        // MSG_CMSG_CLOEXEC sets the flag as the descriptor arrives, leaving no gap in which
        // another thread's fork and exec could inherit it.
        n = ::recvmsg(socket, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return errno;
    }
    if (n == 0)
        return EPIPE;

    std::vector<int> received;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        // The header length covers the header and its data, so a length of CMSG_LEN(8) with 4-byte
        // ints means 2 descriptors.
        const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
            received.push_back(fd);
        }
    }
    // The kernel has already opened the received descriptors in this process, so refusing the
    // message means closing them. MSG_CTRUNC means the control data did not fit.
    if (byte != Helper::kDescriptorByte || received.size() != 1 || (message.msg_flags & MSG_CTRUNC)) {
        for (const int fd : received)
            ::close(fd);
        return EPROTO;
    }
    const char acknowledgement = Helper::kAcknowledgeByte;
    // Ownership passes to the caller only on success; without a delivered acknowledgement the
    // descriptor is closed here.
    if (const int error = BASWrite(socket, &acknowledgement, 1, nullptr, deadline)) {
        ::close(received.front());
        return error;
    }
    *descriptor = received.front();
    return 0;
}

// Checks type and range only, not whether the numbers are open. Duplicates are kept, and after a
// false result the vector may hold the entries before the bad one.
bool descriptorNumbers(const QVariant& array, std::vector<int>* descriptors)
{
    if (array.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = array.toList();
    if (list.size() > Helper::kMostDescriptors)
        return false;
    descriptors->clear();
    for (const QVariant& entry : list) {
        const auto type = entry.typeId();
        if (type != QMetaType::LongLong && type != QMetaType::Int)
            return false;
        const qint64 fd = entry.toLongLong();
        // Checked before narrowing: 4294967297 would otherwise become descriptor 1.
        if (fd < 0 || fd > INT_MAX)
            return false;
        descriptors->push_back(static_cast<int>(fd));
    }
    return true;
}

int32_t FindCommand(const QVariantMap& request, std::span<const BASCommand> commands, size_t* index)
{
    const QVariant command = request.value(Installer::kCommandKey);
    if (command.typeId() != QMetaType::QString)
        return Installer::kParamErr;
    // The limit counts UTF-8 bytes, not characters.
    const QByteArray name = command.toString().toUtf8();
    if (name.size() > Installer::kLargestCommandName)
        return Installer::kParamErr;
    // The table ends at its first null name or at the end of the span, whichever comes first. The
    // first match wins, and index is left alone when there is none.
    for (size_t i = 0; i < commands.size() && commands[i].commandName; ++i) {
        if (name == commands[i].commandName) {
            if (index)
                *index = i;
            return Installer::kNoErr;
        }
    }
    return Installer::kUnknownCommandErr;
}

int32_t BASGetErrorFromResponse(const QVariantMap& response)
{
    const QVariant error = response.value(Installer::kErrorKey);
    const auto type = error.typeId();
    // The type is tested first because toLongLong gives 0 for a missing value, which would read as
    // success.
    if (type != QMetaType::LongLong && type != QMetaType::Int && type != QMetaType::ULongLong
        && type != QMetaType::Double)
        return Installer::kCoreFoundationUnknownErr;
    return ResultCodes::cancelledAsUserCanceled(static_cast<int32_t>(error.toLongLong()));
}

void BASCloseDescriptorArray(const QVariantList& descriptors)
{
    for (const QVariant& descriptor : descriptors) {
        bool numeric = false;
        const int fd = descriptor.toInt(&numeric);
        if (numeric && fd >= 0)
            ::close(fd);
    }
}

int SetNonBlocking(int fd, bool nonBlocking)
{
    // The current flags are read first so that only O_NONBLOCK changes. They belong to the open
    // file description, so duplicates of the descriptor see the change too.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return errno;
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, wanted) < 0 ? errno : 0;
}

} // namespace HelperExchange
