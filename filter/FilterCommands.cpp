#include "filter/FilterCommands.h"

#include "filter/CFFConstants.h"
#include "filter/CFFStatus.h"

#include "KorvaneFramework/Cmn/KFUnicode.h"
#include "KorvaneFramework/Linux/KFPropListValues.h"
#include "KorvaneFramework/Linux/KFPropertyList.h"
#include "platform/core/CupsHandles.h"

#include <cups/backend.h>
#include <cups/cups.h>
#include <cups/file.h>
#include <cups/ppd.h>
#include <plist/plist.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <strings.h>

// The PPD calls are deprecated in the CUPS client library, and the only way to read a queue's PPD keywords.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

std::string lineText(std::string_view text)
{
    using namespace KorvaneFramework::Unicode;
    std::string clean;
    clean.reserve(text.size());
    const auto* at = reinterpret_cast<const UTF8*>(text.data());
    const auto* end = at + text.size();
    while (at < end) {
        if (*at < 0x80) {
            clean += *at < 0x20 || *at == 0x7F ? ' ' : char(*at);
            ++at;
            continue;
        }
        if (!isLegalUTF8Sequence(at, end)) {
            clean += "\xEF\xBF\xBD";
            ++at;
            continue;
        }
        const int length = trailingBytesForUTF8[*at] + 1;
        // The C1 controls (U+0080 to U+009F), and the line and paragraph separators (U+2028, U+2029).
        const bool control = (at[0] == 0xC2 && at[1] <= 0x9F)
            || (at[0] == 0xE2 && at[1] == 0x80 && (at[2] == 0xA8 || at[2] == 0xA9));
        if (control)
            clean += ' ';
        else
            clean.append(reinterpret_cast<const char*>(at), size_t(length));
        at += length;
    }
    return clean;
}

namespace {

int markerLevel(int level)
{
    return level >= CFF::kLowestMarkerLevel && level <= CFF::kHighestMarkerLevel ? level
                                                                                 : CFF::kUnknownMarkerLevel;
}

bool equalsIgnoringCase(std::string_view text, const char* word)
{
    return text.size() == std::strlen(word) && ::strncasecmp(text.data(), word, text.size()) == 0;
}

// One line of the command file, as the scheduler's configuration reader splits it, but whatever its length.
struct CommandLine
{
    // The first word; empty for a blank line or a comment.
    std::string directive;
    // Longer than the line buffer: refused whole, not cut into commands.
    bool tooLong = false;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The next line; nothing at the end of the file. A line ends at LF, CR or CR LF. A "#" starts a comment
// unless a backslash stands before it; leading blanks are dropped.
std::optional<CommandLine> nextCommandLine(cups_file_t* file)
{
    std::string line;
    size_t length = 0;
    int c = cupsFileGetChar(file);
    if (c == -1)
        return std::nullopt;
    for (; c != -1 && c != '\n' && c != '\r'; c = cupsFileGetChar(file)) {
        // Only the start of a line is kept; the rest is counted and dropped.
        if (++length < CFF::kCommandLineSize)
            line += char(c);
    }
    if (c == '\r' && cupsFilePeekChar(file) == '\n')
        cupsFileGetChar(file);
    CommandLine result;
    result.tooLong = length >= CFF::kCommandLineSize;
    for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash)) {
        if (hash > 0 && line[hash - 1] == '\\') {
            line.erase(hash - 1, 1);
            continue;
        }
        line.resize(hash);
        break;
    }
    size_t start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    size_t end = start;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    result.directive = line.substr(start, end - start);
    return result;
}

// The warning-status list: for each reason that clear lines name, the status codes that set a reason and
// that reason. Sorted by name.
using WarningStatusList = std::map<std::string, std::map<std::string, std::string>>;

// The list that the PPD names; empty when it names none or the file cannot be read.
WarningStatusList warningStatusList(ppd_file_t* ppd)
{
    ppd_attr_t* path = ppd ? ppdFindAttr(ppd, CFF::kWarningStatusPathKeyword, nullptr) : nullptr;
    if (!path || !path->value)
        return {};
    const KorvaneFramework::CFAutoRef root
        = KorvaneFramework::GetPropListFromURL(KorvaneFramework::URLRefFromCPath(path->value));
    WarningStatusList list;
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return list;
    KorvaneFramework::DictionaryForEach(root.get(), [&](const char* name, plist_t codes) {
        std::map<std::string, std::string>& reasons = list[name];
        if (plist_get_node_type(codes) != PLIST_DICT)
            return;
        KorvaneFramework::DictionaryForEach(codes, [&](const char* code, plist_t reason) {
            uint64_t length = 0;
            const char* text = plist_get_node_type(reason) == PLIST_STRING
                ? plist_get_string_ptr(reason, &length)
                : nullptr;
            if (text)
                reasons.insert_or_assign(code, std::string(text, size_t(length)));
        });
    });
    return list;
}

