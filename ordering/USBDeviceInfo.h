#pragma once

#include "model/TMXPrinter.h"

#include <QString>

#include <optional>

// The two vendor requests the program sends a USB printer found by vendor and product id, each on a device
// found afresh and released afterwards. Blocking (5 s per request at most); worker threads only.
class USBDeviceInfo
{
public:
    // The 8-byte device status; false (buffer unchanged) unless exactly 8 bytes came back.
    static bool getStatusForVID(int VID, int PID, TMXPrinter::StatusBytes& buffer);
    // The service tag: the answer up to its first zero byte, as UTF-8; null unless exactly 8 bytes came
    // back.
    static QString getValueForVID(int VID, int PID);

private:
    // The answer of one request when it is exactly 8 bytes long.
    static std::optional<TMXPrinter::StatusBytes> request(int VID, int PID, uint8_t request);
};
