// A robot's decision each frame: rebuild frames, steps at cell middles,
// scans, rebuild requests and shots.
#include <gtest/gtest.h>

#include "robot_world.h"
#include "world/play.h"

using namespace robotworld;

namespace {

class Think : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    static void Run(int k) {
        Play.CurrentActor = static_cast<int8_t>(k);
        ThinkRobot();
    }
};

bool IsMarked(int c, int r) { return InGrid(c, r) && (Cell(c, r) & PathMarkBit) != 0; }

// From (column, row) the marks descend one by one to a cell of distance 1.
void ExpectMarkedPathDown(int column, int row) {
    for (int guard = 0; guard < 1000; ++guard) {
        ASSERT_TRUE(IsMarked(column, row)) << column << ", " << row;
        const uint32_t d = Cell(column, row) & PathDistanceMask;
        if (d == 1) return;
        bool stepped = false;
        for (int dc = -1; dc <= 1 && !stepped; ++dc)
            for (int dr = -1; dr <= 1 && !stepped; ++dr)
                if (IsMarked(column + dc, row + dr) && (Cell(column + dc, row + dr) & PathDistanceMask) == d - 1) {
                    column += dc;
                    row += dr;
                    stepped = true;
                }
        ASSERT_TRUE(stepped) << "no marked step down from " << column << ", " << row;
    }
}

// The first frame of a level: both flags are up. Actor 1 clears the region
// (old distances and marks, not the walls, not the marks outside it), every
// robot snaps to its cell middle and lays its path, the last one lowers both
// flags, and nobody is left with a step to take.
TEST_F(Think, FirstFrameOfALevel) {
    Play.ActorCount = 4;
    CentreAt(2, 34 * 20 + 13, 20 * 20 + 12, 5);  // off the middle of (34, 20)
    CentreAt(3, 22 * 20 + 9, 30 * 20 + 11, 7);   // off the middle of (22, 30)
    AlarmAtCell(30, 20);
    Cell(20, 12) = 0x007;
    Cell(40, 30) = 0x809;
    Cell(45, 35) = WallEast | 0x803;
    Cell(15, 20) = 0x806;  // outside the region
    Play.FieldRebuildRequest = 1;
    Play.FieldRebuildActive = 1;

    Run(1);
    EXPECT_EQ(8, Play.ActorTable[1].lower.x);
    EXPECT_EQ(-7, Play.ActorTable[1].lower.y);
    EXPECT_EQ(8, Play.ActorTable[1].upper.x);
    EXPECT_EQ(-15, Play.ActorTable[1].upper.y);
    EXPECT_EQ(1, Play.ActorTable[1].lower.atCell);
    EXPECT_EQ(0u, Low(20, 12));
    EXPECT_EQ(0u, Low(40, 30));
    EXPECT_EQ(WallEast, Cell(45, 35));
    EXPECT_EQ(0x806u, Cell(15, 20));
    EXPECT_EQ(1, Play.FieldRebuildActive);

    Run(2);
    EXPECT_EQ(34 * 20 - 12, Play.ActorTable[2].lower.x);
    EXPECT_EQ(20 * 20 - 7, Play.ActorTable[2].lower.y);
    EXPECT_EQ(34 * 20 - 12, Play.ActorTable[2].upper.x);
    EXPECT_EQ(20 * 20 - 15, Play.ActorTable[2].upper.y);
    EXPECT_EQ(1, Play.ActorTable[2].lower.atCell);
    EXPECT_EQ(0, Play.ActorTable[2].lower.move);
    EXPECT_EQ(0x805u, Low(34, 20));
    EXPECT_EQ(1, Play.FieldRebuildRequest);
    EXPECT_EQ(1, Play.FieldRebuildActive);

    Run(3);
    EXPECT_EQ(22 * 20 - 12, Play.ActorTable[3].lower.x);
    EXPECT_EQ(30 * 20 - 7, Play.ActorTable[3].lower.y);
    EXPECT_EQ(1, Play.ActorTable[3].lower.atCell);
    EXPECT_EQ(0, Play.ActorTable[3].lower.move);
    EXPECT_EQ(0x80Bu, Low(22, 30));  // chessboard distance 10 from the alarm
    ExpectMarkedPathDown(22, 30);
    ExpectMarkedPathDown(34, 20);  // robot 2's path is still there
    EXPECT_EQ(0x801u, Low(30, 20));
    EXPECT_EQ(0x806u, Cell(15, 20));
    EXPECT_EQ(0, Play.FieldRebuildRequest);
    EXPECT_EQ(0, Play.FieldRebuildActive);

    // The next, ordinary frame: the corner becomes floor of distance 5, and
    // robot 2 steps down its path from the middle of its cell.
    Cell(5, 5) = SolidBlock;
    Run(2);
    for (int c = 0; c < 16; ++c)
        for (int r = 0; r < 10; ++r) ASSERT_EQ(5u, Cell(c, r)) << c << ", " << r;
    EXPECT_EQ(0u, Cell(16, 0));
    EXPECT_EQ(0u, Cell(0, 10));
    EXPECT_EQ(2, Play.ActorTable[2].lower.move);  // north-west, to (33, 19)
    EXPECT_EQ(1, Play.ActorTable[2].lower.atCell);
    EXPECT_EQ(4, Play.FieldLevel);
}