// The reason keywords that the PPD declares.
std::vector<std::string> declaredReasons(ppd_file_t* ppd)
{
    std::vector<std::string> reasons;
    if (!ppd)
        return reasons;
    for (ppd_attr_t* attribute = ppdFindAttr(ppd, CFF::kIPPReasonKeyword, nullptr); attribute;
         attribute = ppdFindNextAttr(ppd, CFF::kIPPReasonKeyword, nullptr))
        reasons.emplace_back(attribute->spec);
    return reasons;
}

void writeClearLines(ppd_file_t* ppd, const WarningStatusList& list)
{
    for (const auto& [name, codes] : list) {
        const std::string reason = lineText(name);
        std::fprintf(stderr, "STATE: -%s-warning\n", reason.c_str());
        std::fprintf(stderr, "STATE: -%s-error\n", reason.c_str());
    }
    for (const std::string& reason : declaredReasons(ppd))
        std::fprintf(stderr, "STATE: -%s\n", lineText(reason).c_str());
}

// The first "Manufacturer" value; a missing, empty or oversized one gives the maker's name.
std::string manufacturerOf(ppd_file_t* ppd)
{
    ppd_attr_t* attribute = ppd ? ppdFindAttr(ppd, CFF::kManufacturerKeyword, nullptr) : nullptr;
    if (!attribute || !attribute->value || !*attribute->value
        || std::strlen(attribute->value) >= CFF::kManufacturerBufferSize)
        return CFF::kDefaultManufacturer;
    return attribute->value;
}

bool containsIgnoringCase(std::string_view text, std::string_view part)
{
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    for (size_t at = 0; at + part.size() <= text.size(); ++at) {
        if (std::equal(part.begin(), part.end(), text.begin() + std::ptrdiff_t(at),
                [&](char a, char b) { return lower(a) == lower(b); }))
            return true;
    }
    return false;
}

// The reason that says the device could not be read.
std::string generalReportReason(const std::string& manufacturer)
{
    return "com." + lineText(manufacturer) + ".General-report";
}

// Whether the queue shows the reason now, as the scheduler tells its filters in $PRINTER_STATE_REASONS
// (comma-separated, or "none").
bool queueShowsReason(std::string_view reason)
{
    const char* shown = std::getenv("PRINTER_STATE_REASONS");
    for (std::string_view list = shown ? shown : ""; !list.empty();) {
        const size_t comma = list.find(',');
        if (list.substr(0, comma) == reason)
            return true;
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return false;
}

// Each directive of the command file: the date line and the levels for "ReportLevels", an error line for
// any other one.
void runCommandFile(cups_file_t* file, const CFFStatusInfo& status)
{
    while (const std::optional<CommandLine> line = nextCommandLine(file)) {
        if (line->directive.empty())
            continue;
        if (!line->tooLong && equalsIgnoringCase(line->directive, CFF::kReportLevels)) {
            ServiceDate();
            std::fflush(stdout);
            WriteTonerLevel(status.tonerLevel);
        } else {
            LogMessage(CFF::kErrorLevel, "Unknown printer command \"%s\"!", {line->directive});
        }
    }
}

} // namespace

void WriteTonerLevel(const std::vector<int>& levels)
{
    if (levels.size() == 1) {
        std::fprintf(stderr,
            "ATTR: marker-colors=#000000 marker-levels=%d marker-names=Black marker-types=ink\n",
            markerLevel(levels[0]));
    } else if (levels.size() == 4) {
        std::fprintf(stderr,
            "ATTR: marker-colors=#00ffff,#ff00ff,#ffff00,#000000 marker-levels=%d,%d,%d,%d "
            "marker-names=Cyan,Magenta,Yellow,Black marker-types=ink,ink,ink,ink\n",
            markerLevel(levels[1]), markerLevel(levels[2]), markerLevel(levels[3]), markerLevel(levels[0]));
    }
}

