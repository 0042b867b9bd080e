// The UTF conversions on arbitrary bytes: they must stay inside their buffers, and whatever converts
// strictly must come back unchanged.
#include "KorvaneFramework/Cmn/KFStringConversion.h"
#include "KorvaneFramework/Cmn/KFUnicode.h"

#include <cstring>
#include <vector>

using namespace KorvaneFramework;
using namespace KorvaneFramework::Unicode;

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void utf8RoundTrip(const std::vector<UTF8>& input, size_t room, EConversionFlags::E flags)
{
    std::vector<UTF32> utf32(room);
    const UTF8* source = input.data();
    UTF32* target = utf32.data();
    const auto result
        = ConvertUTF8toUTF32(source, input.data() + input.size(), target, utf32.data() + room, flags);
    check(source >= input.data() && source <= input.data() + input.size());
    if (result != EConversionResult::ConversionOK)
        return;
    std::vector<UTF8> back(4 * size_t(target - utf32.data()));
    const UTF32* again = utf32.data();
    UTF8* out = back.data();
    check(
        ConvertUTF32toUTF8(again, target, out, back.data() + back.size(), EConversionFlags::StrictConversion)
        == EConversionResult::ConversionOK);
    check(size_t(out - back.data()) == input.size());
    check(std::memcmp(back.data(), input.data(), input.size()) == 0);
}

void utf16RoundTrip(const uint8_t* data, size_t size, EConversionFlags::E flags)
{
    std::vector<UTF16> input(size / 2);
    std::memcpy(input.data(), data, input.size() * 2);
    std::vector<UTF8> utf8(3 * input.size());
    const UTF16* source = input.data();
    UTF8* target = utf8.data();
    const auto result
        = ConvertUTF16toUTF8(source, input.data() + input.size(), target, utf8.data() + utf8.size(), flags);
    if (result != EConversionResult::ConversionOK || flags != EConversionFlags::StrictConversion)
        return;
    std::vector<UTF16> back(input.size());
    const UTF8* again = utf8.data();
    UTF16* out = back.data();
    check(
        ConvertUTF8toUTF16(again, target, out, back.data() + back.size(), EConversionFlags::StrictConversion)
        == EConversionResult::ConversionOK);
    check(back == input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto flags
        = (data[0] & 1) ? EConversionFlags::LenientConversion : EConversionFlags::StrictConversion;
    const size_t room = data[0] >> 1; // a target that may be too small
    ++data;
    --size;

    const std::vector<UTF8> input(data, data + size); // exact size, so an over-read shows
    utf8RoundTrip(input, room, flags);
    utf8RoundTrip(input, input.size(), flags);
    utf16RoundTrip(data, size, flags);

    TKFWString wide(L"previous");
    const std::vector<char> text(data, data + size);
    if (KFStringConversion::Utf82WString(wide, text.data(), text.size())) {
        TKFString narrow("previous");
        check(KFStringConversion::Wide2Utf8String(narrow, wide.c_str(), wide.length()));
        const size_t textLength = strnlen(text.data(), text.size());
        check(narrow.length() == textLength && std::memcmp(narrow.c_str(), text.data(), textLength) == 0);
    } else {
        check(wide.empty());
    }
    return 0;
}
