// The UTF conversions on arbitrary bytes: they must stay inside their buffers, and whatever converts
// strictly must come back unchanged.
#include "KorvaneFramework/Cmn/KFStringConversion.h"
#include "KorvaneFramework/Cmn/KFUnicode.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstring>
#include <vector>

using namespace KorvaneFramework;
using namespace KorvaneFramework::Unicode;

using nexolt::fuzz::check;

namespace {

// A vector's first element, or a stand-in when it has none: an empty std::vector may give a null pointer,
// and the C library's memory and string functions must not receive one even with a length of zero.
template <typename T> T* first(std::vector<T>& elements)
{
    static T none {};
    return elements.empty() ? &none : elements.data();
}

template <typename T> const T* first(const std::vector<T>& elements)
{
    static const T none {};
    return elements.empty() ? &none : elements.data();
}

void utf8RoundTrip(const std::vector<UTF8>& input, size_t room, EConversionFlags::E flags)
{
    std::vector<UTF32> utf32(room);
    const UTF8* source = first(input);
    UTF32* target = first(utf32);
    const auto result
        = ConvertUTF8toUTF32(source, first(input) + input.size(), target, first(utf32) + room, flags);
    check(source >= first(input) && source <= first(input) + input.size());
    if (result != EConversionResult::ConversionOK)
        return;
    std::vector<UTF8> back(4 * size_t(target - first(utf32)));
    const UTF32* again = first(utf32);
    UTF8* out = first(back);
    check(
        ConvertUTF32toUTF8(again, target, out, first(back) + back.size(), EConversionFlags::StrictConversion)
        == EConversionResult::ConversionOK);
    check(size_t(out - first(back)) == input.size());
    check(std::memcmp(first(back), first(input), input.size()) == 0);
}

void utf16RoundTrip(const uint8_t* data, size_t size, EConversionFlags::E flags)
{
    std::vector<UTF16> input(size / 2);
    std::memcpy(first(input), data, input.size() * 2);
    std::vector<UTF8> utf8(3 * input.size());
    const UTF16* source = first(input);
    UTF8* target = first(utf8);
    const auto result
        = ConvertUTF16toUTF8(source, first(input) + input.size(), target, first(utf8) + utf8.size(), flags);
    if (result != EConversionResult::ConversionOK || flags != EConversionFlags::StrictConversion)
        return;
    std::vector<UTF16> back(input.size());
    const UTF8* again = first(utf8);
    UTF16* out = first(back);
    check(
        ConvertUTF8toUTF16(again, target, out, first(back) + back.size(), EConversionFlags::StrictConversion)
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
    if (KFStringConversion::Utf82WString(wide, first(text), text.size())) {
        TKFString narrow("previous");
        check(KFStringConversion::Wide2Utf8String(narrow, wide.c_str(), wide.length()));
        const size_t textLength = strnlen(first(text), text.size());
        check(narrow.length() == textLength && std::memcmp(narrow.c_str(), first(text), textLength) == 0);
    } else {
        check(wide.empty());
    }
    return 0;
}
