// The privileged helper's exchange: frames, the helper's main loop run as an ordinary process on a socket
// handed over as systemd hands it, the client, polkit's check and the diagnosis of an installation.
#include "installer/authorization/HelperExchange.h"
#include "KorvaneFramework/Linux/KFPropListDepth.h"
#include "installer/authorization/Authorization.h"
#include "installer/authorization/HelperClient.h"
#include "installer/authorization/HelperUnits.h"
#include "installer/authorization/PolkitRightCheck.h"
#include "platform/core/PropertyList.h"
#include "tests/installer/InstallerFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <iostream>

#include <csignal>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;
using nexolt::testsupport::ChildProcess;
using nexolt::testsupport::TempFolder;

namespace {

const QString kBundleID = QStringLiteral("com.korvane.test-helper");
const QString kCommandKey = QStringLiteral("com.korvane.printerDriverInstaller.command");
const QString kErrorKey = QStringLiteral("com.korvane.printerDriverInstaller.error");
const QString kDescriptorsKey = QStringLiteral("com.korvane.printerDriverInstaller.descriptors");
// Long enough for a loaded machine; the helper's own limits in these tests are far shorter.
HelperExchange::Deadline patience()
{
    return HelperExchange::deadlineIn(5min);
}

// The client's table: the test helper's commands and one it does not know.
constexpr BASCommand kClientCommands[] = {
    {"Echo", "com.korvane.test.Echo", "allow", nullptr, nullptr},
    {"OpenPipes", "com.korvane.test.OpenPipes", "allow", nullptr, nullptr},
    {"Refused", "com.korvane.test.Refused", "deny", nullptr, nullptr},
    {"Unlisted", nullptr, nullptr, nullptr, nullptr},
    {"ExecuteCommands", "com.korvane.printerDriverInstaller.ExecuteCommands", "is-admin", nullptr, nullptr},
    {"Late", "com.korvane.test.Late", "allow", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The compact binary form of an empty dictionary.
const QByteArray kBinaryBody = QByteArray::fromHex(
    "62706c6973743030d0080000000000000101000000000000000100000000000000000000000000000009");

QByteArray frame(const QByteArray& body)
{
    const uint32_t length = static_cast<uint32_t>(body.size());
    const char header[4] = {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
    return QByteArray(header, 4) + body;
}

QByteArray nested(int depth)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(depth)
        + QByteArray("</array>").repeated(depth) + "</plist>";
}

void writeRaw(int fd, const QByteArray& bytes)
{
    ASSERT_EQ(HelperExchange::BASWrite(
                  fd, bytes.constData(), static_cast<size_t>(bytes.size()), nullptr, patience()),
        0);
}

// The helper closed the connection without a word (a reset when it left part of the frame unread).
bool droppedWithoutAnswer(int fd)
{
    pollfd readable {fd, POLLIN, 0};
    if (::poll(&readable, 1, 300000) != 1)
        return false;
    char byte = 0;
    const ssize_t n = ::recv(fd, &byte, 1, 0);
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

// A scratch system root for the client, the diagnosis and the units.
class ScratchRoot
{
public:
    ScratchRoot() { qputenv("NEXOLT_SYSTEM_ROOT", QFile::encodeName(m_root)); }
    ~ScratchRoot() { qunsetenv("NEXOLT_SYSTEM_ROOT"); }
    const QString& root() const { return m_root; }

private:
    TempFolder m_folder {"helper-root"};
    QString m_root = QString::fromStdString(m_folder.path().string());
};

// A listening socket at the bundle's socket path, mode 0666, as systemd makes it.
int listenAtSocketPath()
{
    const QByteArray path = QFile::encodeName(HelperUnits::socketPath(kBundleID));
    QDir().mkpath(QFileInfo(QFile::decodeName(path)).path());
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::chmod(path.constData(), 0666) != 0 || ::listen(fd, 16) != 0)
        throw std::runtime_error("cannot listen at " + path.toStdString());
    return fd;
}

int connectRaw()
{
    const QByteArray path = QFile::encodeName(HelperUnits::socketPath(kBundleID));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to " + path.toStdString());
    return fd;
}

// The test helper on the scratch root's socket, which it receives as systemd would hand it over.
class RunningHelper
{
public:
    explicit RunningHelper(std::chrono::milliseconds idle = 5min, std::chrono::milliseconds request = 2s)
        : RunningHelper({HELPER_TEST_TOOL, std::to_string(idle.count()), std::to_string(request.count())})
    { }
    explicit RunningHelper(std::vector<std::string> command)
    {
        const int listener = listenAtSocketPath();
        ChildProcess::Options options;
        options.listeningSocket = listener;
        options.listeningSocketName = "MasterSocket";
        m_process = std::make_unique<ChildProcess>(std::move(command), options);
        ::close(listener);
    }
    ~RunningHelper()
    {
        if (::testing::Test::HasFailure())
            std::cerr << "The helper's log:\n" << m_process->output();
    }
    ChildProcess& process() { return *m_process; }
    // How often the helper has logged `text`, once it has done so `atLeast` times or 30 s have passed: its log
    // comes through a pipe, behind the answers the client has already seen.
    size_t count(const std::string& text, size_t atLeast = 0) const
    {
        if (atLeast > 0)
            m_process->waitForOutput(text, std::chrono::seconds(30), atLeast);
        const std::string output = m_process->output();
        size_t found = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++found;
        return found;
    }

private:
    std::unique_ptr<ChildProcess> m_process;
};

// The command's outcome as a caller sees it: the exchange's code, else the response's.
int32_t outcome(const QVariantMap& request, QVariantMap* response = nullptr)
{
    QVariantMap answer;
    const int32_t status = HelperClient::BASExecuteRequestInHelperTool(
        Authorization(), kClientCommands, kBundleID, request, &answer, 5min);
    if (response)
        *response = answer;
    return status != 0 ? status : HelperExchange::BASGetErrorFromResponse(answer);
}

QVariantMap request(const QVariant& command, const QVariantMap& more = {})
{
    QVariantMap result = more;
    result.insert(kCommandKey, command);
    return result;
}

} // namespace

TEST(HelperFrames, MovesFramesAndRefusesOversizedBinaryOrHostileOnes)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    const QVariantMap sent = request("ExecuteCommands", {{"list", QVariantList {1, "two", QVariantMap {}}}});
    ASSERT_EQ(HelperExchange::BASWriteDictionary(sent, fds[0]), 0);
    QVariantMap received;
    ASSERT_EQ(HelperExchange::BASReadDictionary(fds[1], &received), 0);
    EXPECT_EQ(PropertyList::toXml(received), PropertyList::toXml(sent));

    // A length of 1,048,577 is refused before any of the body is read.
    writeRaw(fds[0], QByteArray::fromHex("00100001") + "x");
    EXPECT_EQ(HelperExchange::BASReadDictionary(fds[1], &received), EINVAL);
    char left = 0;
    EXPECT_EQ(::read(fds[1], &left, 1), 1);
    EXPECT_EQ(left, 'x');

    const QByteArray refused[]
        = {kBinaryBody, "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
            "not a property list", nested(KorvaneFramework::kMaxPropListDepth + 1)};
    for (const QByteArray& body : refused) {
        writeRaw(fds[0], frame(body));
        EXPECT_EQ(HelperExchange::BASReadDictionary(fds[1], &received), EINVAL)
            << body.left(40).toStdString();
    }
    writeRaw(fds[0], QByteArray(4, '\0'));
    EXPECT_EQ(HelperExchange::BASReadDictionary(fds[1], &received), EINVAL);

    // A frame cut short, and a reader whose peer stays silent past the deadline.
    writeRaw(fds[0], QByteArray::fromHex("00000010") + "<?xml");
    EXPECT_EQ(
        HelperExchange::BASReadDictionary(fds[1], &received, HelperExchange::deadlineIn(50ms)), ETIMEDOUT);
    ::close(fds[0]);
    EXPECT_EQ(HelperExchange::BASReadDictionary(fds[1], &received), EPIPE);
    ::close(fds[1]);

    EXPECT_EQ(HelperExchange::BASGetErrorFromResponse({{kErrorKey, 100089}}), -128);
    EXPECT_EQ(HelperExchange::BASGetErrorFromResponse({{kErrorKey, "0"}}), -4960);
    EXPECT_EQ(HelperExchange::BASGetErrorFromResponse({}), -4960);
}

TEST(HelperFrames, FindsOnlyCommandsOfTheTable)
{
    const std::pair<QVariantMap, int32_t> cases[] = {
        {request("OpenPipes"), 0},
        {request("Unknown"), 100002},
        {request("echo"), 100002},
        {request(QString(1025, 'a')), -50},
        {request(qint64(1)), -50},
        {{}, -50},
    };
    for (const auto& [sent, code] : cases) {
        size_t index = 9;
        EXPECT_EQ(HelperExchange::FindCommand(sent, kClientCommands, &index), code)
            << sent.value(kCommandKey).toString().left(20).toStdString();
        if (code == 0) {
            EXPECT_EQ(index, 1u);
        }
    }
}

TEST(HelperTool, RoundTripHandsOverDescriptorsEachAcknowledged)
{
    ScratchRoot root;
    RunningHelper helper;

    QVariantMap response;
    EXPECT_EQ(outcome(request("Echo", {{"value", "hello"}}), &response), 0);
    EXPECT_EQ(response.value("pid").toLongLong(), ::getpid());
    EXPECT_EQ(response.value("uid").toLongLong(), ::getuid());
    EXPECT_EQ(response.value("value").toString(), "hello");
    EXPECT_TRUE(helper.process().waitForOutput(
        "right com.korvane.test.Echo for process " + std::to_string(::getpid()), 5min));

    EXPECT_EQ(outcome(request("OpenPipes", {{"count", 3}}), &response), 0);
    const QVariantList descriptors = response.value(kDescriptorsKey).toList();
    ASSERT_EQ(descriptors.size(), 3);
    for (int i = 0; i < descriptors.size(); ++i) {
        const int fd = descriptors.at(i).toInt();
        EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
        char text[16] = {};
        EXPECT_EQ(::read(fd, text, sizeof text), 6);
        EXPECT_STREQ(text, ("pipe " + std::to_string(i)).c_str());
    }
    HelperExchange::BASCloseDescriptorArray(descriptors);

    ASSERT_TRUE(helper.process().waitForOutput("Request finished", 5min, 2));
    EXPECT_EQ(helper.count("Command callback succeeded", 2u), 2u);
}

TEST(HelperTool, ChecksTheCommandAndItsRightBeforeAnyWork)
{
    ScratchRoot root;
    RunningHelper helper;

    // Refused by the client's own lookup, before it connects.
    EXPECT_EQ(outcome(request("NotInTheTable")), 100002);
    EXPECT_EQ(outcome(request(QString(1025, 'a'))), -50);
    EXPECT_EQ(outcome({}), -50);

    // Refused by the helper: it answers with the code and runs nothing.
    EXPECT_EQ(outcome(request("Unlisted")), 100002);
    EXPECT_EQ(outcome(request("Refused")), -128);
    const std::pair<QVariant, int32_t> raw[]
        = {{QString(1025, 'a'), -50}, {qint64(7), -50}, {"OpenPipe", 100002}};
    for (const auto& [command, code] : raw) {
        const int fd = connectRaw();
        writeRaw(fd, frame(PropertyList::toXml(request(command))));
        QVariantMap response;
        EXPECT_EQ(HelperExchange::BASReadDictionary(fd, &response, patience()), 0);
        EXPECT_EQ(response.value(kErrorKey).toLongLong(), code) << command.toString().left(20).toStdString();
        ::close(fd);
    }

    EXPECT_EQ(outcome(request("Echo")), 0);
    ASSERT_TRUE(helper.process().waitForOutput("Request finished", 5min, 6));
    EXPECT_EQ(helper.count("Command refused", 5u), 5u);
    EXPECT_EQ(helper.count("the refused command ran"), 0u);
    EXPECT_EQ(helper.count("right com.korvane.test.Refused", 1u), 1u);
}

TEST(HelperTool, DropsBadFramesAndSilentClientsAndServesTheNext)
{
    ScratchRoot root;
    RunningHelper helper(5min, 5s);

    const QByteArray hostile[] = {
        QByteArray::fromHex("00100001"),
        frame(kBinaryBody),
        frame(nested(60000)),
        frame(QByteArray("<plist><dict><key>k</key><string>a\0b</string></dict></plist>", 60)),
    };
    for (const QByteArray& bytes : hostile) {
        const int fd = connectRaw();
        writeRaw(fd, bytes);
        EXPECT_TRUE(droppedWithoutAnswer(fd));
        ::close(fd);
    }
    const int silent = connectRaw();
    EXPECT_TRUE(droppedWithoutAnswer(silent));
    ::close(silent);
    // One that began its frame and stopped has the request's limit.
    const int stalled = connectRaw();
    writeRaw(stalled, QByteArray::fromHex("000000"));
    EXPECT_TRUE(droppedWithoutAnswer(stalled));
    ::close(stalled);

    EXPECT_EQ(outcome(request("Echo")), 0);
    ASSERT_TRUE(helper.process().waitForOutput("Request finished", 5min));
    EXPECT_EQ(helper.count("Request failed: Invalid argument", 4u), 4u);
    EXPECT_EQ(helper.count("Dropped a client that sent nothing", 1u), 1u);
    EXPECT_EQ(helper.count("Request failed: Connection timed out", 1u), 1u);
    EXPECT_EQ(helper.count("Command callback", 1u), 1u);
}

TEST(HelperTool, SilentClientsDoNotHoldAGoodOneBeyondTheFirstByteLimit)
{
    ScratchRoot root;
    // A request may take ten minutes, but a client has one second for its first byte.
    RunningHelper helper({HELPER_TEST_TOOL, "300000", "600000", "1000"});
    const int first = connectRaw();
    const int second = connectRaw();
    // Held by the two for their request limit, the good client would not be answered within its own five
    // minutes; both are still connected while it is.
    EXPECT_EQ(outcome(request("Echo")), 0);
    EXPECT_TRUE(droppedWithoutAnswer(first));
    EXPECT_TRUE(droppedWithoutAnswer(second));
    ::close(first);
    ::close(second);
    EXPECT_EQ(helper.count("Dropped a client that sent nothing within 1000 ms", 2u), 2u);
}

namespace {

// The socket address of the test helper, made before a fork: the child only makes system calls.
sockaddr_un helperAddress();

} // namespace

// Connections are served at once, a few of one user's at most: ten held and thirty silent connections of
// one user leave another user's request answered, though the helper would wait minutes for each of them.
TEST(HelperTool, OneUsersHeldConnectionsDoNotDelayAnothersAnswer)
{
    const passwd* caller = installer::test::testCaller();
    if (!caller)
        GTEST_SKIP() << "no other user to connect as (needs root)";
    ScratchRoot root;
    ::chmod(QFile::encodeName(root.root()).constData(), 0755);
    RunningHelper helper({HELPER_TEST_TOOL, "300000", "300000", "300000"});
    const sockaddr_un address = helperAddress();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const uid_t uid = caller->pw_uid;
    const gid_t gid = caller->pw_gid;
    const pid_t hostile = ::fork();
    if (hostile == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        for (int i = 0; i < 40; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                ::_exit(3);
            // Ten begin a frame and stop; thirty say nothing.
            if (i < 10 && ::write(fd, "\0", 1) != 1)
                ::_exit(4);
        }
        [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char told = 0;
    ASSERT_EQ(::read(ready[0], &told, 1), 1) << "the other user could not connect";
    ::close(ready[0]);

    // Its own limit, a minute, is far within the minutes one held connection could take.
    QVariantMap answer;
    const int32_t status = HelperClient::BASExecuteRequestInHelperTool(
        Authorization(), kClientCommands, kBundleID, request("Echo"), &answer, 1min);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(HelperExchange::BASGetErrorFromResponse(answer), 0);
    // All but a few of the other user's connections were closed at once.
    EXPECT_EQ(helper.count("Request refused: user " + std::to_string(uid), 36u), 36u);
    ::kill(hostile, SIGKILL);
    ::waitpid(hostile, nullptr, 0);
}

namespace {

// The socket address of the test helper, made before a fork: the child only makes system calls.
sockaddr_un helperAddress()
{
    const QByteArray path = QFile::encodeName(HelperUnits::socketPath(kBundleID));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return address;
}

// In a forked child: connects and sends the frame whole; the connection, or -1.
int connectAndSend(const sockaddr_un& address, const QByteArray& bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return -1;
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent));
        if (n <= 0)
            return -1;
        sent += n;
    }
    return fd;
}

// Starts /bin/sleep as a process with exactly that id (clone3 with set_tid, which needs root); -1 when the
// id cannot be chosen here.
pid_t sleepWithProcessId(pid_t wanted)
{
    struct
    {
        uint64_t flags, pidfd, childTid, parentTid, exitSignal, stack, stackSize, tls, setTid, setTidSize,
            cgroup;
    } arguments {};
    pid_t id = wanted;
    arguments.exitSignal = SIGCHLD;
    arguments.setTid = reinterpret_cast<uint64_t>(&id);
    arguments.setTidSize = 1;
    char name[] = "sleep";
    char seconds[] = "600";
    char* const argv[] = {name, seconds, nullptr};
    const long child = ::syscall(SYS_clone3, &arguments, sizeof arguments);
    if (child == 0) {
        ::execv("/bin/sleep", argv);
        ::_exit(127);
    }
    return static_cast<pid_t>(child);
}

} // namespace

