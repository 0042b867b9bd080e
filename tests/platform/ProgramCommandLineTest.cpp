/*
 * Drives ProgramCommandLine through whole argument lists and compares the exit status, both output
 * streams and the parsed values. Each case goes through run(), which builds a fresh parser with
 * one option and one positional argument, so no state passes from case to case. An empty exit
 * status means the program should carry on; help and version give 0, and refused arguments give 2.
 */
#include "platform/core/ProgramCommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Outcome
{
    std::optional<int> exit;
    std::string standardOutput;
    std::string standardError;
    QString queue;
    QStringList positional;
};

Outcome run(const QStringList& arguments)
{
    ProgramCommandLine commandLine(
        QStringLiteral("tool"), QStringLiteral("[--queue NAME] [FILE]"), QStringLiteral("Does a thing."));
    commandLine.addOption({QStringLiteral("queue"), QStringLiteral("The queue."), QStringLiteral("NAME")});
    commandLine.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A file."));
    // Both captures must start before process() writes, and each must be fetched again below:
    // GoogleTest allows one capture per stream at a time, so one left open would abort the next
    // run.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Outcome outcome;
    // The program name goes first, as in argv. The last number is the most positional arguments
    // allowed: with "a" and "b", the "b" is refused.
    outcome.exit = commandLine.process(QStringList {QStringLiteral("tool")} + arguments, 0, 1);
    outcome.standardOutput = testing::internal::GetCapturedStdout();
    outcome.standardError = testing::internal::GetCapturedStderr();
    outcome.queue = commandLine.value(QStringLiteral("queue"));
    outcome.positional = commandLine.positionalArguments();
    return outcome;
}

// The longest entry, "--queue NAME", sets the column: 2 spaces, 12 characters and 2 more spaces
// put every description at offset 16.
const std::string kUsage = "Usage: tool [--queue NAME] [FILE]\n"
                           "Does a thing.\n"
                           "\n"
                           "Arguments:\n"
                           "  FILE          A file.\n"
                           "\n"
                           "Options:\n"
                           "  --queue NAME  The queue.\n"
                           "  -h, --help    Shows this help and ends.\n"
                           "  --version     Shows the version and ends.\n";

} // namespace

TEST(ProgramCommandLine, AnswersHelpAndVersionAndRefusesWhatItDoesNotKnow)
{
    struct Case
    {
        const char* name;
        QStringList arguments;
        std::optional<int> exit;
        std::string standardOutput;
        std::string standardError;
    };
    const Case cases[] = {
        {"help", {"--help"}, 0, kUsage, ""},
        {"help, short and among other options", {"--queue", "q", "-h"}, 0, kUsage, ""},
        {"version", {"--version"}, 0, "tool " NEXOLT_VERSION "\n", ""},
        {"unknown option", {"--bogus"}, 2, "", "tool: Unknown option 'bogus'.\n" + kUsage},
        {"missing value", {"--queue"}, 2, "", "tool: Missing value after '--queue'.\n" + kUsage},
        {"one argument too many", {"a", "b"}, 2, "", "tool: Unexpected argument 'b'.\n" + kUsage},
        {"runs", {"--queue", "q", "a"}, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exit, c.exit);
        EXPECT_EQ(outcome.standardOutput, c.standardOutput);
        EXPECT_EQ(outcome.standardError, c.standardError);
    }
}

TEST(ProgramCommandLine, ReadsOptionsInEveryFormAndLeavesTheToolkitsAlone)
{
    // The value starts with a dash itself, yet must be taken as the value of the option before it
    // and not as another option. The last list mixes in toolkit options, one of them with a
    // separate value.
    for (const QStringList& arguments :
        {QStringList {"--queue", "-dash-queue", "file"}, QStringList {"-queue", "-dash-queue", "file"},
            QStringList {"--queue=-dash-queue", "file"}, QStringList {"file", "-queue", "-dash-queue"},
            QStringList {
                "-platform", "offscreen", "--queue", "-dash-queue", "-style=fusion", "-reverse", "file"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.exit, std::nullopt) << outcome.standardError;
        EXPECT_EQ(outcome.queue, "-dash-queue");
        // Had "offscreen" been left behind as a positional argument, it would show up here beside
        // "file" or exceed the limit of one.
        EXPECT_EQ(outcome.positional, QStringList {"file"});
    }
}
