#pragma once

#include <QString>

class TMXPrinter;

// USB printer identity and status. Blocking; call them on worker threads only. Until the USB transfers are
// built, no USB printer is found: each answers as a printer that gives nothing.
class TMXUSBStatus
{
public:
    // The model name of the attached printer whose serial number is the URI's; null when none matches.
    static QString getUSBPrinterNameForDeviceURI(const QString& deviceURI);
    // Reads the 8-byte status of the printer, stores it in the printer and gives its state.
    static int getUSBPrinterStatus(TMXPrinter& printer);
    // Refreshes the device facts; the USB ids become -1 when no attached device matches the queue.
    static void updateUSBDeviceInfo(TMXPrinter& printer);
    // Sets the status text from the status document and 8 status bytes read afresh.
    static void updateDetailedStatus(TMXPrinter& printer);
    // The serial number that a USB queue's device URI names: its "serial" query value, URL-decoded.
    static QString serialNumberFromDeviceURI(const QString& deviceURI);
};