TEST(HelperTool, AnAnswerAboutAProcessThatHasEndedIsNotTaken)
{
    for (const char* way : {"peer-pidfd", "pidfd-open"}) {
        SCOPED_TRACE(way);
        ScratchRoot root;
        RunningHelper helper({HELPER_TEST_TOOL, "300000", "300000", "300000", way});
        const sockaddr_un address = helperAddress();
        const QByteArray bytes = frame(PropertyList::toXml(request("Late")));
        int release[2];
        ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
        const pid_t client = ::fork();
        if (client == 0) {
            char byte = 0;
            ::_exit(connectAndSend(address, bytes) >= 0 && ::read(release[0], &byte, 1) >= 0 ? 0 : 1);
        }
        // polkit (here: a check that answers only once the client has gone) is asked about the client; the
        // client ends before the answer comes.
        ASSERT_TRUE(helper.process().waitForOutput(
            "right com.korvane.test.Late for process " + std::to_string(client) + "\n", 5min))
            << helper.process().output();
        ::kill(client, SIGKILL);
        ::waitpid(client, nullptr, 0);
        ::close(release[0]);
        ::close(release[1]);
        EXPECT_TRUE(helper.process().waitForOutput("Right com.korvane.test.Late refused: process "
                + std::to_string(client) + " ended before the answer came",
            5min))
            << helper.process().output();
        EXPECT_EQ(outcome(request("Echo")), 0) << "the helper serves the next";
        EXPECT_EQ(helper.count("the late command ran"), 0u);
    }
}

TEST(HelperTool, AProcessIdTakenOverAfterTheClientEndedIsNeverAskedAbout)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "choosing the id of a new process needs root";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    for (const char* way : {"peer-pidfd", "pidfd-open"}) {
        SCOPED_TRACE(way);
        ScratchRoot root;
        // An unprivileged client reaches the socket as it would under /run.
        ::chmod(QFile::encodeName(root.root()).constData(), 0755);
        RunningHelper helper({HELPER_TEST_TOOL, "300000", "300000", "300000", way});
        // The helper is busy with a silent client while the next connects: that one waits in the backlog.
        const int busy = connectRaw();
        const sockaddr_un address = helperAddress();
        const QByteArray bytes = frame(PropertyList::toXml(request("Echo")));
        int report[2];
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        // The client connects and sends its request, hands the connection to a child of its own and ends.
        const pid_t client = ::fork();
        if (client == 0) {
            ::close(busy);
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(1);
            const int fd = connectAndSend(address, bytes);
            if (fd < 0)
                ::_exit(1);
            if (::fork() == 0) {
                // What the helper does with the connection: 'D' dropped without an answer, 'A' answered.
                pollfd readable {fd, POLLIN, 0};
                char byte = 0;
                const bool answered = ::poll(&readable, 1, -1) == 1 && ::recv(fd, &byte, 1, 0) == 1;
                [[maybe_unused]] const ssize_t n = ::write(report[1], answered ? "A" : "D", 1);
                ::_exit(0);
            }
            ::_exit(0);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(client, &status, 0), client);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ::close(report[1]);
        // Its id is taken by a process of root's.
        const pid_t other = sleepWithProcessId(client);
        if (other < 0) {
            ::close(busy);
            ::close(report[0]);
            GTEST_SKIP() << "cannot choose a process id here: " << std::strerror(errno);
        }
        ASSERT_EQ(other, client);
        ::close(busy);

        EXPECT_TRUE(helper.process().waitForOutput(
            "Request refused: process " + std::to_string(client) + ", which connected, has ended", 5min))
            << helper.process().output();
        char byte = 0;
        EXPECT_EQ(::read(report[0], &byte, 1), 1);
        EXPECT_EQ(byte, 'D');
        ::close(report[0]);
        EXPECT_EQ(helper.count("for process " + std::to_string(client)), 0u) << "polkit asked about root's";
        EXPECT_EQ(outcome(request("Echo")), 0) << "the helper serves the next";
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
    }
}

