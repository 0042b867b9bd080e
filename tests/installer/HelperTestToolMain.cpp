// A privileged helper for the tests: the library's main loop with a table of its own and a right check that
// refuses one right and answers another only once the asking process has ended. The tests start it as an
// ordinary process on a socket handed over as systemd hands it. Arguments: the idle limit, the request limit
// and (optionally) the first-byte limit, in milliseconds, and "pidfd-open" to take the peer's pidfd the older
// way.
#include "installer/authorization/BASCommand.h"
#include "installer/authorization/HelperToolMain.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr const char* kRefusedRight = "com.korvane.test.Refused";
// Granted only once the asking process has ended (its pidfd reads as ended), as an answer that comes late.
constexpr const char* kLateRight = "com.korvane.test.Late";

class FakeRightCheck : public RightCheck
{
public:
    bool holdsRight(const HelperPeer& peer, const char* right, HelperExchange::Deadline deadline) const override
    {
        std::fprintf(stderr, "right %s for process %ld\n", right, long(peer.pid));
        if (std::strcmp(right, kLateRight) == 0) {
            using namespace std::chrono;
            pollfd ended {peer.pidfd, POLLIN, 0};
            const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
            if (peer.pidfd < 0 || ::poll(&ended, 1, static_cast<int>(std::max<long long>(left, 0))) != 1)
                return false;
        }
        return std::strcmp(right, kRefusedRight) != 0;
    }
};

// Answers with what the helper knows of its peer and the request's "value".
int32_t echo(const HelperPeer& peer, const void*, const QVariantMap& request, QVariantMap* response)
{
    response->insert(QStringLiteral("pid"), qint64(peer.pid));
    response->insert(QStringLiteral("uid"), qint64(peer.uid));
    if (request.contains(QStringLiteral("value")))
        response->insert(QStringLiteral("value"), request.value(QStringLiteral("value")));
    return 0;
}

// Hands over the read ends of "count" pipes (at most 3), each holding "pipe N".
int32_t openPipes(const HelperPeer&, const void*, const QVariantMap& request, QVariantMap* response)
{
    const qint64 count = request.value(QStringLiteral("count")).toLongLong();
    if (count < 0 || count > 3)
        return 100000 + EINVAL;
    QVariantList descriptors;
    for (qint64 i = 0; i < count; ++i) {
        int ends[2];
        if (::pipe(ends) != 0)
            return 100000 + errno;
        const std::string text = "pipe " + std::to_string(i);
        [[maybe_unused]] const ssize_t written = ::write(ends[1], text.data(), text.size());
        ::close(ends[1]);
        descriptors.append(ends[0]);
    }
    response->insert(QStringLiteral("com.korvane.printerDriverInstaller.descriptors"), descriptors);
    return 0;
}

int32_t refused(const HelperPeer&, const void*, const QVariantMap&, QVariantMap*)
{
    std::fprintf(stderr, "the refused command ran\n");
    return 0;
}

int32_t late(const HelperPeer&, const void*, const QVariantMap&, QVariantMap*)
{
    std::fprintf(stderr, "the late command ran\n");
    return 0;
}

constexpr BASCommand kCommands[] = {
    {"Echo", "com.korvane.test.Echo", "allow", nullptr, nullptr},
    {"OpenPipes", "com.korvane.test.OpenPipes", "allow", nullptr, nullptr},
    {"Refused", kRefusedRight, "deny", nullptr, nullptr},
    {"Late", kLateRight, "allow", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5)
        return 2;
    const FakeRightCheck rights;
    HelperTool::BASHelperOptions options;
    options.rightCheck = &rights;
    options.idleLimit = std::chrono::milliseconds(std::atol(argv[1]));
    options.requestLimit = std::chrono::milliseconds(std::atol(argv[2]));
    if (argc > 3)
        options.firstByteLimit = std::chrono::milliseconds(std::atol(argv[3]));
    if (argc > 4 && std::strcmp(argv[4], "pidfd-open") == 0)
        options.peerPidfd = PeerIdentity::Pidfd::PidfdOpenOnly;
    options.logToStandardError = true;
    const HelperTool::BASCommandProc procedures[] = {echo, openPipes, refused, late};
    return HelperTool::BASHelperToolMain(kCommands, procedures, options);
}
