/*
 * Sends one request to a bundle's helper over a Unix stream socket and turns the outcome into a
 * result code; a separate diagnosis inspects the installed files and the socket. The request is
 * matched against the command table before any connection is made, then written and answered, and
 * descriptors listed in the answer follow it one by one. One deadline covers connecting, writing
 * and reading, so the steps share the limit.
 */
#include "installer/authorization/HelperClient.h"

#include "installer/authorization/HelperExchange.h"
#include "installer/authorization/HelperUnits.h"
#include "installer/authorization/ResultCodes.h"
#include "installer/common/InstallerConstants.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::chrono;
using HelperExchange::Deadline;

// A connected socket to the bundle's helper, or -1 with errno set.
int connectToHelper(const QString& bundleID, Deadline deadline)
{
    const QByteArray path = QFile::encodeName(HelperUnits::socketPath(bundleID));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The copy has no bound of its own: callers must ask isConnectable first, which limits the
    // encoded path.
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // A helper whose backlog is full keeps connect waiting: no longer than the exchange may take.
    const auto left = std::max(ceil<microseconds>(deadline - steady_clock::now()), microseconds(1));
    // 2500000 microseconds become 2 s and 500000 us. The lower bound of 1 matters because a zero
    // timeval would mean no time-out at all.
    const timeval timeout {
        static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    int result = -1;
    do
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (result < 0 && errno == EINTR);
    if (result < 0) {
        // On Linux a Unix connect that outlasts the send time-out fails with EAGAIN, reported here
        // as ETIMEDOUT. The value is saved because close may change errno.
        const int error = errno == EAGAIN ? ETIMEDOUT : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // A zero timeval lifts the time-out again; the exchange itself is given the deadline.
    const timeval none {};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
    return fd;
}

bool isConnectable(const QString& bundleID)
{
    // The identifier is checked before a path is built from it, and the length is counted in
    // encoded bytes, not characters.
    return HelperUnits::isBundleIdentifier(bundleID)
        && static_cast<size_t>(QFile::encodeName(HelperUnits::socketPath(bundleID)).size())
        <= Helper::kLongestSocketPath;
}

// Takes the descriptors that follow a response that lists some, in place of the helper's numbers.
int receiveDescriptors(int fd, QVariantMap* response, Deadline deadline)
{
    // The helper's numbers mean nothing in this process; they only tell how many descriptors to
    // expect.
    std::vector<int> numbers;
    if (!HelperExchange::descriptorNumbers(response->value(Installer::kDescriptorsKey), &numbers))
        return EPROTO;
    QVariantList received;
    for (size_t i = 0; i < numbers.size(); ++i) {
        int descriptor = -1;
        if (const int error = HelperExchange::receiveDescriptor(fd, &descriptor, deadline)) {
            // Closes those already received, since the caller gets only the error and could not
            // close them.
            HelperExchange::BASCloseDescriptorArray(received);
            return error;
        }
        received.append(descriptor);
    }
    response->insert(Installer::kDescriptorsKey, received);
    return 0;
}

} // namespace

namespace HelperClient {

int32_t BASExecuteRequestInHelperTool(const Authorization&, std::span<const BASCommand> commands,
    const QString& bundleID, const QVariantMap& request, QVariantMap* response, milliseconds limit)
{
    if (!response)
        return Installer::kParamErr;
    response->clear();
    if (const int32_t found = HelperExchange::FindCommand(request, commands, nullptr);
        found != Installer::kNoErr)
        return found;
    if (!isConnectable(bundleID))
        return Installer::kParamErr;

    const Deadline deadline = HelperExchange::deadlineIn(limit);
    const int fd = connectToHelper(bundleID, deadline);
    if (fd < 0)
        return ResultCodes::BASErrnoToOSStatus(errno);
    // Filled apart from the caller's map, so that a failure midway leaves the response empty.
    QVariantMap answer;
    int error = HelperExchange::BASWriteDictionary(request, fd, deadline);
    if (!error)
        error = HelperExchange::BASReadDictionary(fd, &answer, deadline);
    // The descriptors travel on the same connection, so they must be taken before it is closed.
    if (!error && answer.contains(Installer::kDescriptorsKey))
        error = receiveDescriptors(fd, &answer, deadline);
    ::close(fd);
    if (error)
        return ResultCodes::BASErrnoToOSStatus(error);
    *response = answer;
    // Descriptors in the response are now open in this process, and closing them falls to the
    // caller.
    return Installer::kNoErr;
}

// Returns 3 when neither the tool nor its units are found, 2 when just one of them is, 1 when
// nothing answers at the socket, and 0 when no such cause shows.
int BASDiagnoseFailure(const Authorization&, const QString& bundleID)
{
    const bool valid = HelperUnits::isBundleIdentifier(bundleID);
    const bool tool = valid && QFileInfo(HelperUnits::helperPath(bundleID)).isFile();
    // The units the enable step wrote, or those a package installed.
    const auto unitsIn = [&bundleID](const QString& folder) {
        // Both unit files must be there; an empty folder name would otherwise turn into a path at
        // the root.
        return !folder.isEmpty()
            && QFileInfo(folder + QLatin1Char('/') + bundleID + Helper::kSocketUnitSuffix).isFile()
            && QFileInfo(folder + QLatin1Char('/') + bundleID + Helper::kServiceUnitSuffix).isFile();
    };
    const QString jobs = QFileInfo(HelperUnits::unitPath(bundleID, Helper::kSocketUnitSuffix)).path();
    const bool job = valid && (unitsIn(jobs) || unitsIn(HelperUnits::packagedUnitFolder()));
    if (!tool && !job)
        return 3;
    if (!tool || !job)
        return 2;
    if (!isConnectable(bundleID))
        return 0;
    const int fd = connectToHelper(bundleID, HelperExchange::deadlineIn(Helper::kClientLimit));
    // Connecting is the whole test; no request is sent.
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    // Refused means a socket file without a listener, ENOENT that there is no socket file. Other
    // errors, a time-out among them, do not prove the helper absent and give 0.
    return errno == ECONNREFUSED || errno == ENOENT ? 1 : 0;
}

} // namespace HelperClient
