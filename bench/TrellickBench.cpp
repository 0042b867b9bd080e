// One ReportLevels of the command filter, run as the scheduler runs it against a simulated device, beside
// the floor: snmpget of the same status value plus curl of the same status document, each a program of its
// own.
#include "tests/support/ChildProcess.h"
#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/PpdWriter.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

using namespace nexolt::testsupport;

namespace {

using Clock = std::chrono::steady_clock;

struct Setup
{
    Setup()
    {
        writePpd(folder / "queue.ppd", {});
        std::ofstream(folder / "commands") << "#CUPS-COMMAND\nReportLevels\n";
        options.program = TRELLICK_PATH;
        options.environment = {{"PPD", (folder / "queue.ppd").string()},
            {"DEVICE_URI", "socket://" + device.address() + ":9100"}};
        options.standardOutput = folder / "stdout";
    }

    ChildProcess::Result trellick() const
    {
        return ChildProcess::run(
            {"Korvane_Queue", "1", "bench", "ReportLevels", "1", "", (folder / "commands").string()},
            std::chrono::seconds(60), options);
    }

    void floor() const
    {
        ChildProcess::run(
            {"snmpget", "-m", "", "-v1", "-c", "public", "-Ox", device.address(), oids::kStatus});
        ChildProcess::run(
            {"curl", "-s", "-o", "/dev/null", "http://" + device.address() + "/glimra/gx.xml"});
    }

    TempFolder folder {"nexolt-trellick-bench"};
    SimulatedDevice device;
    ChildProcess::Options options;
};

void ReportLevels(benchmark::State& state)
{
    static Setup setup;
    const ChildProcess::Result first = setup.trellick();
    if (first.exitCode != 0 || first.output.find("marker-levels=") == std::string::npos) {
        state.SkipWithError(("the filter did not report the levels: " + first.output).c_str());
        return;
    }
    Clock::duration ours {};
    Clock::duration floor {};
    for (auto _ : state) {
        const auto start = Clock::now();
        setup.trellick();
        const auto middle = Clock::now();
        setup.floor();
        floor += Clock::now() - middle;
        ours += middle - start;
    }
    state.counters["ratio"] = double(ours.count()) / double(floor.count() ? floor.count() : 1);
}

} // namespace

BENCHMARK(ReportLevels)->Unit(benchmark::kMillisecond);
