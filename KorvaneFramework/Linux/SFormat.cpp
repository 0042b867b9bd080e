/*
 * Builds the logger's texts in fixed buffers of the caller, which are left as an empty string
 * where there is nothing to say. A context is first compared by pointer with the tags, which are
 * small integers cast to pointers; only a context that is no tag may be read as text.
 */
#include "KorvaneFramework/Linux/SFormat.h"

#include "KorvaneFramework/Cmn/KFPrintf.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <locale.h>
#include <unistd.h>

namespace KorvaneFramework::Logger {
namespace {

using KFStringRoutines::Snprintf;

// The user's time forms from the environment, without touching the process locale.
locale_t userTimeLocale()
{
    // Made once, on the first call, and kept; an environment naming an unknown locale falls back
    // to "C".
    static const locale_t locale = [] {
        locale_t user = ::newlocale(LC_TIME_MASK, "", locale_t(nullptr));
        return user ? user : ::newlocale(LC_TIME_MASK, "C", locale_t(nullptr));
    }();
    return locale;
}

} // namespace

int SFormat::showAssertionMessage(const AChar* header, const AChar* message)
{
    KFStringRoutines::Fprintf(stderr, "%ts: %ts\n", header, message);
    return 0;
}

void SFormat::errorLookup(int code, AChar (&out)[kTextSize])
{
    Snprintf(out, kTextSize, "UNKNOWN ERROR %d (0x%X)!", code, code);
}

void SFormat::contextAsString(const AChar* context, long value, bool& failed, AChar (&out)[kTextSize])
{
    out[0] = 0;
    if (equalLiterals(context, TAC_MAC)) {
        failed = value != 0;
        errorLookup(int(value), out);
        return;
    }
    failed = value == 0;
    if (equalLiterals(context, TAC_ERRNO)) {
        // errno must still be the failed call's own here. The GNU strerror_r may return a static
        // text and leave message unused, so its result is what gets printed.
        char message[256];
        Snprintf(out, kTextSize, "%s", ::strerror_r(errno, message, sizeof message));
    } else if (!equalLiterals(context, TAC_BOOL) && context) {
        Snprintf(out, kTextSize, "%s", context);
    }
}

void SFormat::currentTimeStamp(AChar (&out)[kStampSize])
{
    out[0] = 0;
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    const locale_t locale = userTimeLocale();
    if (!locale || !::localtime_r(&now, &local)
        || ::strftime_l(out, kStampSize, "%x %X", &local, locale) == 0)
        out[0] = 0;
}

void SFormat::currentTaskStamp(AChar (&out)[kStampSize])
{
    Snprintf(out, kStampSize, "%X", getThreadId());
}

uint32_t SFormat::getThreadId()
{
    return uint32_t(::gettid());
}

} // namespace KorvaneFramework::Logger
