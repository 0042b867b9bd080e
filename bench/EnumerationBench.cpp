// Enumerating 20 queues whose devices include 5 switched-off ones, as a ratio to the floor, enumerating one
// switched-off queue alone (one device's time-out), measured in the same run; and beside it the ratio to
// the 5 switched-off queues alone. The devices are read at the same time, so both ratios stay near 1, where
// reading one queue after another makes the first about 5.
#include "model/TMXPrinterEnumerator.h"
#include "model/TMXSNMPGet.h"
#include "tests/support/CupsScheduler.h"
#include "tests/support/KorvaneEdition.h"
#include "tests/support/LoopbackAddress.h"
#include "tests/support/SimulatedDevice.h"

#include <cups/cups.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace nexolt::testsupport;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSwitchedOff = 5;
constexpr int kAnswering = 15;
// The answering queues share a few devices: two queues on one device are two records.
constexpr int kDevices = 3;

// The Korvane edition's bundle, a private scheduler, the switched-off addresses and the devices of the
// answering queues. The scheduler holds the first switched-off queue; the others come and go.
struct Setup
{
    Setup()
    {
        cupsSetServer(nullptr);
        for (int i = 0; i < kSwitchedOff; ++i)
            m_off.push_back(LoopbackAddress::leaseIPv4());
        for (int i = 0; i < kDevices; ++i)
            m_devices.push_back(std::make_unique<SimulatedDevice>(KorvaneDeviceProfile::mono()));
        addSwitchedOffQueue(0);
    }

    // Known by the vendor's name in its device URI: its device never tells who it is.
    void addSwitchedOffQueue(int i)
    {
        scheduler.addQueue(
            "off-" + std::to_string(i), "lpd://" + m_off[size_t(i)].text() + "/korvane-annex");
    }
    void addQueues(bool answering)
    {
        for (int i = 1; i < kSwitchedOff && !answering; ++i)
            addSwitchedOffQueue(i);
        for (int i = 0; i < kAnswering && answering; ++i)
            scheduler.addQueue(
                "on-" + std::to_string(i), "socket://" + m_devices[size_t(i % kDevices)]->address());
    }
    void removeQueues()
    {
        for (int i = 1; i < kSwitchedOff; ++i)
            scheduler.deleteQueue("off-" + std::to_string(i));
        for (int i = 0; i < kAnswering; ++i)
            scheduler.deleteQueue("on-" + std::to_string(i));
    }

    KorvaneEdition m_edition;
    CupsScheduler scheduler;
    std::vector<LoopbackAddress> m_off;
    std::vector<std::unique_ptr<SimulatedDevice>> m_devices;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

// One enumeration, in seconds; its list must hold every queue.
double enumerate(benchmark::State& state, int queues)
{
    const auto start = Clock::now();
    const TMXPrinterArray printers = TMXPrinterEnumerator::getPrinters();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (printers.size() != queues)
        state.SkipWithError("the enumeration did not list every queue");
    return seconds;
}

void BM_EnumerationWithSwitchedOffPrinters(benchmark::State& state)
{
    Setup& world = setup();
    double floor = 0;
    double fiveAlone = 0;
    double ours = 0;
    quint64 requests = 0;
    int runs = 0;
    for (auto _ : state) {
        floor += enumerate(state, 1);
        world.addQueues(false);
        fiveAlone += enumerate(state, kSwitchedOff);
        world.addQueues(true);
        const quint64 before = TMXSNMPGet::requestCount();
        const double seconds = enumerate(state, kSwitchedOff + kAnswering);
        requests += TMXSNMPGet::requestCount() - before;
        world.removeQueues();
        ours += seconds;
        ++runs;
        state.SetIterationTime(seconds);
    }
    state.counters["seconds"] = ours / runs;
    state.counters["floor_seconds"] = floor / runs;
    state.counters["ratio"] = ours / floor;
    state.counters["ratio_to_five_alone"] = ours / fiveAlone;
    state.counters["ratio_limit"] = 1.5;
    // One identity and two state reads per queue.
    state.counters["snmp_requests"] = double(requests) / runs;
    state.counters["snmp_prescribed"] = 3 * (kSwitchedOff + kAnswering);
}

} // namespace

BENCHMARK(BM_EnumerationWithSwitchedOffPrinters)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
