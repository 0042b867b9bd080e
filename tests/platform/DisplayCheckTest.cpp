/*
 * Tests how a Qt platform entry is chosen and the probes that choice rests on. The first test
 * feeds usablePlatform() a table of command lines, variables and canned probe answers, so it
 * touches no real display. The later tests put real sockets where an X server or a compositor
 * would listen, and the last one starts Xvfb with a cookie file. Sockets are held by Listener,
 * whose close() turns an address from answering to dead in the middle of a test. The last test
 * also changes XAUTHORITY for the whole process and restores it at its end.
 */
#include "platform/gui/DisplayCheck.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

// The expected value is the whole entry as it was written, options and variant included:
// "wayland-egl;xcb" yields "wayland-egl", not its family name.
TEST(DisplayCheck, FindsThePlatformThatCanDraw)
{
    struct Case
    {
        const char* what;
        // Without the program's name, which the loop below puts in front.
        QStringList arguments;
        // The complete environment of the row: a variable not listed here is unset for the check.
        std::vector<std::pair<QString, QString>> environment;
        // The platform entry found; nothing for no display.
        std::optional<QString> platform;
        // Whether an X server answers at the display named, a compositor at its socket, and the families of
        // platform plug-ins that are not installed.
        bool xAnswers = true;
        bool waylandAnswers = true;
        // Set by position, so a row that names a missing plug-in must also spell out the two
        // answers before it.
        QStringList missing = {};
    };
    const QString xcb = QStringLiteral("xcb");
    const QString wayland = QStringLiteral("wayland");
    // A bare socket name is looked up in this folder: wayland-0 becomes /run/user/1000/wayland-0.
    // A name that is already a path, like /run/compositor, needs no folder.
    const std::pair<QString, QString> runtime {"XDG_RUNTIME_DIR", "/run/user/1000"};
    // With nothing chosen, an unusable display gives way to the other one, and when both work
    // XDG_SESSION_TYPE=wayland tips the choice from X to Wayland. A platform chosen by variable or
    // option narrows the search to the entries it lists: "xcb" with only a compositor at hand
    // finds nothing rather than falling back to Wayland.
    const Case cases[] = {
        {"nothing", {}, {}, std::nullopt},
        {"empty variables", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
            std::nullopt},
        {"an X display", {}, {{"DISPLAY", ":0"}}, xcb},
        {"a Wayland display", {}, {{"WAYLAND_DISPLAY", "wayland-0"}, runtime}, wayland},
        {"a Wayland display without a runtime folder", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, std::nullopt},
        {"a Wayland socket by its path", {}, {{"WAYLAND_DISPLAY", "/run/compositor"}}, wayland},
        {"a Wayland display whose compositor has ended", {}, {{"WAYLAND_DISPLAY", "wayland-97"}, runtime},
            std::nullopt, true, false},
        {"a Wayland display without the toolkit's plug-in", {}, {{"WAYLAND_DISPLAY", "wayland-0"}, runtime},
            std::nullopt, true, true, {"wayland"}},
        {"X beside an ended compositor", {},
            {{"WAYLAND_DISPLAY", "wayland-97"}, runtime, {"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}},
            xcb, true, false},
        {"X beside a compositor without its plug-in", {},
            {{"WAYLAND_DISPLAY", "wayland-0"}, runtime, {"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}},
            xcb, true, true, {"wayland"}},
        {"both in a Wayland session", {},
            {{"WAYLAND_DISPLAY", "wayland-0"}, runtime, {"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}},
            wayland},
        {"both in another session", {}, {{"WAYLAND_DISPLAY", "wayland-0"}, runtime, {"DISPLAY", ":0"}}, xcb},
        {"an X display left from an ended session", {}, {{"DISPLAY", ":0"}}, std::nullopt, false},
        {"the same beside Wayland", {}, {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, runtime},
            wayland, false},
        {"offscreen chosen", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, "offscreen"},
        {"offscreen with options", {}, {{"QT_QPA_PLATFORM", "offscreen:enable_fonts"}},
            "offscreen:enable_fonts"},
        {"offscreen on the command line", {"-platform", "offscreen"}, {}, "offscreen"},
        {"with two dashes", {"--platform", "offscreen"}, {}, "offscreen"},
        {"the same beside an ended X session", {}, {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}},
            "offscreen", false},
        {"X chosen without one", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}, runtime},
            std::nullopt},
        {"X's display on the command line", {"-display", ":1"}, {{"QT_QPA_PLATFORM", "xcb"}}, xcb},
        {"the command line over the variable", {"-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}},
            std::nullopt},
        {"Wayland chosen without a compositor", {}, {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}},
            std::nullopt},
        {"Wayland chosen, at its default name", {}, {{"QT_QPA_PLATFORM", "wayland"}, runtime}, wayland},
        {"one of a list that can", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, xcb},
        {"the first of a list that can", {},
            {{"QT_QPA_PLATFORM", "wayland-egl;xcb"}, {"DISPLAY", ":0"}, runtime}, "wayland-egl"},
    };
    for (const Case& c : cases) {
        // Starts empty, not as a copy of the process's environment, so the DISPLAY of the machine
        // running the test cannot reach a row.
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.environment)
            environment.insert(name, value);
        QStringList arguments = c.arguments;
        // Gives the list the shape of a real argv, where options start at index 1.
        arguments.prepend(QStringLiteral("nexolt"));
        DisplayCheck::Probes probes;
        // Ignores the name it is given, so the "-display :1" row shows that the option supplies a
        // display, not which one was asked for.
        probes.xServerAnswers = [&c](const QString&) { return c.xAnswers; };
        // Besides answering, it checks that the name was resolved to a full path first. The row
        // that leaves WAYLAND_DISPLAY unset must arrive here as wayland-0.
        probes.waylandAnswers = [&c](const QString& socket) {
            EXPECT_TRUE(socket == "/run/user/1000/wayland-0" || socket == "/run/user/1000/wayland-97"
                || socket == "/run/compositor")
                << socket.toStdString();
            return c.waylandAnswers;
        };
        // Cuts a variant down to its family, so "wayland-egl" is looked up as "wayland".
        probes.platformInstalled = [&c](const QString& platform) {
            return !c.missing.contains(platform.section(QLatin1Char('-'), 0, 0));
        };
        // An empty optional equals only another empty one, so an empty platform string would not
        // pass for "no display".
        EXPECT_EQ(DisplayCheck::usablePlatform(arguments, environment, probes), c.platform) << c.what;
    }
}

namespace {

// A listening socket, closed when it goes.
class Listener
{
public:
    // Takes over the descriptor. A failed socket() may be passed in, since close() skips negative
    // numbers.
    explicit Listener(int fd) : m_fd(fd) { }
    ~Listener() { close(); }
    // May be called early and again by the destructor. Setting -1 keeps the second call from
    // closing a number the system has since given to something else.
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Lends the descriptor: it stays owned here and must not be closed by the caller.
    int get() const { return m_fd; }

private:
    int m_fd;
};

// A display number whose TCP port on 127.0.0.1 this test holds, listening with the backlog given.
std::pair<int, int> listenAtFreeDisplay(int backlog)
{
    // X display n is served on TCP port 6000 + n, so this tries ports 6200 to 7999, clear of the
    // low numbers that real servers and ssh forwarding usually take.
    for (int number = 200; number < 2000; ++number) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(6000 + number));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A port in use fails here; the socket is then closed and the next number gets a fresh
        // one.
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
            && ::listen(fd, backlog) == 0)
            return {number, fd};
        ::close(fd);
    }
    // Callers assert on the number before they use the descriptor.
    return {-1, -1};
}

} // namespace

