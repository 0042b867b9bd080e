#pragma once

#include <QString>

class TMXPrinter;

// USB printer identity and status: the queue's device URI names the printer by its serial number, and the
// attached printer with that serial gives its model and state. Blocking; call them on worker threads only.
class TMXUSBStatus
{
public:
    // The model name ("maker model") of the attached printer whose serial number is the URI's; null when
    // none matches.
    static QString getUSBPrinterNameForDeviceURI(const QString& deviceURI);
    // Reads the 8-byte status of the printer, stores it in the printer and gives its state (0 when the
    // printer is not attached or does not answer).
    static int getUSBPrinterStatus(TMXPrinter& printer);
    // The serial number that a USB queue's device URI names: its "serial" query value, URL-decoded.
    static QString serialNumberFromDeviceURI(const QString& deviceURI);
};
