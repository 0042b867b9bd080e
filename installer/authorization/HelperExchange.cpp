#include "installer/authorization/HelperExchange.h"

#include "installer/authorization/ResultCodes.h"
#include "installer/common/InstallerConstants.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SystemRoot.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr size_t kLargestTransfer = 1024 * 1024;

template <typename Move, typename Buffer>
int moveAll(int fd, Buffer buffer, size_t size, size_t* count, Move move)
{
    size_t done = 0;
    int error = 0;
    if (size > kLargestTransfer)
        error = EINVAL;
    while (!error && done < size) {
        const ssize_t n = move(fd, buffer + done, size - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0)
            error = EPIPE;
        else if (errno != EINTR)
            error = errno;
    }
    if (count)
        *count = done;
    return error;
}

} // namespace

namespace HelperExchange {

int BASRead(int fd, void* buffer, size_t size, size_t* count)
{
    return moveAll(fd, static_cast<char*>(buffer), size, count, ::read);
}

int BASWrite(int fd, const void* buffer, size_t size, size_t* count)
{
    return moveAll(fd, static_cast<const char*>(buffer), size, count, ::write);
}

int BASWriteDictionary(const QVariantMap& dictionary, int fd)
{
    const QByteArray body = PropertyList::toXml(dictionary);
    if (body.isEmpty())
        return EINVAL;
    if (static_cast<size_t>(body.size()) > Installer::kLargestFrame)
        return EINVAL;
    const uint32_t length = static_cast<uint32_t>(body.size());
    const unsigned char header[4]
        = {static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
            static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    if (const int error = BASWrite(fd, header, sizeof header, nullptr))
        return error;
    return BASWrite(fd, body.constData(), static_cast<size_t>(body.size()), nullptr);
}

int BASReadDictionary(int fd, QVariantMap* dictionary)
{
    unsigned char header[4];
    if (const int error = BASRead(fd, header, sizeof header, nullptr))
        return error;
    const uint32_t length = (uint32_t(header[0]) << 24) | (uint32_t(header[1]) << 16)
        | (uint32_t(header[2]) << 8) | uint32_t(header[3]);
    if (length > Installer::kLargestFrame)
        return EINVAL;
    QByteArray body(static_cast<qsizetype>(length), Qt::Uninitialized);
    if (const int error = BASRead(fd, body.data(), length, nullptr))
        return error;
    if (body.startsWith(
            QByteArray(Installer::kBinaryPlistMagic.data(), Installer::kBinaryPlistMagic.size())))
        return EINVAL;
    const QVariant tree = PropertyList::fromData(body);
    if (tree.typeId() != QMetaType::QVariantMap)
        return EINVAL;
    if (dictionary)
        *dictionary = tree.toMap();
    return 0;
}

int32_t FindCommand(const QVariantMap& request, std::span<const BASCommandSpec> commands, size_t* index)
{
    const QVariant command = request.value(Installer::kCommandKey);
    if (command.typeId() != QMetaType::QString)
        return Installer::kParamErr;
    const QByteArray name = command.toString().toUtf8();
    if (name.size() > Installer::kLargestCommandName)
        return Installer::kParamErr;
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
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return errno;
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, wanted) < 0 ? errno : 0;
}

int BASDiagnoseFailure(const QString& bundleID)
{
    const bool tool
        = QFileInfo::exists(SystemRoot::resolve(Installer::kPrivilegedHelperToolsFolder + bundleID));
    const bool job = QFileInfo::exists(
        SystemRoot::resolve(Installer::kLaunchDaemonsFolder + bundleID + QStringLiteral(".plist")));
    if (!tool && !job)
        return 3;
    if (!tool || !job)
        return 2;
    const QByteArray socketPath
        = QFile::encodeName(SystemRoot::resolve(QString(Installer::kHelperSocketFormat).arg(bundleID)));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(socketPath.size()) >= sizeof address.sun_path)
        return 0;
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    const bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0
        && (errno == ECONNREFUSED || errno == ENOENT);
    ::close(fd);
    return refused ? 1 : 0;
}

} // namespace HelperExchange
