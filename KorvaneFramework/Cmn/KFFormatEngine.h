#pragma once

#include "KorvaneFramework/Cmn/KFStringConversion.h"
#include "KorvaneFramework/Cmn/TKFString.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cwchar>
#include <string>
#include <type_traits>

namespace KorvaneFramework::Inner {

// The state of one directive: "%" [-] [+] [#] [0...] [width][.precision] [t] [l] conversion.
struct SFormatDirective
{
    bool leftJustify = false;
    bool zeroPad = false;
    bool alternateForm = false;
    bool plusSign = false;
    bool wideModifier = false;
    bool textModifier = false;
    bool precisionGiven = false;
    uint32_t width = 0;
    uint32_t precision = 0;
};

// The arguments of a call, taken in the order the directives ask for them. Integers are 32 bits whatever the
// modifiers say.
struct VaListArgs
{
    va_list& args;
    int32_t nextInt() { return va_arg(args, int32_t); }
    double nextDouble() { return va_arg(args, double); }
    const char* nextText() { return va_arg(args, const char*); }
    const wchar_t* nextWideText() { return va_arg(args, const wchar_t*); }
    wchar_t nextWideChar() { return wchar_t(va_arg(args, wint_t)); }
};

// The framework's printf-style engine over a sink (KFPrintTraits.h) and an argument source. It knows the
// conversions d i u x X o O c s f, writes an unknown directive back as text, and counts what the sink took.
// The sink ending the output ends the run.
template <typename CharT, typename Sink, typename Args> class TFormatEngine
{
public:
    TFormatEngine(Sink& sink, Args& args) : m_sink(sink), m_args(args) { }

    int run(const CharT* format)
    {
        const CharT* p = format;
        while (*p) {
            if (*p != '%') {
                if (!put(*p++))
                    break;
                continue;
            }
            ++p;
            if (*p == 0)
                break;
            if (*p == '%') {
                if (!put(*p++))
                    break;
                continue;
            }
            const SFormatDirective directive = parseDirective(p);
            if (isConversion(*p)) {
                if (!convert(*p++, directive))
                    break;
                continue;
            }
            // Not a conversion (or the end of the format): the "%" and the character before this one go out
            // as text, and scanning goes on here.
            if (!put('%') || !put(p[-1]) || *p == 0)
                break;
        }
        return m_count;
    }

private:
    // The text of a fixed-point conversion without a precision.
    static constexpr size_t kFixedTextSize = 83;
    // The fraction of a double is a multiple of 2^-1074, and every digit taken makes it a multiple of a
    // power of two one higher: it is zero after at most 1074 digits.
    static constexpr size_t kMaxFractionDigits = 1074;
    // The largest double has 309 digits before the point.
    static constexpr size_t kMaxIntegerDigits = 320;

    static bool isDigit(CharT c) { return c >= '0' && c <= '9'; }

    static bool isConversion(CharT c)
    {
        switch (c) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'O':
        case 'c':
        case 's':
        case 'f':
            return true;
        default:
            return false;
        }
    }

    // Reads flags, width, precision and modifiers; p is left on the conversion character.
    static SFormatDirective parseDirective(const CharT*& p)
    {
        SFormatDirective d;
        if (*p == '-') {
            d.leftJustify = true;
            ++p;
        }
        if (*p == '+') {
            d.plusSign = true;
            ++p;
        }
        if (*p == '#') {
            d.alternateForm = true;
            ++p;
        }
        for (; *p == '0'; ++p)
            d.zeroPad = true;
        bool afterDot = false;
        for (; isDigit(*p) || *p == '.'; ++p) {
            if (*p == '.') {
                afterDot = true;
                d.precision = 0;
            } else if (afterDot) {
                d.precision = d.precision * 10 + uint32_t(*p - '0');
                d.precisionGiven = true;
            } else {
                d.width = d.width * 10 + uint32_t(*p - '0');
            }
        }
        if (*p == 't') {
            d.textModifier = true;
            ++p;
        }
        if (*p == 'l') {
            d.wideModifier = true;
            ++p;
        }
        return d;
    }

    bool put(CharT c)
    {
        if (!m_sink.put(c))
            return false;
        ++m_count;
        return true;
    }

