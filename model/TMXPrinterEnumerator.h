#pragma once

#include "model/TMXPrinter.h"

#include <QString>
#include <QStringList>

#include <chrono>

// Builds the list of the maker's printers from the scheduler's queues. Blocking (IPP, SNMP, USB and name
// resolution); the printer list runs it on a worker thread, and it runs the device reads on a few workers of
// its own. Enumerations never overlap.
class TMXPrinterEnumerator
{
public:
    // How long the enumeration waits for the name-resolution workers.
    static constexpr std::chrono::seconds kResolutionWaitLimit{10};
    // The device reads of all queues (identity, then state) run on this many workers at most, so that
    // switched-off printers cost about one device's time-out together, not one each.
    static constexpr int kDeviceReadWorkers = 8;

    // A new list of every kept queue, each record finished and the network printers' states read again.
    static TMXPrinterArray getPrinters();
    // Appends one printer per kept queue to the list, in the scheduler's order. The queues' devices are
    // asked at the same time, each once for its identity and once for its state.
    static void getSystemPrintersInArray(TMXPrinterArray& printers);
    // The host of an "ipp", "lpd" or "socket" device URI, without a port and without IPv6 brackets.
    static QString getIPAddressFromURI(const QString& deviceURI);
    static bool isVornPrinterSupportedByNXM(const QString& identity);

private:
    static void getIP(std::shared_ptr<TMXPrinter> printer, quint64 generation);
};

// The keep tests and helpers of the enumeration.
bool isVendorPrinter(const QString& identity);
bool isValidDeviceUrl(const QString& deviceURI);
// The addresses of a Bonjour queue's host, resolved within the time-out.
QStringList getIPAddress(const QString& url, std::chrono::seconds timeout);
QString getServiceType(const QString& host);
QString getServiceName(const QString& host);
QString getServiceDomain(const QString& host);
