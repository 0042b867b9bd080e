/*
 * Turns device text and numbers into values the readers and forms can use, and puts paper trays in
 * display order. Both number parsers let numberStart skip blanks and sign, delimit the digits
 * themselves and pass that range to std::from_chars, which ignores the locale.
 */
#include "model/TMXUtilityMethods.h"

#include "model/TMXConstants.h"
#include "model/TMXPaperInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Past the blanks and the sign; negative tells whether the sign was "-".
const char* numberStart(const char* text, bool& negative)
{
    negative = false;
    // Null reads as empty text, so both parsers return 0 for it.
    if (!text)
        return "";
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    return text;
}

} // namespace

int TMXUtilityMethods::integerValue(const char* text)
{
    bool negative = false;
    const char* start = numberStart(text, negative);
    const char* end = start;
    while (*end >= '0' && *end <= '9')
        ++end;
    // Without digits the range is empty and from_chars leaves this 0 untouched.
    long long value = 0;
    if (std::from_chars(start, end, value).ec == std::errc::result_out_of_range)
        value = std::numeric_limits<long long>::max();
    // The maximum marks an overflow and maps to the minimum, so "-99999999999999999999" ends at
    // the lowest int after the clamp.
    if (negative)
        value = value == std::numeric_limits<long long>::max() ? std::numeric_limits<long long>::min()
                                                               : -value;
    return int(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float TMXUtilityMethods::decimalValue(const char* text)
{
    bool negative = false;
    const char* start = numberStart(text, negative);
    const char* end = start;
    // Stopping at other characters keeps exponents out: "1e5" gives 1. In "1.2.3" from_chars
    // itself stops at the second point, giving 1.2.
    while ((*end >= '0' && *end <= '9') || *end == '.')
        ++end;
    float value = 0.0f;
    const std::from_chars_result result = std::from_chars(start, end, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range)
        value = std::numeric_limits<float>::max();
    else if (result.ec != std::errc())
        value = 0.0f;
    return negative ? -value : value;
}

int TMXUtilityMethods::convertFloatToInt(float value, int floatMultiplier)
{
    // With 2.35 and 100 the guard is 0.001, so 2.351 scales to about 235.1 and truncates to 235.
    // Working on the absolute value makes -2.35 give -235 likewise.
    const double guarded = std::fabs(static_cast<double>(value)) + 1.0 / (floatMultiplier * 10.0);
    float scaled = static_cast<float>(guarded) * static_cast<float>(floatMultiplier);
    if (value < 0)
        scaled = -scaled;
    // Out-of-range values would be undefined behaviour on conversion.
    if (!(std::fabs(scaled) < 2147483648.0f))
        return scaled < 0 ? INT32_MIN : INT32_MAX;
    // The negated range check above also catches not-a-number, which ends as INT32_MAX. The cast
    // drops the fraction: 2.358 times 100 gives 235, not 236.
    return static_cast<int>(scaled);
}

QStringList TMXUtilityMethods::parsePSFontFormBytes(const QByteArray& bytes)
{
    static const QString marker = QStringLiteral(" TYPE=FILE ");
    QStringList names;
    const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // Starts at 1 to pass over the echoed command. A line "a.ps TYPE=FILE SIZE=9" yields "a.ps".
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype at = lines[i].indexOf(marker);
        if (at >= 0)
            names.append(lines[i].left(at));
    }
    return names;
}

QList<std::shared_ptr<TMXPaperInfo>>& TMXUtilityMethods::reorderPaperArray(
    QList<std::shared_ptr<TMXPaperInfo>>& papers)
{
    for (qsizetype i = 0; i < papers.size(); ++i) {
        if (papers[i] && (papers[i]->input() == TMX::kMPTray || papers[i]->input() == TMX::kManualFeeder)) {
            // Trays MP, 1, 2 become 1, 2, MP. The loop must end here, because the moved tray would
            // be met again at the end of the list.
            papers.append(papers.takeAt(i));
            break;
        }
    }
    return papers;
}
