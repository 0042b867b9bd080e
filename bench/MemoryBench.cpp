// Resident memory of nexolt with 50 printers listed, beside a bare Qt Widgets window with an empty list
// measured in the same run: the ratio of the two, and what nexolt takes beyond the bare window, which must
// stay within 24 MiB: about 14 go to the libraries the printers need (CUPS, net-snmp and libcurl with the TLS
// and security libraries they bring), nexolt's own code, its text drawing and Qt D-Bus, the rest is room
// for the window, its 50 rows and records, small enough that a regression of a few MiB shows. Both run
// offscreen as programs of their own and are measured once drawn.
#include "tests/support/ChildProcess.h"
#include "tests/support/CupsScheduler.h"
#include "tests/support/SessionBus.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace nexolt::testsupport;

namespace {

constexpr int kPrinters = 50;
// The queues share a few devices: two queues on one device are two printers in the list.
constexpr int kDevices = 5;
constexpr double kBudgetMiB = 24;
constexpr auto kDrawnWithin = std::chrono::minutes(3);

// The scheduler with its 50 queues, their devices, a private session bus and a home of the bench's own.
struct Setup
{
    Setup()
    {
        bus.exportAddress();
        for (int i = 0; i < kDevices; ++i)
            devices.push_back(std::make_unique<SimulatedDevice>(KorvaneDeviceProfile::mono()));
        for (int i = 0; i < kPrinters; ++i)
            scheduler.addQueue("Korvane_KM_1710_" + std::to_string(i),
                               "socket://" + devices[size_t(i % kDevices)]->address());
    }

    TempFolder home {"nexolt-memory-bench"};
    SessionBus bus;
    CupsScheduler scheduler;
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

// The program's resident set in MiB once it has written `drawn`; 0 when it never did, -1 when traced.
double residentOnceDrawn(std::vector<std::string> argv, const std::string& drawn)
{
    const std::string home = setup().home.path().string();
    ChildProcess::Options options;
    options.environment = {{"QT_QPA_PLATFORM", "offscreen"},
                           {"NEXOLT_SYSTEM_ROOT", NEXOLT_ROOT_DIR},
                           {"XDG_CONFIG_HOME", home + "/config"},
                           {"XDG_DATA_HOME", home + "/data"},
                           {"XDG_CACHE_HOME", home + "/cache"}};
    const std::string argv0 = argv.front();
    // heaptrack's record of nexolt's heap, cut off when it is measured, for heaptrack_print: the live heap
    // at that moment is what the record calls leaked. The resident figure is then heaptrack's own, not nexolt's.
    const char* heaptrack = std::getenv("NEXOLT_BENCH_HEAPTRACK");
    const bool traced = heaptrack && argv0 == NEXOLT_PATH;
    if (traced)
        argv.insert(argv.begin(), {"heaptrack", "-o", std::string(heaptrack) + "/nexolt"});
    ChildProcess program(std::move(argv), options);
    if (!program.waitForOutput(drawn, kDrawnWithin))
        return 0;
    if (traced) {
        std::ifstream children("/proc/" + std::to_string(program.pid()) + "/task/" +
                               std::to_string(program.pid()) + "/children");
        for (pid_t child = 0; children >> child;)
            if (std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe") == NEXOLT_PATH)
                ::kill(child, SIGKILL);
        program.wait(std::chrono::seconds(60));
        return -1;
    }
    // A program that goes on after drawing (nexolt's tour) says what it had at that moment.
    double kiB = 0;
    const std::string said = program.output();
    if (const size_t at = said.find(drawn + ", resident "); at != std::string::npos) {
        kiB = std::stod(said.substr(at + drawn.size() + std::strlen(", resident ")));
    } else {
        std::ifstream status("/proc/" + std::to_string(program.pid()) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                kiB = std::stod(line.substr(6));
    }
    // Where the memory goes, mapping by mapping, for bench/smaps_diff.py.
    if (const char* folder = std::getenv("NEXOLT_BENCH_SMAPS")) {
        std::ifstream smaps("/proc/" + std::to_string(program.pid()) + "/smaps");
        std::ofstream(std::string(folder) + "/" + std::filesystem::path(argv0).filename().string() + ".smaps")
            << smaps.rdbuf();
    }
    program.stop();
    return kiB / 1024;
}

void BM_ResidentMemoryWithFiftyPrinters(benchmark::State& state)
{
    setup();
    const std::string shots = setup().home.path().string() + "/screenshots";
    double floor = 0;
    double ours = 0;
    for (auto _ : state) {
        floor = residentOnceDrawn({BARE_LIST_WINDOW_PATH}, "bare window: drawn");
        // The tour draws the window once the printers are listed and the first one is read, and says what
        // it has resident before it grabs and writes the picture.
        ours = residentOnceDrawn({NEXOLT_PATH, "--screenshots", shots}, "nexolt: window drawn");
        if (ours < 0) {
            state.SkipWithError("nexolt ran under heaptrack: no resident figure");
            return;
        }
        if (floor == 0 || ours == 0) {
            state.SkipWithError("a program was not drawn in time");
            return;
        }
    }
    state.counters["nexolt_MiB"] = ours;
    state.counters["floor_MiB"] = floor;
    state.counters["ratio"] = ours / floor;
    state.counters["over_floor_MiB"] = ours - floor;
    state.counters["budget_MiB"] = kBudgetMiB;
    std::fprintf(stderr, "nexolt %.1f MiB, bare window %.1f MiB: ratio %.2f, %.1f MiB over (budget %.0f MiB)\n",
                 ours, floor, ours / floor, ours - floor, kBudgetMiB);
    if (ours - floor > kBudgetMiB)
        state.SkipWithError("nexolt takes more than its budget beyond a bare window");
}
BENCHMARK(BM_ResidentMemoryWithFiftyPrinters)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