TEST(HelperTool, EndsWhenIdleAndRefusesToStartWithoutItsSocket)
{
    ScratchRoot root;
    RunningHelper idle(200ms, 1s);
    EXPECT_EQ(idle.process().wait(5min), 0);
    EXPECT_NE(idle.process().output().find("Shutting down"), std::string::npos);

    const ChildProcess::Result alone = ChildProcess::run({HELPER_TEST_TOOL, "1000", "1000"}, 5min);
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_NE(alone.output.find("Checkin failed"), std::string::npos);
}

TEST(HelperTool, PolkitRefusesWhatItCannotGrant)
{
    const PolkitRightCheck polkit;
    HelperPeer self {::getpid(), ::getuid(), ::getgid()};
    EXPECT_TRUE(PolkitRightCheck::processStartTime(self.pid).has_value());
    // No such action, whatever polkit runs here; and a process that has gone.
    EXPECT_FALSE(polkit.holdsRight(self, "com.korvane.test.NoSuchRight", HelperExchange::deadlineIn(1min)));
    ChildProcess gone({"true"});
    ASSERT_EQ(gone.wait(5min), 0);
    EXPECT_FALSE(PolkitRightCheck::processStartTime(gone.pid()).has_value());
    EXPECT_FALSE(polkit.holdsRight(
        {gone.pid(), ::getuid(), ::getgid()}, "com.korvane.test.Echo", HelperExchange::deadlineIn(1min)));
    EXPECT_EQ(PolkitRightCheck::actionForRight("com.korvane.printerDriverInstaller.ExecuteCommands"),
        "com.korvane.printerdriverinstaller.executecommands");
}

