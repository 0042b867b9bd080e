#pragma once

#include "KorvaneFramework/Cmn/STypes.h"

#include <cstddef>
#include <cstdint>

namespace KorvaneFramework::Logger {

using Common::STypes::AChar;

// Context tags of an assertion, told from a context text by their pointer value.
inline const AChar* const TAC_BOOL = reinterpret_cast<const AChar*>(1);
inline const AChar* const TAC_ERRNO = reinterpret_cast<const AChar*>(2);
inline const AChar* const TAC_MAC = reinterpret_cast<const AChar*>(3);

// Texts of the logger: time and thread stamps, error and context descriptions, and the assertion alert.
class SFormat
{
public:
    static constexpr size_t kTextSize = 1024;
    static constexpr size_t kStampSize = 128;

    // The alert has no window here: header and message go to the standard error stream as one report and the
    // answer is 0, "Continue" (1 would be "Break", 2 "Abort").
    static int showAssertionMessage(const AChar* header, const AChar* message);
    static void errorLookup(int code, AChar (&out)[kTextSize]);
    // What a context says about a value: TAC_BOOL and a text fail on 0, TAC_MAC on anything else; TAC_ERRNO
    // fails on 0 and describes the current error number.
    static void contextAsString(const AChar* context, long value, bool& failed, AChar (&out)[kTextSize]);
    // The date and time in the user's locale (its date and time forms); empty when they cannot be had.
    static void currentTimeStamp(AChar (&out)[kStampSize]);
    // The calling thread's identifier in upper-case hexadecimal.
    static void currentTaskStamp(AChar (&out)[kStampSize]);
    static uint32_t getThreadId();
    static bool equalLiterals(const AChar* a, const AChar* b) { return a == b; }
    static bool isContextTag(const AChar* context)
    {
        return equalLiterals(context, TAC_BOOL) || equalLiterals(context, TAC_ERRNO)
            || equalLiterals(context, TAC_MAC);
    }
};

} // namespace KorvaneFramework::Logger
