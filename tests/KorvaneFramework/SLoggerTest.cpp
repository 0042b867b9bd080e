/*
 * Runs the logger and the assertion helpers against real files and a real standard output. Rows of
 * a case table pair a policy name with a body to run. For a row, the parameterized test fills a
 * fresh folder, forks a child that runs the body there, then compares the exit code, the names of
 * the files left and the lines of Log.txt and stdout.txt with the row. The folder must be filled
 * before the child starts, because the child works in it from its first step. The memory dump and
 * assertion text tests at the end call the helpers directly in the test process.
 */
#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Cmn/KFConstants.h"
#include "KorvaneFramework/Cmn/SAssertImpl.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace KorvaneFramework::Logger;

namespace {

// A file that can't be opened reads as an empty string, so an absent Log.txt matches a row that
// expects no log lines.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

void writeFile(const std::filesystem::path& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

std::string policy(const std::string& modules, const std::string& format)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Modules</key><dict>"
        + modules + "</dict>" + format + "</dict></plist>\n";
}

std::string allColumns()
{
    return "<key>Format</key><dict><key>ShowTime</key><integer>1</integer>"
           "<key>ShowModule</key><integer>1</integer><key>ShowThread</key><integer>1</integer></dict>";
}

// The logger keeps process-wide state for the life of the process, so every scenario runs in a child process
// of its own, inside a fresh folder, with its standard output caught in a file there.
class LoggerScenario
{
public:
    LoggerScenario()
    {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kflogger.XXXXXX";
        m_dir = ::mkdtemp(pattern);
    }
    ~LoggerScenario() { std::filesystem::remove_all(m_dir); }

    const std::filesystem::path& dir() const { return m_dir; }

    // The child's exit code: the body's result.
    int run(const std::function<int()>& body) const
    {
        // Text still buffered at the fork would exist in both processes and be written twice.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("LC_ALL", "C", 1);
            // The folder change comes first so that the relative stdout.txt lands inside the
            // scenario folder. Code 100 marks a failed setup and differs from the 0 and 1 that the
            // rows expect.
            if (::chdir(m_dir.c_str()) != 0 || !std::freopen("stdout.txt", "w", stdout))
                ::_exit(100);
            const int code = body();
            // _exit skips the exit handlers and static destructors inherited from the test
            // process, but it also skips the stdio flush, which is therefore done by hand.
            std::fflush(nullptr);
            ::_exit(code);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal gives -1, which no row expects, so a crash can't pass as a
        // silent logger.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::filesystem::path m_dir;
};

int report(const char* module, const char* format, const char* argument = nullptr)
{
    return SLogger::getInstance(module).formattedReport(format, argument) ? 0 : 1;
}

// What a sink must hold: one pattern per line, each matching its whole line, every line ended by a line feed
// except the last one of an open text. Matching line by line keeps each match small, however many lines.
struct Lines
{
    // These are regular expressions, so literal brackets in expected text need escaping, as in
    // f.cpp\(9\).
    std::vector<std::string> patterns;
    bool open = false;
};

// The first line is expected once and the pattern count times after it: "old line" with a count of
// 400 makes 401 lines.
Lines repeated(const std::string& first, const std::string& pattern, size_t count)
{
    Lines lines {{first}};
    lines.patterns.insert(lines.patterns.end(), count, pattern);
    return lines;
}

// Splits the text at line feeds and keeps an unfinished tail as a last, open line. "a\nb" gives
// two lines and open, "a\n" gives one line and not open. Empty text has no lines, and the open
// flag is then left out of the comparison.
testing::AssertionResult matchesLines(const std::string& text, const Lines& expected)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // After the loop, start lies just past the last line feed, so anything left is text that no
    // line feed ended.
    const bool open = start < text.size();
    if (open)
        lines.push_back(text.substr(start));
    if (lines.size() != expected.patterns.size() || (!lines.empty() && open != expected.open))
        return testing::AssertionFailure() << lines.size() << " lines, open " << open << ":\n" << text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!std::regex_match(lines[i], std::regex(expected.patterns[i])))
            return testing::AssertionFailure() << "line " << i << " is \"" << lines[i] << "\"";
    }
    return testing::AssertionSuccess();
}

