// The game grows the path field layer by layer from lists; the reference in
// robot_world.h sweeps the whole region once per distance. Both must leave
// every cell word, every mark, the robot's move and FieldLevel the same, on
// any map: random walls of every kind, mazes, old paths and stray marks,
// alarm points anywhere (off the map too) and alarm points that move between
// the robots of one rebuild frame.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "robot_world.h"
#include "world/play.h"

using namespace robotworld;

namespace {

const uint32_t WallKinds[] = {WallEast,        WallWest,        WallNorth,       WallSouth,
                              SolidBlock,      CornerNorthEast, CornerNorthWest, CornerSouthWest,
                              CornerSouthEast, Transporter,     RobotMarker,     PlayerStart};

int Pick(std::mt19937& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

void ScatterWalls(std::mt19937& rng) {
    const int percent = Pick(rng, 0, 45);
    for (uint32_t& w : Play.MapGrid)
        if (Pick(rng, 0, 99) < percent) w = WallKinds[Pick(rng, 0, 11)];
}

// A maze of one-cell corridors: solid blocks everywhere in the region except
// a spanning tree carved between cells of even offset, with some edge walls
// and extra openings sprinkled in so that diagonals and corners matter.
void CarveMaze(std::mt19937& rng) {
    for (int c = 16; c < 64; ++c)
        for (int r = 10; r < 40; ++r) Cell(c, r) = SolidBlock;
    const int w = 24, h = 15;
    std::vector<int> seen(w * h, 0), stack;
    stack.push_back(Pick(rng, 0, w * h - 1));
    seen[stack.back()] = 1;
    while (!stack.empty()) {
        const int at = stack.back();
        const int x = at % w, y = at / w;
        Cell(16 + 2 * x, 10 + 2 * y) = Empty;
        int options[4], n = 0;
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int i = 0; i < 4; ++i) {
            const int nx = x + dx[i], ny = y + dy[i];
            if (nx >= 0 && nx < w && ny >= 0 && ny < h && !seen[ny * w + nx]) options[n++] = i;
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const int i = options[Pick(rng, 0, n - 1)];
        const int nx = x + dx[i], ny = y + dy[i];
        Cell(16 + 2 * x + dx[i], 10 + 2 * y + dy[i]) = Empty;
        seen[ny * w + nx] = 1;
        stack.push_back(ny * w + nx);
    }
    const int extra = Pick(rng, 0, 120);
    for (int i = 0; i < extra; ++i)
        Cell(Pick(rng, 16, 63), Pick(rng, 10, 39)) = Pick(rng, 0, 2) ? Empty : WallKinds[Pick(rng, 0, 8)];
}

// Old field bits: marked paths with distances, marks without distance, and
// marks just outside the region, as earlier rebuilds leave them.
void LeaveOldField(std::mt19937& rng) {
    const int count = Pick(rng, 0, 3) == 0 ? 0 : Pick(rng, 1, 80);
    for (int i = 0; i < count; ++i) {
        int c = Pick(rng, 14, 63), r = Pick(rng, 8, 39);
        if (Pick(rng, 0, 3) == 0) c = 15;
        if (Pick(rng, 0, 3) == 0) r = 9;
        const int kind = Pick(rng, 0, 9);
        uint32_t bits = PathMarkBit | static_cast<uint32_t>(Pick(rng, 1, 60));
        if (kind == 0) bits = PathMarkBit;
        if (kind == 1) bits = static_cast<uint32_t>(Pick(rng, 1, 30));
        if (kind == 2) bits = PathMarkBit | static_cast<uint32_t>(Pick(rng, 900, 1100));
        Cell(c, r) |= bits;
    }
}

void RandomAlarm(std::mt19937& rng) {
    switch (Pick(rng, 0, 9)) {
        case 0: Play.AlarmPoint = {Pick(rng, -40, 1400), Pick(rng, -40, 900)}; break;  // anywhere, off the map too
        case 1: Play.AlarmPoint = {Pick(rng, 0, 330), Pick(rng, 0, 210)}; break;       // the corner and its edge
        default: Play.AlarmPoint = {Pick(rng, 320, 1279), Pick(rng, 200, 799)}; break;
    }
}

struct Snapshot {
    uint32_t grid[GridColumns * GridRows];
    Actor actors[MaxActors];
    int32_t fieldLevel;
    void Take() {
        std::memcpy(grid, Play.MapGrid, sizeof grid);
        std::memcpy(actors, Play.ActorTable, sizeof actors);
        fieldLevel = Play.FieldLevel;
    }
    void Restore() const {
        std::memcpy(Play.MapGrid, grid, sizeof grid);
        std::memcpy(Play.ActorTable, actors, sizeof actors);
        Play.FieldLevel = fieldLevel;
    }
};

// Builds the current robot's path both ways from the same state and checks
// that both leave the same world; the world is left as both left it.
void CompareOneBuild(const std::string& what) {
    static Snapshot before, fast;
    before.Take();
    BuildPathField();
    fast.Take();
    before.Restore();
    LiteralBuildPathField();
    for (int c = 0; c < GridColumns; ++c)
        for (int r = 0; r < GridRows; ++r)
            ASSERT_EQ(fast.grid[c * GridRows + r], Cell(c, r)) << what << " cell (" << c << ", " << r << ")";
    ASSERT_EQ(0, std::memcmp(fast.actors, Play.ActorTable, sizeof Play.ActorTable)) << what;
    ASSERT_EQ(fast.fieldLevel, Play.FieldLevel) << what;
}

void RunMazes(unsigned seed, int mazes, bool maze) {
    std::mt19937 rng(seed);
    for (int m = 0; m < mazes; ++m) {
        Reset();
        if (maze) CarveMaze(rng);
        else ScatterWalls(rng);
        LeaveOldField(rng);
        RandomAlarm(rng);
        const int robots = Pick(rng, 1, 24);
        for (int k = 2; k < 2 + robots; ++k) {
            int c = Pick(rng, 16, 63), r = Pick(rng, 10, 39);
            if (Pick(rng, 0, 9) == 0) c = Pick(rng, 0, 63), r = Pick(rng, 0, 39);
            if (maze && Pick(rng, 0, 2) != 0) c = 16 + 2 * Pick(rng, 0, 23), r = 10 + 2 * Pick(rng, 0, 14);
            PlaceAt(k, c, r);
            Play.ActorTable[k].lower.move = Pick(rng, 0, 8);
        }
        // Sometimes a robot stands right on the alarm point's cell.
        if (Pick(rng, 0, 4) == 0) {
            const Actor& a = Play.ActorTable[Pick(rng, 2, 1 + robots)];
            Play.AlarmPoint = {a.lower.x + 22, a.lower.y + 17};
        }
        Play.FieldRebuildActive = 1;
        Play.FieldRebuildRequest = 1;
        for (int k = 2; k < 2 + robots; ++k) {
            Play.CurrentActor = static_cast<int8_t>(k);
            // A robot that opens fire in a rebuild frame moves the alarm
            // point under the paths already laid.
            if (Pick(rng, 0, 5) == 0) RandomAlarm(rng);
            CompareOneBuild("seed " + std::to_string(seed) + " map " + std::to_string(m) + " robot " +
                            std::to_string(k));
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(FieldEquivalence, ScatteredWallsOfEveryKind) { RunMazes(1, 120, false); }
TEST(FieldEquivalence, CorridorMazes) { RunMazes(2, 60, true); }

// Several rebuild frames in a row on one map, each starting from what the
// last one left, with the region cleared by actor 1 as in play.
TEST(FieldEquivalence, SuccessiveRebuildFramesKeepAgreeing) {
    std::mt19937 rng(3);
    Reset();
    CarveMaze(rng);
    const int robots = 12;
    for (int k = 2; k < 2 + robots; ++k) PlaceAt(k, 16 + 2 * Pick(rng, 0, 23), 10 + 2 * Pick(rng, 0, 14));
    for (int frame = 0; frame < 12; ++frame) {
        RandomAlarm(rng);
        if (frame % 3 != 2)
            for (int c = 16; c < 64; ++c)
                for (int r = 10; r < 40; ++r) Cell(c, r) &= CellCodeMask;
        Play.FieldRebuildActive = 1;
        for (int k = 2; k < 2 + robots; ++k) {
            Play.CurrentActor = static_cast<int8_t>(k);
            if (Pick(rng, 0, 7) == 0) RandomAlarm(rng);
            CompareOneBuild("frame " + std::to_string(frame) + " robot " + std::to_string(k));
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace
