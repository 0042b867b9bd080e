#pragma once

#include "model/TMXPrinter.h"

#include <optional>

// The meaning of the 8 status bytes that every device reports: byte 0 holds the state flags, bytes 1 to 3
// the sleep mark, bytes 4 to 7 the signed black, cyan, magenta and yellow toner levels. Every reader (USB,
// SNMP, toner records) derives from them through this class.
class TMXDeviceStatus
{
public:
    using StatusBytes = TMXPrinter::StatusBytes;

    static constexpr uint8_t kErrorBit = 0x04;
    static constexpr uint8_t kWarningBit = 0x02;
    static constexpr uint8_t kSleepMark = 0xAA;
    static constexpr int kFirstTonerByte = 4;
    static constexpr int kTonerCount = 4;
    static constexpr int kFullToner = 100;

    // The printer state of bytes that arrived (1 warning, 2 error, 3 ready); error wins over warning.
    static int printerState(const StatusBytes& bytes);
    // The printer state of a read: 0 (inactive) when nothing arrived.
    static int printerState(const std::optional<StatusBytes>& bytes);

    // One toner as the status reports it.
    struct TonerLevel
    {
        bool installed;
        int percentage;
    };
    // Toner i (0 black, 1 cyan, 2 magenta, 3 yellow): not installed at 0 % for a negative level, nothing for
    // a level above 100 (the device does not report that colour).
    static std::optional<TonerLevel> tonerLevel(const StatusBytes& bytes, int toner);

    // The 8-byte keys under which the scan and fax halves of the scan and fax code are matched.
    static StatusBytes scanKey(const StatusBytes& code);
    static StatusBytes faxKey(const StatusBytes& code);
};
