// Growing the path field and stepping down it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "robot_world.h"
#include "world/play.h"

using namespace robotworld;

namespace {

class PathField : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        alarm(20);  // a walk that never ends fails the test instead of hanging it
    }
    void TearDown() override { alarm(0); }
};

struct Mark {
    int column, row;
    uint32_t low;  // the cell's low twelve bits
};

// Every cell's low bits are 0 except the listed ones.
void ExpectOnlyMarks(const std::vector<Mark>& marks) {
    for (int c = 0; c < 64; ++c)
        for (int r = 0; r < 40; ++r) {
            uint32_t expected = 0;
            for (auto& m : marks)
                if (m.column == c && m.row == r) expected = m.low;
            EXPECT_EQ(expected, Low(c, r)) << "cell " << c << ", " << r;
        }
}

// The wavefront from (30, 20) over open floor reaches a cell at its
// chessboard distance plus one. The walk from (34, 20) takes, at every
// cell, the first neighbour one lower in the order east, north-east, north,
// north-west, west, south-west, south, south-east; beyond the robot's own
// distance nothing has been marked, so the east side offers nothing and the
// path zig-zags north-west, north-west, south-west, south-west.
TEST_F(PathField, BuildMarksTheWalkInNeighbourOrderAndClearsTheRest) {
    AlarmAtCell(30, 20);
    PlaceAt(2, 34, 20);
    Play.CurrentActor = 2;
    Play.ActorTable[2].lower.move = 5;
    Cell(3, 3) = 5;                  // the holding area's floor is cleared too
    Cell(40, 30) = WallNorth | 0x7;  // a stale distance under a wall
    Play.FieldRebuildActive = 1;
    BuildPathField();
    ExpectOnlyMarks({{34, 20, 0x805}, {33, 19, 0x804}, {32, 18, 0x803}, {31, 19, 0x802}, {30, 20, 0x801}});
    EXPECT_EQ(WallNorth, Cell(40, 30));
    EXPECT_EQ(0, Play.ActorTable[2].lower.move);
    EXPECT_EQ(0, Play.FieldLevel);
}

// Diagonal steps past a wall corner are refused while growing, so the
// corner costs one more step and the path goes round it.
TEST_F(PathField, WavefrontAndWalkGoRoundWallCorners) {
    Play.FieldRebuildActive = 1;
    Play.CurrentActor = 2;
    // The cell east of the alarm is walled on its west edge, across the
    // north-east corner of the alarm's cell.
    AlarmAtCell(30, 20);
    Cell(31, 20) = WallWest;
    PlaceAt(2, 31, 19);
    BuildPathField();
    ExpectOnlyMarks({{31, 19, 0x803}, {30, 19, 0x802}, {30, 20, 0x801}});

    // The cell north of the alarm is walled on its south edge, which runs
    // into the north-west corner.
    Reset();
    Play.FieldRebuildActive = 1;
    Play.CurrentActor = 2;
    AlarmAtCell(30, 20);
    Cell(30, 19) = WallSouth;
    PlaceAt(2, 29, 19);
    BuildPathField();
    ExpectOnlyMarks({{29, 19, 0x803}, {29, 20, 0x802}, {30, 20, 0x801}});
}

// A robot that the wavefront cannot reach by distance 999 gets no path and
// stands still: walled in, standing on the alarm point's cell, or hunting an
// alarm point off the map, which seeds nothing.
TEST_F(PathField, UnreachableRobotGetsNoPath) {
    struct Case {
        const char* what;
        WorldPoint alarm;
        bool wallIn;
    } cases[] = {
        {"walled in", {610, 410}, true},
        {"on the alarm cell", {40 * 20 + 3, 25 * 20 + 17}, false},
        {"alarm east of the map", {1300, 410}, false},
        {"alarm south of the map", {610, 805}, false},
    };
    for (const Case& k : cases) {
        Reset();
        Play.AlarmPoint = k.alarm;
        PlaceAt(2, 40, 25);
        Play.ActorTable[2].lower.move = 7;
        if (k.wallIn)
            for (int c = 39; c <= 41; ++c)
                for (int r = 24; r <= 26; ++r)
                    if (c != 40 || r != 25) Cell(c, r) = SolidBlock;
        Play.CurrentActor = 2;
        Play.FieldRebuildActive = 1;
        BuildPathField();
        EXPECT_EQ(0, Play.ActorTable[2].lower.move) << k.what;
        EXPECT_EQ(1000, Play.FieldLevel) << k.what;
        for (int c = 0; c < 64; ++c)
            for (int r = 0; r < 40; ++r) ASSERT_EQ(0u, Low(c, r)) << k.what << " cell " << c << ", " << r;
    }
}

