// One frame's drawing: the maze with 24 robots and the player, every actor's
// aiming line, and the status panel. The frame budget is 80 ms; the drawing
// should take a small part of it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "actors/actors.h"
#include "assets/catalogue.h"
#include "assets/font.h"
#include "lasers/beam.h"
#include "lasers/direction.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "world/level.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/render.h"

namespace {

// Allocates a width by height block and sets every pixel to the one palette index, so a picture
// can be drawn without any art loaded.
SpriteBlock* Filled(int width, int height, uint8_t index) {
    SpriteBlock* block = NewBlock(width, height);
    std::memset(block->pixels, index, static_cast<std::size_t>(width) * height);
    return block;
}

// Pictures of the real sizes, for a build whose art is missing.
void StandInPictures() {
    // Fills a slot only while it is still null, so any picture that LoadSprites did load is kept.
    auto fill = [](SpriteBlock*& slot, int w, int h, uint8_t i) {
        if (!slot) slot = Filled(w, h, i);
    };
    for (auto& row : PlayerLegs)
        for (auto& b : row) fill(b, 96, 72, 101);
    for (auto& row : RobotLegs)
        for (auto& b : row) fill(b, 96, 72, 175);
    for (auto& row : PlayerBody)
        for (auto& b : row) fill(b, 96, 112, 104);
    for (auto& row : PlayerBodyFiring)
        for (auto& b : row) fill(b, 96, 112, 104);
    for (auto& b : RobotBody) fill(b, 96, 64, 178);
    fill(WallImageNorth, 42, 62, 90);
    fill(WallImageEast, 22, 82, 91);
    fill(WallImageWest, 22, 82, 91);
    for (auto& b : WallImageSouth) fill(b, 42, 62, 92);
    fill(TransporterImage, 42, 82, 42);
    fill(MiniMapImage, 196, 84, 234);
    fill(PanelPicture, 170, 90, 64);
    fill(PlayerBlip, 4, 4, 11);
    fill(RobotBlip, 4, 4, 27);
    fill(CrossHairImage, 9, 9, 2);
    fill(BeamRedImage, 1, 1, 27);
    fill(BeamWhiteImage, 1, 1, 1);
    fill(BeamGreenImage, 1, 1, 55);
    fill(BarrelCentreImage, 1, 1, 202);
    fill(BarrelEdgeImage, 1, 1, 203);
    // Gives every palette entry from 1 up that is pure black a grey of 40, so the pictures drawn
    // through it show; entry 0 is left as it is.
    for (int i = 1; i < 256; ++i)
        if (!GamePalette[i][0] && !GamePalette[i][1] && !GamePalette[i][2])
            GamePalette[i][0] = GamePalette[i][1] = GamePalette[i][2] = 40;
}

// A walled room with pillars and wall runs, the player in the middle and
// 24 robots around it, all in view.
Actor SavedActors[MaxActors];

void BuildScene() {
    std::memset(Play.MapGrid, 0, sizeof Play.MapGrid);
    for (int c = 16; c < 64; ++c) {
        Cell(c, 10) = WallNorth;
        Cell(c, 29) = WallSouth;
    }
    for (int r = 10; r < 30; ++r) {
        Cell(16, r) = WallWest;
        Cell(63, r) = WallEast;
    }
    for (int c = 20; c < 60; c += 4)
        for (int r = 13; r < 28; r += 5) Cell(c, r) = SolidBlock;
    Cell(30, 16) = CornerNorthEast;
    Cell(31, 16) = CornerNorthWest;
    Cell(30, 17) = CornerSouthEast;
    Cell(31, 17) = CornerSouthWest;
    Cell(34, 20) = Transporter;
    BuildMiniMap();
    std::memset(Play.ActorTable, 0, sizeof Play.ActorTable);
    // Slots 0 and 1 plus 24 robots; the robots start at slot 2.
    Play.ActorCount = 26;
    PlacePlayer(32, 19);
    int n = 2;
    // Robots form a 6 by 4 grid three cells apart, for example k = 7 gives column 28 and row 17.
    for (int k = 0; k < 24; ++k) {
        const int c = 25 + (k % 6) * 3;
        const int r = 14 + (k / 6) * 3;
        PlaceRobot(n++, c, r == 19 && c == 31 ? r + 1 : r);
    }
    InitActors();
    // Each slot gets its own angle and animation state, for example i = 10 gives angle 370 % 360 =
    // 10 and facing 10 / 45 = 1.
    for (int i = 0; i < MaxActors; ++i) {
        Play.ActorTable[i].lower.angle = (i * 37) % 360;
        Play.ActorTable[i].lower.facing = ((i * 37) % 360) / 45;
        Play.ActorTable[i].lower.move = i % 9;
        Play.ActorTable[i].lower.frame = i % 24;
    }
    // The state after setup is kept, so each timed frame can start from the same actor table.
    std::memcpy(SavedActors, Play.ActorTable, sizeof Play.ActorTable);
}

// Runs once per process, however many benchmark arguments reuse it.
void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    std::strncpy(DataFolder, DROIDMAZE_DATA_DIR, sizeof DataFolder - 1);
    BuildDirectionTable();
    LoadSprites();
    MediumFont = LoadFont("gfx\\medium.wfn");
    // Runs after LoadSprites, so only the pictures that failed to load are replaced.
    StandInPictures();
    BuildScene();
}

void BM_Frame(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        // Puts the actors back first, so a beam trace in an earlier iteration cannot change what
        // this frame draws.
        std::memcpy(Play.ActorTable, SavedActors, sizeof Play.ActorTable);
        UpdateCamera();
        DrawPage(1);
        SetColour(MakeColour(15, 15, 17));
        FillRect(70, 100, 570, 380);
        SortDrawOrder();
        RenderWorld();
        // Argument 0 draws the frame without aiming lines, and argument 1 traces one for each of
        // the 26 actors, so the two runs show what the beams cost.
        if (state.range(0)) {
            for (int k = 0; k < Play.ActorCount; ++k) {
                Play.CurrentActor = static_cast<int8_t>(k);
                const ActorPart& L = Play.ActorTable[k].lower;
                // Each trace starts at the actor's position offset by 24 and 17 pixels and follows
                // its lower part's angle, for up to 2000 moves.
                TraceBeam(BeamDrawMode, 2000, L.x + 24, L.y + 17, L.angle);
            }
        }
        DrawStatusPanel();
        // Reads one page pixel so that the drawing cannot be optimised away.
        benchmark::DoNotOptimize(PagePixels(1)[240 * PageWidth + 320]);
    }
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->ArgName("beams")->Unit(benchmark::kMicrosecond);

}  // namespace