void WritePrinterStatus(const std::string& code, int type, ppd_file_t* ppd, const char* manufacturer)
{
    const WarningStatusList list = warningStatusList(ppd);
    const std::string maker = lineText(manufacturer ? manufacturer : "");
    enum class Match { None, List, PPDReason } match = Match::None;
    std::string listReason;
    if (!code.empty()) {
        for (const auto& [name, codes] : list) {
            const auto hit = codes.find(code);
            if (hit != codes.end()) {
                listReason = hit->second;
                match = Match::List;
                break;
            }
        }
        if (match == Match::None) {
            for (const std::string& reason : declaredReasons(ppd)) {
                if (containsIgnoringCase(reason, code)) {
                    match = Match::PPDReason;
                    break;
                }
            }
        }
    }
    if (type == CFF::kNoCondition) {
        writeClearLines(ppd, list);
        return;
    }
    if (type != CFF::kWarning && type != CFF::kError)
        return;
    const char* kind = type == CFF::kWarning ? "warning" : "error";
    switch (match) {
    case Match::List:
        std::fprintf(stderr, "STATE: +%s-%s\n", lineText(listReason).c_str(), kind);
        break;
    case Match::PPDReason:
        std::fprintf(stderr, "STATE: +com.%s.%s-%s\n", maker.c_str(), lineText(code).c_str(), kind);
        break;
    case Match::None:
        std::fprintf(stderr, "STATE: +com.%s.General-%s\n", maker.c_str(), kind);
        break;
    }
}

void ResetAllStatus(ppd_file_t* ppd, int type, const char* manufacturer)
{
    writeClearLines(ppd, warningStatusList(ppd));
    if (type != CFF::kNoCondition)
        std::fprintf(stderr, "STATE: +%s\n", generalReportReason(manufacturer ? manufacturer : "").c_str());
}

void ServiceDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm date {};
    ::localtime_r(&now, &date);
    std::fprintf(stdout, "@PJL DEFAULT SERVICEDATE=%4d%02d%02d\r\n", date.tm_year + 1900, date.tm_mon + 1,
        date.tm_mday);
}

void LogMessage(const char* level, std::string_view format, const std::vector<std::string>& arguments)
{
    std::string text;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                text += next < arguments.size() ? arguments[next++] : std::string();
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                text += '%';
                ++i;
                continue;
            }
        }
        text += format[i];
    }
    const std::string line = lineText(text);
    if (line.size() >= CFF::kMessageBufferSize)
        return;
    std::fprintf(stderr, "%s: %s\n", lineText(level).c_str(), line.c_str());
}

int trellickMain(int argc, char* argv[])
{
    // By hand: help and version. The scheduler always gives five arguments after the queue, and the file.
    const std::string_view only = argc == 2 ? argv[1] : "";
    if (only == "--help") {
        std::printf("%s\n%s", CFF::kUsage, CFF::kHelp);
        return 0;
    }
    if (only == "--version") {
        std::printf("trellick %s\n", NEXOLT_VERSION);
        return 0;
    }
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "%s\n", CFF::kUsage);
        return 1;
    }

    const char* ppdPath = std::getenv("PPD");
    const Cups::Ppd ppd(ppdPath ? ppdOpenFile(ppdPath) : nullptr);
    if (ppd)
        ppdMarkDefaults(ppd.get());
    const std::string manufacturer = manufacturerOf(ppd.get());

    // A command file that cannot be opened ends the run before the device is asked.
    const char* word = argv[1];
    cups_file_t* file = nullptr;
    if (::strcasecmp(word, CFF::kReportStatus) != 0 && ::strcasecmp(word, CFF::kResetAllStatus) != 0
        && ::strcasecmp(word, CFF::kUpdatePPD) != 0) {
        file = argc == 7 ? cupsFileOpen(argv[6], "r") : cupsFileStdin();
        if (!file) {
            LogMessage(CFF::kErrorLevel, "Unable to open command file: %s", {std::strerror(errno)});
            return 1;
        }
    }

    // The device is asked first, whatever the command.
    CFFStatus reader;
    const std::optional<CFFStatusInfo> status
        = reader.getDeviceStatusInfoWithURI(cupsBackendDeviceURI(argv));
    const std::string generalReport = generalReportReason(manufacturer);
    if (!status) {
        std::fprintf(stderr, "STATE: +%s\n", generalReport.c_str());
    } else {
        // An earlier run could not read the device, and nothing that the scheduler sends (a command file)
        // clears its reason: this run has read it.
        if (queueShowsReason(generalReport))
            std::fprintf(stderr, "STATE: -%s\n", generalReport.c_str());
        if (::strcasecmp(word, CFF::kReportStatus) == 0) {
            if (status->statusCode)
                WritePrinterStatus(*status->statusCode, status->statusType, ppd.get(), manufacturer.c_str());
        } else if (::strcasecmp(word, CFF::kResetAllStatus) == 0) {
            ResetAllStatus(ppd.get(), status->statusType, manufacturer.c_str());
        } else if (file) {
            runCommandFile(file, *status);
        }
    }
    if (file && argc == 7)
        cupsFileClose(file);
    return 0;
}