// A robot standing on another robot's path is found as soon as the layers
// reach that path's distance there, even though the cell already carries a
// mark, and walks down the same marked cells.
TEST_F(PathField, RobotOnAnEarlierPathIsFoundByItsDistance) {
    AlarmAtCell(30, 20);
    PlaceAt(2, 34, 20);
    PlaceAt(3, 32, 18);
    Play.FieldRebuildActive = 1;
    Play.CurrentActor = 2;
    BuildPathField();
    Play.CurrentActor = 3;
    BuildPathField();
    EXPECT_EQ(0, Play.FieldLevel);
    ExpectOnlyMarks({{34, 20, 0x805}, {33, 19, 0x804}, {32, 18, 0x803}, {31, 19, 0x802}, {30, 20, 0x801}});
}

// An old mark just north of the region (row 9) survives every clear of the
// region. Here it carries distance 4 beside a robot of distance 5, so the
// walk steps onto it and then finds nothing one lower: the walk ends there,
// with the robot's cell and the stray cell marked.
TEST_F(PathField, WalkEndsWhereAStrayMarkLeadsNowhere) {
    AlarmAtCell(20, 14);
    PlaceAt(2, 20, 10);
    Cell(21, 9) = PathMarkBit | 4;
    Play.CurrentActor = 2;
    Play.FieldRebuildActive = 1;
    BuildPathField();
    ExpectOnlyMarks({{20, 10, 0x805}, {21, 9, 0x804}});
    EXPECT_EQ(3, Play.FieldLevel);
    EXPECT_EQ(0, Play.ActorTable[2].lower.move);
}

// In a corridor along row 12, robot 2's path runs from (26, 12) down to the
// alarm at (20, 12). Then, in the same rebuild frame, a robot opens fire and
// the alarm point moves to (23, 12), whose distance 4 becomes 5 when the
// seed's 1 is or-ed in. Robot 3 at (28, 12) is reached along the old path
// (its cells keep their distances), and its walk comes down to (24, 12),
// distance 5, whose west neighbour now also reads 5: no step, the walk ends.
TEST_F(PathField, WalkEndsWhereTheMovedAlarmBrokeTheOldPath) {
    for (int c = 16; c < 64; ++c)
        for (int r = 10; r < 40; ++r) Cell(c, r) = (r == 12 && c <= 30) ? Empty : SolidBlock;
    for (int c = 20; c <= 26; ++c) Cell(c, 12) = PathMarkBit | static_cast<uint32_t>(c - 19);
    Play.AlarmPoint = {23 * 20 + 10, 12 * 20 + 10};
    PlaceAt(2, 26, 12);
    PlaceAt(3, 28, 12);
    Play.CurrentActor = 3;
    Play.FieldRebuildActive = 1;
    BuildPathField();
    EXPECT_EQ(4, Play.FieldLevel);
    EXPECT_EQ(0, Play.ActorTable[3].lower.move);
    const uint32_t expected[] = {0, 0, 0, 0, 0x801, 0x802, 0x803, 0x805, 0x805, 0x806, 0x807, 0x808, 0x809, 0, 0};
    for (int c = 16; c <= 30; ++c) EXPECT_EQ(expected[c - 16], Low(c, 12)) << "column " << c;
    EXPECT_EQ(0u, Low(15, 12));  // reached by the wavefront, left unmarked
}

// --- StepAlongField -------------------------------------------------------

const int Around[8][3] = {{1, 0, 7}, {1, -1, 8}, {0, -1, 1}, {-1, -1, 2}, {-1, 0, 3}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 6}};

// With every neighbour one lower, east wins; take it away and north-east
// wins, and so on round the order. With none left the robot stays, with
// move 0, and FieldLevel is still lowered.
TEST_F(PathField, StepTakesTheFirstLowerNeighbourInOrder) {
    PlaceAt(2, 30, 20);
    Play.CurrentActor = 2;
    Cell(30, 20) = 5;
    for (auto& n : Around) Cell(30 + n[0], 20 + n[1]) = 4;
    for (auto& n : Around) {
        Play.FieldLevel = 5;
        const GridCell next = StepAlongField(30, 20, -1);
        EXPECT_EQ(n[2], Play.ActorTable[2].lower.move);
        EXPECT_EQ(30 + n[0], next.column);
        EXPECT_EQ(20 + n[1], next.row);
        EXPECT_EQ(4, Play.FieldLevel);
        Cell(30 + n[0], 20 + n[1]) = 6;  // no longer one lower
    }
    Play.FieldLevel = 5;
    const GridCell none = StepAlongField(30, 20, -1);
    EXPECT_EQ(0, Play.ActorTable[2].lower.move);
    EXPECT_EQ(30, none.column);
    EXPECT_EQ(20, none.row);
    EXPECT_EQ(4, Play.FieldLevel);
    EXPECT_EQ(5u, Cell(30, 20));  // no mark outside rebuild frames
}

