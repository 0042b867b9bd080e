/*
 * Checks a narrow and a wide string class and the free routines for comparing, searching and
 * number parsing. Changes to the narrow string are table driven: each row builds a string, applies
 * one operation, and compares text, capacity and result folded into a single line. The remaining
 * tests call the functions directly with edge inputs such as null pointers, start positions past
 * the end and overflowing numbers. The case-sensitivity flag deserves care, because comparisons
 * and searches read its values in opposite ways.
 */
#include "KorvaneFramework/Cmn/TKFString.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace KorvaneFramework;
using namespace KorvaneFramework::KFStringRoutines;

namespace {

// "'text'/capacity/result" of a string after an operation.
std::string state(const TKFString& s, bool result)
{
    // Folding the three values into one text lets a row state its whole outcome as a literal and
    // shows all of them when a row fails.
    std::string text = "'";
    text += s.c_str();
    text += "'/" + std::to_string(s.capacity());
    text += result ? "/true" : "/false";
    return text;
}

// An operation on a string that starts with a given text.
struct StringCase
{
    const char* initial;
    // Operations that return a string and not a bool are followed by empty() in the rows, so
    // "false" there means that the returned string has text.
    std::function<bool(TKFString&)> operation;
    const char* expected;
};

using S = TKFString&;

// Capacity counts the terminating NUL: "abc" has 4 and an empty string without memory has 0. The
// sizes given to reserve, resize and allocBuffer count it as well, so resizing "abcdef" to 3
// leaves "ab", and allocBuffer(4, 'q') gives three fill characters. Rows that pass the string's
// own data back to it check that the source is still readable while the buffer is being replaced.
// A refused assign keeps the old text and capacity.
const StringCase kStringCases[] = {
    // assign: null and empty texts give an empty string without memory
    {"x", [](S s) { return s.assign(nullptr); }, "''/0/true"},
    {"x", [](S s) { return s.assign(""); }, "''/0/true"},
    {"old", [](S s) { return s.assign("abc", 0); }, "''/0/true"},
    {"old", [](S s) { return s.assign(nullptr, 5); }, "'old'/4/false"},
    {"", [](S s) { return s.assign("ab", 5); }, "'ab'/6/true"}, // a NUL among the n characters ends the text
    {"", [](S s) { return s.assign(3, 'z'); }, "'zzz'/4/true"},
    {"", [](S s) { return s.assign(TKFString("abc"), 1); }, "'bc'/3/true"},
    {"old", [](S s) { return s.assign(TKFString("abc"), 4); }, "'old'/4/false"},
    {"abc", [](S s) { return s.assign(s, 0); }, "'abc'/4/true"},
    {"abcdef", [](S s) { return s.assign(s.data() + 2); }, "'cdef'/5/true"},
    {"abc", [](S) { return true; }, "'abc'/4/true"},
    // append
    {"abc", [](S s) { return s.append("de").empty(); }, "'abcde'/6/false"},
    {"abc", [](S s) { return s.append("").empty(); }, "'abc'/4/false"},
    {"", [](S s) { return s.append("de").empty(); }, "'de'/3/false"},
    {"abc", [](S s) { return s.append(s.data() + 1).empty(); }, "'abcbc'/6/false"},
    // reserve and resize
    {"abc", [](S s) { return s.reserve(2, 0); }, "'abc'/4/true"},
    {"abc", [](S s) { return s.reserve(10, 0); }, "'abc'/10/true"},
    {"", [](S s) { return s.reserve(5, 'x'); }, "''/5/true"},
    {"abcdef", [](S s) { return s.resize(3, 0); }, "'ab'/3/true"},
    {"ab", [](S s) { return s.resize(10, 'x'); }, "'ab'/10/true"},
    {"ab", [](S s) { return s.resize(0, 0); }, "''/0/true"},
    {"", [](S s) { return s.resize(4, 'x'); }, "''/4/true"},
    {"", [](S s) { return s.allocBuffer(4, 'q'); }, "'qqq'/4/true"},
    {"a", [](S s) { return s.allocBuffer(0); }, "''/0/false"},
    // copy
    {"abcd", [](S s) { return (s = s.copy(1, 2)).empty(); }, "'bc'/3/false"},
    {"abcd", [](S s) { return (s = s.copy(9, 2)).empty(); }, "''/0/true"},
    {"abcd", [](S s) { return (s = s.copy(2, 100)).empty(); }, "'cd'/4/false"},
};

class StringOperation : public testing::TestWithParam<StringCase>
{ };

} // namespace