// The robot's centre must lie 9, 10 or 11 pixels from both its cell's
// left and top edges.
TEST_F(Think, MiddleWindowIsThreePixelsEachWay) {
    Play.ActorCount = 3;
    AlarmAtCell(50, 30);
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            PlaceAt(2, 30, 20);
            Play.ActorTable[2].lower.x += dx;
            Play.ActorTable[2].lower.y += dy;
            Play.ActorTable[2].lower.atCell = 0;
            Play.ActorTable[2].lower.move = 7;
            Run(2);
            const int expected = (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) ? 1 : 0;
            EXPECT_EQ(expected, Play.ActorTable[2].lower.atCell) << dx << ", " << dy;
            EXPECT_EQ(7, Play.ActorTable[2].lower.move);
        }
}

// Walking 1 pixel a frame north-west, a robot decides in three frames at
// the middle of (34, 20) (0, 1 and 2 pixels past it), walks on without
// deciding, and is inside the next middle's window 19 pixels on.
TEST_F(Think, DecidesAgainAtEveryFrameInsideTheWindow) {
    Play.ActorCount = 3;
    PlaceAt(2, 34, 20);
    Play.ActorTable[2].lower.atCell = 1;
    Cell(34, 20) = 0x805;
    Cell(33, 19) = 0x804;
    Cell(32, 18) = 0x803;
    for (int step = 0; step <= 19; ++step) {
        Play.FieldLevel = -1;
        Run(2);
        const bool deciding = step <= 2;
        EXPECT_EQ(deciding ? 4 : -1, Play.FieldLevel) << "step " << step;
        // Still inside the window after the steps from offsets 0 and 1; at
        // offset 2 it has decided once more and leaves.
        EXPECT_EQ(step <= 1 || step == 19 ? 1 : 0, Play.ActorTable[2].lower.atCell) << "step " << step;
        EXPECT_EQ(2, Play.ActorTable[2].lower.move);
        Play.ActorTable[2].lower.x -= 1;
        Play.ActorTable[2].lower.y -= 1;
    }
    // Deciding from (33, 19) now.
    Run(2);
    EXPECT_EQ(3, Play.FieldLevel);
}

// A scan turns towards the next octant counter-clockwise: move = facing + 2,
// with 9 wrapping to 1.
TEST_F(Think, StartScanTurnsOneOctantOn) {
    Play.ActorCount = 3;
    Play.CurrentActor = 2;
    const int expected[8] = {2, 3, 4, 5, 6, 7, 8, 1};
    for (int facing = 0; facing < 8; ++facing) {
        Play.ActorTable[2].lower.facing = facing;
        Play.ActorTable[2].lower.state = 0;
        StartScan();
        EXPECT_EQ(expected[facing], Play.ActorTable[2].lower.move) << "facing " << facing;
        EXPECT_EQ(1, Play.ActorTable[2].lower.state);
    }
}

