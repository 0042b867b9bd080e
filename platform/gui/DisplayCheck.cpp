#include "platform/gui/DisplayCheck.h"

#include "platform/core/Descriptor.h"
#include "platform/core/ProgramCommandLine.h"

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>

#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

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

// Whether a connect begun on a non-blocking socket completes by the deadline.
bool connects(int fd, const sockaddr* address, socklen_t length, Clock::time_point deadline)
{
    if (::connect(fd, address, length) == 0)
        return true;
    // A local server whose backlog is full is there, only busy.
    if (errno == EAGAIN)
        return address->sa_family == AF_UNIX;
    if (errno != EINPROGRESS && errno != EINTR)
        return false;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd writable {fd, POLLOUT, 0};
        const int ready = ::poll(&writable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        int error = 0;
        socklen_t size = sizeof error;
        return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
}

bool connectsToLocal(const std::string& path, bool abstract)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    if (path.empty() || offset + path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path + offset, path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size()
        + (abstract ? 0 : 1));
    const Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    return fd.isValid()
        && connects(fd.get(), reinterpret_cast<const sockaddr*>(&address), length, Clock::now());
}

// Whether one of the host's addresses takes a TCP connection on the port by the deadline.
bool connectsOverTcp(
    const std::string& host, const std::string& port, int family, Clock::time_point deadline)
{
    addrinfo hints {};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* addresses = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &addresses) != 0)
        return false;
    bool connected = false;
    for (const addrinfo* address = addresses; address && !connected; address = address->ai_next) {
        const Descriptor fd(::socket(
            address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address->ai_protocol));
        connected = fd.isValid() && connects(fd.get(), address->ai_addr, address->ai_addrlen, deadline);
    }
    ::freeaddrinfo(addresses);
    return connected;
}

// What a question answers by the deadline, false when it has not answered by then. For questions with no
// time-out of their own (a name look-up, the X library's connect): it runs on a thread that is left to end
// by itself.
bool answersBy(std::function<bool()> question, Clock::time_point deadline)
{
    struct Attempt
    {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<bool> answer;
    };
    const auto attempt = std::make_shared<Attempt>();
    std::thread([attempt, question = std::move(question)] {
        const bool answer = question();
        const std::lock_guard lock(attempt->mutex);
        attempt->answer = answer;
        attempt->done.notify_all();
    }).detach();
    std::unique_lock lock(attempt->mutex);
    attempt->done.wait_until(lock, deadline, [&attempt] { return attempt->answer.has_value(); });
    return attempt->answer.value_or(false);
}

// Whether the X server at a display takes this process as its client, authorization included, as the
// toolkit will ask it: one that refuses (a session's display without its cookie, as under sudo) makes the
// toolkit abort as one that is not there does.
bool xServerTakesClient(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool taken = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return taken;
}

// A display name split as the X library splits it: "[PROTOCOL/]HOST:DISPLAY[.SCREEN]".
struct XDisplayName
{
    QString protocol;
    QString host;
    uint display = 0;
};

std::optional<XDisplayName> parseXDisplayName(const QString& name)
{
    XDisplayName parsed;
    QString rest = name;
    if (const qsizetype slash = rest.lastIndexOf(QLatin1Char('/')); slash >= 0) {
        parsed.protocol = rest.left(slash);
        rest = rest.mid(slash + 1);
    }
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    parsed.host = rest.left(colon);
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]+)(\\.[0-9]+)?")));
    const QRegularExpressionMatch match = number.match(rest.mid(colon + 1));
    bool fits = false;
    if (match.hasMatch())
        parsed.display = match.captured(1).toUInt(&fits);
    if (!fits)
        return std::nullopt;
    return parsed;
}

// The toolkit's platforms in its own order: a list of names, each with its options after a colon.
QStringList platformList(const QString& names)
{
    QStringList platforms;
    for (const QString& entry : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        platforms << entry.trimmed();
    return platforms;
}

QString platformName(const QString& entry)
{
    return entry.section(QLatin1Char(':'), 0, 0).trimmed();
}

} // namespace

bool DisplayCheck::xServerAnswers(const QString& displayName, std::chrono::milliseconds patience)
{
    // The path of the server's socket, with or without ".SCREEN".
    if (displayName.startsWith(QLatin1Char('/'))) {
        const std::string path = QFile::encodeName(displayName).toStdString();
        if (connectsToLocal(path, false))
            return true;
        const size_t dot = path.rfind('.');
        return dot != std::string::npos && dot + 1 < path.size()
            && path.find_first_not_of("0123456789", dot + 1) == std::string::npos
            && connectsToLocal(path.substr(0, dot), false);
    }
    const std::optional<XDisplayName> name = parseXDisplayName(displayName);
    if (!name)
        return false;
    const bool local = name->protocol == QLatin1String("unix")
        || (name->protocol.isEmpty() && (name->host.isEmpty() || name->host == QLatin1String("unix")));
    if (local) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(name->display);
        return connectsToLocal(socket, true) || connectsToLocal(socket, false);
    }
    int family = AF_UNSPEC;
    if (name->protocol == QLatin1String("inet"))
        family = AF_INET;
    else if (name->protocol == QLatin1String("inet6"))
        family = AF_INET6;
    else if (!name->protocol.isEmpty() && name->protocol != QLatin1String("tcp"))
        return false;
    constexpr uint kFirstPort = 6000;
    if (name->display > 65535 - kFirstPort)
        return false;
    QString host = name->host;
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    const Clock::time_point deadline = Clock::now() + patience;
    return answersBy(
        [host = QFile::encodeName(host).toStdString(), port = std::to_string(kFirstPort + name->display),
            family, deadline] { return connectsOverTcp(host, port, family, deadline); },
        deadline);
}