    // Writes text padded to the width: zeros or blanks, on the left or (left-justified) on the right.
    template <typename TextT> bool printPadded(const TextT* text, size_t length, const SFormatDirective& d)
    {
        const size_t fill = d.width > length ? d.width - length : 0;
        const CharT fillChar = d.zeroPad ? '0' : ' ';
        if (!d.leftJustify && !putRepeated(fillChar, fill))
            return false;
        for (size_t i = 0; i < length; ++i) {
            if (!put(CharT(text[i])))
                return false;
        }
        return !d.leftJustify || putRepeated(fillChar, fill);
    }

    bool putRepeated(CharT c, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            if (!put(c))
                return false;
        }
        return true;
    }

    template <typename TextT> bool printString(const TextT* text, const SFormatDirective& d)
    {
        return printPadded(text, std::char_traits<TextT>::length(text), d);
    }

    bool printInteger(int32_t value, bool isSigned, const SFormatDirective& d)
    {
        char text[16];
        char* end = text + sizeof text;
        char* start = end;
        const bool negative = isSigned && value < 0;
        uint32_t magnitude = negative ? 0u - uint32_t(value) : uint32_t(value);
        do {
            *--start = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (negative)
            *--start = '-';
        else if (isSigned && d.plusSign && value > 0)
            *--start = '+';
        return printPadded(start, size_t(end - start), d);
    }

    bool printHex(uint32_t value, bool upper, const SFormatDirective& d)
    {
        const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        char text[16];
        char* end = text + sizeof text;
        char* start = end;
        do {
            *--start = digits[value & 0xF];
            value >>= 4;
        } while (value);
        if (d.alternateForm) {
            *--start = upper ? 'X' : 'x';
            *--start = '0';
        }
        return printPadded(start, size_t(end - start), d);
    }

    bool printOctal(uint32_t value, const SFormatDirective& d)
    {
        char text[16];
        char* end = text + sizeof text;
        char* start = end;
        do {
            *--start = char('0' + (value & 7));
            value >>= 3;
        } while (value);
        if (d.alternateForm)
            *--start = '0';
        return printPadded(start, size_t(end - start), d);
    }

    // Fixed point: the integer part, then with a precision that many digits (the last rounded half up), with
    // a precision of 0 nothing, without one the digits until the fraction runs out or the text is full.
    bool printFixed(double value, const SFormatDirective& d)
    {
        char sign = 0;
        if (std::signbit(value) && value != 0)
            sign = '-';
        else if (d.plusSign)
            sign = '+';
        // Minus zero is not negative: its digits are those of zero.
        value = std::fabs(value);
        const size_t signLength = sign ? 1 : 0;
        if (!std::isfinite(value)) {
            char text[5] = {};
            size_t length = 0;
            if (sign)
                text[length++] = sign;
            for (const char* word = std::isnan(value) ? "nan" : "inf"; *word; ++word)
                text[length++] = *word;
            return printPadded(text, length, d);
        }
        double integerPart = std::trunc(value);
        double fraction = value - integerPart;
        char digits[kMaxFractionDigits];
        size_t digitCount = 0;
        size_t fractionLength = 0;
        if (d.precisionGiven) {
            // Past the digits the fraction holds come zeros, which round nothing; only the digits up to the
            // precision are kept, the zeros after them are written as they go out.
            fractionLength = d.precision;
            while (digitCount < fractionLength && digitCount < kMaxFractionDigits && fraction != 0)
                digits[digitCount++] = nextDigit(fraction);
            if (digitCount == fractionLength && digitCount && nextDigit(fraction) >= 5
                && carry(digits, digitCount))
                integerPart += 1;
        } else {
            // Room for the integer part before a possible carry adds a digit.
            const size_t integerDigits = integerPart < 1 ? 1 : size_t(std::log10(integerPart)) + 2;
            const size_t room = kFixedTextSize > signLength + integerDigits + 1
                ? kFixedTextSize - signLength - integerDigits - 1
                : 0;
            while (fraction != 0 && digitCount < room)
                digits[digitCount++] = nextDigit(fraction);
            fractionLength = digitCount;
        }
        char integerText[kMaxIntegerDigits];
        const auto converted = std::to_chars(
            integerText, integerText + sizeof integerText, integerPart, std::chars_format::fixed, 0);
        const size_t integerLength = size_t(converted.ptr - integerText);
        const size_t length = signLength + integerLength + (fractionLength ? fractionLength + 1 : 0);

        const size_t fill = d.width > length ? d.width - length : 0;
        const CharT fillChar = d.zeroPad ? '0' : ' ';
        if (!d.leftJustify && !putRepeated(fillChar, fill))
            return false;
        if (sign && !put(sign))
            return false;
        for (size_t i = 0; i < integerLength; ++i) {
            if (!put(CharT(integerText[i])))
                return false;
        }
        if (fractionLength) {
            if (!put('.'))
                return false;
            for (size_t i = 0; i < digitCount; ++i) {
                if (!put(CharT('0' + digits[i])))
                    return false;
            }
            if (!putRepeated('0', fractionLength - digitCount))
                return false;
        }
        return !d.leftJustify || putRepeated(fillChar, fill);
    }

    static char nextDigit(double& fraction)
    {
        fraction *= 10;
        const int digit = int(fraction);
        fraction -= digit;
        return char(digit);
    }

    // Adds one to the last digit; true when the carry passes out of the first.
    static bool carry(char* digits, size_t count)
    {
        for (size_t i = count; i > 0; --i) {
            if (++digits[i - 1] < 10)
                return false;
            digits[i - 1] = 0;
        }
        return true;
    }

    bool printNarrowInWide(const char* text, const SFormatDirective& d)
    {
        TKFString<wchar_t> wide;
        if (!text || !KFStringConversion::Ansi2WString(wide, text))
            return true;
        return printPadded(wide.c_str(), wide.length(), d);
    }

    bool printWideInNarrow(const wchar_t* text, const SFormatDirective& d)
    {
        TKFString<char> narrow;
        if (!text || !KFStringConversion::Wide2AString(narrow, text))
            return true;
        return printPadded(narrow.c_str(), narrow.length(), d);
    }

    bool printCharacter(const SFormatDirective& d)
    {
        if constexpr (sizeof(CharT) == 1) {
            if (d.wideModifier && !d.textModifier) {
                const wchar_t wide[2] = {m_args.nextWideChar(), 0};
                return printWideInNarrow(wide, d);
            }
            const char text[1] = {char(m_args.nextInt())};
            return printPadded(text, text[0] ? 1 : 0, d);
        } else {
            if (d.wideModifier && !d.textModifier) {
                const wchar_t text[1] = {m_args.nextWideChar()};
                return printPadded(text, 1, d);
            }
            const char text[2] = {char(m_args.nextInt()), 0};
            return printNarrowInWide(text, d);
        }
    }

    bool printText(const SFormatDirective& d)
    {
        if constexpr (sizeof(CharT) == 1) {
            if (d.textModifier) {
                const char* text = m_args.nextText();
                return !text || printString(text, d);
            }
            if (d.wideModifier) {
                const wchar_t* text = m_args.nextWideText();
                return !text || printWideInNarrow(text, d);
            }
            const char* text = m_args.nextText();
            return printString(text ? text : "(null)", d);
        } else {
            if (d.wideModifier && !d.textModifier) {
                const wchar_t* text = m_args.nextWideText();
                return printString(text ? text : L"(null)", d);
            }
            return printNarrowInWide(m_args.nextText(), d);
        }
    }

    bool convert(CharT conversion, const SFormatDirective& d)
    {
        switch (conversion) {
        case 'd':
        case 'i':
            return printInteger(m_args.nextInt(), true, d);
        case 'u':
            return printInteger(m_args.nextInt(), false, d);
        case 'x':
        case 'X':
            return printHex(uint32_t(m_args.nextInt()), conversion == 'X', d);
        case 'o':
        case 'O':
            return printOctal(uint32_t(m_args.nextInt()), d);
        case 'c':
            return printCharacter(d);
        case 's':
            return printText(d);
        default: // 'f'
            return printFixed(m_args.nextDouble(), d);
        }
    }

    Sink& m_sink;
    Args& m_args;
    int m_count = 0;
};

} // namespace KorvaneFramework::Inner
