#include "filter/FilterCommands.h"

#include "filter/CFFConstants.h"
#include "filter/CFFStatus.h"

#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"
#include "platform/core/CupsHandles.h"
#include "platform/core/ProgramCommandLine.h"
#include "platform/core/PropertyList.h"

#include <QVariantMap>

#include <cups/backend.h>
#include <cups/cups.h>
#include <cups/file.h>
#include <cups/ppd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <strings.h>

// The PPD calls are deprecated in the CUPS client library, and the only way to read a queue's PPD keywords.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

QByteArray lineText(const QString& text)
{
    QString clean = text;
    for (QChar& c : clean) {
        // C0, DEL and C1 controls, and the Unicode line and paragraph separators.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return clean.toUtf8();
}

namespace {

QByteArray lineText(const char* text)
{
    return lineText(QString::fromUtf8(text ? text : ""));
}

int markerLevel(const QVariant& level)
{
    const int percent = level.toInt();
    return percent >= CFF::kLowestMarkerLevel && percent <= CFF::kHighestMarkerLevel
        ? percent
        : CFF::kUnknownMarkerLevel;
}

// One line of the command file, as the scheduler's configuration reader splits it, but whatever its length.
struct CommandLine
{
    // The first word; empty for a blank line or a comment.
    QByteArray directive;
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
    QByteArray line;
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
    for (qsizetype hash = line.indexOf('#'); hash >= 0; hash = line.indexOf('#', hash)) {
        if (hash > 0 && line[hash - 1] == '\\') {
            line.remove(hash - 1, 1);
            continue;
        }
        line.truncate(hash);
        break;
    }
    qsizetype start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    qsizetype end = start;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    result.directive = line.mid(start, end - start);
    return result;
}

// The warning-status list that the PPD names; empty when it names none or the file cannot be read.
QVariantMap warningStatusList(ppd_file_t* ppd)
{
    ppd_attr_t* path = ppd ? ppdFindAttr(ppd, CFF::kWarningStatusPathKeyword, nullptr) : nullptr;
    if (!path || !path->value)
        return {};
    return PropertyList::readDictionary(QString::fromUtf8(path->value));
}

// The reason keywords that the PPD declares.
QList<QByteArray> declaredReasons(ppd_file_t* ppd)
{
    QList<QByteArray> reasons;
    if (!ppd)
        return reasons;
    for (ppd_attr_t* attribute = ppdFindAttr(ppd, CFF::kIPPReasonKeyword, nullptr); attribute;
         attribute = ppdFindNextAttr(ppd, CFF::kIPPReasonKeyword, nullptr))
        reasons.append(QByteArray(attribute->spec));
    return reasons;
}

void writeClearLines(ppd_file_t* ppd, const QVariantMap& list)
{
    for (auto entry = list.cbegin(); entry != list.cend(); ++entry) {
        const QByteArray reason = lineText(entry.key());
        std::fprintf(stderr, "STATE: -%s-warning\n", reason.constData());
        std::fprintf(stderr, "STATE: -%s-error\n", reason.constData());
    }
    for (const QByteArray& reason : declaredReasons(ppd))
        std::fprintf(stderr, "STATE: -%s\n", lineText(reason.constData()).constData());
}

QString localized(const char* key)
{
    const QString text = QString::fromUtf8(key);
    return BundleStrings::localizedStringForKey(Bundle::main(), text, text);
}

// The first "Manufacturer" value; a missing, empty or oversized one gives the maker's name.
QByteArray manufacturerOf(ppd_file_t* ppd)
{
    ppd_attr_t* attribute = ppd ? ppdFindAttr(ppd, CFF::kManufacturerKeyword, nullptr) : nullptr;
    if (!attribute || !attribute->value || !*attribute->value
        || std::strlen(attribute->value) >= CFF::kManufacturerBufferSize)
        return CFF::kDefaultManufacturer;
    return attribute->value;
}

// Each directive of the command file: the date line and the levels for "ReportLevels", a message for any
// other one.
void runCommandFile(cups_file_t* file, const QVariantMap& status)
{
    while (const std::optional<CommandLine> line = nextCommandLine(file)) {
        if (line->directive.isEmpty())
            continue;
        if (!line->tooLong && line->directive.compare(CFF::kReportLevels, Qt::CaseInsensitive) == 0) {
            ServiceDate();
            std::fflush(stdout);
            if (status.contains(CFF::kTonerLevelKey))
                WriteTonerLevel(status.value(CFF::kTonerLevelKey).toList());
        } else {
            LogMessage(
                "ERROR", localized("Unknown printer command \"%s\"!"), {QString::fromUtf8(line->directive)});
        }
    }
}

} // namespace

void WriteTonerLevel(const QVariantList& levels)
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

void WritePrinterStatus(const QString& code, int type, ppd_file_t* ppd, const char* manufacturer)
{
    const QVariantMap list = warningStatusList(ppd);
    const QByteArray maker = lineText(manufacturer);
    enum class Match { None, List, PPDReason } match = Match::None;
    QString listReason;
    if (!code.isEmpty()) {
        for (auto outer = list.cbegin(); outer != list.cend() && match == Match::None; ++outer) {
            const QVariantMap inner = outer.value().toMap();
            const auto hit = inner.constFind(code);
            if (hit != inner.cend()) {
                listReason = hit.value().toString();
                match = Match::List;
            }
        }
        if (match == Match::None) {
            for (const QByteArray& reason : declaredReasons(ppd)) {
                if (QString::fromUtf8(reason).contains(code, Qt::CaseInsensitive)) {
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
        std::fprintf(stderr, "STATE: +%s-%s\n", lineText(listReason).constData(), kind);
        break;
    case Match::PPDReason:
        std::fprintf(stderr, "STATE: +com.%s.%s-%s\n", maker.constData(), lineText(code).constData(), kind);
        break;
    case Match::None:
        std::fprintf(stderr, "STATE: +com.%s.General-%s\n", maker.constData(), kind);
        break;
    }
}

void ResetAllStatus(ppd_file_t* ppd, int type, const char* manufacturer)
{
    writeClearLines(ppd, warningStatusList(ppd));
    if (type != CFF::kNoCondition)
        std::fprintf(stderr, "STATE: +com.%s.General-report\n", lineText(manufacturer).constData());
}

void ServiceDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm date {};
    ::localtime_r(&now, &date);
    std::fprintf(stdout, "@PJL DEFAULT SERVICEDATE=%4d%02d%02d\r\n", date.tm_year + 1900, date.tm_mon + 1,
        date.tm_mday);
}

void LogMessage(const char* level, const QString& format, const QStringList& arguments)
{
    QString text;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size()) {
            if (format[i + 1] == QLatin1Char('s')) {
                text += next < arguments.size() ? arguments[next++] : QString();
                ++i;
                continue;
            }
            if (format[i + 1] == QLatin1Char('%')) {
                text += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        text += format[i];
    }
    const QByteArray utf8 = lineText(text);
    if (size_t(utf8.size()) >= CFF::kMessageBufferSize)
        return;
    std::fprintf(stderr, "%s: %s\n", lineText(level).constData(), utf8.constData());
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
        std::printf("%s\n", qUtf8Printable(ProgramCommandLine::versionLine(QStringLiteral("trellick"))));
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
    const QByteArray manufacturer = manufacturerOf(ppd.get());

    // A command file that cannot be opened ends the run before the device is asked.
    const char* word = argv[1];
    cups_file_t* file = nullptr;
    if (::strcasecmp(word, CFF::kReportStatus) != 0 && ::strcasecmp(word, CFF::kResetAllStatus) != 0
        && ::strcasecmp(word, CFF::kUpdatePPD) != 0) {
        file = argc == 7 ? cupsFileOpen(argv[6], "r") : cupsFileStdin();
        if (!file) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            LogMessage(CFF::kErrorLevel, localized("Unable to open command file: %s"), {reason});
            return 1;
        }
    }

    // The device is asked first, whatever the command.
    CFFStatus reader;
    const std::optional<QVariantMap> status = reader.getDeviceStatusInfoWithURI(cupsBackendDeviceURI(argv));
    if (!status) {
        std::fprintf(
            stderr, "STATE: +com.%s.General-report\n", lineText(manufacturer.constData()).constData());
    } else {
        const int type = status->value(CFF::kStatusTypeKey).toInt();
        if (::strcasecmp(word, CFF::kReportStatus) == 0) {
            if (status->contains(CFF::kStatusCodeKey))
                WritePrinterStatus(
                    status->value(CFF::kStatusCodeKey).toString(), type, ppd.get(), manufacturer.constData());
        } else if (::strcasecmp(word, CFF::kResetAllStatus) == 0) {
            ResetAllStatus(ppd.get(), type, manufacturer.constData());
        } else if (file) {
            runCommandFile(file, *status);
        }
    }
    if (file && argc == 7)
        cupsFileClose(file);
    return 0;
}
