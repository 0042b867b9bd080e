// The formatted output engine with any format and any arguments: directives are parsed from the input and
// each argument the engine asks for is taken from the input too. The bounded output must stay inside its
// buffer and agree with the growing-string output.
#include "KorvaneFramework/Cmn/KFFormatEngine.h"
#include "KorvaneFramework/Cmn/KFPrintTraits.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

using namespace KorvaneFramework;

using nexolt::fuzz::check;

namespace {

// Arguments read from the fuzzer's bytes; texts are kept as exact-size copies.
class FuzzArgs
{
public:
    FuzzArgs(const uint8_t* data, size_t size) : m_data(data), m_size(size) { }

    // Starts from zero because take() may copy fewer than four bytes. Once the input has run out,
    // every further number is 0, so a format can ask for more arguments than the input holds.
    int32_t nextInt()
    {
        int32_t value = 0;
        take(&value, sizeof value);
        return value;
    }
    double nextDouble()
    {
        double value = 0;
        take(&value, sizeof value);
        return value;
    }
    wchar_t nextWideChar() { return wchar_t(nextInt()); }
    // A zero byte stands for a null pointer, which is also what exhausted input gives. Otherwise
    // the next byte is the length, 0 to 255, and take() leaves zeros where the input ends early.
    const char* nextText()
    {
        if (nextByte() == 0)
            return nullptr;
        const size_t length = nextByte();
        std::vector<char>& text = m_texts.emplace_back(length + 1, '\0');
        take(text.data(), length);
        text[length] = 0;
        return text.data();
    }
    const wchar_t* nextWideText()
    {
        if (nextByte() == 0)
            return nullptr;
        // Each wide character takes four input bytes, so the length is kept to 31 at most: a byte
        // of 40 gives 40 % 32 = 8 characters, taken from up to 32 bytes.
        const size_t length = nextByte() % 32;
        std::vector<wchar_t>& text = m_wideTexts.emplace_back(length + 1, L'\0');
        for (size_t i = 0; i < length; ++i)
            text[i] = nextWideChar();
        text[length] = 0;
        return text.data();
    }

private:
    uint8_t nextByte()
    {
        uint8_t value = 0;
        take(&value, 1);
        return value;
    }
    // Copies what is left when less than count remains and leaves the rest of out untouched, so
    // callers must zero it first.
    void take(void* out, size_t count)
    {
        const size_t available = count < m_size ? count : m_size;
        std::memcpy(out, m_data, available);
        m_data += available;
        m_size -= available;
    }

    const uint8_t* m_data;
    size_t m_size;
    // Growing a deque at its end does not move its elements, so the pointers handed to the engine
    // stay valid as long as this object lives.
    std::deque<std::vector<char>> m_texts;
    std::deque<std::vector<wchar_t>> m_wideTexts;
};

// Widths and precisions beyond this make the growing form allocate for nothing.
bool smallFields(const std::string& format)
{
    // Counts digits in a row anywhere in the format, not only inside directives: "%9999d" passes,
    // "%10000d" does not.
    size_t digits = 0;
    for (const char c : format) {
        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
        if (digits > 4)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // Input layout: one byte of buffer size, the format up to its NUL, then argument bytes. For
    // the 8 bytes 5, '%', 'd', 0 and four more, bufferSize is 5, the format is "%d" and
    // argumentSize is 8 - 4 = 4.
    const size_t bufferSize = data[0];
    const auto* formatEnd = static_cast<const uint8_t*>(std::memchr(data + 1, 0, size - 1));
    if (!formatEnd)
        return 0;
    const std::string format(
        reinterpret_cast<const char*>(data + 1), reinterpret_cast<const char*>(formatEnd));
    const uint8_t* arguments = formatEnd + 1;
    const size_t argumentSize = size - size_t(arguments - data);

    std::vector<char> bounded(bufferSize + 1); // exact size: room for bufferSize characters and a NUL
    FuzzArgs boundedArgs(arguments, argumentSize);
    Inner::SNPrintF_Traits<char> boundedSink {bounded.data(), bufferSize};
    const int stored = Inner::TFormatEngine<char, decltype(boundedSink), FuzzArgs>(boundedSink, boundedArgs)
                           .run(format.c_str());
    *boundedSink.position = 0;
    check(stored >= 0 && size_t(stored) <= bufferSize);

    if (smallFields(format)) {
        TKFString grown;
        // A second reader over the same bytes, because the first run has used up its own; both
        // runs must see equal arguments for the comparison to hold.
        FuzzArgs grownArgs(arguments, argumentSize);
        Inner::StringPrintF_Traits<char> grownSink {grown};
        const int produced = Inner::TFormatEngine<char, decltype(grownSink), FuzzArgs>(grownSink, grownArgs)
                                 .run(format.c_str());
        grownSink.finish();
        check(produced >= stored);
        // The bounded text may be cut short, so only its stored characters are compared, as a
        // prefix of the grown text.
        check(std::memcmp(grown.data() ? grown.data() : "", bounded.data(), size_t(stored)) == 0);
    }

    // Widens byte by byte without decoding UTF-8. Wide text arguments use up the input
    // differently, so this run checks only the bounds, not the text.
    std::vector<wchar_t> wideFormat(format.begin(), format.end());
    wideFormat.push_back(0);
    std::vector<wchar_t> wide(bufferSize + 1);
    FuzzArgs wideArgs(arguments, argumentSize);
    Inner::SNPrintF_Traits<wchar_t> wideSink {wide.data(), bufferSize};
    const int wideStored = Inner::TFormatEngine<wchar_t, decltype(wideSink), FuzzArgs>(wideSink, wideArgs)
                               .run(wideFormat.data());
    check(wideStored >= 0 && size_t(wideStored) <= bufferSize);
    return 0;
}