TEST_P(StringOperation, GivesTextCapacityAndResult)
{
    TKFString s(GetParam().initial);
    // Runs as its own statement so that the string is described only after the operation has
    // changed it.
    const bool result = GetParam().operation(s);
    EXPECT_EQ(state(s, result), GetParam().expected);
}

// Test names may hold only letters, digits and underscores, so rows are named by index; inserting
// a row renames those after it.
INSTANTIATE_TEST_SUITE_P(TKFString, StringOperation, testing::ValuesIn(kStringCases),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TKFString, ComparesAndOrders)
{
    const TKFString empty;
    const TKFString a("a");
    EXPECT_EQ(empty.compare(0, "", ECaseSensitivity::Zero), ECompareResult::Equal);
    EXPECT_EQ(
        empty.compare(0, static_cast<const char*>(nullptr), ECaseSensitivity::Zero), ECompareResult::Equal);
    EXPECT_EQ(a.compare(0, "", ECaseSensitivity::Zero), ECompareResult::Greater);
    EXPECT_EQ(
        a.compare(0, static_cast<const char*>(nullptr), ECaseSensitivity::Zero), ECompareResult::Greater);
    EXPECT_EQ(empty.compare(0, "a", ECaseSensitivity::Zero), ECompareResult::Less);
    EXPECT_EQ(empty.compare(0, empty, ECaseSensitivity::Zero), ECompareResult::Equal);
    // With Zero the case counts: from position 1 the text is "Abc", and 'A' (65) sorts before 'a'
    // (97). With One the same texts are equal.
    EXPECT_EQ(TKFString("xAbc").compare(1, "abc", ECaseSensitivity::Zero), ECompareResult::Less);
    EXPECT_EQ(TKFString("xAbc").compare(1, "abc", ECaseSensitivity::One), ECompareResult::Equal);
    // A start position past the end compares as an empty text, which is less than "a".
    EXPECT_EQ(a.compare(5, "a", ECaseSensitivity::Zero), ECompareResult::Less);

    // Using the class as a map key depends on its ordering operator; the empty key must be
    // distinct from the others and sort first.
    std::map<TKFString, int> table {{"KF_CMN_USB", 1}, {"KF_CMN_NET", 2}, {"", 0}};
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.at("KF_CMN_NET"), 2);
    EXPECT_STREQ(table.begin()->first.c_str(), "");
}

TEST(TKFString, FindsCharactersNotInASet)
{
    EXPECT_EQ(TKFString("  ab").find_first_not_of(" ", 0, ECaseSensitivity::Zero), 2u);
    EXPECT_EQ(TKFString("   ").find_first_not_of(" ", 0, ECaseSensitivity::Zero), TKFString::npos);
    EXPECT_EQ(TKFString().find_first_not_of(" ", 0, ECaseSensitivity::Zero), TKFString::npos);
    EXPECT_EQ(TKFString("ab").find_first_not_of(" ", 3, ECaseSensitivity::Zero), TKFString::npos);
    // The position is the lower end of the searched range, unlike in std::string, where the
    // backward search starts there. From 0 the last non-blank is at 1; from 2 only the two blanks
    // remain, so nothing is found.
    EXPECT_EQ(TKFString("ab  ").find_last_not_of(" ", 0, ECaseSensitivity::Zero), 1u);
    EXPECT_EQ(TKFString("ab  ").find_last_not_of(" ", 2, ECaseSensitivity::Zero), TKFString::npos);
    // One makes this search respect case, so 'A' is not in the set "a". In compare the same value
    // ignores case.
    EXPECT_EQ(TKFString("aA").find_first_not_of("a", 0, ECaseSensitivity::One), 1u);
}

TEST(TKFString, WideStringKeepsUtf32Text)
{
    TKFWString s(L"\u00e9t\u00e9");
    EXPECT_EQ(s.length(), 3u);
    EXPECT_EQ(s.capacity(), 4u);
    // The copy must own its text, since the original is cleared before the copy is read.
    TKFWString copy = s;
    s.clear();
    EXPECT_STREQ(copy.c_str(), L"\u00e9t\u00e9");
    EXPECT_STREQ(s.c_str(), L"");
}

