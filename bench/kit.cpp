// The drawing kit's cost: every kind of picture the game puts on the page,
// the clear of the play area, and the flip. A frame of the busy 24-robot
// fight puts about 250 pictures on the page, so each must cost well under a
// microsecond per hundred pixels.
#include <benchmark/benchmark.h>

#include "actors/palette.h"
#include "assets/catalogue.h"
#include "platform/files.h"
#include "platform/kit.h"

namespace {

void LoadGamePictures() {
    static bool loaded = false;
    if (loaded) return;
    InitFolders("droidmaze-bench", DROIDMAZE_DATA_DIR);
    LoadSprites();
    InitPalette();
    loaded = true;
}

enum Kind {
    KindWallNorth,
    KindWallEast,
    KindWallSouth,
    KindTransporter,
    KindRobotBody,
    KindRobotLegs,
    KindPlayerBody,
    KindBlast,
    KindPanel,
    KindMiniMap,
    KindBeamPixel,
    KindCount
};

const char* const KindNames[KindCount] = {"wallNorth", "wallEast",  "wallSouth",  "transporter",
                                          "robotBody", "robotLegs", "playerBody", "blast",
                                          "panel",     "miniMap",   "beamPixel"};

SpriteBlock* Picture(Kind kind) {
    switch (kind) {
        case KindWallNorth: return WallImageNorth;
        case KindWallEast: return WallImageEast;
        case KindWallSouth: return WallImageSouth[0];
        case KindTransporter: return TransporterImage;
        case KindRobotBody: return RobotBody[3];
        case KindRobotLegs: return RobotLegs[3][4];
        case KindPlayerBody: return PlayerBody[3][4];
        case KindBlast: return BlastFrames[4];
        case KindPanel: return PanelPicture;
        case KindMiniMap: return MiniMapImage;
        case KindBeamPixel: return BeamRedImage;
        case KindCount: break;
    }
    return nullptr;
}

// One picture drawn fully on the page with the game's palette (mode 1).
void BM_PutBlock(benchmark::State& state) {
    LoadGamePictures();
    const Kind kind = static_cast<Kind>(state.range(0));
    const SpriteBlock* block = Picture(kind);
    state.SetLabel(KindNames[kind]);
    if (block == nullptr) {
        state.SkipWithError("picture missing");
        return;
    }
    DrawPage(1);
    for (auto _ : state) {
        PutBlock(200, 150, block, GamePalette, 1);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = block->width * block->height;
}
BENCHMARK(BM_PutBlock)->DenseRange(0, KindCount - 1)->ArgName("kind");

// A robot's body while the warp glow changes the palette before every draw.
void BM_PutBlockPaletteChanging(benchmark::State& state) {
    LoadGamePictures();
    DrawPage(1);
    uint8_t step = 0;
    for (auto _ : state) {
        GamePalette[95][0] = uint8_t(step++ & 63);
        PutBlock(200, 150, RobotBody[3], GamePalette, 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PutBlockPaletteChanging);

// The play area's clear at the start of every frame.
void BM_PageClear(benchmark::State& state) {
    DrawPage(1);
    SetColour(MakeColour(15, 15, 17));
    for (auto _ : state) {
        FillRect(70, 100, 570, 380);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 501 * 281 * 2);
}
BENCHMARK(BM_PageClear);

// The flip: the hidden page becomes the front page (no window attached).
void BM_ShowPage(benchmark::State& state) {
    for (auto _ : state) {
        ShowPage(1);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * PageWidth * PageHeight * 2);
}
BENCHMARK(BM_ShowPage);

}  // namespace
