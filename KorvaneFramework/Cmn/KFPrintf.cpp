/*
 * Runs printf-style calls through one path: a variadic form starts an argument list and passes it
 * to its argument-list overload, which picks a sink, and formatInto drives the format engine over
 * that sink. The sink keeps the write position, so the buffer and string forms place the
 * terminator after the engine has returned.
 */
#include "KorvaneFramework/Cmn/KFPrintf.h"

#include "KorvaneFramework/Cmn/KFFormatEngine.h"
#include "KorvaneFramework/Cmn/KFPrintTraits.h"

namespace KorvaneFramework::KFStringRoutines {
namespace {

// The engine reads from a copy, so the caller's list stays unconsumed. A null format gives 0
// without touching the sink; the buffer callers then still write their terminator and leave an
// empty text.
template <typename CharT, typename Sink> int formatInto(Sink& sink, const CharT* text, va_list args)
{
    if (!text)
        return 0;
    va_list copy;
    va_copy(copy, args);
    Inner::VaListArgs arguments {copy};
    const int count = Inner::TFormatEngine<CharT, Sink, Inner::VaListArgs>(sink, arguments).run(text);
    va_end(copy);
    return count;
}

template <typename CharT> int toStream(std::FILE* stream, const CharT* text, va_list args)
{
    if (!stream)
        return 0;
    ::flockfile(stream);
    // The sink writes with the unlocked calls, so the lock has to span the whole run.
    Inner::FprintF_Traits<CharT> sink {stream};
    const int count = formatInto(sink, text, args);
    ::funlockfile(stream);
    return count;
}

template <typename CharT> int toBuffer(CharT* buffer, const CharT* text, va_list args)
{
    if (!buffer)
        return 0;
    Inner::SPrintF_Traits<CharT> sink {buffer};
    const int count = formatInto(sink, text, args);
    *sink.position = 0;
    return count;
}

template <typename CharT> int toBoundedBuffer(CharT* buffer, size_t size, const CharT* text, va_list args)
{
    if (!buffer || size == 0)
        return 0;
    // One place is held back for the terminator: size 8 gives room for 7 characters, and the
    // terminator lands in buffer[7] at the latest. Size 0 is turned away first because size - 1
    // would wrap to a huge room.
    Inner::SNPrintF_Traits<CharT> sink {buffer, size - 1};
    const int count = formatInto(sink, text, args);
    *sink.position = 0;
    return count;
}

} // namespace

// Needs the last named parameter to be called format. As args is a va_list variable, the call
// prefers the va_list& overload to the ellipsis and does not recurse into the variadic form.
#define KF_VARIADIC(call)                                                                                   \
    va_list args;                                                                                           \
    va_start(args, format);                                                                                 \
    const int count = call;                                                                                 \
    va_end(args);                                                                                           \
    return count

int Printf(const char* format, ...)
{
    KF_VARIADIC(Printf(format, args));
}
int Printf(const char* format, va_list& args)
{
    return toStream(stdout, format, args);
}
int Printf(const wchar_t* format, ...)
{
    KF_VARIADIC(Printf(format, args));
}
int Printf(const wchar_t* format, va_list& args)
{
    return toStream(stdout, format, args);
}

int Fprintf(std::FILE* stream, const char* format, ...)
{
    KF_VARIADIC(Fprintf(stream, format, args));
}
int Fprintf(std::FILE* stream, const char* format, va_list& args)
{
    return toStream(stream, format, args);
}
int Fprintf(std::FILE* stream, const wchar_t* format, ...)
{
    KF_VARIADIC(Fprintf(stream, format, args));
}
int Fprintf(std::FILE* stream, const wchar_t* format, va_list& args)
{
    return toStream(stream, format, args);
}

int Sprintf(char* buffer, const char* format, ...)
{
    KF_VARIADIC(Sprintf(buffer, format, args));
}
int Sprintf(char* buffer, const char* format, va_list& args)
{
    return toBuffer(buffer, format, args);
}
int Sprintf(wchar_t* buffer, const wchar_t* format, ...)
{
    KF_VARIADIC(Sprintf(buffer, format, args));
}
int Sprintf(wchar_t* buffer, const wchar_t* format, va_list& args)
{
    return toBuffer(buffer, format, args);
}

int Snprintf(char* buffer, size_t size, const char* format, ...)
{
    KF_VARIADIC(Snprintf(buffer, size, format, args));
}
int Snprintf(char* buffer, size_t size, const char* format, va_list& args)
{
    return toBoundedBuffer(buffer, size, format, args);
}
int Snprintf(wchar_t* buffer, size_t size, const wchar_t* format, ...)
{
    KF_VARIADIC(Snprintf(buffer, size, format, args));
}
int Snprintf(wchar_t* buffer, size_t size, const wchar_t* format, va_list& args)
{
    return toBoundedBuffer(buffer, size, format, args);
}

int Sprintf(TKFString& string, const char* format, ...)
{
    KF_VARIADIC(Sprintf(string, format, args));
}
int Sprintf(TKFString& string, const char* format, va_list& args)
{
    string.clear();
    Inner::StringPrintF_Traits<char> sink {string};
    const int count = formatInto(sink, format, args);
    // put() grows the string while one place is still free (at length 63 for a capacity of 64), so
    // the terminator fits here.
    sink.finish();
    return count;
}

#undef KF_VARIADIC

} // namespace KorvaneFramework::KFStringRoutines