// Binds in Linux's abstract socket namespace, where local X servers listen too, so no file is left
// behind in /tmp/.X11-unix.
TEST(DisplayCheck, AnXServerOfThisMachineAnswersOnItsSocket)
{
    // A display number nobody serves, and a listening socket where its server would be.
    Listener listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_GE(listener.get(), 0);
    // Reaching 1000 means that no number was free, which the assertion after the loop reports.
    int number = 900;
    for (; number < 1000; ++number) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        // A socket file here may belong to a running server, or be left from one, so that number
        // is passed over.
        if (std::filesystem::exists(path))
            continue;
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // Written from the second byte on: the zero left in the first byte is what makes the name
        // abstract.
        path.copy(address.sun_path + 1, path.size());
        // An abstract name is as long as the length says, not up to a zero byte.
        // "/tmp/.X11-unix/X900" has 19 characters, so 1 + 19 bytes of sun_path count; passing the
        // whole struct would bind a different name, padded with zeros.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0)
            break;
    }
    ASSERT_LT(number, 1000);
    // The system completes connections into this queue by itself, so the test needs no accept()
    // and no second thread.
    ASSERT_EQ(::listen(listener.get(), 4), 0);
    const QString display = QStringLiteral(":%1").arg(number);
    // Four spellings of one local display, with and without a screen number and with "unix" as
    // host or as protocol.
    for (const QString& name : {display, display + ".0", "unix" + display, "unix/" + display}) {
        EXPECT_TRUE(DisplayCheck::xServerAnswers(name)) << name.toStdString();
    }
    listener.close();
    // Closing the socket freed its abstract name, so the same display is refused now.
    for (const QString& name : {display, "unix" + display}) {
        EXPECT_FALSE(DisplayCheck::xServerAnswers(name)) << name.toStdString();
    }
    // Names the X library cannot read name no display.
    for (const char* name :
        {"garbage", "", ":", ":x", ":0.", ":0.x", "host::0", ":99999999999", "udp/host:0"}) {
        // The list holds missing and non-numeric display and screen numbers, a number too large
        // for 32 bits, a double colon and an unknown protocol.
        EXPECT_FALSE(DisplayCheck::xServerAnswers(QString::fromLatin1(name))) << name;
    }
}