// One row of the table. The policy member is a key for policyText, not the policy itself. The body
// runs in the forked child, so only its exit code and the files it leaves reach the checks.
struct LoggerCase
{
    const char* name;
    const char* policy; // null: no policy file
    std::function<int()> body;
    int exitCode; // 0 when the last report printed
    Lines log;
    Lines out;
};

const std::string kTime = R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\])";

const std::vector<LoggerCase>& loggerCases()
{
    static const std::vector<LoggerCase> cases = {
        {"NoPolicyMeansSilenceAndNoLogFile", nullptr,
            [] { return report(KF_CMN_NET, "SUCCESS: STCPDevicePort::write"); }, 1, {}, {}},
        {"FileOpensForTheFirstModuleThatWritesToIt", "file+all",
            [] {
                // The policy doesn't name this module, and the USB module below goes to the
                // console only. The third report is thus the first one to need Log.txt.
                report(KF_DISCOVERY_SDK, "not shown");
                report(KF_CMN_USB, "to the console");
                return report(KF_CMN_NET, "SUCCESS: STCPDevicePort::write");
            },
            0, {{kTime + R"( KF_CMN_NET \{[0-9A-F]+\}: SUCCESS: STCPDevicePort::write)"}},
            {{kTime + R"( KF_CMN_USB \{[0-9A-F]+\}: to the console)"}}},
        {"FileModuleWithAllColumns", "file+all",
            [] { return report(KF_CMN_NET, "SUCCESS: STCPDevicePort::write"); }, 0,
            {{"old line", kTime + R"( KF_CMN_NET \{[0-9A-F]+\}: SUCCESS: STCPDevicePort::write)"}}, {}},
        {"ConsoleModuleWithoutFormatPrintsTheBareMessage", "console",
            [] { return report(KF_CMN_USB, "SUCCESS: SUSBDevicePortImpl::write"); }, 0, {},
            {{"SUCCESS: SUSBDevicePortImpl::write"}}},
        {"ThreadColumnAlone", "console+thread", [] { return report(KF_CMN_USB, "DEVICE READ: error"); }, 0,
            {}, {{R"(\{[0-9A-F]+\}: DEVICE READ: error)"}}},
        {"BothSinksWithTheModuleColumn", "both+module", [] { return report(KF_SNMP_SDK, "ok"); }, 0,
            {{"KF_SNMP_SDK: ok"}}, {{"KF_SNMP_SDK: ok"}}},
        {"PercentSignsReachTheSinksUnchanged", "console",
            [] { return report(KF_CMN_USB, "buffer: %ts", "100% %d %s"); }, 0, {}, {{"buffer: 100% %d %s"}}},
        {"LongMessageIsCutWithoutLineEnd", "console",
            [] { return report(KF_CMN_USB, "%ts", std::string(2000, 'x').c_str()); }, 0, {},
            {{"x{1023}"}, true}},
        {"ConsoleLinesOutliveAnAbruptEnd", "console",
            [] {
                // As a process killed while it waits on a device: nothing flushes the standard output later.
                report(KF_CMN_USB, "DEVICE READ: waiting");
                ::_exit(0);
                // Never reached, but it gives the lambda the int result that std::function<int()>
                // requires.
                return 0;
            },
            0, {}, {{"DEVICE READ: waiting"}}},
        {"ModuleMissingFromThePolicyIsSilent", "console", [] { return report(KF_CMN_NET, "not shown"); }, 1,
            {}, {}},
        {"ModeThatIsNotANumberIsSilent", "text-mode", [] { return report(KF_CMN_NET, "not shown"); }, 1, {},
            {}},
        {"PolicyThatIsNoPropertyListIsSilent", "garbage", [] { return report(KF_CMN_USB, "not shown"); }, 1,
            {}, {}},
        {"PolicyNestedTooDeepIsSilent", "deep", [] { return report(KF_CMN_USB, "not shown"); }, 1, {}, {}},
        {"IgnoredAssertionReportsNothing", "console",
            [] {
                // The first call must leave no trace: the expected output holds only the three
                // lines of the second call, whose null caller is printed as UNKNOWN CALLER.
                SAssertImpl::ensureImpl(
                    SLogger::getInstance(KF_CMN_USB), "a == b", "caller", "file.cpp", 7, "ctx", HEP_IGNORE);
                SAssertImpl::ensureImpl(SLogger::getInstance(KF_CMN_USB), "n > 0", nullptr, "f.cpp", 9,
                    TAC_BOOL, HandleErrorPolicy(0));
                return 0;
            },
            0, {}, {{"Expression  n > 0  failed!", "UNKNOWN CALLER,", R"(f.cpp\(9\))"}}},
        {"ThreadsWriteWholeLines", "file+all",
            [] {
                // Eight threads with 50 reports each make the 400 expected lines. Their order is
                // not fixed, so the pattern accepts any number; a torn or merged line would break
                // the count or the pattern.
                std::vector<std::thread> threads;
                for (int t = 0; t < 8; ++t) {
                    threads.emplace_back([] {
                        for (int i = 0; i < 50; ++i)
                            SLogger::getInstance(KF_CMN_NET).formattedReport("line %d of a thread", i);
                    });
                }
                for (std::thread& thread : threads)
                    thread.join();
                return 0;
            },
            0, repeated("old line", kTime + R"( KF_CMN_NET \{[0-9A-F]+\}: line \d+ of a thread)", 400), {}},
    };
    return cases;
}

