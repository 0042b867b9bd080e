/*
 * Pins down the printf-style formatting family: output to a bounded buffer, an unbounded buffer, a
 * growing string and a stdio stream, in narrow and wide characters. A table of cases runs through
 * one parameterized test that checks both the text and the returned count. The separate tests
 * cover truncation, long fixed-point precisions, the wide engine and streams. Tests that convert
 * between wide and multibyte text switch LC_CTYPE to UTF-8 first and set it to "C" afterwards,
 * since the locale is process-wide.
 */
#include "KorvaneFramework/Cmn/KFPrintf.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

using namespace KorvaneFramework;
using namespace KorvaneFramework::KFStringRoutines;

namespace {

using Format = std::function<int(char*, size_t)>;

// One formatting call and the text it must give. The calls differ in argument types, so each is
// wrapped in a function that takes just the buffer and its size.
struct FormatCase
{
    Format format;
    std::string expected;
};

// The expected text comes first so that the format and its arguments can travel together in
// __VA_ARGS__. The lambda captures nothing, so the arguments must be constants or globals such as
// kNull.
#define KF_CASE(expected, ...)                                                                              \
    {                                                                                                       \
        [](char* b, size_t n) { return Snprintf(b, n, __VA_ARGS__); }, expected                             \
    }

// Gives the null argument the type of a narrow string instead of that of a bare nullptr.
const char* const kNull = nullptr;

// Several results differ from the C library. Zero padding goes in front of the sign (-42 under
// %05d is 00-42) and, with '-', to the right (42 becomes 42000). '+' adds no sign to zero, and '#'
// prefixes even zero. A precision rounds 0.96 to 1.0 under %.1f, yet %.0f cuts 2.9 to 2. A null
// text prints (null) under %s but nothing under %ts or %ls.
const FormatCase kCases[] = {
    KF_CASE("   42", "%5d", 42),
    KF_CASE("42   |", "%-5d|", 42),
    KF_CASE("00042", "%05d", 42),
    KF_CASE("42000", "%-05d", 42),
    KF_CASE("00-42", "%05d", -42), // the sign is part of the padded text
    KF_CASE("+7", "%+d", 7),
    KF_CASE("0", "%+d", 0),
    KF_CASE("-2147483648", "%d", INT32_MIN),
    KF_CASE("-5", "%i", -5),
    KF_CASE("4294967295", "%u", -1),
    KF_CASE("7", "%+u", 7),
    KF_CASE("42", "%ld", 42), // integers are 32 bits whatever the modifier
    KF_CASE("0xff", "%#x", 255),
    KF_CASE("0X0", "%#X", 0),
    KF_CASE("0", "%x", 0),
    KF_CASE("000a", "%04x", 10),
    KF_CASE("FFFFFFFF", "%X", -1),
    KF_CASE("10", "%o", 8),
    KF_CASE("010", "%#o", 8),
    KF_CASE("00", "%#O", 0),
    KF_CASE("(null)", "%s", kNull),
    KF_CASE("", "%ts", kNull),
    KF_CASE("[]", "[%3ts]", kNull),
    KF_CASE(" ab", "%3s", "ab"),
    KF_CASE("abc", "%.1s", "abc"), // precision never shortens a text
    KF_CASE("ab |", "%-3ts|", "ab"),
    KF_CASE("x", "%c", 'x'),
    KF_CASE("  x", "%3c", 'x'),
    KF_CASE("", "%c", 0),
    KF_CASE("3.14", "%.2f", 3.14159),
    KF_CASE("1.0", "%.1f", 0.96),
    KF_CASE("2", "%.0f", 2.9),
    KF_CASE("1.5", "%f", 1.5),
    KF_CASE("-0.25", "%f", -0.25),
    KF_CASE("0.1", "%f", 0.1),
    KF_CASE("+2.50", "%+.2f", 2.5),
    KF_CASE("10.00", "%.2f", 9.999),
    KF_CASE("0", "%f", 0.0),
    KF_CASE("0", "%f", -0.0), // minus zero is not negative
    KF_CASE("+0", "%+f", -0.0),
    KF_CASE("0.00", "%.2f", -0.0),
    KF_CASE(" 1.5", "%4f", 1.5),
    KF_CASE("-inf", "%f", -1.0 / 0.0),
    KF_CASE("12345678901.5", "%f", 12345678901.5),
    KF_CASE("%", "%%"),
    KF_CASE("100", "100%"), // a final "%" is dropped
    KF_CASE("%5k", "%5k"),
    KF_CASE("%%k", "%k"),
    KF_CASE("a%5", "a%5"),
    KF_CASE("%5z", "%-5z"), // only the character before the conversion place comes back
    KF_CASE("%l", "%l"),
    KF_CASE("udp6:[::1]", "udp6:[%ts]", "::1"),
    KF_CASE("10.0.0.1", "%u.%u.%u.%u", 10, 0, 0, 1),
    KF_CASE("\xc3\xa9", "%ls", L"\u00e9"),
    KF_CASE("", "%ls", static_cast<const wchar_t*>(nullptr)),
    KF_CASE("\xc3\xa9", "%lc", L'\u00e9'),
};

class SnprintfCase : public testing::TestWithParam<FormatCase>
{ };

} // namespace