// Near the target with the alarm point where it was: the robot scans, and
// keeps the step it had put aside when the scan began.
TEST_F(Think, NearTheTargetWithNoNewAlarmTheRobotScans) {
    Play.ActorCount = 3;
    AlarmAtCell(30, 20);
    PlaceAt(2, 31, 20);
    Cell(31, 20) = 0x802;
    Play.ActorTable[2].lower.atCell = 1;
    Play.ActorTable[2].lower.move = 7;
    Play.ActorTable[2].lower.facing = 3;
    Run(2);
    EXPECT_EQ(1, Play.ActorTable[2].lower.state);
    EXPECT_EQ(5, Play.ActorTable[2].lower.move);
    EXPECT_EQ(7, Play.ActorTable[2].lower.savedMove);
    EXPECT_EQ(0, Play.FieldRebuildRequest);
    Play.ActorTable[2].lower.facing = 4;  // turned meanwhile
    Run(2);
    EXPECT_EQ(6, Play.ActorTable[2].lower.move);
    EXPECT_EQ(7, Play.ActorTable[2].lower.savedMove);
}

// Near the target after the alarm point has moved: a rebuild is requested
// once, and the robot keeps its step for this frame.
TEST_F(Think, NearTheTargetWithANewAlarmRequestsARebuild) {
    Play.ActorCount = 3;
    AlarmAtCell(30, 20);
    Play.AlarmPoint = {700, 500};
    PlaceAt(2, 31, 20);
    Cell(31, 20) = 0x802;
    Play.ActorTable[2].lower.atCell = 1;
    Play.ActorTable[2].lower.move = 7;
    Run(2);
    EXPECT_EQ(1, Play.FieldRebuildRequest);
    EXPECT_EQ(700, Play.PreviousAlarmPoint.x);
    EXPECT_EQ(500, Play.PreviousAlarmPoint.y);
    EXPECT_EQ(7, Play.ActorTable[2].lower.move);
    EXPECT_EQ(0, Play.ActorTable[2].lower.state);
    EXPECT_EQ(0, Play.ActorTable[2].lower.savedMove);
}

// Who counts as near the target: any actor from 1 on, the asking robot
// too, on distance 0, 1 or 2; the player never counts.
TEST_F(Think, AnyRobotNearTarget) {
    Play.ActorCount = 4;
    PlaceAt(1, 40, 30);
    PlaceAt(2, 41, 30);
    PlaceAt(3, 42, 30);
    Play.CurrentActor = 2;
    Cell(40, 30) = 3;
    Cell(41, 30) = 0x803;
    Cell(42, 30) = 7;
    EXPECT_FALSE(AnyRobotNearTarget());
    for (uint32_t d : {0u, 1u, 2u}) {
        Cell(42, 30) = PathMarkBit | d;
        EXPECT_TRUE(AnyRobotNearTarget()) << d;
    }
    Cell(42, 30) = 7;
    PlaceAt(0, 20, 20);  // the player on distance 0
    EXPECT_FALSE(AnyRobotNearTarget());
    Cell(41, 30) = 2;  // the asking robot itself
    EXPECT_TRUE(AnyRobotNearTarget());
}

TEST_F(Think, NoRobotFiringLooksForLaserOneOnly) {
    Play.ActorCount = 4;
    EXPECT_TRUE(NoRobotFiring());
    Play.ActorTable[0].lower.laser = 1;  // the player's shot does not count
    Play.ActorTable[3].lower.laser = 2;
    EXPECT_TRUE(NoRobotFiring());
    Play.ActorTable[1].lower.laser = 1;
    EXPECT_FALSE(NoRobotFiring());
}

// A shot: the robot stops at frame 0, putting its step aside, and walks on
// with it at frame 23.
TEST_F(Think, ShotStopsTheRobotAndGivesItsStepBack) {
    Play.ActorCount = 3;
    PlaceAt(2, 30, 20);
    Play.ActorTable[2].lower.laser = 1;
    Play.ActorTable[2].lower.move = 7;
    Play.ActorTable[2].lower.frame = 0;
    Run(2);
    EXPECT_EQ(0, Play.ActorTable[2].lower.move);
    EXPECT_EQ(7, Play.ActorTable[2].lower.savedMove);
    Play.ActorTable[2].lower.frame = 12;
    Run(2);
    EXPECT_EQ(0, Play.ActorTable[2].lower.move);
    EXPECT_EQ(1, Play.ActorTable[2].lower.laser);
    EXPECT_EQ(0u, Cell(0, 0));  // a shooting robot leaves the corner alone
    Play.ActorTable[2].lower.frame = 23;
    Run(2);
    EXPECT_EQ(0, Play.ActorTable[2].lower.laser);
    EXPECT_EQ(7, Play.ActorTable[2].lower.move);
}

