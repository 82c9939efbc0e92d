// The laser tracer's cost. The game traces up to 26 beams of up to 2000
// first-pass moves (and as many drawn again) per frame, and every step or
// turn of an actor costs one collision probe of eight short traces; all of
// it must fit easily in the 80 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "actors/actors.h"
#include "actors/player.h"
#include "assets/catalogue.h"
#include "lasers/beam.h"
#include "lasers/direction.h"
#include "lasers/pointtest.h"
#include "platform/kit.h"
#include "world/level.h"
#include "world/play.h"
#include "world/render.h"

namespace {

SpriteBlock* OnePixel(uint8_t index) {
    SpriteBlock* b = NewBlock(1, 1);
    if (b != nullptr) b->pixels[0] = index;
    return b;
}

// An open floor with the player and 24 robots (and the reserved slot)
// standing in a block near the top right, away from the beam under test, so
// that every point of the beam checks all of them.
void OpenFloorWithRobots() {
    BuildDirectionTable();
    std::fill(std::begin(Play.MapGrid), std::end(Play.MapGrid), 0u);
    std::memset(Play.ActorTable, 0, sizeof Play.ActorTable);
    for (int j = 0; j < MaxActors; ++j) {
        Play.ActorTable[j].lower.x = 900 + (j % 6) * 40;
        Play.ActorTable[j].lower.y = 40 + (j / 6) * 40;
    }
    Play.ActorCount = MaxActors;
    for (int i = 0; i < 256; ++i) GamePalette[i][0] = GamePalette[i][1] = GamePalette[i][2] = 40;
    if (BeamRedImage == nullptr) {
        BeamRedImage = OnePixel(27);
        BeamWhiteImage = OnePixel(1);
        BeamGreenImage = OnePixel(55);
        BarrelCentreImage = OnePixel(202);
        BarrelEdgeImage = OnePixel(203);
        for (int k = 0; k < 9; ++k) BlastFrames[k] = OnePixel(static_cast<uint8_t>(120 + k));
    }
    DrawPage(1);
}

// A robot's firing beam (centre, edges and blast drawn) over 2000 moves of
// open floor at 30 degrees, then 2000 more drawn; the camera follows the
// shooter as in play, so the part of the line near it is on screen.
void BM_TraceDrawFiring2000(benchmark::State& state) {
    OpenFloorWithRobots();
    Play.CurrentActor = 2;
    ActorPart& shooter = Play.ActorTable[2].lower;
    shooter.x = 5 - 24;
    shooter.y = 30 - 17;
    Play.CameraX = shooter.x - 160;
    Play.CameraY = shooter.y - 100;
    Play.BarrelWindow = {11, 15};
    int32_t n = 0;
    for (auto _ : state) {
        shooter.laser = 1;
        shooter.frame = 20;
        n = TraceBeam(BeamDrawMode, 2000, 5, 30, 30);
        benchmark::DoNotOptimize(n);
    }
    state.counters["moves"] = n;
}
BENCHMARK(BM_TraceDrawFiring2000);

// The same trace as a red aiming line.
void BM_TraceDrawAiming2000(benchmark::State& state) {
    OpenFloorWithRobots();
    Play.CurrentActor = 2;
    ActorPart& shooter = Play.ActorTable[2].lower;
    shooter.x = 5 - 24;
    shooter.y = 30 - 17;
    Play.CameraX = shooter.x - 160;
    Play.CameraY = shooter.y - 100;
    Play.BarrelWindow = {11, 15};
    for (auto _ : state) benchmark::DoNotOptimize(TraceBeam(BeamDrawMode, 2000, 5, 30, 30));
}
BENCHMARK(BM_TraceDrawAiming2000);

// A full collision probe in the open: all eight directions run their six
// moves.
void BM_ProbeBlocked(benchmark::State& state) {
    OpenFloorWithRobots();
    Play.CurrentActor = 3;
    Play.ActorTable[3].lower.x = 400;
    Play.ActorTable[3].lower.y = 400;
    for (auto _ : state) benchmark::DoNotOptimize(ProbeBlocked());
}
BENCHMARK(BM_ProbeBlocked);

// One point test on open floor, far from every actor: the common case.
void BM_BeamPointTestFloor(benchmark::State& state) {
    OpenFloorWithRobots();
    Play.CurrentActor = 2;
    int32_t x = 300;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BeamPointTest(BeamDrawMode, x, 400));
        x = x == 700 ? 300 : x + 1;
    }
}
BENCHMARK(BM_BeamPointTestFloor);

}  // namespace
