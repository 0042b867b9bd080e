#pragma once

#include "model/TMXPrinter.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>

class TMXPaperInfo;

// Documents and trays of a USB printer, addressed by vendor and product id. Blocking; call them on worker
// threads only. Until the USB transfers are built, every device answers as one that gives nothing.
class TMXUSBIOManager
{
public:
    // The device sleeps in its power-save mode: bytes 1 to 3 of its status are each 0xAA.
    static bool isP2Mode(const TMXPrinter::StatusBytes& status);
    // The status document; null when the device gives none.
    static QByteArray getGXXml(int VID, int PID);
    // The paper trays; nothing when the device gives none.
    static std::optional<QList<std::shared_ptr<TMXPaperInfo>>> updatePaperInfo(int VID, int PID);
};