TEST(DisplayCheck, AnXServerOnAHostAnswersOnItsPortInTime)
{
    const auto [number, fd] = listenAtFreeDisplay(4);
    // Must come before the Listener: on failure there is no descriptor to hold.
    ASSERT_GE(number, 0);
    Listener listener(fd);
    const QString display = QStringLiteral(":%1").arg(number);
    for (const char* host : {"127.0.0.1", "localhost", "tcp/127.0.0.1", "inet/127.0.0.1", "[127.0.0.1]"}) {
        EXPECT_TRUE(DisplayCheck::xServerAnswers(host + display + ".0")) << host;
    }
    listener.close();
    // The port left from an ssh session that has ended: nothing listens.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        EXPECT_FALSE(DisplayCheck::xServerAnswers(host + display)) << host;
    }

    // A server that takes no connection: its queue is full, so its system drops the next one unanswered.
    const auto [silentNumber, silentFd] = listenAtFreeDisplay(0);
    ASSERT_GE(silentNumber, 0);
    Listener silent(silentFd);
    // Held by pointer, so a growing vector moves pointers; a copied Listener would close the same
    // descriptor a second time. They must stay open until the check below is done, to keep the
    // queue full.
    std::vector<std::unique_ptr<Listener>> queued;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because the attempts that find the queue full get no answer and would
        // otherwise hang the test here.
        queued.push_back(
            std::make_unique<Listener>(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)));
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(6000 + silentNumber));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(queued.back()->get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    const auto start = std::chrono::steady_clock::now();
    // Allows 500 ms of patience, while the bound below is a loose 30 s so that a loaded machine
    // does not fail the test.
    EXPECT_FALSE(DisplayCheck::xServerAnswers(QStringLiteral("127.0.0.1:%1").arg(silentNumber), 500ms));
    // The system would wait for minutes: the check gives up at its patience.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

TEST(DisplayCheck, AWaylandCompositorAnswersOnItsSocket)
{
    const nexolt::testsupport::TempFolder folder("display-check");
    const std::string path = (folder / "wayland-0").string();
    Listener listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Written from the first byte, unlike the X socket above, so bind() creates a file at this
    // path.
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener.get(), 4), 0);
    EXPECT_TRUE(DisplayCheck::waylandCompositorAnswers(QString::fromStdString(path)));
    // The socket file left from a compositor that has ended.
    listener.close();
    // Closing does not remove the file, so its mere existence must not count as an answer.
    EXPECT_FALSE(DisplayCheck::waylandCompositorAnswers(QString::fromStdString(path)));
    EXPECT_FALSE(
        DisplayCheck::waylandCompositorAnswers(QString::fromStdString((folder / "wayland-1").string())));
}

