#pragma once

#include "model/TMXPrinter.h"

#include <QString>
#include <QStringList>

#include <chrono>

typedef struct _ipp_s ipp_t;
typedef struct _ipp_attribute_s ipp_attribute_t;
typedef struct _http_s http_t;

// Builds the list of the maker's printers from the scheduler's queues. Blocking (IPP, SNMP, USB and name
// resolution); the printer list runs it on a worker thread, and it runs the device reads on a few workers of
// its own. Enumerations never overlap.
class TMXPrinterEnumerator
{
public:
    // How long the enumeration waits for the name-resolution workers.
    static constexpr std::chrono::seconds kResolutionWaitLimit{10};
    // How long the scheduler may take to answer before the enumeration gives up.
    static constexpr int kSchedulerTimeoutSeconds = 10;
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
    // The first value of the last attribute named key among attributes[first, stop), as text with percent
    // escapes decoded; null when there is none.
    static QString getAttributeValue(const QList<ipp_attribute_t*>& attributes, qsizetype first, qsizetype stop,
                                     const char* key);
    static bool isVornPrinterSupportedByNXM(const QString& identity);

private:
    static void getIP(std::shared_ptr<TMXPrinter> printer, quint64 generation);
};

// The keep tests and helpers of the enumeration.
ipp_t* ippMakeNewRequest(int operation);
// The queue's PPD (read through the scheduler) sets "cupsFax" to "true".
bool isFax(const QString& queueName, http_t* http = nullptr);
bool isVendorPrinter(const QString& identity);
bool isValidDeviceUrl(const QString& deviceURI);
// The addresses of a Bonjour queue's host, resolved within the time-out.
QStringList getIPAddress(const QString& url, std::chrono::seconds timeout);
QString getServiceType(const QString& host);
QString getServiceName(const QString& host);
QString getServiceDomain(const QString& host);
