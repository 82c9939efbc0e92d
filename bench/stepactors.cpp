// One actor step of a crowded open level: 24 robots in a row across the top
// of the playing field, all facing south-east over open floor, so that every
// one of them traces a long aiming line (the map is 1280 x 800 pixels, so a
// 45-degree line from row 10 makes about 1100 moves before it leaves the map,
// then as many again in the drawing pass).
//
// Each iteration restores the state after the level's first frame (the path
// field built, every robot at its cell middle) and runs one ordinary frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "actors/actors.h"
#include "actors/player.h"
#include "actors/robots.h"
#include "assets/catalogue.h"
#include "lasers/beam.h"
#include "lasers/direction.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "shell/input.h"
#include "world/level.h"
#include "world/menu.h"
#include "world/play.h"
#include "world/render.h"

namespace {

struct Snapshot {
    Actor actors[MaxActors];
    uint32_t grid[GridColumns * GridRows];
    int8_t count;
    uint8_t request, active;
    WorldPoint alarm, previousAlarm;
};

Snapshot Saved;

void Save() {
    std::memcpy(Saved.actors, Play.ActorTable, sizeof Play.ActorTable);
    std::memcpy(Saved.grid, Play.MapGrid, sizeof Play.MapGrid);
    Saved.count = Play.ActorCount;
    Saved.request = Play.FieldRebuildRequest;
    Saved.active = Play.FieldRebuildActive;
    Saved.alarm = Play.AlarmPoint;
    Saved.previousAlarm = Play.PreviousAlarmPoint;
}

void Restore() {
    std::memcpy(Play.ActorTable, Saved.actors, sizeof Play.ActorTable);
    std::memcpy(Play.MapGrid, Saved.grid, sizeof Play.MapGrid);
    Play.ActorCount = Saved.count;
    Play.FieldRebuildRequest = Saved.request;
    Play.FieldRebuildActive = Saved.active;
    Play.AlarmPoint = Saved.alarm;
    Play.PreviousAlarmPoint = Saved.previousAlarm;
    Play.DeathState = 0;
    Play.ExitState = 0;
    Play.MenuState = 0;
    Play.ShotQueued = 0;
}

// The level: 24 robot letters in row 10 from column 16, the player in the
// far corner, out of every robot's line.
std::string CrowdedLevel() {
    std::string text;
    for (int r = 0; r < GridRows; ++r) {
        std::string line(GridColumns, '0');
        if (r == 10)
            for (int c = 16; c < 40; ++c) line[c] = 'b';
        if (r == 30) line[63] = 'a';
        text += line + "\r\n";
    }
    return text;
}

// The level start as the main loop performs it, then its first frame.
void StartLevel(bool images) {
    static bool imagesLoaded = false;
    BuildDirectionTable();
    if (images && !imagesLoaded) {
        InitFolders("droidmaze-bench", DROIDMAZE_DATA_DIR);
        LoadSprites();
        imagesLoaded = true;
    }
    std::memset(KeyState, 0, sizeof KeyState);
    const std::string text = CrowdedLevel();
    ParseLevel(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    InitActors();
    Play.FieldRebuildRequest = 1;
    Play.FieldRebuildActive = 1;
    Play.AlarmPoint = {Play.ActorTable[0].lower.x + 22, Play.ActorTable[0].lower.y + 17};
    Play.PreviousAlarmPoint = Play.AlarmPoint;
    Play.DeathState = 0;
    Play.ExitState = 0;
    Play.MenuState = 0;
    Play.ShotQueued = 0;
    UpdateCamera();
    DrawPage(1);
    StepActors(KeyState);
    Save();
}

// The first-pass moves of every robot's line in the saved state.
double MeanBeamMoves() {
    long total = 0;
    for (int k = 2; k < Play.ActorCount; ++k) {
        Play.CurrentActor = static_cast<int8_t>(k);
        const ActorPart& lower = Play.ActorTable[k].lower;
        total += TraceBeam(BeamProbeMode, 2000, lower.x + 24, lower.y + 17, lower.angle);
    }
    Restore();
    return static_cast<double>(total) / (Play.ActorCount - 2);
}

void RunSteps(benchmark::State& state) {
    state.counters["beamMoves"] = MeanBeamMoves();
    for (auto _ : state) {
        Restore();
        StepActors(KeyState);
        benchmark::DoNotOptimize(Play.ActorTable[25].lower.x);
    }
    state.counters["robots"] = Play.ActorCount - 2;
}

// The simulation alone: every image missing, so the traces draw nothing.
void BM_StepActors(benchmark::State& state) {
    StartLevel(false);
    RunSteps(state);
}

// With the game's images, so the traces also draw their on-screen pixels.
void BM_StepActorsDrawing(benchmark::State& state) {
    StartLevel(true);
    RunSteps(state);
}

// The cost of putting the state back, to subtract from the figures above.
void BM_RestoreOnly(benchmark::State& state) {
    StartLevel(false);
    for (auto _ : state) {
        Restore();
        benchmark::DoNotOptimize(Play.ActorTable[25].lower.x);
    }
}

}  // namespace

BENCHMARK(BM_StepActors)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepActorsDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestoreOnly)->Unit(benchmark::kMicrosecond);
