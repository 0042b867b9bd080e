/*
 * Decodes one fixed 8-byte device status: flag bits in byte 0 give the printer state, signed bytes
 * from index 4 give the toner levels, and two helpers split a code into match keys.
 */
#include "model/TMXDeviceStatus.h"

#include "model/TMXPrinterInfo.h"

int TMXDeviceStatus::printerState(const StatusBytes& bytes)
{
    if (bytes[0] & kErrorBit)
        return TMXPrinterInfo::kError;
    if (bytes[0] & kWarningBit)
        return TMXPrinterInfo::kWarning;
    return TMXPrinterInfo::kReady;
}

int TMXDeviceStatus::printerState(const std::optional<StatusBytes>& bytes)
{
    return bytes ? printerState(*bytes) : TMXPrinterInfo::kInactive;
}

std::optional<TMXDeviceStatus::TonerLevel> TMXDeviceStatus::tonerLevel(const StatusBytes& bytes, int toner)
{
    if (toner < 0 || toner >= kTonerCount)
        return std::nullopt;
    // Read as signed: 0x64 is 100, a full toner, while 0xFF becomes -1 and so means not installed
    // rather than 255.
    const int level = static_cast<int8_t>(bytes[kFirstTonerByte + toner]);
    if (level < 0)
        return TonerLevel {false, 0};
    if (level > kFullToner)
        return std::nullopt;
    return TonerLevel {true, level};
}

TMXDeviceStatus::StatusBytes TMXDeviceStatus::scanKey(const StatusBytes& code)
{
    return {code[0], code[1], code[2], code[3], 0xFF, 0xFF, 0xFF, 0xFF};
}

TMXDeviceStatus::StatusBytes TMXDeviceStatus::faxKey(const StatusBytes& code)
{
    return {0xFF, 0xFF, 0xFF, 0xFF, code[4], code[5], code[6], code[7]};
}