TEST(HelperTool, TheProgramChangesNothingWithoutPolkitsGrant)
{
    ScratchRoot root;
    RunningHelper helper(std::vector<std::string> {HELPER_TOOL});
    // Here polkit refuses (no such action, or no polkit at all); were it to grant, the one command is not
    // supported by the helper.
    const int32_t result = outcome(request("ExecuteCommands"));
    EXPECT_TRUE(result == -128 || result == 100095) << result;
    // Still serving (it logs to the system log only), until systemd would stop it.
    EXPECT_EQ(helper.process().stop(), -1);
}

TEST(HelperDiagnosis, TellsMissingPartlyInstalledDisabledAndRunning)
{
    ScratchRoot root;
    const Authorization authorization;
    const auto place = [](const QString& path) { installer::test::writeFile(path); };

    EXPECT_EQ(HelperClient::BASDiagnoseFailure(authorization, kBundleID), 3);
    place(HelperUnits::unitPath(kBundleID, ".socket"));
    place(HelperUnits::unitPath(kBundleID, ".service"));
    EXPECT_EQ(HelperClient::BASDiagnoseFailure(authorization, kBundleID), 2);
    QFile::remove(HelperUnits::unitPath(kBundleID, ".service"));
    place(HelperUnits::helperPath(kBundleID));
    EXPECT_EQ(HelperClient::BASDiagnoseFailure(authorization, kBundleID), 2);
    place(HelperUnits::unitPath(kBundleID, ".service"));
    EXPECT_EQ(HelperClient::BASDiagnoseFailure(authorization, kBundleID), 1);

    // A socket left behind with nobody listening is refused too.
    ::close(listenAtSocketPath());
    EXPECT_EQ(HelperClient::BASDiagnoseFailure(authorization, kBundleID), 1);
    QFile::remove(HelperUnits::socketPath(kBundleID));

    RunningHelper helper;
    EXPECT_EQ(HelperClient::BASDiagnoseFailure(authorization, kBundleID), 0);
    EXPECT_EQ(HelperClient::BASDiagnoseFailure(authorization, "../" + kBundleID), 3);
}