bool DisplayCheck::xServerAcceptsUs(const QString& displayName, std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    if (!xServerAnswers(displayName, patience))
        return false;
    // The X library writes a refusing server's reason to standard error; the caller says one line instead.
    std::fflush(stderr);
    const Descriptor standardError(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3));
    const Descriptor nowhere(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    const bool silenced
        = standardError.isValid() && nowhere.isValid() && ::dup2(nowhere.get(), STDERR_FILENO) >= 0;
    const bool accepted = answersBy(
        [display = QFile::encodeName(displayName).toStdString()] { return xServerTakesClient(display); },
        deadline);
    if (silenced)
        ::dup2(standardError.get(), STDERR_FILENO);
    return accepted;
}

bool DisplayCheck::waylandCompositorAnswers(const QString& socketPath)
{
    return connectsToLocal(QFile::encodeName(socketPath).toStdString(), false);
}

bool DisplayCheck::platformPluginInstalled(const QString& platform)
{
    QString library;
    if (platform == QLatin1String("xcb"))
        library = QStringLiteral("libqxcb.so");
    else if (platform == QLatin1String("wayland"))
        library = QStringLiteral("libqwayland-generic.so");
    else if (platform == QLatin1String("wayland-brcm"))
        library = QStringLiteral("libqwayland-brcm-egl.so");
    else if (platform.startsWith(QLatin1String("wayland-")))
        library = QStringLiteral("libq") + platform + QStringLiteral(".so");
    else
        return true;
    // Where the toolkit looks: its own folder for platforms, the plug-in folders of QT_PLUGIN_PATH and the
    // installation's.
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QLatin1Char(':'));
    QStringList pluginFolders = qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'));
    pluginFolders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : pluginFolders)
        folders << folder + QStringLiteral("/platforms");
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && QFileInfo(folder + QLatin1Char('/') + library).isFile())
            return true;
    }
    return false;
}

std::optional<QString> DisplayCheck::usablePlatform(
    const QStringList& arguments, const QProcessEnvironment& environment, const Probes& probes)
{
    QString xDisplay = toolkitOption(arguments, QStringLiteral("display"));
    if (xDisplay.isEmpty())
        xDisplay = environment.value(QStringLiteral("DISPLAY"));
    QString named = toolkitOption(arguments, QStringLiteral("platform"));
    if (named.isEmpty())
        named = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    QStringList platforms = platformList(named);
    QString waylandDisplay = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (platforms.isEmpty()) {
        // A desktop session names no Wayland compositor that it does not run.
        if (waylandDisplay.isEmpty())
            platforms = {QStringLiteral("xcb")};
        else if (environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland"))
            platforms = {QStringLiteral("wayland"), QStringLiteral("xcb")};
        else
            platforms = {QStringLiteral("xcb"), QStringLiteral("wayland")};
    }
    if (waylandDisplay.isEmpty())
        waylandDisplay = QStringLiteral("wayland-0");
    // As the Wayland library finds its compositor: an absolute name is the socket, any other lies in the
    // session's runtime folder, without which there is none.
    QString waylandSocket;
    if (waylandDisplay.startsWith(QLatin1Char('/')))
        waylandSocket = waylandDisplay;
    else if (const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
             !runtime.isEmpty())
        waylandSocket = runtime + QLatin1Char('/') + waylandDisplay;

    for (const QString& entry : platforms) {
        const QString platform = platformName(entry);
        bool draws = true;
        if (platform == QLatin1String("xcb"))
            draws = !xDisplay.isEmpty() && probes.xServerAnswers(xDisplay);
        else if (platform.startsWith(QLatin1String("wayland")))
            draws = !waylandSocket.isEmpty() && probes.waylandAnswers(waylandSocket);
        if (draws && probes.platformInstalled(platform))
            return entry;
    }
    return std::nullopt;
}

std::optional<QString> DisplayCheck::usablePlatform(
    const QStringList& arguments, const QProcessEnvironment& environment)
{
    return usablePlatform(arguments, environment, Probes());
}

std::optional<int> DisplayCheck::refuseWithoutDisplay(
    int argc, char** argv, const QString& program, const QString& screenshotOption)
{
    const QStringList arguments = ProgramCommandLine::argumentList(argc, argv);
    if (const std::optional<QString> platform
        = usablePlatform(arguments, QProcessEnvironment::systemEnvironment())) {
        // The toolkit is told the platform found: left to itself it would try the desktop's first, and
        // abort when that one finds no server.
        if (toolkitOption(arguments, QStringLiteral("platform")).isEmpty())
            qputenv("QT_QPA_PLATFORM", platform->toLocal8Bit());
        return std::nullopt;
    }
    const QString advice = screenshotOption.isEmpty()
        ? QStringLiteral("set DISPLAY")
        : QStringLiteral("set DISPLAY, or QT_QPA_PLATFORM=offscreen for ") + screenshotOption;
    std::fprintf(stderr, "%s: no display: %s\n", qUtf8Printable(program), qUtf8Printable(advice));
    return kNoDisplay;
}
