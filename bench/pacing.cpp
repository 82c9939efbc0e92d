// The frame pace on the real clock: a frame of about a millisecond of work,
// then the game's frame wait, 125 frames (10 s). The counters give the
// period's median, 99th percentile and worst distance from the 80 ms budget
// in microseconds; the CPU time per iteration is what the wait itself costs
// on top of the work. Run alone on a quiet machine:
//   droidmaze-bench --benchmark_filter=FramePeriod
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "game/game.h"
#include "platform/backend.h"
#include "platform/kit.h"

namespace {

using Clock = std::chrono::steady_clock;

// Busy work standing in for a frame's drawing.
void Work(std::chrono::microseconds length) {
    const Clock::time_point end = Clock::now() + length;
    volatile uint32_t sink = 0;
    while (Clock::now() < end) sink = sink + 1;
}

void BM_FramePeriod(benchmark::State& state) {
    SelectBackend(BackendKind::Sdl);
    TickCalibration = 1000;
    const std::chrono::microseconds work(state.range(0));
    std::vector<long> periods;
    periods.reserve(state.max_iterations);
    PaceFrame();
    Clock::time_point last = Clock::now();
    for (auto _ : state) {
        Work(work);
        PaceFrame();
        const Clock::time_point now = Clock::now();
        periods.push_back(long(std::chrono::duration_cast<std::chrono::microseconds>(now - last).count()));
        last = now;
    }
    std::vector<long> off(periods.size());
    for (std::size_t i = 0; i < periods.size(); ++i) off[i] = std::labs(periods[i] - 80000);
    std::sort(periods.begin(), periods.end());
    std::sort(off.begin(), off.end());
    auto at = [](const std::vector<long>& v, double q) {
        return double(v[std::min(v.size() - 1, std::size_t(q * double(v.size())))]);
    };
    state.counters["periodP50us"] = at(periods, 0.5);
    state.counters["offP99us"] = at(off, 0.99);
    state.counters["offMaxus"] = double(off.back());
}
BENCHMARK(BM_FramePeriod)->Arg(1000)->ArgName("workUs")->Iterations(125)->Unit(benchmark::kMillisecond);

}  // namespace