TEST(HelperUnitsTest, FillsTheUnitsWithTheIdentifierAndTheRoot)
{
    ScratchRoot root;
    const QVariantMap job = PropertyList::fromData(HelperUnits::jobDescription(kBundleID)).toMap();
    EXPECT_EQ(job.value("Label").toString(), kBundleID);
    EXPECT_TRUE(job.value("Disabled").toBool());
    const QVariantMap units = job.value("Units").toMap();
    const QString socket = units.value(kBundleID + ".socket").toString();
    const QString service = units.value(kBundleID + ".service").toString();
    EXPECT_TRUE(socket.contains("\nListenStream=" + HelperUnits::socketPath(kBundleID) + "\n"));
    EXPECT_TRUE(socket.contains("\nSocketMode=0666\n"));
    EXPECT_TRUE(socket.contains("\nFileDescriptorName=MasterSocket\n"));
    EXPECT_TRUE(service.contains("\nExecStart=" + HelperUnits::helperPath(kBundleID) + "\n"));
    EXPECT_FALSE(socket.contains('@') || service.contains('@'));

    EXPECT_TRUE(HelperUnits::jobDescription("com.korvane.x\nExecStartPre=/bin/sh").isEmpty());
    EXPECT_TRUE(HelperUnits::jobDescription("").isEmpty());
    qputenv("NEXOLT_SYSTEM_ROOT", "/opt/a root");
    EXPECT_TRUE(HelperUnits::socketUnit(kBundleID).isEmpty());
}
