/*
 * Builds the texts of failed checks and hands them to a logger or to the assertion dialog. The
 * report methods compose their parts into stack buffers of type Text and pass these on as
 * arguments to "%ts", so a percent sign in an expression or path is never read as a format.
 * Nothing is kept between calls.
 */
#include "KorvaneFramework/Cmn/SAssertImpl.h"

#include "KorvaneFramework/Cmn/KFPrintf.h"

#include <cstdlib>

namespace KorvaneFramework::Logger {

using KFStringRoutines::Snprintf;

void SAssertImpl::dumpMemory(const void* data, uint32_t size, AChar* out, uint32_t outSize)
{
    if (!out || outSize < 16)
        return;
    // Null data is reported as "0 bytes:" and never read.
    if (!data)
        size = 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t length = uint32_t(Snprintf(out, outSize, "%u bytes:", size));
    // Rounds the space after the header, less the terminator, down to whole " xx" groups. With
    // outSize 32 and size 10 the header takes 9, leaving 22, so 21 are used: 7 bytes fit, and the
    // last gives way to "...", which leaves 6 visible.
    const uint32_t room = (outSize - length - 1) / 3 * 3;
    uint32_t dumped = 0;
    for (; dumped < size && (dumped + 1) * 3 <= room; ++dumped)
        length += uint32_t(Snprintf(out + length, outSize - length, " %02x", bytes[dumped]));
    if (dumped < size && length >= 3) {
        out[length - 3] = out[length - 2] = out[length - 1] = '.';
    }
    out[length] = 0;
}

void SAssertImpl::composeLocation(const AChar* caller, const AChar* file, int line, Text& out)
{
    Snprintf(out, sizeof out, "%s,\n%s(%d)", caller ? caller : "UNKNOWN CALLER",
        file ? file : "UNKNOWN FILE", line);
}

void SAssertImpl::composeDescription(const AChar* expression, const AChar* context, Text& out)
{
    int length = 0;
    out[0] = 0;
    if (expression)
        length = Snprintf(out, sizeof out, "Expression  %ts  failed!", expression);
    // Without an expression length is still 0, so the context starts the text.
    if (context && !SFormat::isContextTag(context))
        Snprintf(out + length, sizeof out - size_t(length), "\nContext: %ts ", context);
}

void SAssertImpl::ensureImpl(const SLogger& logger, const AChar* expression, const AChar* caller,
    const AChar* file, int line, const AChar* context, HandleErrorPolicy policy)
{
    if (policy == HEP_IGNORE)
        return;
    Text description;
    Text location;
    composeDescription(expression, context, description);
    composeLocation(caller, file, line, location);
    logger.formattedReport("%ts\n%ts", description, location);
}

void SAssertImpl::coverImpl(
    const SLogger& logger, const AChar* caller, const AChar* file, int line, const AChar* message)
{
    Text location;
    composeLocation(caller, file, line, location);
    logger.formattedReport("%ts\n%ts", location, message);
}

bool SAssertImpl::showAndHandleAssertionMessage(const AChar* header, const AChar* message)
{
    switch (SFormat::showAssertionMessage(header, message)) {
    case 1:
        return true;
    case 2:
        std::exit(3);
    default:
        return false;
    }
}

} // namespace KorvaneFramework::Logger
