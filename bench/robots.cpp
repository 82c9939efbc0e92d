// The cost of a rebuild frame: every robot of the table snaps and lays its
// path to the alarm point. Measured on a generated corridor maze filling
// the whole region, with 24 robots, and with some or all of them walled in
// (a walled-in robot makes the wavefront run through every distance up to
// the limit). The whole-region sweep the game's field is checked against is
// measured beside it for comparison.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "robots/robot_world.h"
#include "world/play.h"

namespace {

// The level: rows 10..32 hold either a spanning-tree maze of one-cell
// corridors or open floor; row 33 is solid, and rows 34..39 are a closed
// pocket that the wavefront from the alarm point (in the top-left corner of
// the region) can never reach. The first `walledIn` robots stand in the
// pocket, the others at cell middles spread over the maze.
struct MazeLevel {
    uint32_t grid[GridColumns * GridRows];
    Actor actors[MaxActors];
};

MazeLevel MakeLevel(bool maze, int walledIn) {
    robotworld::Reset();
    std::mt19937 rng(7);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int c = 16; c < 64; ++c) Cell(c, 33) = SolidBlock;
    const int w = 24, h = 12;
    if (maze) {
        for (int c = 16; c < 64; ++c)
            for (int r = 10; r < 33; ++r) Cell(c, r) = SolidBlock;
        std::vector<int> seen(w * h, 0), stack{0};
        seen[0] = 1;
        while (!stack.empty()) {
            const int at = stack.back(), x = at % w, y = at / w;
            Cell(16 + 2 * x, 10 + 2 * y) = Empty;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            int options[4], n = 0;
            for (int i = 0; i < 4; ++i) {
                const int nx = x + dx[i], ny = y + dy[i];
                if (nx >= 0 && nx < w && ny >= 0 && ny < h && !seen[ny * w + nx]) options[n++] = i;
            }
            if (n == 0) {
                stack.pop_back();
                continue;
            }
            const int i = options[pick(0, n - 1)];
            Cell(16 + 2 * x + dx[i], 10 + 2 * y + dy[i]) = Empty;
            seen[(y + dy[i]) * w + x + dx[i]] = 1;
            stack.push_back((y + dy[i]) * w + x + dx[i]);
        }
    }
    robotworld::PlaceAt(0, 16, 10);
    robotworld::AlarmAtCell(16, 10);
    robotworld::PlaceAt(1, 1, 0);
    for (int k = 2; k < MaxActors; ++k) {
        const int i = k - 2;
        if (i < walledIn) robotworld::PlaceAt(k, 17 + 4 * (i % 12), 35 + 2 * (i / 12));
        else robotworld::PlaceAt(k, 16 + 2 * ((k * 7) % w), 10 + 2 * ((k * 5) % h));
    }
    MazeLevel level;
    std::memcpy(level.grid, Play.MapGrid, sizeof level.grid);
    std::memcpy(level.actors, Play.ActorTable, sizeof level.actors);
    return level;
}

void RebuildFrame(const MazeLevel& level) {
    std::memcpy(Play.MapGrid, level.grid, sizeof Play.MapGrid);
    std::memcpy(Play.ActorTable, level.actors, sizeof Play.ActorTable);
    Play.FieldRebuildRequest = Play.FieldRebuildActive = 1;
    for (int k = 1; k < Play.ActorCount; ++k) {
        Play.CurrentActor = static_cast<int8_t>(k);
        ThinkRobot();
    }
}

void BM_RebuildFrame(benchmark::State& state) {
    const MazeLevel level = MakeLevel(state.range(0) != 0, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        RebuildFrame(level);
        benchmark::DoNotOptimize(Play.MapGrid);
    }
}
BENCHMARK(BM_RebuildFrame)
    ->ArgNames({"maze", "walledIn"})
    ->Args({1, 0})
    ->Args({1, 6})
    ->Args({1, 24})
    ->Args({0, 0})
    ->Args({0, 24})
    ->Unit(benchmark::kMicrosecond);

// The same frame with each path laid by the whole-region sweep.
void BM_RebuildFrameWholeRegionSweep(benchmark::State& state) {
    const MazeLevel level = MakeLevel(state.range(0) != 0, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        std::memcpy(Play.MapGrid, level.grid, sizeof Play.MapGrid);
        std::memcpy(Play.ActorTable, level.actors, sizeof Play.ActorTable);
        Play.FieldRebuildRequest = Play.FieldRebuildActive = 1;
        for (int c = 16; c < 64; ++c)
            for (int r = 10; r < 40; ++r) Cell(c, r) &= CellCodeMask;
        for (int k = 2; k < Play.ActorCount; ++k) {
            Play.CurrentActor = static_cast<int8_t>(k);
            robotworld::LiteralBuildPathField();
        }
        benchmark::DoNotOptimize(Play.MapGrid);
    }
}
BENCHMARK(BM_RebuildFrameWholeRegionSweep)
    ->ArgNames({"maze", "walledIn"})
    ->Args({1, 0})
    ->Args({1, 6})
    ->Args({1, 24})
    ->Unit(benchmark::kMillisecond);

// An ordinary frame: every robot at a cell middle chooses its step.
void BM_OrdinaryFrame(benchmark::State& state) {
    const MazeLevel level = MakeLevel(true, 0);
    RebuildFrame(level);
    MazeLevel built;
    std::memcpy(built.grid, Play.MapGrid, sizeof built.grid);
    std::memcpy(built.actors, Play.ActorTable, sizeof built.actors);
    for (auto _ : state) {
        std::memcpy(Play.ActorTable, built.actors, sizeof Play.ActorTable);
        for (int k = 1; k < Play.ActorCount; ++k) {
            Play.CurrentActor = static_cast<int8_t>(k);
            ThinkRobot();
        }
        benchmark::DoNotOptimize(Play.ActorTable);
    }
}
BENCHMARK(BM_OrdinaryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// One robot's path field on the maze, from the far corner of the region.
void BM_BuildPathField(benchmark::State& state) {
    const MazeLevel level = MakeLevel(true, 0);
    for (auto _ : state) {
        std::memcpy(Play.MapGrid, level.grid, sizeof Play.MapGrid);
        std::memcpy(Play.ActorTable, level.actors, sizeof Play.ActorTable);
        Play.CurrentActor = 2;
        robotworld::PlaceAt(2, 62, 32);
        BuildPathField();
        benchmark::DoNotOptimize(Play.MapGrid);
    }
}
BENCHMARK(BM_BuildPathField)->Unit(benchmark::kMicrosecond);

}  // namespace
