// The scheduler's answer to the queue list request (an IPP message), as the print manager takes it apart: the
// attributes from one "printer-name" up to the next belong to one queue, whose device URI, description and
// make are read, whose host or USB serial number the URI gives, and which is kept as the maker's by its
// identity or by the address table. Nothing here asks a device.
//
// The seeds are answers of the form the scheduler gives, written from a few queues:
//   NEXOLT_FUZZ_RECORD=fuzz/corpus/fuzz_queue_list build/test/fuzz/fuzz_queue_list
//   fuzz/corpus/fuzz_queue_list
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzInput.h"
#include "model/TMXNetAddress.h"
#include "model/TMXPrinterEnumerator.h"
#include "model/TMXUSBStatus.h"
#include "platform/core/CupsHandles.h"
#include "platform/core/PrintManager.h"

#include <QList>
#include <QUrl>

#include <cups/cups.h>

#include <algorithm>
#include <cstring>
#include <string>

using nexolt::fuzz::Bytes;

namespace {

struct Reader
{
    const uint8_t* data;
    size_t size;
};

ssize_t readFrom(void* context, ipp_uchar_t* buffer, size_t bytes)
{
    auto* reader = static_cast<Reader*>(context);
    const size_t count = std::min(bytes, reader->size);
    if (count > 0)
        std::memcpy(buffer, reader->data, count);
    reader->data += count;
    reader->size -= count;
    return ssize_t(count);
}

ssize_t appendTo(void* context, ipp_uchar_t* buffer, size_t bytes)
{
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), buffer, buffer + bytes);
    return ssize_t(bytes);
}

void readQueue(const PrintManager::Queue& queue)
{
    const QString& deviceURI = queue.deviceURI;
    if (deviceURI.isNull())
        return;
    const QUrl url(deviceURI, QUrl::TolerantMode);
    const QString host = TMXPrinterEnumerator::getIPAddressFromURI(deviceURI);
    TMXNetAddress::isNetworkAddress(host);
    TMXNetAddress::httpURL(host, QStringLiteral("/Glimra/gx.xml"));
    const QString serviceHost = url.host(QUrl::FullyDecoded);
    getServiceName(serviceHost);
    getServiceDomain(serviceHost);
    TMXUSBStatus::serialNumberFromDeviceURI(deviceURI);
    isVendorPrinter(queue.name);
    isVendorPrinter(queue.makeAndModel);
    isValidDeviceUrl(deviceURI);
}

void recordSeeds(const std::string& folder)
{
    struct Queue
    {
        const char* name;
        const char* uri;
        const char* info;
        const char* make;
    };
    const auto write = [&](const std::string& file, std::initializer_list<Queue> queues) {
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        ipp_t* answer = ippNewResponse(request);
        ippDelete(request);
        for (const Queue& queue : queues) {
            ippAddSeparator(answer);
            ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, queue.name);
            ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, queue.uri);
            ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, queue.info);
            ippAddString(
                answer, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-make-and-model", nullptr, queue.make);
            ippAddInteger(answer, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        }
        Bytes bytes;
        ippWriteIO(&bytes, appendTo, 1, nullptr, answer);
        ippDelete(answer);
        nexolt::fuzz::FuzzRecording::write(folder + "/" + file, bytes);
    };
    write("network.ipp",
        {{"KC_2860", "socket://192.0.2.7:9100", "Office colour", "Korvane KC-2860 MFP"},
            {"KM_1710", "ipp://[2001:db8::7]/ipp/print", "Hall", "Korvane KM-1710"},
            {"Other", "lpd://printer.example/queue", "Other maker", "Generic PostScript"}});
    write("usb-and-bonjour.ipp",
        {{"KC_USB", "usb://Korvane/KC-2860%20MFP?serial=KV4711&interface=1", "Desk", "Korvane KC-2860 MFP"},
            {"KC_Bonjour", "dnssd://Korvane%20KC-2860._pdl-datastream._tcp.local./?uuid=1234", "Bonjour",
                "Korvane KC-2860 MFP"},
            {"Fax", "fax://Korvane/?serial=1", "Fax", "Korvane Fax"}});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nexolt::fuzz::isolateUserFolders();
    nexolt::fuzz::recordSeedsIfAsked(recordSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Cups::Ipp answer(ippNew());
    Reader reader {data, size};
    if (ippReadIO(&reader, readFrom, 1, nullptr, answer.get()) != IPP_STATE_DATA)
        return 0;
    for (const PrintManager::Queue& queue : PrintManager::queuesInAnswer(answer.get()))
        readQueue(queue);
    return 0;
}