TEST_F(PathField, StepFromACellOfAnotherDistanceDoesNothing) {
    PlaceAt(2, 30, 20);
    Play.CurrentActor = 2;
    Play.ActorTable[2].lower.move = 3;
    Cell(30, 20) = 6;
    Cell(31, 20) = 4;
    Play.FieldLevel = 5;
    Play.FieldRebuildActive = 1;
    const GridCell next = StepAlongField(30, 20, -1);
    EXPECT_EQ(30, next.column);
    EXPECT_EQ(20, next.row);
    EXPECT_EQ(5, Play.FieldLevel);
    EXPECT_EQ(3, Play.ActorTable[2].lower.move);
    EXPECT_EQ(6u, Cell(30, 20));
}

// A step never leaves the map: at the map's edge the cells beyond read as
// walls with distance 0, even when the distance sought is 0.
TEST_F(PathField, StepNeverChoosesACellOffTheMap) {
    PlaceAt(2, 63, 39);
    Play.CurrentActor = 2;
    Cell(63, 39) = 1;
    for (int c = 62; c <= 63; ++c) Cell(c, 38) = 3;
    Cell(62, 39) = 3;
    Play.FieldLevel = 1;
    Play.FieldRebuildActive = 1;
    const GridCell next = StepAlongField(63, 39, -1);
    EXPECT_EQ(0, Play.ActorTable[2].lower.move);
    EXPECT_EQ(63, next.column);
    EXPECT_EQ(39, next.row);
    EXPECT_EQ(PathMarkBit | 1, Cell(63, 39));
}

// A step asked from a cell beyond the map's edge reads it as a wall of
// distance 0. Sought from distance 0 it is taken as the cell to step down
// from: the level drops to -1, no neighbour lies that low, so the robot is
// left with move 0 where it is, and nothing is marked (there is no cell to
// mark). From any other distance nothing happens at all.
TEST_F(PathField, StepFromBeyondTheEdgeReadsAWallOfDistanceZero) {
    const GridCell outside[] = {{64, 20}, {-1, 5}, {10, 40}, {30, -1}, {64, 40}};
    for (const GridCell& at : outside) {
        for (int32_t sought : {0, 3}) {
            Reset();
            PlaceAt(2, 30, 20);
            Play.CurrentActor = 2;
            Play.ActorTable[2].lower.move = 7;
            Play.FieldRebuildActive = 1;
            // Seeking 3, every cell of the map is open floor of distance
            // 2: only the edge keeps the robot from stepping.
            if (sought > 0)
                for (uint32_t& w : Play.MapGrid) w = static_cast<uint32_t>(sought - 1);
            uint32_t before[GridColumns * GridRows];
            std::memcpy(before, Play.MapGrid, sizeof before);
            Play.FieldLevel = sought;
            const GridCell next = StepAlongField(at.column, at.row, -1);
            const std::string what = "from (" + std::to_string(at.column) + ", " + std::to_string(at.row) +
                                     ") seeking " + std::to_string(sought);
            EXPECT_EQ(at.column, next.column) << what;
            EXPECT_EQ(at.row, next.row) << what;
            EXPECT_EQ(sought == 0 ? -1 : sought, Play.FieldLevel) << what;
            EXPECT_EQ(sought == 0 ? 0 : 7, Play.ActorTable[2].lower.move) << what;
            EXPECT_EQ(0, std::memcmp(before, Play.MapGrid, sizeof before)) << what;
        }
    }
}

// A diagonal step passes the corner shared by its two side cells. A wall
// bit on one of the two edges of a side cell that meet at that corner
// refuses the step; walls on the side cells' far edges do not.
TEST_F(PathField, DiagonalStepRefusedByWallsAtTheCorner) {
    const uint32_t edges[4] = {WallEast, WallWest, WallNorth, WallSouth};
    for (int d : {1, 3, 5, 7}) {  // north-east, north-west, south-west, south-east
        const int dx = Around[d][0], dy = Around[d][1], move = Around[d][2];
        for (int side = 0; side < 2; ++side) {
            const int sc = side == 0 ? 30 + dx : 30;
            const int sr = side == 0 ? 20 : 20 + dy;
            // The edges of the side cell that meet the corner crossed.
            uint32_t cornerEdges;
            if (side == 0) cornerEdges = (dx > 0 ? WallWest : WallEast) | (dy < 0 ? WallNorth : WallSouth);
            else cornerEdges = (dy < 0 ? WallSouth : WallNorth) | (dx > 0 ? WallEast : WallWest);
            for (uint32_t edge : edges) {
                Reset();
                PlaceAt(2, 30, 20);
                Play.CurrentActor = 2;
                Cell(30, 20) = 5;
                Cell(30 + dx, 20 + dy) = 4;
                Cell(sc, sr) = edge;
                Play.FieldLevel = 5;
                StepAlongField(30, 20, -1);
                const int expected = (edge & cornerEdges) ? 0 : move;
                EXPECT_EQ(expected, Play.ActorTable[2].lower.move)
                    << "move " << move << " side (" << sc << ", " << sr << ") edge " << std::hex << edge;
            }
        }
    }
}

}  // namespace
