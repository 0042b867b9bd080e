/*
 * Checks the Unicode converters, the string conversions built for UTF-8 and for the current
 * locale, and the packing of dial strings into half-byte digits. The converters take their source
 * and target pointers by reference and advance them, so the tests judge the output and the
 * stopping place by where the pointers end up. Strict and lenient modes differ in how illegal
 * values are treated. Locale tests run inside a scope object that restores the earlier locale.
 */
#include "KorvaneFramework/Cmn/KFStringConversion.h"
#include "KorvaneFramework/Cmn/KFUnicode.h"
#include "KorvaneFramework/Cmn/SBCD.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

using namespace KorvaneFramework;
using namespace KorvaneFramework::KFStringConversion;
using namespace KorvaneFramework::Unicode;
using KorvaneFramework::Common::SBCD;

namespace {

// Sets a locale for one test and puts the old one back.
class LocaleScope
{
public:
    // A null name queries the locale without changing it. The answer is copied at once, because a
    // later setlocale call may overwrite the returned text.
    explicit LocaleScope(const char* name) : m_old(std::setlocale(LC_ALL, nullptr))
    {
        // An unknown locale gives null, which makes ok() false and leaves the current locale in
        // force.
        m_ok = std::setlocale(LC_ALL, name);
    }
    ~LocaleScope() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

// Decodes the bytes into at most room characters. The converter advances target, so its distance
// from the start is the number written, and whatever was decoded before an error is still
// returned.
std::vector<uint32_t> toUtf32(const std::string& bytes, EConversionResult::E& result, size_t room = 64,
    EConversionFlags::E flags = EConversionFlags::StrictConversion)
{
    std::vector<UTF32> out(room);
    const auto* source = reinterpret_cast<const UTF8*>(bytes.data());
    UTF32* target = out.data();
    result = ConvertUTF8toUTF32(source, source + bytes.size(), target, target + room, flags);
    out.resize(size_t(target - out.data()));
    return out;
}

} // namespace

TEST(KFUnicode, DecodesUtf8StrictlyWithResultCodes)
{
    using R = EConversionResult::E;
    struct Case
    {
        std::string bytes;
        R result;
        std::vector<uint32_t> decoded;
    };
    // A sequence that ends too early but is legal so far counts as exhausted, so more input could
    // complete it. A wrong byte is illegal even when the sequence is also short: E2 82 is
    // exhausted, E2 41 is illegal. Characters decoded before the problem are kept.
    const Case cases[] = {
        {"a\xc3\xa9", R::ConversionOK, {'a', 0xE9}},
        {"\xe2\x82\xac", R::ConversionOK, {0x20AC}},
        {"\xf0\x9f\x98\x80", R::ConversionOK, {0x1F600}},
        {"\xf4\x8f\xbf\xbf", R::ConversionOK, {0x10FFFF}},
        {"a\xc3", R::SourceExhausted, {'a'}}, // cut inside a character
        {"\xe2\x82", R::SourceExhausted, {}},
        {"\xc3\x41", R::SourceIllegal, {}},         // bad continuation byte
        {"\xe2\x41", R::SourceIllegal, {}},         // bad byte seen before the end
        {"\xc0\xaf", R::SourceIllegal, {}},         // overlong
        {"\xe0\x80\xaf", R::SourceIllegal, {}},     // overlong
        {"\xed\xa0\x80", R::SourceIllegal, {}},     // surrogate
        {"\xf4\x90\x80\x80", R::SourceIllegal, {}}, // above U+10FFFF
        {"\xf5\x80\x80\x80", R::SourceIllegal, {}},
        {"ok\x80", R::SourceIllegal, {'o', 'k'}}, // stray continuation byte
        {"\xff", R::SourceIllegal, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EConversionResult::E result;
        EXPECT_EQ(toUtf32(c.bytes, result), c.decoded);
        EXPECT_EQ(result, c.result);
    }

    EConversionResult::E result;
    // Three characters for two places: the first two are delivered and the third is reported as
    // not fitting.
    EXPECT_EQ(toUtf32("ab\xc3\xa9", result, 2), (std::vector<uint32_t> {'a', 'b'}));
    EXPECT_EQ(result, EConversionResult::TargetExhausted);
}

TEST(KFUnicode, ConvertsBetweenAllThreeForms)
{
    // One character for each UTF-8 length from one to four bytes. In UTF-16 the first three take
    // one unit and the last takes two, which makes five.
    const UTF32 text[] = {'A', 0xE9, 0x20AC, 0x1F600};
    UTF16 utf16[8];
    const UTF32* source32 = text;
    UTF16* target16 = utf16;
    ASSERT_EQ(
        ConvertUTF32toUTF16(source32, text + 4, target16, utf16 + 8, EConversionFlags::StrictConversion),
        EConversionResult::ConversionOK);
    ASSERT_EQ(target16 - utf16, 5);
    // 0x1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00.
    EXPECT_EQ(utf16[3], 0xD83D);
    EXPECT_EQ(utf16[4], 0xDE00);

    UTF8 utf8[16];
    // The target pointer of one step marks the end of the source in the next, while the start
    // needs a fresh pointer because the converter moves it.
    const UTF16* source16 = utf16;
    UTF8* target8 = utf8;
    ASSERT_EQ(ConvertUTF16toUTF8(source16, target16, target8, utf8 + 16, EConversionFlags::StrictConversion),
        EConversionResult::ConversionOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(utf8), size_t(target8 - utf8)),
        "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");

    UTF16 back16[8];
    const UTF8* source8 = utf8;
    target16 = back16;
    ASSERT_EQ(ConvertUTF8toUTF16(source8, target8, target16, back16 + 8, EConversionFlags::StrictConversion),
        EConversionResult::ConversionOK);
    UTF32 back32[8];
    const UTF16* again16 = back16;
    UTF32* target32 = back32;
    ASSERT_EQ(
        ConvertUTF16toUTF32(again16, target16, target32, back32 + 8, EConversionFlags::StrictConversion),
        EConversionResult::ConversionOK);
    EXPECT_EQ(std::vector<UTF32>(back32, target32), std::vector<UTF32>(text, text + 4));

    // A character that does not fit leaves the source on it.
    source32 = text + 3;
    target16 = utf16;
    // The character needs a pair of units and there is room for one; half a pair is not
    // acceptable.
    EXPECT_EQ(
        ConvertUTF32toUTF16(source32, text + 4, target16, utf16 + 1, EConversionFlags::StrictConversion),
        EConversionResult::TargetExhausted);
    EXPECT_EQ(source32, text + 3);
}

TEST(KFUnicode, LenientModeReplacesIllegalValuesOnly)
{
    const UTF16 lone[] = {'a', 0xDC00, 'b'};
    UTF32 out[4];
    const UTF16* source = lone;
    UTF32* target = out;
    EXPECT_EQ(ConvertUTF16toUTF32(source, lone + 3, target, out + 4, EConversionFlags::StrictConversion),
        EConversionResult::SourceIllegal);
    // A strict failure leaves the source on the offending unit, so the caller can tell where it
    // lies.
    EXPECT_EQ(source, lone + 1);
    source = lone;
    target = out;
    EXPECT_EQ(ConvertUTF16toUTF32(source, lone + 3, target, out + 4, EConversionFlags::LenientConversion),
        EConversionResult::ConversionOK);
    EXPECT_EQ(std::vector<UTF32>(out, target), (std::vector<UTF32> {'a', 0xFFFD, 'b'}));

    // A high surrogate at the very end may still get its partner from later input, so even lenient
    // mode reports exhaustion instead of replacing it.
    const UTF16 highAtEnd[] = {'a', 0xD800};
    source = highAtEnd;
    target = out;
    EXPECT_EQ(
        ConvertUTF16toUTF32(source, highAtEnd + 2, target, out + 4, EConversionFlags::LenientConversion),
        EConversionResult::SourceExhausted);

    // One above the highest code point, 0x10FFFF. Lenient mode writes U+FFFD instead, which is EF
    // BF BD in UTF-8.
    const UTF32 tooLarge[] = {0x110000};
    const UTF32* source32 = tooLarge;
    UTF8 bytes[4];
    UTF8* target8 = bytes;
    EXPECT_EQ(
        ConvertUTF32toUTF8(source32, tooLarge + 1, target8, bytes + 4, EConversionFlags::StrictConversion),
        EConversionResult::SourceIllegal);
    source32 = tooLarge;
    EXPECT_EQ(
        ConvertUTF32toUTF8(source32, tooLarge + 1, target8, bytes + 4, EConversionFlags::LenientConversion),
        EConversionResult::ConversionOK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size_t(target8 - bytes)), "\xef\xbf\xbd");