// The last shot to end spoils the field: every cell keeps its walls, its
// mark and only the lowest distance bit, and the robots' own cells lose
// their distance entirely. While another robot still fires, nothing is
// spoilt; one whose shot has struck (laser 2) does not hold it back.
TEST_F(Think, LastShotToEndSpoilsTheField) {
    Play.ActorCount = 4;
    PlaceAt(2, 44, 20);
    PlaceAt(3, 45, 20);
    Cell(40, 20) = 0x807;
    Cell(41, 20) = 0x806;
    Cell(42, 20) = 0x006;
    Cell(43, 20) = WallEast | 0x005;
    Cell(44, 20) = 0x809;
    Cell(45, 20) = 0x80A;
    Cell(2, 2) = 5;  // a parked robot's floor
    Cell(1, 0) = 5;  // actor 1's cell
    uint32_t before[GridColumns * GridRows];
    std::memcpy(before, Play.MapGrid, sizeof before);
    for (int k : {2, 3}) {
        Play.ActorTable[k].lower.laser = 1;
        Play.ActorTable[k].lower.frame = 23;
        Play.ActorTable[k].lower.savedMove = 3;
    }
    Run(2);
    EXPECT_EQ(0, Play.ActorTable[2].lower.laser);
    EXPECT_EQ(0, std::memcmp(before, Play.MapGrid, sizeof before));

    Play.ActorTable[2].lower.laser = 2;
    Run(3);
    EXPECT_EQ(0x801u, Cell(40, 20));
    EXPECT_EQ(0x800u, Cell(41, 20));
    EXPECT_EQ(0x000u, Cell(42, 20));
    EXPECT_EQ(WallEast | 1u, Cell(43, 20));
    EXPECT_EQ(0x800u, Cell(44, 20));
    EXPECT_EQ(0x800u, Cell(45, 20));
    EXPECT_EQ(1u, Cell(2, 2));
    EXPECT_EQ(0u, Cell(1, 0));
}

// In a rebuild frame a shooting robot is not snapped and lays no path; when
// it is the last in the table the flags stay up for the next frame.
TEST_F(Think, ShootingLastRobotKeepsTheRebuildGoing) {
    Play.ActorCount = 4;
    AlarmAtCell(30, 20);
    CentreAt(2, 40 * 20 + 13, 25 * 20 + 12);
    CentreAt(3, 45 * 20 + 13, 25 * 20 + 12);
    Play.ActorTable[3].lower.laser = 1;
    Play.ActorTable[3].lower.frame = 5;
    Play.FieldRebuildRequest = Play.FieldRebuildActive = 1;
    for (int k = 1; k < 4; ++k) Run(k);
    EXPECT_EQ(45 * 20 + 13 - 22, Play.ActorTable[3].lower.x);
    EXPECT_EQ(0u, Low(45, 25));
    EXPECT_EQ(40 * 20 - 12, Play.ActorTable[2].lower.x);
    EXPECT_NE(0u, Low(40, 25));
    EXPECT_EQ(1, Play.FieldRebuildRequest);
    EXPECT_EQ(1, Play.FieldRebuildActive);
}

// A robot that the level put outside the region (here north of it, not in
// the corner) snaps but never lays a path; on its distance 0 it keeps every
// robot at a cell middle scanning.
TEST_F(Think, RobotOutsideTheRegionKeepsTheOthersScanning) {
    Play.ActorCount = 4;
    AlarmAtCell(30, 20);
    PlaceAt(2, 20, 5);
    PlaceAt(3, 40, 25);
    Play.FieldRebuildRequest = Play.FieldRebuildActive = 1;
    for (int k = 1; k < 4; ++k) Run(k);
    EXPECT_EQ(0u, Low(20, 5));
    EXPECT_EQ(1, Play.ActorTable[2].lower.atCell);
    EXPECT_EQ(0x80Bu, Low(40, 25));
    for (int k = 1; k < 4; ++k) Run(k);
    EXPECT_EQ(1, Play.ActorTable[3].lower.state);
    EXPECT_EQ(1, Play.ActorTable[2].lower.state);
    EXPECT_EQ(1, Play.ActorTable[1].lower.state);
    EXPECT_EQ(0, Play.FieldRebuildRequest);
}

}  // namespace
