// One network printer's refresh (facts, status document, toner, trays, status text) and its capability
// document against a simulated device, with the requests each made beside the number they must make. The
// floor is the same exchanges made bare, without reading anything from them.
#include "model/TMXCapXMLDownloader.h"
#include "model/TMXConstants.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXHTTPTransfer.h"
#include "model/TMXNetAddress.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXPrinterList.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "model/TMXSNMPGet.h"
#include "tests/support/KorvaneEdition.h"
#include "tests/support/SimulatedDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace nexolt::testsupport;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTrays = 2;

// A simulated colour device, a printer record for it and the Korvane edition's per-user folders.
struct Setup
{
    Setup()
    {
        address = QString::fromStdString(device.address());
        printer->setPrinterDeviceURL("socket://" + address + ":9100");
        printer->setPrinterInfo(std::make_shared<TMXPrinterInfo>());
        printer->setDeviceConfig(std::make_shared<TMXDeviceConfig>());
        printer->printerInfo()->setIpAddressArray({address});
        printer->printerInfo()->setPrinterStatus(TMXSNMPDeviceInfo::getPrinterStatus(*printer));
    }

    KorvaneEdition m_edition;
    SimulatedDevice device;
    QString address;
    std::shared_ptr<TMXPrinter> printer = std::make_shared<TMXPrinter>();
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

void get(const QString& address, const QList<QByteArray>& oids, int timeoutMs)
{
    TMXSNMPGet().request(address, oids, timeoutMs);
}

void fetch(const QString& url)
{
    TMXHTTPTransfer transfer(url.toStdString());
    transfer.start();
    while (!transfer.isFinished())
        transfer.runUntil(std::chrono::milliseconds::max());
}

// The bare exchanges of a refresh: device ID, facts, status, five tray columns each read to one index past
// the last tray, and the status document.
void refreshFloor(const QString& address)
{
    get(address, {TMX::kDeviceIDOID}, TMXSNMPDeviceInfo::kDeviceIDTimeoutMs);
    get(address,
        {TMX::kSerialNumberOID, TMX::kHostNameOID, TMX::kHardwareAddressOID, TMX::kHardwareAddress2OID,
            TMX::kExtendedCommandOID, TMX::kMachineImageOID, TMX::kLocationOID},
        TMXSNMPDeviceInfo::kDeviceInfoTimeoutMs);
    fetch(TMXNetAddress::httpURL(address, TMX::kGXXMLPath));
    get(address, {TMX::kStatusOID}, TMXSNMPDeviceInfo::kBinaryTimeoutMs);
    for (const char* column : {TMX::kTrayNameBaseOID, TMX::kTrayCapacityBaseOID, TMX::kTrayMediaNameBaseOID,
             TMX::kTrayLevelBaseOID, TMX::kTrayMediaTypeBaseOID})
        for (int i = 1; i <= kTrays + 1; ++i)
            get(address, {QByteArray(column) + QByteArray::number(i)},
                TMXSNMPDeviceInfo::kWalkStepTimeoutMs);
}

void capabilityFloor(const QString& address)
{
    get(address, {TMX::kExtendedCommandOID}, TMXCapXMLDownloader::kExtCommandTimeoutMs);
    fetch(TMXNetAddress::httpURL(address, TMX::kCapXMLPath));
}

// Runs ours and the floor alternately; reports ours / floor and the requests ours made per run.
template <typename Ours, typename Floor>
void compare(benchmark::State& state, Ours ours, Floor floor, int snmpPrescribed, int httpPrescribed)
{
    Clock::duration oursTime {};
    Clock::duration floorTime {};
    quint64 snmpRequests = 0;
    size_t httpRequests = 0;
    for (auto _ : state) {
        const quint64 snmpBefore = TMXSNMPGet::requestCount();
        setup().device.clearHttpRequests();
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        snmpRequests += TMXSNMPGet::requestCount() - snmpBefore;
        httpRequests += setup().device.httpRequests().size();
        floor();
        floorTime += Clock::now() - middle;
        oursTime += middle - start;
    }
    const double runs = double(state.iterations());
    state.counters["ratio"] = double(oursTime.count()) / double(floorTime.count() ? floorTime.count() : 1);
    state.counters["snmp_requests"] = double(snmpRequests) / runs;
    state.counters["snmp_prescribed"] = snmpPrescribed;
    state.counters["http_requests"] = double(httpRequests) / runs;
    state.counters["http_prescribed"] = httpPrescribed;
}

void PrinterRefresh(benchmark::State& state)
{
    Setup& s = setup();
    // The first refresh caches the picture; the runs measure the refreshes that follow.
    TMXPrinterList::sharedPrinterList().setSelectedPrinter(s.printer);
    compare(
        state, [&] { TMXPrinterList::sharedPrinterList().setSelectedPrinter(s.printer); },
        [&] { refreshFloor(s.address); }, 3 + 5 * (kTrays + 1), 1);
}

void CapabilityDocument(benchmark::State& state)
{
    Setup& s = setup();
    compare(
        state, [&] { TMXCapXMLDownloader::getCapXml(s.address); }, [&] { capabilityFloor(s.address); }, 1,
        1);
}

} // namespace

BENCHMARK(PrinterRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(CapabilityDocument)->Unit(benchmark::kMillisecond);