    EConversionResult::E result;
    // Lenient mode does not extend to malformed UTF-8 input: an encoded surrogate is still
    // refused.
    toUtf32("\xed\xa0\x80", result, 4, EConversionFlags::LenientConversion);
    EXPECT_EQ(result, EConversionResult::SourceIllegal);
}

TEST(KFUnicode, TellsLegalSequences)
{
    // The first byte, E2, announces three bytes, so two are not enough, and an empty range is not
    // a legal sequence.
    const UTF8 euro[] = {0xE2, 0x82, 0xAC};
    EXPECT_TRUE(isLegalUTF8(euro, 3));
    EXPECT_FALSE(isLegalUTF8(euro, 2));
    EXPECT_TRUE(isLegalUTF8Sequence(euro, euro + 3));
    EXPECT_FALSE(isLegalUTF8Sequence(euro, euro + 2));
    EXPECT_FALSE(isLegalUTF8Sequence(euro, euro));
}

TEST(KFStringConversion, ConvertsUtf8AndWideStrings)
{
    TKFWString wide;
    EXPECT_TRUE(Utf82WString(wide, "\xc3\xa9", 2));
    EXPECT_STREQ(wide.c_str(), L"\u00e9");
    // A failed conversion empties the string and gives up its storage, so no earlier text can be
    // taken for the result.
    EXPECT_FALSE(Utf82WString(wide, "\xc3", 1));
    EXPECT_TRUE(wide.empty());
    EXPECT_EQ(wide.capacity(), 0u);

    TKFWString held(L"wxyz");
    EXPECT_TRUE(Utf82WString(held, "ab"));
    EXPECT_STREQ(held.c_str(), L"ab");

    TKFString narrow("abc");
    // Empty input succeeds here and clears the target. The locale version tested below fails on it
    // and keeps the old text.
    EXPECT_TRUE(Wide2Utf8String(narrow, L""));
    EXPECT_STREQ(narrow.c_str(), "");
    EXPECT_TRUE(Wide2Utf8String(narrow, L"\u20ac"));
    EXPECT_STREQ(narrow.c_str(), "\xe2\x82\xac");
    const wchar_t surrogate[] = {0xD800, 0};
    EXPECT_FALSE(Wide2Utf8String(narrow, surrogate));
    EXPECT_TRUE(narrow.empty());
}

