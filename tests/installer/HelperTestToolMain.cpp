// A privileged helper for the tests: the library's main loop with a table of its own and a right check that
// refuses one right. The tests start it as an ordinary process on a socket handed over as systemd hands it.
// Arguments: the idle limit and the request limit, in milliseconds.
#include "installer/authorization/BASCommand.h"
#include "installer/authorization/HelperToolMain.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

constexpr const char* kRefusedRight = "com.korvane.test.Refused";

class FakeRightCheck : public RightCheck
{
public:
    bool holdsRight(const HelperPeer& peer, const char* right, HelperExchange::Deadline) const override
    {
        std::fprintf(stderr, "right %s for process %ld\n", right, long(peer.pid));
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

constexpr BASCommand kCommands[] = {
    {"Echo", "com.korvane.test.Echo", "allow", nullptr, nullptr},
    {"OpenPipes", "com.korvane.test.OpenPipes", "allow", nullptr, nullptr},
    {"Refused", kRefusedRight, "deny", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const FakeRightCheck rights;
    HelperTool::BASHelperOptions options;
    options.rightCheck = &rights;
    options.idleLimit = std::chrono::milliseconds(std::atol(argv[1]));
    options.requestLimit = std::chrono::milliseconds(std::atol(argv[2]));
    options.logToStandardError = true;
    const HelperTool::BASCommandProc procedures[] = {echo, openPipes, refused};
    return HelperTool::BASHelperToolMain(kCommands, procedures, options);
}