// Turns a row's policy name into file contents. A name not listed here, such as "garbage", falls
// through to text that is no property list, so a mistyped name would give a silent logger instead
// of an error.
std::string policyText(const std::string& name)
{
    // In the rows, mode 1 prints to the console only, 2 to the file only and 7 to both.
    const std::string console = "<key>KF_CMN_USB</key><integer>1</integer>";
    if (name == "file+all")
        return policy("<key>KF_CMN_NET</key><integer>2</integer>" + console, allColumns());
    if (name == "console")
        return policy(console, "");
    if (name == "console+thread")
        return policy(console, "<key>Format</key><dict><key>ShowThread</key><integer>1</integer></dict>");
    // ShowTime is a string here, and the expected lines carry no time: this value doesn't switch
    // its column on.
    if (name == "both+module")
        return policy("<key>KF_SNMP_SDK</key><integer>7</integer>",
            "<key>Format</key><dict><key>ShowModule</key><integer>1</integer>"
            "<key>ShowTime</key><string>yes</string></dict>");
    if (name == "text-mode")
        return policy("<key>KF_CMN_NET</key><string>3</string>", "");
    if (name == "deep") {
        // 200,000 arrays (3 MB) under the size cap, beside a module that would print.
        std::string arrays;
        for (int i = 0; i < 200000; ++i)
            arrays += "<array>";
        for (int i = 0; i < 200000; ++i)
            arrays += "</array>";
        return policy(console, "<key>Deep</key>" + arrays);
    }
    return "not a property list";
}

class SLoggerCase : public testing::TestWithParam<LoggerCase>
{ };

} // namespace

TEST_P(SLoggerCase, WritesTheLinesThePolicyAsksFor)
{
    const LoggerCase& c = GetParam();
    LoggerScenario scenario;
    // A null policy must be tested first, because building a std::string from a null pointer is
    // undefined.
    if (c.policy)
        writeFile(scenario.dir() / "Debug.plist", policyText(c.policy));
    // Starting with an earlier line shows that the logger appends to an existing Log.txt and
    // doesn't truncate it.
    if (!c.log.patterns.empty() && c.log.patterns.front() == "old line")
        writeFile(scenario.dir() / "Log.txt", "old line\n");

    EXPECT_EQ(scenario.run(c.body), c.exitCode);
    // A policy that sends nothing to the file leaves the folder as it was: no empty log file.
    std::set<std::string> files;
    // Directory order is unspecified, so the names are collected in a set before they are
    // compared.
    for (const auto& entry : std::filesystem::directory_iterator(scenario.dir()))
        files.insert(entry.path().filename());
    std::set<std::string> expected {"stdout.txt"};
    if (c.policy)
        expected.insert("Debug.plist");
    if (!c.log.patterns.empty())
        expected.insert("Log.txt");
    EXPECT_EQ(files, expected);
    EXPECT_TRUE(matchesLines(readFile(scenario.dir() / "Log.txt"), c.log));
    EXPECT_TRUE(matchesLines(readFile(scenario.dir() / "stdout.txt"), c.out));
}