TEST(KFStringConversion, ConvertsThroughTheLocale)
{
    LocaleScope locale("C.UTF-8");
    ASSERT_TRUE(locale.ok());

    TKFString narrow("keep");
    EXPECT_FALSE(Wide2AString(narrow, L""));
    EXPECT_STREQ(narrow.c_str(), "keep");
    EXPECT_TRUE(Wide2AString(narrow, L"\u00e9t\u00e9"));
    EXPECT_STREQ(narrow.c_str(), "\xc3\xa9t\xc3\xa9");
    // The length limits how much of the source is used, so three of the six characters are
    // converted.
    EXPECT_TRUE(Wide2AString(narrow, L"abcdef", 3));
    EXPECT_STREQ(narrow.c_str(), "abc");

    TKFWString wide;
    EXPECT_TRUE(Ansi2WString(wide, "\xc3\xa9t\xc3\xa9"));
    EXPECT_STREQ(wide.c_str(), L"\u00e9t\u00e9");
    EXPECT_TRUE(Ansi2WString(wide, "abcdef", 2)); // not terminated within length
    EXPECT_STREQ(wide.c_str(), L"ab");
    EXPECT_FALSE(Ansi2WString(wide, "\xff"));
    EXPECT_FALSE(Ansi2WString(wide, ""));
    EXPECT_FALSE(Ansi2WString(wide, nullptr));
    EXPECT_EQ(Ansi2Wide(nullptr, "abc", 0), -1);

    // This inner scope ends first, so the locales are restored in reverse order. In the "C" locale
    // the accented letter has no multibyte form and the conversion fails.
    LocaleScope ascii("C");
    EXPECT_FALSE(Wide2AString(narrow, L"\u00e9"));
}

TEST(SBCD, PacksAndUnpacksDialStrings)
{
    uint8_t packed[2] = {0xAA, 0xAA};
    // Two characters share a byte, the first in the high half. '1' and '2' give 12; '#' is B, and
    // the odd count leaves the last half filled with F. Three characters therefore need two bytes.
    EXPECT_TRUE(SBCD::charString2BcdString("12#", 3, packed, 2));
    EXPECT_EQ(packed[0], 0x12);
    EXPECT_EQ(packed[1], 0xBF);
    EXPECT_FALSE(SBCD::charString2BcdString("12#", 3, packed, 1));
    EXPECT_FALSE(SBCD::charString2BcdString("1A", 2, packed, 2));
    // The other dial characters map to '*' A, '-' D, space C and '+' E.
    EXPECT_TRUE(SBCD::charString2BcdString("*- +", 4, packed, 2));
    EXPECT_EQ(packed[0], 0xAD);
    EXPECT_EQ(packed[1], 0xCE);

    char text[4] = {'x', 'x', 'x', 'x'};
    const uint8_t dial[] = {0x12, 0xBF};
    EXPECT_TRUE(SBCD::BcdString2CharString(dial, 2, text, 4));
    // The filler F comes back as a NUL, so two bytes need four places even though the text has
    // three characters.
    EXPECT_EQ(std::string(text, 4), std::string("12#\0", 4));
    EXPECT_FALSE(SBCD::BcdString2CharString(dial, 2, text, 3));

    EXPECT_EQ(SBCD::Bcd2Number(0x42), 42);
    uint8_t byte = 0x03;
    // A refused character leaves the byte alone. With true the digit goes into the high half and
    // the low half stays: 03 becomes 93.
    EXPECT_FALSE(SBCD::char2Bcd('A', true, byte));
    EXPECT_EQ(byte, 0x03);
    EXPECT_TRUE(SBCD::char2Bcd('9', true, byte));
    EXPECT_EQ(byte, 0x93);
    uint8_t nibble = 0;
    // NUL packs to 15, the same filler that unpacks to NUL above.
    EXPECT_TRUE(SBCD::char2LowBcdNibble('\0', nibble));
    EXPECT_EQ(nibble, 15);
    // The low half F moves up and the old high half is dropped. The first nibble, below, is the
    // low one.
    EXPECT_EQ(SBCD::lowNibble2High(0x1F), 0xF0);
    EXPECT_EQ(SBCD::highNibble(0xAB), 0x0A);
    EXPECT_EQ(SBCD::firstNibble(0xAB), 0x0B);
}
