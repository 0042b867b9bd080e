#include "platform/core/ProgramSpawn.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs sh -c script as the spawn starts it; its exit status.
std::optional<int> runShell(const QString& script, ProgramSpawn::Options options = {})
{
    ProgramSpawn::Arguments argv({"sh", "-c", script});
    pid_t pid = -1;
    if (ProgramSpawn::start(pid, "/bin/sh", argv.get(), options) != 0)
        return -1;
    return ProgramSpawn::exitStatus(pid);
}

// Runs sh -c script with its standard output on a pipe: what it wrote, when it ended with status 0.
std::optional<QByteArray> outputOf(const QString& script)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    ProgramSpawn::Options toPipe;
    toPipe.outputFd = pipeFds[1];
    const std::optional<int> status = runShell(script, toPipe);
    ::close(pipeFds[1]);
    QByteArray text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, got);
    ::close(pipeFds[0]);
    return status == 0 ? std::optional(text) : std::nullopt;
}

} // namespace

// What this process blocks or ignores for its own handling never reaches what it starts.
TEST(ProgramSpawn, TheChildHasDefaultSignalsAndNothingBlocked)
{
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigset_t before;
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &terminate, &before), 0);
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);

    EXPECT_EQ(runShell("kill -TERM $$; exit 0"), std::nullopt) << "SIGTERM stayed blocked in the child";
    // What the program itself holds, by its own status; the C library keeps two signals above 31 to itself.
    const std::optional<QByteArray> status = outputOf("exec grep -E '^Sig(Blk|Ign):' /proc/self/status");
    ASSERT_TRUE(status);
    const QList<QByteArray> lines = status->trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    for (const QByteArray& line : lines) {
        const quint64 mask = line.mid(line.indexOf(':') + 1).trimmed().toULongLong(nullptr, 16);
        EXPECT_EQ(mask & 0x7fffffffu, 0u) << line.constData();
    }

    std::signal(SIGPIPE, oldPipe);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

TEST(ProgramSpawn, InputIsTheNullDeviceAndOutputGoesWhereAsked)
{
    EXPECT_EQ(outputOf("cat; echo out"), QByteArray("out\n"));

    char variable[] = "NEXOLT_SPAWN_TEST=set";
    char* environment[] = {variable, nullptr};
    ProgramSpawn::Options own;
    own.environment = environment;
    own.output = ProgramSpawn::Output::Discarded;
    EXPECT_EQ(runShell("[ \"$NEXOLT_SPAWN_TEST\" = set ] && [ -z \"$HOME\" ] && exit 3", own), 3);

    ProgramSpawn::Arguments argv({"none"});
    pid_t pid = 99;
    EXPECT_NE(ProgramSpawn::start(pid, "/nonexistent/program", argv.get(), {}), 0);
    EXPECT_EQ(pid, -1);
}
