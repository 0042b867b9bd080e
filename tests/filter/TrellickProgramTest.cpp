// The built filter run as the scheduler runs it, against a simulated device, its output compared byte for
// byte.
#include "platform/core/PropertyList.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/PpdWriter.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

using namespace nexolt::testsupport;

namespace {

namespace fs = std::filesystem;

const std::string kDocumentPath = "/glimra/gx.xml";

// Selects the PPD path that run() puts into the filter's environment.
enum class Ppd { Full, None, Injecting };

// A status document whose states are told apart by status byte 3 alone, so byte 0 chooses the type.
std::string statusDocument(const std::string& tonerOrder, const std::string& tonerIds = "")
{
    // The digit is written after a fixed 0, so byte3 must lie between 0 and 9. For PaperJam the
    // status becomes 00 00 00 01, and a device status of 04 00 00 01 matches it because the mask
    // leaves out byte 0. No entry uses 4, which gives the tests a status without a code.
    const auto entry = [](const std::string& name, int byte3) {
        return "<" + name + " STRING=\"" + name + "\"><Mask>[00][FF][FF][FF][00][00][00][00]</Mask>"
            + "<Status>[00][00][00][0" + std::to_string(byte3) + "][00][00][00][00]</Status></" + name + ">";
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<StatusMonitorInfo><URL><TonerOrder " + tonerOrder
        + ">http://order.example/</TonerOrder><TonerID>" + tonerIds + "</TonerID></URL><Status>"
        + entry("Ready", 0) + entry("PaperJam", 1) + entry("TonerLow", 2) + entry("Fuser", 3)
        + entry("Stapler", 5) + "</Status></StatusMonitorInfo>\n";
}

// The three documents differ in their toners alone. The third names two as attributes and yellow
// as an element, which makes three: neither the four-colour nor the single-black set, so no marker
// line is expected for it.
const std::string kColour = statusDocument("TonerK=\"1\" TonerC=\"2\" TonerM=\"3\" TonerY=\"4\"");
const std::string kMono = statusDocument("TonerK=\"1\"");
const std::string kThreeToners = statusDocument("TonerK=\"1\" TonerC=\"2\"", "<Yellow/>");

// The order is part of the expectation, since the output is compared as a whole. First come the
// outer keys of the warning list, each with both severities, then the reasons of the PPD exactly
// as spelled there, hence the lower-case tonerlow.
const std::string kClearLines = "STATE: -com.Korvane.Cover-warning\n"
                                "STATE: -com.Korvane.Cover-error\n"
                                "STATE: -com.Korvane.Paper-warning\n"
                                "STATE: -com.Korvane.Paper-error\n"
                                "STATE: -com.Vorn.General-report\n"
                                "STATE: -com.Vorn.PaperJam-report\n"
                                "STATE: -com.Vorn.tonerlow-report\n";
// The levels must be given in the order cyan, magenta, yellow, black, to agree with the names and
// colours in the same line.
std::string colourLevels(const std::string& levels)
{
    return "ATTR: marker-colors=#00ffff,#ff00ff,#ffff00,#000000 marker-levels=" + levels
        + " marker-names=Cyan,Magenta,Yellow,Black marker-types=ink,ink,ink,ink\n";
}

// Magenta's FF is -1, the scheduler's "other", passed on as the device gave it.
const std::string kColourLevels = colourLevels("65,-1,35,80");

// Builds the line the filter is expected to send to the device, from the local date. The tm
// structure counts years from 1900 and months from 0, so both are adjusted. The text takes 35
// characters and fits the buffer.
std::string today()
{
    const std::time_t now = std::time(nullptr);
    std::tm date {};
    ::localtime_r(&now, &date);
    char line[64];
    std::snprintf(line, sizeof line, "@PJL DEFAULT SERVICEDATE=%04d%02d%02d\r\n", date.tm_year + 1900,
        date.tm_mon + 1, date.tm_mday);
    return line;
}

// A count of 0 gives an empty string, which is how a case states that nothing may reach standard
// output.
std::string repeated(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Prepares two PPD files with their warning lists and a simulated device. GoogleTest builds a new
// fixture for each test, so device settings and files do not carry over between tests, but they do
// between the cases inside one.
class TrellickProgramTest : public ::testing::Test
{
protected:
    struct Run
    {
        int exitCode = -1;
        std::string standardError;
        std::string standardOutput;
    };

    TrellickProgramTest()
    {
        // The outer keys are the reasons that get cleared, the inner maps lead from a status code
        // to the reason that gets set. PaperJam is therefore set as com.Korvane.PaperJamReason but
        // cleared under com.Korvane.Paper.
        const QVariantMap list {
            {"com.Korvane.Cover", QVariantMap {{"CoverOpen", "com.Korvane.Cover"}}},
            {"com.Korvane.Paper", QVariantMap {{"PaperJam", "com.Korvane.PaperJamReason"}}},
        };
        PropertyList::writeFile(QString::fromStdString((m_folder / "warnings.plist").string()), list);
        // The reason holds a line break followed by what would be a STATE line of its own. Written
        // unchanged, it would make the scheduler read a second message; the matching case expects
        // a blank in its place and one single line.
        PropertyList::writeFile(QString::fromStdString((m_folder / "injecting.plist").string()),
            QVariantMap {{"x", QVariantMap {{"Stapler", "com.Korvane.Bad\nSTATE: +paused"}}}});
        PpdDescription full;
        // The manufacturer shows up in the reason names: with this PPD an unlisted code is
        // reported as com.Vorn.General, with no PPD as com.Korvane.General.
        full.manufacturer = "Vorn";
        // The code TonerLow has to be found in the reason com.Vorn.tonerlow-report, so case must
        // not count, and the line printed uses the code's spelling. Fuser appears in neither the
        // list nor these reasons and falls back to General.
        full.extraLines = {"*KYRWarningStatusPath: \"" + (m_folder / "warnings.plist").string() + "\"",
            "*cupsIPPReason com.Vorn.General-report/General: \"\"",
            "*cupsIPPReason com.Vorn.PaperJam-report/Jam: \"\"",
            "*cupsIPPReason com.Vorn.tonerlow-report/Low: \"\""};
        writePpd(m_folder / "full.ppd", full);
        PpdDescription injecting;
        injecting.extraLines
            = {"*KYRWarningStatusPath: \"" + (m_folder / "injecting.plist").string() + "\""};
        writePpd(m_folder / "injecting.ppd", injecting);
    }

    // Runs the filter as the scheduler would, for a device whose status bytes and document are these.
    Run run(Ppd ppd, const std::string& argument, std::optional<std::string> commandFile,
        std::vector<uint8_t> status, const std::string& document, bool useStandardInput = false)
    {
        // Building the text from a pair of iterators keeps zero bytes, such as the leading 00 of
        // the ready status. A C string would end there.
        m_device.setSnmpValue(oids::kStatus, SnmpValue::text(std::string(status.begin(), status.end())));
        m_device.setDocument(kDocumentPath, document);
        const fs::path commands = m_folder / "commands";
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the filter starts. Truncating matters because the cases of one test reuse the
        // same path.
        if (commandFile)
            std::ofstream(commands, std::ios::trunc) << *commandFile;
        // Follows the scheduler's convention: the queue name as argument 0, then job number, user,
        // title, copies and options. The word under test takes the place of the job number, and a
        // command file comes last.
        std::vector<std::string> argv {"Korvane_Queue", argument, "someone", "Maintenance", "1", ""};
        if (commandFile && !useStandardInput)
            argv.push_back(commands.string());
        const std::string ppdFile = ppd == Ppd::Full ? (m_folder / "full.ppd").string()
            : ppd == Ppd::Injecting                  ? (m_folder / "injecting.ppd").string()
                                                     : "";
        ChildProcess::Options options;
        options.program = TRELLICK_PATH;
        options.environment = {{"PPD", ppdFile}, {"DEVICE_URI", "socket://" + m_device.address() + ":9100"}};
        options.standardOutput = m_folder / "stdout";
        // The commands then come through standard input, and the path has been left out of the
        // arguments above, so the filter has no file name to open.
        if (useStandardInput)
            options.standardInput = commands;
        Run result;
        const ChildProcess::Result ended = ChildProcess::run(argv, std::chrono::seconds(60), options);
        result.exitCode = ended.exitCode;
        // Standard output was sent to a file, so what the child process helper collected is
        // standard error.
        result.standardError = ended.output;
        std::ostringstream out;
        // If the file is empty, this insertion sets the fail bit on the stream, but str() still
        // returns an empty string, as the cases without output need.
        out << std::ifstream(m_folder / "stdout", std::ios::binary).rdbuf();
        result.standardOutput = out.str();
        return result;
    }

    TempFolder m_folder {"nexolt-trellick"};
    SimulatedDevice m_device;
};

} // namespace

TEST_F(TrellickProgramTest, CommandWordsAndStates)
{
    struct Case
    {
        const char* name;
        Ppd ppd;
        const char* word;
        std::vector<uint8_t> status;
        std::string standardError;
    };
    // Byte 0 gives the severity: 04 is an error, 02 a warning, and 06, which has both bits, a
    // warning. Byte 3 picks the code, so 04 00 00 01 is a paper jam error. The last four bytes are
    // toner levels, and none of these words may print them.
    const Case cases[] = {
        {"ready: every reason cleared", Ppd::Full, "ReportStatus", {0x00, 0, 0, 0, 1, 2, 3, 4}, kClearLines},
        {"the word in any case", Ppd::Full, "reportstatus", {0x00, 0, 0, 0, 1, 2, 3, 4}, kClearLines},
        {"listed code, error", Ppd::Full, "ReportStatus", {0x04, 0, 0, 1, 1, 2, 3, 4},
            "STATE: +com.Korvane.PaperJamReason-error\n"},
        {"listed code, warning", Ppd::Full, "ReportStatus", {0x02, 0, 0, 1, 1, 2, 3, 4},
            "STATE: +com.Korvane.PaperJamReason-warning\n"},
        {"both bits read as a warning", Ppd::Full, "ReportStatus", {0x06, 0, 0, 1, 1, 2, 3, 4},
            "STATE: +com.Korvane.PaperJamReason-warning\n"},
        {"code in a PPD reason, error", Ppd::Full, "ReportStatus", {0x04, 0, 0, 2, 1, 2, 3, 4},
            "STATE: +com.Vorn.TonerLow-error\n"},
        {"code in a PPD reason, warning", Ppd::Full, "ReportStatus", {0x02, 0, 0, 2, 1, 2, 3, 4},
            "STATE: +com.Vorn.TonerLow-warning\n"},
        {"unknown code, error", Ppd::Full, "ReportStatus", {0x04, 0, 0, 3, 1, 2, 3, 4},
            "STATE: +com.Vorn.General-error\n"},
        {"unknown code, warning", Ppd::Full, "ReportStatus", {0x02, 0, 0, 3, 1, 2, 3, 4},
            "STATE: +com.Vorn.General-warning\n"},
        {"no status code", Ppd::Full, "ReportStatus", {0x04, 0, 0, 4, 1, 2, 3, 4}, ""},
        {"no PPD, warning", Ppd::None, "ReportStatus", {0x02, 0, 0, 2, 1, 2, 3, 4},
            "STATE: +com.Korvane.General-warning\n"},
        {"no PPD, ready", Ppd::None, "ReportStatus", {0x00, 0, 0, 0, 1, 2, 3, 4}, ""},
        {"control characters become blanks", Ppd::Injecting, "ReportStatus", {0x04, 0, 0, 5, 1, 2, 3, 4},
            "STATE: +com.Korvane.Bad STATE: +paused-error\n"},
        {"reset with a warning", Ppd::Full, "ResetAllStatus", {0x02, 0, 0, 3, 1, 2, 3, 4},
            kClearLines + "STATE: +com.Vorn.General-report\n"},
        {"reset when ready", Ppd::Full, "ResetAllStatus", {0x00, 0, 0, 0, 1, 2, 3, 4}, kClearLines},
        {"update", Ppd::Full, "UpdatePPD", {0x04, 0, 0, 1, 1, 2, 3, 4}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No command file is passed, so the word alone decides what happens. The exit code stays 0
        // even when the device reports an error, since the state goes out in the STATE lines.
        const Run result = run(c.ppd, c.word, std::nullopt, c.status, kColour);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.standardError, c.standardError);
        // The date line belongs to ReportLevels; a status word must send nothing to the device.
        EXPECT_EQ(result.standardOutput, "");
    }
}

TEST_F(TrellickProgramTest, CommandFiles)
{
    struct Case
    {
        const char* name;
        std::string commands;
        std::string document;
        // One line for each ReportLevels that runs, whether or not it prints markers: the case
        // with three toners has a date line and an empty standard error.
        int dateLines;
        std::string standardError;
        bool standardInput = false;
        // Bytes 4 to 7 are the levels of black, cyan, magenta and yellow as signed numbers. Here
        // 80, 65, FF and 35 turn into 65,-1,35,80, because the marker line puts black last.
        std::vector<uint8_t> status {0, 0, 0, 0, 80, 65, 0xFF, 35};
    };
    const std::string mono
        = "ATTR: marker-colors=#000000 marker-levels=80 marker-names=Black marker-types=ink\n";
    // As long as the padded line that is still accepted below: 2 blanks, the 12 letters of
    // ReportLevels and 1009 blanks also make 1023. With the command added after it, this line is
    // longer and must be refused as a whole.
    const std::string longWord(1023, 'A');
    // The case with separate directives has a CR LF ending, an empty line, a comment line, a lone
    // CR as a line end and a trailing comment. It runs ReportLevels twice, with the error for
    // Clean between the two outputs, and that error names just the first word. In the case with
    // control characters, 07, 08 and 7F become a blank each and the two bytes C2 85 together one
    // more, hence four blanks before the x.
    const Case cases[] = {
        {"four toners", "#CUPS-COMMAND\nReportLevels\n", kColour, 1, kColourLevels},
        {"one toner", "#CUPS-COMMAND\nReportLevels\n", kMono, 1, mono},
        {"three toners: no marker line", "#CUPS-COMMAND\nReportLevels\n", kThreeToners, 1, ""},
        {"each directive on its own",
            "#CUPS-COMMAND\nreportlevels\r\n\n# a comment\nClean all\rReportLevels # levels\n", kColour, 2,
            kColourLevels + "ERROR: Unknown printer command \"Clean\"!\n" + kColourLevels},
        {"from standard input", "#CUPS-COMMAND\nReportLevels\n", kColour, 1, kColourLevels, true},
        // Cut at the line buffer, the tail would run as a command of its own.
        {"a long line is refused whole",
            "#CUPS-COMMAND\n" + longWord + " ReportLevels\n# " + std::string(3000, 'x') + " ReportLevels\n",
            kColour, 0, "ERROR: Unknown printer command \"" + longWord + "\"!\n"},
        {"a line just short of the limit runs", "  ReportLevels" + std::string(1009, ' ') + "\n", kColour, 1,
            kColourLevels},
        {"control characters of a command reach no log line",
            "Bad\x1b]0;title\x07\x08\x7f" + std::string("\xc2\x85") + "x\nReportLevels\n", kColour, 1,
            "ERROR: Unknown printer command \"Bad ]0;title    x\"!\n" + kColourLevels},
        // -1, -2 and -3 are the scheduler's own "other", "unknown" and "unavailable".
        {"levels past 100 or below -3 are unknown", "ReportLevels\n", kColour, 1,
            colourLevels("-2,-2,-1,-2"), false, {0, 0, 0, 0, 0x7F, 0x80, 0xC8, 0xFF}},
        {"0 and 100 are levels", "ReportLevels\n", kColour, 1, colourLevels("0,-2,-2,100"), false,
            {0, 0, 0, 0, 100, 0, 101, 0x80}},
        {"-3 and -2 pass, -4 does not", "ReportLevels\n", kColour, 1, colourLevels("-2,-2,-2,-3"), false,
            {0, 0, 0, 0, 0xFD, 0xFC, 0x65, 0xFE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the filter starts, so the check below can accept this date or the one read
        // afterwards.
        const std::string before = today();
        // A number in place of a word makes the filter take its commands from the file or from
        // standard input.
        const Run result = run(Ppd::Full, "42", c.commands, c.status, c.document, c.standardInput);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.standardError, c.standardError);
        // The run may cross midnight.
        EXPECT_TRUE(result.standardOutput == repeated(before, c.dateLines)
            || result.standardOutput == repeated(today(), c.dateLines))
            << result.standardOutput;
    }
}

TEST_F(TrellickProgramTest, FailuresAreReportedAsTheSchedulerExpects)
{
    // The command file cannot be opened.
    std::vector<std::string> argv {
        "Korvane_Queue", "42", "someone", "Maintenance", "1", "", (m_folder / "missing").string()};
    ChildProcess::Options options;
    options.program = TRELLICK_PATH;
    // DEVICE_URI has to stay the last pair, because the steps below replace it through back().
    options.environment
        = {{"PPD", (m_folder / "full.ppd").string()}, {"DEVICE_URI", "socket://" + m_device.address()}};
    const ChildProcess::Result missing = ChildProcess::run(argv, std::chrono::seconds(60), options);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "ERROR: Unable to open command file: No such file or directory\n");

    // A device that cannot be read gives the general report line whatever the command; the command file is
    // not read. The details go to the debug log, and one error line says in plain words what failed; a
    // queue that another computer shares is read by that computer, and nothing failed.
    m_device.removeSnmpValue(oids::kStatus);
    argv.back() = (m_folder / "commands").string();
    std::ofstream(argv.back()) << "#CUPS-COMMAND\nReportLevels\n";
    const std::string address = m_device.address();
    struct Case
    {
        std::string uri;
        std::string output;
    };
    // The three URIs fail in different ways: a network device that gives no status, a queue shared
    // by another computer, and a USB URI without a serial number. The shared one gets a debug line
    // but no error line.
    const Case cases[] = {
        {"socket://" + address,
            "DEBUG: getNetworkPrinterStatusWithAddress : Network connection fails\n"
            "DEBUG: getDeviceStatusInfoWithURI : Connection Fail\n"
            "ERROR: The printer at " + address + " does not answer.\n"},
        {"ipp://" + address + "/printers/Shared",
            "DEBUG: getDeviceStatusInfoWithURI : Shared printer URI  = " + address + "\n"},
        {"usb://Korvane/KC-2860",
            "DEBUG: getDeviceStatusInfoWithURI : Port has no info\n"
            "ERROR: The device URI names neither a network address nor a USB serial number.\n"},
    };
    for (const Case& c : cases) {
        options.environment.back().second = c.uri;
        // UpdatePPD prints nothing when the device can be read, and 42 would run the file's
        // ReportLevels. Here all three must end in the same report line, without markers.
        for (const char* word : {"UpdatePPD", "ReportStatus", "42"}) {
            SCOPED_TRACE(c.uri + " " + word);
            argv[1] = word;
            const ChildProcess::Result result = ChildProcess::run(argv, std::chrono::seconds(60), options);
            // Unlike a missing command file, an unreadable device is no failure of the job: the
            // STATE line carries the news and the exit code stays 0.
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.output, c.output + "STATE: +com.Vorn.General-report\n");
        }
    }
    // The scheduler's library resolves a Bonjour queue's name before the reader sees the URI; one that it
    // cannot find is named as such (no DNS-SD daemon answers here).
    options.environment.back().second = "dnssd://Office._pdl-datastream._tcp.local./?bidi";
    // Works on a copy, so that argv keeps the 42 from the loop's last round for the final run,
    // which needs a job number and a command file.
    std::vector<std::string> status = argv;
    status[1] = "ReportStatus";
    const ChildProcess::Result bonjour = ChildProcess::run(status, std::chrono::seconds(60), options);
    EXPECT_EQ(bonjour.exitCode, 0);
    // Just the end is compared, which leaves open what is logged while the name is being looked
    // up.
    EXPECT_THAT(bonjour.output,
        testing::EndsWith("ERROR: The printer \"Office\" cannot be found on the network.\n"
                          "STATE: +com.Vorn.General-report\n"));
    // The command file is opened before the device is asked: a missing one ends the run by itself.
    options.environment.back().second = "socket://" + address;
    argv.back() = (m_folder / "missing").string();
    const ChildProcess::Result both = ChildProcess::run(argv, std::chrono::seconds(60), options);
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_EQ(both.output, "ERROR: Unable to open command file: No such file or directory\n");
}

TEST_F(TrellickProgramTest, ArgumentsOutsideTheSchedulersConventionGiveTheUsage)
{
    ChildProcess::Options options;
    options.program = TRELLICK_PATH;
    options.environment = {{"DEVICE_URI", "socket://" + m_device.address()}};
    // These have 1, 3, 5 and 8 arguments, counting the program name. The filter accepts 6, or 7
    // with a file, so the last two lie right beside the accepted range.
    const std::vector<std::vector<std::string>> wrong = {{"trellick"}, {"trellick", "42", "someone"},
        {"trellick", "42", "someone", "Maintenance", "1"},
        {"trellick", "42", "someone", "Maintenance", "1", "", "file", "more"}};
    for (const std::vector<std::string>& argv : wrong) {
        SCOPED_TRACE(argv.size());
        const ChildProcess::Result result = ChildProcess::run(argv, std::chrono::seconds(60), options);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, "Usage: trellick job-id user title copies options [file]\n");
    }
    // Arguments are checked before any document is fetched, even though DEVICE_URI names a device
    // that would answer.
    EXPECT_TRUE(m_device.httpRequests().empty()) << "the device is not asked";
}
