#pragma once

#include <QString>

class TMXPrinter;
class USBDeviceItem;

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
    // Refreshes the device facts: the USB ids become -1 when no attached printer matches the queue; a
    // matching one gives its serial number, model, ids, support flags and picture.
    static void updateUSBDeviceInfo(TMXPrinter& printer);
    // The two support flags from the device's extended command; both cleared when it has none.
    static void updateDeviceConfiguration(TMXPrinter& printer, const USBDeviceItem* device);
    // Fetches the printer picture and stores it in the per-user folder.
    static void getImageForPrinter(TMXPrinter& printer, int VID, int PID);
    // Sets the status text from the status document and 8 status bytes read afresh.
    static void updateDetailedStatus(TMXPrinter& printer);
    // The serial number that a USB queue's device URI names: its "serial" query value, URL-decoded.
    static QString serialNumberFromDeviceURI(const QString& deviceURI);
};
