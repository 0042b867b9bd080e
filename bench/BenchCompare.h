#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// Runs ours and the floor alternately and reports ours / floor as the counter "ratio".
template <typename Ours, typename Floor> void compareToFloor(benchmark::State& state, Ours ours, Floor floor)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime {};
    Clock::duration floorTime {};
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const auto middle = Clock::now();
        floor();
        floorTime += Clock::now() - middle;
        oursTime += middle - start;
    }
    state.counters["ratio"] = double(oursTime.count()) / double(floorTime.count() ? floorTime.count() : 1);
}