TEST_P(SnprintfCase, FormatsLikeTheFramework)
{
    // The %ls and %lc cases encode through this locale. setlocale returns null when the locale is
    // not available.
    const char* old = std::setlocale(LC_CTYPE, "C.UTF-8");
    ASSERT_NE(old, nullptr);
    char buffer[128];
    // Filler that makes a missing terminator show up as extra Z characters.
    std::memset(buffer, 'Z', sizeof buffer);
    const int count = GetParam().format(buffer, sizeof buffer);
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(std::string(buffer), GetParam().expected);
    EXPECT_EQ(count, int(GetParam().expected.size()));
}

// Cases are named by index because test names may not hold the punctuation found in the formats.
INSTANTIATE_TEST_SUITE_P(KFPrintf, SnprintfCase, testing::ValuesIn(kCases),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(KFPrintf, BoundedOutputStoresWhatFitsAndCountsIt)
{
    char buffer[8] = "zzzzzzz";
    // The count is of characters stored, not of those needed: size 4 holds three and the
    // terminator, where C's snprintf would return 6.
    EXPECT_EQ(Snprintf(buffer, 4, "%s", "abcdef"), 3);
    EXPECT_STREQ(buffer, "abc");
    // Size 0 writes nothing, not even a terminator, so the earlier "abc" survives. Size 1 has room
    // for the terminator alone.
    EXPECT_EQ(Snprintf(buffer, 0, "%s", "abcdef"), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(Snprintf(buffer, 1, "%s", "abcdef"), 0);
    EXPECT_STREQ(buffer, "");
    // The full text is nine spaces and a 1; the first four spaces fit.
    EXPECT_EQ(Snprintf(buffer, 5, "%10d", 1), 4);
    EXPECT_STREQ(buffer, "    ");

    char unbounded[32];
    EXPECT_EQ(Sprintf(unbounded, "%s-%d", "id", 7), 4);
    EXPECT_STREQ(unbounded, "id-7");

    TKFString grown("old");
    const std::string longText(5000, 'q');
    // The string grows to hold 5000 characters and two brackets, and its old contents are
    // replaced.
    EXPECT_EQ(Sprintf(grown, "<%s>", longText.c_str()), 5002);
    EXPECT_EQ(std::string(grown.c_str()), "<" + longText + ">");
    EXPECT_EQ(Sprintf(grown, ""), 0);
    EXPECT_STREQ(grown.c_str(), "");
}

TEST(KFPrintf, FixedPointWritesEveryDigitOfAPrecisionBeyondTheDefaultText)
{
    // Without a precision the text stops at 83 characters; a precision is written in full.
    struct Case
    {
        const char* format;
        double value;
        std::string expected;
    };
    const auto zeros = [](size_t n) { return std::string(n, '0'); };
    // The precisions 80 to 82 straddle the 83-character limit, since "0." and 81 digits make 83.
    // In the padded cases 0.5 with 90 digits takes 92 characters, so width 95 adds three; the
    // minus sign leaves room for two zeros, written before it.
    const Case cases[] = {
        {"%.80f", 0.5, "0.5" + zeros(79)},
        {"%.81f", 0.5, "0.5" + zeros(80)},
        {"%.82f", 0.5, "0.5" + zeros(81)},
        {"%.90f", 0.5, "0.5" + zeros(89)},
        {"%+.84f", -2.25, "-2.25" + zeros(82)},
        {"%.85f", 9.9375, "9.9375" + zeros(81)},
        {"%.3f", 9.9996, "10.000"},
        {"%95.90f|", 0.5, "   0.5" + zeros(89) + "|"},
        {"%-95.90f|", 0.5, "0.5" + zeros(89) + "   |"},
        {"%095.90f", -0.5, "00-0.5" + zeros(89)},
    };
    for (const Case& c : cases) {
        char buffer[256];
        const int count = Snprintf(buffer, sizeof buffer, c.format, c.value);
        EXPECT_EQ(std::string(buffer), c.expected) << c.format;
        EXPECT_EQ(count, int(c.expected.size())) << c.format;
    }

    char buffer[256];
    // The first non-zero digit of 1e-100 is its 100th decimal, past the 81 that fit after "0.".
    EXPECT_EQ(Snprintf(buffer, sizeof buffer, "%f", 1e-100), 83);
    EXPECT_EQ(std::string(buffer), "0." + zeros(81));
    ASSERT_EQ(Snprintf(buffer, sizeof buffer, "%.120f", 1.0 / 3), 122);
    EXPECT_EQ(std::string(buffer).substr(0, 12), "0.3333333333");
    EXPECT_EQ(std::string(buffer).find_first_not_of("0123456789", 2), std::string::npos);
    // The smallest double has the longest fraction a double can have; past it come zeros.
    std::string tiny(2100, 'Z');
    // The first non-zero digit is the 324th decimal, hence 323 zeros and then a 4. The count is
    // "0." plus 2000 digits.
    ASSERT_EQ(Sprintf(tiny.data(), "%.2000f", 4.9406564584124654e-324), 2002);
    // Writing through data() does not change the string's size, so the filler is cut off here.
    tiny.resize(2002);
    EXPECT_EQ(tiny.substr(0, 326), "0." + zeros(323) + "4");
    EXPECT_EQ(tiny.find_first_not_of("0123456789", 2), std::string::npos);
    EXPECT_EQ(tiny.substr(1100), zeros(902));

    // The caller's buffer bounds a long precision like any other text.
    char small[20];
    EXPECT_EQ(Snprintf(small, sizeof small, "%.90f", 0.5), 19);
    EXPECT_EQ(std::string(small), "0.5" + zeros(16));

    std::string unbounded(2100, 'Z');
    EXPECT_EQ(Sprintf(unbounded.data(), "%.2000f|", 0.5), 2003);
    // One character more than the count is compared, to take in the terminator.
    EXPECT_EQ(unbounded.substr(0, 2004), "0.5" + zeros(1999) + "|" + std::string(1, '\0'));
}

TEST(KFPrintf, WideEngineFormatsWideAndNarrowArguments)
{
    const char* old = std::setlocale(LC_CTYPE, "C.UTF-8");
    ASSERT_NE(old, nullptr);
    wchar_t buffer[64];
    // The count is in wide characters. Unlike the narrow engine, this one prints (null) for a null
    // %ls.
    EXPECT_EQ(Snprintf(buffer, 64, L"%s|%ts|%ls|%ls|%5d|%c|%lc", "\xc3\xa9", "ab", L"w",
                  static_cast<const wchar_t*>(nullptr), -3, 'n', L'\u20ac'),
        23);
    EXPECT_STREQ(buffer, L"\u00e9|ab|w|(null)|   -3|n|\u20ac");
    EXPECT_EQ(Snprintf(buffer, 3, L"%s", "abc"), 2);
    EXPECT_STREQ(buffer, L"ab");
    std::setlocale(LC_CTYPE, "C");
}

TEST(KFPrintf, StreamOutputCountsWhatWasWritten)
{
    char* text = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&text, &size);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(Fprintf(stream, "%s=%#x;", "id", 26), 8);
    // The memory stream's text and size are settled by closing it, and the caller frees the text.
    std::fclose(stream);
    EXPECT_EQ(std::string(text, size), "id=0x1a;");
    std::free(text);

    // Wide output on a stream that already took narrow output (and narrow output after it) arrives in the
    // locale's multibyte form.
    const char* old = std::setlocale(LC_CTYPE, "C.UTF-8");
    ASSERT_NE(old, nullptr);
    stream = open_memstream(&text, &size);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(Fprintf(stream, "a;"), 2);
    // Four wide characters are counted, although the accented letter takes two bytes in the
    // stream.
    EXPECT_EQ(Fprintf(stream, L"%ls=%d;", L"\u00e9", 5), 4);
    EXPECT_EQ(Fprintf(stream, "b"), 1);
    std::fclose(stream);
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(std::string(text, size), "a;\xc3\xa9=5;b");
    std::free(text);

    std::FILE* readOnly = std::fopen("/dev/null", "r");
    ASSERT_NE(readOnly, nullptr);
    // A stream that refuses writes gives 0, not the negative value of C's fprintf.
    EXPECT_EQ(Fprintf(readOnly, "lost"), 0);
    std::fclose(readOnly);
}
