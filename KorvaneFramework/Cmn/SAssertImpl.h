#pragma once

#include "KorvaneFramework/Cmn/SLogger.h"
#include "KorvaneFramework/Linux/SFormat.h"

#include <cstdint>

namespace KorvaneFramework::Logger {

// What a failed check does: HEP_IGNORE reports nothing, any other value reports it.
enum HandleErrorPolicy : int { HEP_IGNORE = 3 };

// Assertion support of the logger: texts for failed checks and a memory dump for log lines.
class SAssertImpl
{
public:
    using Text = AChar[SFormat::kTextSize];

    // "N bytes: 01 ab ff" within outSize characters (nothing below 16); bytes that do not fit end in "...".
    // Only for data that can carry no secret.
    static void dumpMemory(const void* data, uint32_t size, AChar* out, uint32_t outSize);
    static void composeLocation(const AChar* caller, const AChar* file, int line, Text& out);
    // A context tag (TAC_BOOL, TAC_ERRNO, TAC_MAC) carries no text to add.
    static void composeDescription(const AChar* expression, const AChar* context, Text& out);
    static void ensureImpl(const SLogger& logger, const AChar* expression, const AChar* caller,
        const AChar* file, int line, const AChar* context, HandleErrorPolicy policy);
    static void coverImpl(
        const SLogger& logger, const AChar* caller, const AChar* file, int line, const AChar* message);
    // True for "Break"; "Abort" ends the process with status 3; "Continue" gives false.
    static bool showAndHandleAssertionMessage(const AChar* header, const AChar* message);
};

} // namespace KorvaneFramework::Logger