// GoogleTest uses these as test name suffixes, so row names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(SLogger, SLoggerCase, testing::ValuesIn(loggerCases()),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SAssertImpl, DumpsMemoryWithinTheOutputSize)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        uint32_t outSize;
        std::string expected;
    };
    std::vector<uint8_t> hundred(100, 0xAB);
    std::string hundredDump = "100 bytes:";
    // In 200 bytes, "100 bytes:" takes 10, 62 bytes at three characters each take 186, the dots 3
    // and the terminator 1, which fills the buffer exactly.
    for (int i = 0; i < 62; ++i)
        hundredDump += " ab";
    hundredDump += "...";
    // With size 18, "4 bytes: 01 02..." is 17 characters plus the terminator. Size 15 leaves the
    // buffer untouched, even though "2 bytes: 01 02" with its terminator would take just 15.
    const Case cases[] = {
        {{0x01, 0xAB, 0xFF}, 200, "3 bytes: 01 ab ff"},
        {hundred, 200, hundredDump},
        {{}, 200, "0 bytes:"},
        {{1, 2, 3, 4}, 18, "4 bytes: 01 02..."},
        {{1, 2}, 15, "unchanged"},
    };
    for (const Case& c : cases) {
        std::string out(c.outSize, 'Z');
        std::strcpy(out.data(), "unchanged");
        SAssertImpl::dumpMemory(c.bytes.data(), uint32_t(c.bytes.size()), out.data(), c.outSize);
        EXPECT_EQ(std::string(out.c_str()), c.expected);
        // A dump that filled the buffer without a terminator would run on to the string's own one,
        // giving a length equal to outSize, which this strict comparison rejects.
        EXPECT_LT(std::strlen(out.c_str()), c.outSize);
    }
}

TEST(SAssertImpl, ComposesAssertionTexts)
{
    SAssertImpl::Text text;
    SAssertImpl::composeLocation(nullptr, nullptr, 12, text);
    EXPECT_STREQ(text, "UNKNOWN CALLER,\nUNKNOWN FILE(12)");
    SAssertImpl::composeDescription("x != 0", "opening port", text);
    EXPECT_STREQ(text, "Expression  x != 0  failed!\nContext: opening port ");
    // With neither an expression nor a context, the text is emptied, so nothing of the previous
    // description remains in the reused buffer.
    SAssertImpl::composeDescription(nullptr, nullptr, text);
    EXPECT_STREQ(text, "");

    // Starts as true so that the first check proves the call cleared it.
    bool failed = true;
    SFormat::contextAsString(TAC_MAC, 0, failed, text);
    EXPECT_FALSE(failed);
    SFormat::contextAsString(TAC_MAC, -1, failed, text);
    EXPECT_TRUE(failed);
    EXPECT_STREQ(text, "UNKNOWN ERROR -1 (0xFFFFFFFF)!");
    // For TAC_BOOL zero is the failure, the reverse of TAC_MAC, and it has no text.
    SFormat::contextAsString(TAC_BOOL, 0, failed, text);
    EXPECT_TRUE(failed);
    EXPECT_STREQ(text, "");
    // The message comes from errno, not from the code 1 passed below, which only decides that
    // nothing failed. errno must be set right before the call, since other library calls may
    // change it.
    errno = ENOENT;
    SFormat::contextAsString(TAC_ERRNO, 1, failed, text);
    EXPECT_FALSE(failed);
    EXPECT_STREQ(text, "No such file or directory");
    SFormat::contextAsString("reading", 0, failed, text);
    EXPECT_STREQ(text, "reading");
}
