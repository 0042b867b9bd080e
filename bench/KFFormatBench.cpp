// The framework's formatted output against the C library's, on the shapes of the framework's log lines.
#include "KorvaneFramework/Cmn/KFPrintf.h"
#include "KorvaneFramework/Cmn/SAssertImpl.h"
#include "bench/BenchCompare.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace KorvaneFramework;

namespace {

// Both sides print the same line with the same arguments. The formats differ only in the string
// conversion, %ts for the framework and %s for the C library, so any other change has to go into
// both or the ratio compares unequal work.
void ConnectLine(benchmark::State& state)
{
    char buffer[1024];
    const char* address = "192.168.100.200";
    compareToFloor(
        state,
        [&] {
            KFStringRoutines::Snprintf(buffer, sizeof buffer,
                "CONECTING: STCPDevicePort::open (address = '%ts : %d' timeout = %u) ...", address, 9100,
                5000u);
            benchmark::DoNotOptimize(buffer);
        },
        [&] {
            std::snprintf(buffer, sizeof buffer,
                "CONECTING: STCPDevicePort::open (address = '%s : %d' timeout = %u) ...", address, 9100,
                5000u);
            benchmark::DoNotOptimize(buffer);
        });
}

void MemoryDump(benchmark::State& state)
{
    unsigned char bytes[64];
    // The products pass 255 from i = 37 on and wrap: the last byte is 63 * 7 = 441, stored as 185.
    for (unsigned i = 0; i < sizeof bytes; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    char out[200];
    compareToFloor(
        state,
        [&] {
            Logger::SAssertImpl::dumpMemory(bytes, sizeof bytes, out, sizeof out);
            benchmark::DoNotOptimize(out);
        },
        [&] {
            int length = std::snprintf(out, sizeof out, "%u bytes:", unsigned(sizeof bytes));
            // Each byte takes three characters plus the terminator. "64 bytes:" is 9 characters,
            // so after 63 bytes length is 198; 198 + 4 is not below 200 and the 64th byte is left
            // out whole.
            for (unsigned i = 0; i < sizeof bytes && length + 4 < int(sizeof out); ++i)
                length += std::snprintf(out + length, sizeof out - size_t(length), " %02x", bytes[i]);
            benchmark::DoNotOptimize(out);
        });
}

} // namespace

BENCHMARK(ConnectLine);
BENCHMARK(MemoryDump);