TEST(KFStringRoutines, ComparesAndSearches)
{
    EXPECT_EQ(CompareCaseSensitive("a", "b"), -1);
    // As a signed char, 0xE9 would be negative and sort before 'a'.
    EXPECT_EQ(CompareCaseSensitive("\xe9", "a"), 1); // bytes compare as unsigned
    EXPECT_EQ(CompareCaseSensitive("abX", "abY", 2), 0);
    EXPECT_EQ(CompareCaseInsensitive("ABC", "abd"), -1);
    EXPECT_EQ(Compare("ABC", "abc", ECaseSensitivity::One), 0);
    EXPECT_EQ(Compare("ABC", "abc", ECaseSensitivity::Zero), -1);

    // In the wide version a null pointer sorts after a text, whichever side it is on.
    EXPECT_EQ(CompareCaseInsensitive(static_cast<const wchar_t*>(nullptr), L"a"), 1);
    EXPECT_EQ(CompareCaseInsensitive(L"a", static_cast<const wchar_t*>(nullptr)), -1);
    EXPECT_EQ(CompareCaseInsensitive(L"ABc", L"abC"), 0);
    EXPECT_EQ(CompareCaseInsensitive(L"ab", L"abc"), -1);
    EXPECT_EQ(CompareCaseInsensitive(L"abX", L"ABY", 2), 0);

    const char* haystack = "Printer Model";
    // One is the exact search here and Zero the one that ignores case, the reverse of Compare
    // above.
    EXPECT_EQ(FindSubstr(haystack, "model", ECaseSensitivity::One), nullptr);
    EXPECT_EQ(FindSubstr(haystack, "model", ECaseSensitivity::Zero), haystack + 8);
    EXPECT_EQ(FindSubstr(haystack, "Model", ECaseSensitivity::One), haystack + 8);
    const wchar_t* wide = L"aab";
    // The first 'a' starts a match that fails on the second character, so the search has to resume
    // at index 1 and not skip what it has already looked at.
    EXPECT_EQ(FindSubstrInsensitive(wide, L"AB"), wide + 1);
    EXPECT_EQ(FindSubstrInsensitive(wide, L""), wide);
    EXPECT_EQ(FindSubstrInsensitive(L"", L"a"), nullptr);
    EXPECT_EQ(FindSubstrInsensitive(wide, L"abc"), nullptr);
}

TEST(KFStringRoutines, ParsesNumbers)
{
    struct Case
    {
        const char* text;
        // Zero means that the text is read up to its NUL; any other value is the exact number of
        // characters that must be digits, with a leading minus allowed for signed parsing.
        uint32_t length;
        uint32_t base;
        uint32_t unsignedValue;
        int32_t signedValue;
    };
    // A failure gives 0, which cannot be told from a parsed zero. Negative texts fail for the
    // unsigned parser, and values above 2147483647 fail for the signed one. In base 8, "19" gives
    // 1 * 8 + 9 = 17. "1FFFFFFF0" wraps to FFFFFFF0, which is larger than the 1FFFFFFF before the
    // last digit, so testing whether the value shrank would miss that overflow.
    const Case cases[] = {
        {"1A", 2, 16, 26, 26},
        {"1a", 2, 16, 0, 0},        // lower case is no digit
        {"FFFFFFFF0", 0, 16, 0, 0}, // overflow
        {"1FFFFFFF0", 0, 16, 0, 0}, // overflow that wraps to a larger value
        {"FFFFFFFF", 0, 16, 0xFFFFFFFF, 0},
        {"12", 0, 17, 0, 0}, // base out of range
        {"12", 0, 0, 0, 0},
        {"19", 0, 8, 17, 17}, // a digit is worth its place whatever the base
        {"-12", 3, 10, 0, -12},
        {"-12", 0, 10, 0, -12},
        {"-2147483648", 0, 10, 0, INT32_MIN},
        {"2147483648", 0, 10, 2147483648u, 0},
        {"1234", 2, 10, 12, 12}, // only length characters
        {"12", 5, 10, 0, 0},     // the NUL within length is no digit
        {"", 0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToUInt32(c.text, c.length, c.base), c.unsignedValue);
        EXPECT_EQ(StrToSInt32(c.text, c.length, c.base), c.signedValue);
    }
    EXPECT_EQ(StrToUInt32(static_cast<const char*>(nullptr), 0, 10), 0u);
    // 7 * 16 + 15 = 127, negated; the wide version takes the sign and upper-case hex digits too.
    EXPECT_EQ(StrToSInt32(L"-7F", 0, 16), -127);
    // A digit of another script is not accepted, although Unicode classes it as a decimal digit.
    EXPECT_EQ(StrToUInt32(L"\u0661", 0, 10), 0u);
}
