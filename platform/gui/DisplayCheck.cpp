#include "platform/gui/DisplayCheck.h"

#include "platform/core/ProgramCommandLine.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The value of a toolkit option ("-platform NAME", "--platform NAME" or "-platform=NAME"); empty when the
// arguments do not name one.
QString toolkitOption(const QStringList& arguments, const QString& name)
{
    QString value;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        if (argument.startsWith(QLatin1String("--")))
            argument.remove(0, 1);
        if (argument == QLatin1Char('-') + name && i + 1 < arguments.size())
            value = arguments.at(++i);
        else if (argument.startsWith(QLatin1Char('-') + name + QLatin1Char('=')))
            value = argument.mid(name.size() + 2);
    }
    return value;
}

bool connectsTo(const std::string& path, bool abstract)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    if (offset + path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path + offset, path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size()
        + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

} // namespace

bool DisplayCheck::localXServerAnswers(const QString& displayName)
{
    const qsizetype colon = displayName.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return true;
    const QString host = displayName.left(colon);
    if (!host.isEmpty() && host != QLatin1String("unix"))
        return true;
    bool isNumber = false;
    const uint number = displayName.mid(colon + 1).section(QLatin1Char('.'), 0, 0).toUInt(&isNumber);
    if (!isNumber)
        return true;
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    return connectsTo(socket, true) || connectsTo(socket, false);
}

bool DisplayCheck::displayAvailable(const QStringList& arguments, const QProcessEnvironment& environment,
    const std::function<bool(const QString&)>& xServerAnswers)
{
    QString xDisplay = toolkitOption(arguments, QStringLiteral("display"));
    if (xDisplay.isEmpty())
        xDisplay = environment.value(QStringLiteral("DISPLAY"));
    const bool x11 = !xDisplay.isEmpty() && xServerAnswers(xDisplay);
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    QString platforms = toolkitOption(arguments, QStringLiteral("platform"));
    if (platforms.isEmpty())
        platforms = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (platforms.isEmpty())
        return x11 || wayland;
    for (const QString& entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // A platform's own options follow its name after a colon ("offscreen:enable_fonts").
        const QString platform = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (platform == QLatin1String("xcb")) {
            if (x11)
                return true;
        } else if (platform.startsWith(QLatin1String("wayland"))) {
            if (wayland)
                return true;
        } else {
            return true;
        }
    }
    return false;
}

std::optional<int> DisplayCheck::refuseWithoutDisplay(
    int argc, char** argv, const QString& program, const QString& screenshotOption)
{
    if (displayAvailable(
            ProgramCommandLine::argumentList(argc, argv), QProcessEnvironment::systemEnvironment()))
        return std::nullopt;
    const QString advice = screenshotOption.isEmpty()
        ? QStringLiteral("set DISPLAY")
        : QStringLiteral("set DISPLAY, or QT_QPA_PLATFORM=offscreen for ") + screenshotOption;
    std::fprintf(stderr, "%s: no display: %s\n", qUtf8Printable(program), qUtf8Printable(advice));
    return kNoDisplay;
}