namespace {

// An authority file with one cookie for every display of every host, as the X library reads it.
void writeCookie(const std::filesystem::path& path, const std::string& cookie)
{
    std::ofstream file(path, std::ios::binary);
    // Each field is a two-byte length, high byte first, and then its bytes: the 18 characters of
    // "MIT-MAGIC-COOKIE-1" are preceded by 0x00 0x12.
    const auto counted = [&file](const std::string& text) {
        file.put(char(text.size() >> 8)).put(char(text.size() & 0xff)) << text;
    };
    file.put(char(0xff)).put(char(0xff)); // any family
    counted(""); // any address
    counted(""); // any display number
    counted("MIT-MAGIC-COOKIE-1");
    counted(cookie);
}

} // namespace

TEST(DisplayCheck, AnXServerThatRefusesThisClientIsNoDisplay)
{
    const nexolt::testsupport::TempFolder folder("display-check");
    // Both cookies have the 16 bytes this scheme uses, so "other" is well formed and fails for its
    // value alone.
    writeCookie(folder / "server", "0123456789abcdef");
    writeCookie(folder / "other", "fedcba9876543210");
    // Its own virtual display, which takes only clients with its cookie, as a desktop session's does.
    nexolt::testsupport::ChildProcess server({"Xvfb", "-displayfd", "1", "-auth", (folder / "server").string(),
        "-nolisten", "tcp", "-screen", "0", "64x64x24"});
    std::string number;
    // Warnings may come before the number, so each pass asks for one more newline and reads the
    // whole output again. A wait that fails ends the loop with the number still empty.
    for (size_t lines = 1; number.empty() && server.waitForOutput("\n", 30s, lines); ++lines) {
        std::istringstream output(server.output());
        for (std::string line; std::getline(output, line);)
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                number = line;
    }
    ASSERT_FALSE(number.empty()) << server.output();
    const QString display = QStringLiteral(":") + QString::fromStdString(number);

    const char* const previous = ::getenv("XAUTHORITY");
    // Copied, since setenv() may invalidate the text that getenv() pointed to.
    const std::string kept = previous ? previous : "";
    // "missing" names a file that was never written, so that client has no cookie to offer.
    for (const auto& [cookie, accepted] : {std::pair {"server", true}, {"other", false}, {"missing", false}}) {
        ::setenv("XAUTHORITY", (folder / cookie).c_str(), 1);
        // The refusal text would go to the process's stderr; capturing it lets the test demand
        // silence.
        testing::internal::CaptureStderr();
        EXPECT_EQ(DisplayCheck::xServerAcceptsUs(display), accepted) << cookie;
        // The server's reason is not the program's line.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << cookie;
        EXPECT_TRUE(DisplayCheck::xServerAnswers(display)) << "the server is there all the same";
    }
    // A variable that was unset is removed again, since an empty XAUTHORITY is not the same as
    // none.
    if (previous)
        ::setenv("XAUTHORITY", kept.c_str(), 1);
    else
        ::unsetenv("XAUTHORITY");
}
