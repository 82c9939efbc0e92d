// What stops a beam at one point: wall shapes, solid blocks and the
// transporter, the map's edge, and actors, with every contact's effect.
#include <cstdlib>
#include <functional>

#include "lasers_fixture.h"
#include "world/play.h"

namespace {

using namespace lasertest;

struct PointTest : LaserTest {};

// The wall shapes inside a cell, as offsets (ox, oy) 0..19 that stop a beam.
struct WallShape {
    const char* name;
    uint32_t kind;
    int8_t selection;
    std::function<bool(int, int)> region;  // empty: the whole cell
    int regionCount;                       // stopping offsets of the shape over 400
    bool lookedUpWest;                     // kind found in the cell of the point two pixels west
    int ownCell;                           // stops inside an isolated cell of this kind
    int total;                             // stops in the 3 x 3 cells around it
};

const WallShape Shapes[] = {
    {"SolidBlock", SolidBlock, 5, {}, 400, false, 400, 478},
    {"Transporter", Transporter, 50, {}, 400, false, 400, 478},
    {"WallEast", WallEast, 1, [](int ox, int oy) { return ox - 9 >= std::abs(oy - 10); }, 120, true, 120, 140},
    {"WallWest", WallWest, 2, [](int ox, int oy) { return 11 - ox >= std::abs(oy - 10); }, 140, false, 140, 140},
    {"WallNorth", WallNorth, 3, [](int ox, int oy) { return 11 - oy >= std::abs(ox - 10); }, 140, false, 140, 140},
    {"WallSouth", WallSouth, 4, [](int ox, int oy) { return oy - 9 >= std::abs(ox - 10); }, 120, false, 120, 120},
    {"CornerNorthEast", CornerNorthEast, 6, [](int ox, int oy) { return ox + 1 >= oy; }, 229, true, 224, 246},
    {"CornerNorthWest", CornerNorthWest, 7, [](int ox, int oy) { return ox + oy <= 21; }, 247, false, 247, 247},
    {"CornerSouthWest", CornerSouthWest, 8, [](int ox, int oy) { return ox - 1 <= oy; }, 229, false, 229, 229},
    {"CornerSouthEast", CornerSouthEast, 9, [](int ox, int oy) { return ox + oy >= 19; }, 210, false, 210, 210},
};

constexpr int WallColumn = 30;
constexpr int WallRow = 20;
constexpr int WallX = WallColumn * 20;
constexpr int WallY = WallRow * 20;

// One isolated cell of each kind, probed at every point of the 3 x 3 cells
// around it. A solid block or the transporter is felt one pixel early on its
// up-left and down-right sides (39 points each); an east wall or a
// north-east corner reaches into the cell east of it: the band column
// ox = 1 (20 points, no selection) and, for the corner, ox = 0 where
// 0 + 1 >= oy (2 points).
TEST_F(PointTest, IsolatedWallShapesStopTheirRegions) {
    for (const WallShape& s : Shapes) {
        SCOPED_TRACE(s.name);
        ClearWorld();
        PlayerFarAway();
        SetCell(WallColumn, WallRow, s.kind);
        if (s.region) {
            int count = 0;
            for (int ox = 0; ox < 20; ++ox)
                for (int oy = 0; oy < 20; ++oy) count += s.region(ox, oy);
            EXPECT_EQ(count, s.regionCount);
        }
        int own = 0, total = 0, bandStops = 0;
        for (int bx = WallX - 20; bx < WallX + 40; ++bx) {
            for (int by = WallY - 20; by < WallY + 40; ++by) {
                Play.SelectedObject = 0;
                const uint8_t stop = BeamPointTest(BeamDrawMode, bx, by);
                ASSERT_LE(stop, 1);
                if (!stop) {
                    EXPECT_EQ(Play.SelectedObject, 0);
                    continue;
                }
                ++total;
                const bool inside = bx >= WallX && bx < WallX + 20 && by >= WallY && by < WallY + 20;
                own += inside;
                if (Play.SelectedObject == 0) ++bandStops;
                else EXPECT_EQ(Play.SelectedObject, s.selection) << bx << "," << by;
                // Inside its own cell the stop follows the shape, except that
                // the first two columns of an east-side shape are looked up in
                // the floor cell west of it and pass.
                if (inside && s.region) {
                    const int ox = bx - WallX, oy = by - WallY;
                    EXPECT_TRUE(s.region(ox, oy) && !(s.lookedUpWest && ox < 2)) << ox << "," << oy;
                }
            }
        }
        EXPECT_EQ(own, s.ownCell);
        EXPECT_EQ(total, s.total);
        EXPECT_EQ(bandStops, s.lookedUpWest ? 20 : 0);
    }
}

TEST_F(PointTest, EastWallStopsLaterAwayFromItsMiddleRow) {
    PlayerFarAway();
    SetCell(WallColumn, WallRow, WallEast);
    auto firstStop = [](int oy) {
        for (int ox = 0; ox < 20; ++ox)
            if (BeamPointTest(BeamProbeMode, WallX + ox, WallY + oy)) return ox;
        return -1;
    };
    EXPECT_EQ(firstStop(10), 9);
    EXPECT_EQ(firstStop(0), 19);
    EXPECT_EQ(firstStop(19), 18);
    EXPECT_EQ(firstStop(5), 14);
    // In the next cell east: ox 0 passes, ox 1 stops, ox 2 passes again.
    EXPECT_EQ(BeamPointTest(BeamProbeMode, WallX + 20, WallY + 10), 0);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, WallX + 21, WallY + 0), 1);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, WallX + 21, WallY + 19), 1);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, WallX + 22, WallY + 10), 0);
}

// The band stop ends a beam but is not a wall contact: the player's shot is
// not spent there and nothing is selected.
TEST_F(PointTest, BandStopHasNoEffects) {
    PlaceActor(0, 1100, 700).laser = 1;
    SetCell(WallColumn, WallRow, CornerNorthEast);
    Play.SelectedObject = 33;
    EXPECT_EQ(BeamPointTest(BeamDrawMode, WallX + 21, WallY + 15), 1);
    EXPECT_EQ(Play.SelectedObject, 33);
    EXPECT_EQ(Play.ActorTable[0].lower.laser, 1);
    // The corner's own test on the east cell's offsets is a wall contact.
    EXPECT_EQ(BeamPointTest(BeamDrawMode, WallX + 20, WallY + 1), 1);
    EXPECT_EQ(Play.SelectedObject, 6);
    EXPECT_EQ(Play.ActorTable[0].lower.laser, 2);
    EXPECT_EQ(BeamPointTest(BeamDrawMode, WallX + 20, WallY + 2), 0);
}

TEST_F(PointTest, EastWallBesideEastWall) {
    PlayerFarAway();
    SetCell(WallColumn, WallRow, WallEast);
    SetCell(WallColumn + 1, WallRow, WallEast);
    const int x = WallX + 20;  // the second wall cell
    Play.SelectedObject = 0;
    EXPECT_EQ(BeamPointTest(BeamDrawMode, x + 1, WallY + 10), 1);  // band of the first
    EXPECT_EQ(Play.SelectedObject, 0);
    EXPECT_EQ(BeamPointTest(BeamDrawMode, x + 0, WallY + 10), 0);
    EXPECT_EQ(BeamPointTest(BeamDrawMode, x + 9, WallY + 10), 1);
    EXPECT_EQ(Play.SelectedObject, 1);
    EXPECT_EQ(BeamPointTest(BeamDrawMode, x + 8, WallY + 10), 0);
}

// The kinds are tried in a fixed order, and the first whose lookup cell has
// that kind decides, even when its point lies outside the shape.
TEST_F(PointTest, FirstMatchingKindDecides) {
    PlayerFarAway();
    SetCell(WallColumn + 1, WallRow, WallWest);
    const int bx = WallX + 20, by = WallY;  // ox 0, oy 0 of the west wall cell
    EXPECT_EQ(BeamPointTest(BeamProbeMode, bx, by), 1);
    EXPECT_EQ(Play.SelectedObject, 2);
    SetCell(WallColumn, WallRow, WallEast);  // now looked up first, and misses
    Play.SelectedObject = 0;
    EXPECT_EQ(BeamPointTest(BeamProbeMode, bx, by), 0);
    EXPECT_EQ(Play.SelectedObject, 0);

    // A west wall in the point's own cell comes before a north-east corner
    // two pixels west.
    ClearWorld();
    PlayerFarAway();
    SetCell(WallColumn, WallRow, CornerNorthEast);
    SetCell(WallColumn + 1, WallRow, WallNorth);
    // The corner's band column would stop here, but the north wall decides.
    EXPECT_EQ(BeamPointTest(BeamProbeMode, WallX + 21, WallY + 15), 0);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, WallX + 20, WallY + 1), 1);
    EXPECT_EQ(Play.SelectedObject, 3);  // the north wall's, not the corner's 6

    // Solid blocks come before the transporter.
    ClearWorld();
    PlayerFarAway();
    SetCell(WallColumn, WallRow, SolidBlock);
    SetCell(WallColumn + 1, WallRow + 1, Transporter);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, WallX + 20, WallY + 20), 1);
    EXPECT_EQ(Play.SelectedObject, 5);
    EXPECT_EQ(Play.ExitState, 0);
}

TEST_F(PointTest, SolidBlockStopsOnePixelEarlyOnDiagonals) {
    PlayerFarAway();
    SetCell(10, 10, SolidBlock);  // x, y 200..219
    struct Case {
        int bx, by;
        uint8_t stop;
    } const cases[] = {
        {199, 199, 1}, {220, 220, 1}, {200, 200, 1}, {219, 219, 1}, {199, 200, 1}, {219, 220, 1},
        {199, 219, 0}, {220, 200, 0}, {199, 198, 0}, {221, 221, 0}, {198, 198, 0}, {220, 199, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bx << "," << c.by);
        Play.SelectedObject = 0;
        EXPECT_EQ(BeamPointTest(BeamProbeMode, c.bx, c.by), c.stop);
        EXPECT_EQ(Play.SelectedObject, c.stop ? 5 : 0);
    }
}

// Beyond the grid is solid: a point outside it, or one whose diagonal
// neighbour is outside, stops as at a solid block, and no cell outside the
// 64 x 40 grid is read. Negative coordinates count as outside even where
// division would fold them into column or row 0.
TEST_F(PointTest, OutsideTheGridIsSolid) {
    PlayerFarAway();
    struct Case {
        int bx, by;
        uint8_t stop;
    } const cases[] = {
        {-5, 100, 1},  {-19, 100, 1}, {-1, 100, 1},  {0, 100, 1},     {1, 101, 0},     {2, 101, 0},
        {100, -5, 1},  {100, 0, 1},   {101, 1, 0},   {1279, 400, 1},  {1278, 400, 0},  {1280, 400, 1},
        {600, 799, 1}, {600, 798, 0}, {600, 800, 1}, {-40000, -9, 1}, {1 << 30, 5, 1}, {5, -(1 << 30), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bx << "," << c.by);
        Play.SelectedObject = 0;
        EXPECT_EQ(BeamPointTest(BeamDrawMode, c.bx, c.by), c.stop);
        EXPECT_EQ(Play.SelectedObject, c.stop ? 5 : 0);
    }
    // An east wall in the last column keeps its shape; its band column
    // would lie beyond the grid, which is solid anyway.
    SetCell(63, 5, WallEast);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 1270, 110), 1);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 1261, 100), 0);
}

// Every kind of cell along the border, and every point in a band around the
// grid's edge: whatever lies there, a point outside the grid or one pixel from
// leaving it (its diagonal neighbours are read) stops. Run under the address
// sanitizer, this also shows that no read leaves MapGrid.
TEST_F(PointTest, SweepAroundTheGridEdge) {
    const uint32_t kinds[] = {Empty,       WallEast,        WallWest,        WallNorth,       WallSouth,
                              SolidBlock,  CornerNorthEast, CornerNorthWest, CornerSouthWest, CornerSouthEast,
                              Transporter, RobotMarker,     PlayerStart};
    int k = 0;
    for (int c = 0; c < GridColumns; ++c) {
        for (int r = 0; r < GridRows; ++r) {
            if (c < 2 || c >= GridColumns - 2 || r < 2 || r >= GridRows - 2) {
                Cell(c, r) = kinds[k % 13] | static_cast<uint32_t>(k % 7);
                ++k;
            }
        }
    }
    PlaceActor(0, 640, 400);
    for (int bx = -30; bx < 1310; ++bx) {
        for (int by = -30; by < 830; ++by) {
            if (bx > 40 && bx < 1240 && by > 40 && by < 760) continue;
            const uint8_t stop = BeamPointTest(BeamProbeMode, bx, by);
            if (bx < 1 || by < 1 || bx > 1278 || by > 798) {
                ASSERT_EQ(stop, 1) << bx << "," << by;
            }
        }
    }
}

TEST_F(PointTest, HitBoxesAreStrict) {
    // A robot's box: cx - 3 < bx < cx + 7, cy - 6 < by < cy + 11.
    Play.CurrentActor = 2;
    PlaceActor(2, 300, 300);
    PlayerFarAway();
    PlaceActor(3, 500, 300);
    int count = 0;
    for (int bx = 480; bx < 520; ++bx)
        for (int by = 280; by < 320; ++by) count += BeamPointTest(BeamProbeMode, bx, by);
    EXPECT_EQ(count, 9 * 16);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 498, 295), 1);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 506, 310), 1);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 497, 300), 0);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 507, 300), 0);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 500, 294), 0);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 500, 311), 0);

    // The player's box: cx - 2 < bx < cx + 8, cy - 15 < by < cy + 5. A
    // robot that is already firing (frame below 16) touches it harmlessly.
    ClearWorld();
    Play.CurrentActor = 2;
    ActorPart& robot = PlaceActor(2, 300, 300);
    robot.laser = 1;
    robot.frame = 3;
    PlaceActor(0, 600, 400);
    count = 0;
    for (int bx = 580; bx < 620; ++bx)
        for (int by = 370; by < 420; ++by) count += BeamPointTest(BeamProbeMode, bx, by);
    EXPECT_EQ(count, 9 * 19);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 599, 386), 1);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 607, 404), 1);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 598, 400), 0);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 608, 400), 0);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 600, 385), 0);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 600, 405), 0);
    EXPECT_EQ(Play.DeathState, 0);
    EXPECT_EQ(robot.laser, 1);
}

TEST_F(PointTest, ActorsBeforeWallsAndLowestIndexFirst) {
    ActorPart& player = PlaceActor(0, 1100, 700);
    player.laser = 1;
    SetCell(25, 15, SolidBlock);
    ActorPart& low = PlaceActor(3, 510, 310);   // over the solid block
    ActorPart& high = PlaceActor(4, 512, 312);  // overlapping robot 3
    EXPECT_EQ(BeamPointTest(BeamDrawMode, 511, 311), 1);
    EXPECT_EQ(Play.SelectedObject, 2 * 3 + 11);
    EXPECT_EQ(low.state, 2);
    EXPECT_EQ(high.state, 0);
    EXPECT_EQ(player.laser, 2);

    // Robot 3 is now destroyed: the beam passes it and finds robot 4.
    player.laser = 1;
    EXPECT_EQ(BeamPointTest(BeamDrawMode, 511, 311), 1);
    EXPECT_EQ(Play.SelectedObject, 2 * 4 + 11);
    EXPECT_EQ(high.state, 2);

    // Both destroyed: the solid block stops the beam.
    player.laser = 1;
    EXPECT_EQ(BeamPointTest(BeamDrawMode, 511, 311), 1);
    EXPECT_EQ(Play.SelectedObject, 5);

    // Destroyed robots on floor let the beam pass.
    SetCell(25, 15, Empty);
    EXPECT_EQ(BeamPointTest(BeamDrawMode, 511, 311), 0);
}

TEST_F(PointTest, ShootersOwnBoxAndActorsBeyondTheCountPass) {
    PlayerFarAway();
    Play.CurrentActor = 2;
    PlaceActor(2, 400, 300);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 400, 300), 0);
    PlaceActor(5, 600, 300);
    Play.ActorCount = 5;  // actor 5 is not in use
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 600, 300), 0);
    Play.ActorCount = 6;
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 600, 300), 1);
}

TEST_F(PointTest, RobotTouchingThePlayerOpensFire) {
    for (int shooter : {1, 2}) {  // the reserved slot counts as a robot
        SCOPED_TRACE(shooter);
        ClearWorld();
        ActorPart& player = PlaceActor(0, 500, 300);  // cell (25, 15), floor
        ActorPart& robot = PlaceActor(shooter, 300, 300);
        robot.frame = 7;
        Play.CurrentActor = static_cast<int8_t>(shooter);
        Play.AlarmPoint = {40, 50};
        Play.PreviousAlarmPoint = {1, 2};
        Cell(25, 15) = 0x0123;  // path field bits only: still floor
        for (uint8_t mode : {BeamDrawMode, BeamProbeMode}) {
            robot.laser = 0;
            robot.frame = 7;
            Play.AlarmPoint = {40, 50};
            EXPECT_EQ(BeamPointTest(mode, 500, 300), 1);
            EXPECT_EQ(robot.frame, -1);
            EXPECT_EQ(robot.laser, 1);
            EXPECT_EQ(Play.AlarmPoint.x, 500);  // the player's centre
            EXPECT_EQ(Play.AlarmPoint.y, 300);
            EXPECT_EQ(Play.PreviousAlarmPoint.x, 40);
            EXPECT_EQ(Play.PreviousAlarmPoint.y, 50);
            EXPECT_EQ(player.state, 0);
            EXPECT_EQ(Play.DeathState, 0);
            EXPECT_EQ(Play.SelectedObject, 0);  // only the player's beam selects
        }
    }
}

TEST_F(PointTest, AlarmGoesToTheLastFreeCellAroundAPlayerInAWall) {
    PlaceActor(0, 510, 310);  // cell (25, 15)
    for (int c = 24; c <= 26; ++c)
        for (int r = 14; r <= 16; ++r) SetCell(c, r, WallNorth);
    SetCell(26, 14, Empty);
    Cell(24, 16) = 0x0007;  // floor with path bits
    ActorPart& robot = PlaceActor(2, 300, 300);
    Play.CurrentActor = 2;
    Play.AlarmPoint = {40, 50};
    Play.PreviousAlarmPoint = {1, 2};
    EXPECT_EQ(BeamPointTest(BeamDrawMode, 510, 310), 1);
    EXPECT_EQ(robot.laser, 1);
    EXPECT_EQ(Play.AlarmPoint.x, 24 * 20 + 10);  // row below, left: last in scan order
    EXPECT_EQ(Play.AlarmPoint.y, 16 * 20 + 10);
    EXPECT_EQ(Play.PreviousAlarmPoint.x, 26 * 20 + 10);  // row above, right: the one before
    EXPECT_EQ(Play.PreviousAlarmPoint.y, 14 * 20 + 10);

    // No free cell: both points stay, but the robot still opens fire.
    SetCell(26, 14, SolidBlock);
    SetCell(24, 16, Transporter);
    robot.laser = 0;
    robot.frame = 9;
    Play.AlarmPoint = {40, 50};
    Play.PreviousAlarmPoint = {1, 2};
    EXPECT_EQ(BeamPointTest(BeamDrawMode, 510, 310), 1);
    EXPECT_EQ(robot.laser, 1);
    EXPECT_EQ(robot.frame, -1);
    EXPECT_EQ(Play.AlarmPoint.x, 40);
    EXPECT_EQ(Play.AlarmPoint.y, 50);
    EXPECT_EQ(Play.PreviousAlarmPoint.x, 1);
    EXPECT_EQ(Play.PreviousAlarmPoint.y, 2);
}

// At the map's edge the block around the player reaches past the grid; those
// cells are not floor.
TEST_F(PointTest, AlarmScanAtTheGridEdge) {
    PlaceActor(0, 10, 110);  // cell (0, 5)
    for (int c = 0; c <= 1; ++c)
        for (int r = 4; r <= 6; ++r) SetCell(c, r, SolidBlock);
    SetCell(1, 4, Empty);
    Play.CurrentActor = 2;
    PlaceActor(2, 300, 300);
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 10, 110), 1);
    EXPECT_EQ(Play.AlarmPoint.x, 30);
    EXPECT_EQ(Play.AlarmPoint.y, 90);
}

TEST_F(PointTest, FiringRobotKillsThePlayerOnlyLateInItsShot) {
    struct Case {
        int frame;
        uint8_t death, exit;
        bool killed;
    } const cases[] = {
        {15, 0, 0, false}, {16, 0, 0, true}, {23, 0, 0, true}, {20, 2, 0, false}, {20, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        ClearWorld();
        ActorPart& player = PlaceActor(0, 500, 300);
        ActorPart& robot = PlaceActor(2, 300, 300);
        Play.CurrentActor = 2;
        robot.laser = 1;
        robot.frame = c.frame;
        Play.DeathState = c.death;
        Play.ExitState = c.exit;
        Play.AlarmPoint = {40, 50};
        EXPECT_EQ(BeamPointTest(BeamDrawMode, 500, 300), 1);
        EXPECT_EQ(player.state, c.killed ? 2 : 0);
        EXPECT_EQ(Play.DeathState, c.killed ? 1 : c.death);
        EXPECT_EQ(robot.laser, 1);
        EXPECT_EQ(robot.frame, c.frame);
        EXPECT_EQ(Play.AlarmPoint.x, 40);
    }
}

TEST_F(PointTest, FiringBeamsDestroyRobots) {
    struct Case {
        int shooter, laser, frame;
        uint8_t mode;
        bool destroyed;
        int laserAfter, frameAfter;
    } const cases[] = {
        {2, 1, 17, BeamDrawMode, false, 1, 17},  // a robot's beam is harmless until frame 18
        {2, 1, 18, BeamDrawMode, true, 2, 0},
        {2, 1, 23, BeamProbeMode, true, 1, 23},  // a probe leaves the shot running
        {2, 1, 0, BeamDrawMode, false, 0, 0},
        {0, 1, 0, BeamDrawMode, true, 2, 0},  // the player's shot destroys at once
        {0, 1, 5, BeamProbeMode, true, 1, 5},
        {0, 2, 0, BeamDrawMode, false, 0, 0},  // spent and cooled down: ready again
        {0, 2, 0, BeamProbeMode, false, 0, 0},
        {0, 2, 3, BeamDrawMode, false, 2, 3},
        {0, 0, 4, BeamDrawMode, false, 0, 4},  // an aiming line just stops
        {2, 0, 4, BeamDrawMode, false, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shooter << " laser " << c.laser << " frame " << c.frame << " mode "
                                        << int(c.mode));
        ClearWorld();
        PlaceActor(0, 1100, 700);
        if (c.shooter != 0) PlaceActor(c.shooter, 300, 300);
        ActorPart& s = Play.ActorTable[c.shooter].lower;
        Play.CurrentActor = static_cast<int8_t>(c.shooter);
        s.laser = c.laser;
        s.frame = c.frame;
        ActorPart& target = PlaceActor(3, 500, 300);
        target.frame = 9;
        Play.AlarmPoint = {40, 50};
        Play.PreviousAlarmPoint = {1, 2};
        EXPECT_EQ(BeamPointTest(c.mode, 501, 301), 1);
        EXPECT_EQ(target.state, c.destroyed ? 2 : 0);
        EXPECT_EQ(target.frame, c.destroyed ? 0 : 9);
        EXPECT_EQ(Play.AlarmPoint.x, c.destroyed ? 500 : 40);
        EXPECT_EQ(Play.AlarmPoint.y, c.destroyed ? 300 : 50);
        EXPECT_EQ(Play.PreviousAlarmPoint.x, c.destroyed ? 40 : 1);
        EXPECT_EQ(s.laser, c.laserAfter);
        EXPECT_EQ(s.frame, c.frameAfter);
    }
}

TEST_F(PointTest, WallContactSpendsAndReturnsOnlyThePlayersDrawnShot) {
    struct Case {
        int shooter, laser, frame;
        uint8_t mode;
        int laserAfter, frameAfter;
    } const cases[] = {
        {0, 1, 0, BeamDrawMode, 2, 0},   {0, 1, 7, BeamDrawMode, 2, 0},  {0, 2, 0, BeamDrawMode, 0, 0},
        {0, 2, 5, BeamDrawMode, 2, 5},   {0, 1, 0, BeamProbeMode, 1, 0}, {0, 2, 0, BeamProbeMode, 2, 0},
        {2, 1, 20, BeamDrawMode, 1, 20}, {2, 2, 0, BeamDrawMode, 2, 0},
    };
    for (uint32_t kind : {SolidBlock, WallNorth}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.shooter << " laser " << c.laser << " frame " << c.frame << " mode "
                                            << int(c.mode) << " kind " << kind);
            ClearWorld();
            PlayerFarAway();
            if (c.shooter != 0) PlaceActor(c.shooter, 300, 300);
            ActorPart& s = Play.ActorTable[c.shooter].lower;
            Play.CurrentActor = static_cast<int8_t>(c.shooter);
            s.laser = c.laser;
            s.frame = c.frame;
            SetCell(WallColumn, WallRow, kind);
            EXPECT_EQ(BeamPointTest(c.mode, WallX + 10, WallY + 1), 1);
            EXPECT_EQ(s.laser, c.laserAfter);
            EXPECT_EQ(s.frame, c.frameAfter);
        }
    }
}

TEST_F(PointTest, TransporterEndsTheLevelOnlyForThePlayersProbe) {
    static SpriteBlock transporter{};
    TransporterImage = &transporter;
    for (uint32_t kind : {Transporter, PlayerStart}) {
        SCOPED_TRACE(kind);
        ClearWorld();
        ActorPart& player = PlaceActor(0, 1100, 700);
        player.laser = 1;
        SetCell(WallColumn, WallRow, kind);
        EXPECT_EQ(BeamPointTest(BeamDrawMode, WallX + 5, WallY + 5), 1);
        EXPECT_EQ(Play.ExitState, 0);
        EXPECT_EQ(player.laser, 2);
        EXPECT_EQ(Play.SelectedObject, 50);
        EXPECT_EQ(Play.SelectedObjectImage, &transporter);

        Play.SelectedObject = 0;
        Play.SelectedObjectImage = nullptr;
        player.laser = 1;
        EXPECT_EQ(BeamPointTest(BeamProbeMode, WallX + 5, WallY + 5), 1);
        EXPECT_EQ(Play.ExitState, 1);
        EXPECT_EQ(player.laser, 1);
        EXPECT_EQ(Play.SelectedObject, 50);
        EXPECT_EQ(Play.SelectedObjectImage, &transporter);

        // A robot's probe only stops there.
        Play.ExitState = 0;
        Play.SelectedObject = 0;
        Play.SelectedObjectImage = nullptr;
        Play.CurrentActor = 2;
        PlaceActor(2, 300, 300);
        EXPECT_EQ(BeamPointTest(BeamProbeMode, WallX - 1, WallY - 1), 1);
        EXPECT_EQ(Play.ExitState, 0);
        EXPECT_EQ(Play.SelectedObject, 0);
        EXPECT_EQ(Play.SelectedObjectImage, nullptr);
    }
}

TEST_F(PointTest, PlayersBeamSelectsTheRobotAndItsImages) {
    static SpriteBlock bodies[8];
    static SpriteBlock legs[9][12];
    for (int f = 0; f < 8; ++f) RobotBody[f] = &bodies[f];
    for (int d = 0; d < 9; ++d)
        for (int k = 0; k < 12; ++k) RobotLegs[d][k] = &legs[d][k];
    LegFrameTable[7][3] = 2;
    LegFrameTable[7][0] = 6;  // the one entry where row 7 differs from row 3

    PlayerFarAway();
    ActorPart& robot = PlaceActor(5, 500, 300);
    robot.facing = 3;
    robot.move = 7;
    robot.frame = 14;
    robot.savedMove = 4;
    EXPECT_EQ(BeamPointTest(BeamDrawMode, 500, 300), 1);
    EXPECT_EQ(Play.SelectedObject, 21);
    EXPECT_EQ(Play.SelectedUpperImage, &bodies[3]);
    EXPECT_EQ(Play.SelectedLowerImage, &legs[2][2]);

    robot.facing = 0;
    robot.frame = 23;
    BeamPointTest(BeamDrawMode, 500, 300);
    EXPECT_EQ(Play.SelectedUpperImage, &bodies[0]);
    EXPECT_EQ(Play.SelectedLowerImage, &legs[6][11]);

    // Scanning (state 1): the standing frame of the put-aside move.
    robot.state = 1;
    BeamPointTest(BeamProbeMode, 500, 300);
    EXPECT_EQ(Play.SelectedLowerImage, &legs[4][1]);

    // A shot destroys the robot first, so it is selected as standing too.
    robot.state = 0;
    Play.ActorTable[0].lower.laser = 1;
    BeamPointTest(BeamDrawMode, 500, 300);
    EXPECT_EQ(robot.state, 2);
    EXPECT_EQ(Play.SelectedObject, 21);
    EXPECT_EQ(Play.SelectedLowerImage, &legs[4][1]);

    // A robot's beam selects nothing.
    ClearWorld();
    PlayerFarAway();
    Play.CurrentActor = 2;
    PlaceActor(2, 300, 300);
    PlaceActor(5, 500, 300);
    EXPECT_EQ(BeamPointTest(BeamDrawMode, 500, 300), 1);
    EXPECT_EQ(Play.SelectedObject, 0);
    EXPECT_EQ(Play.SelectedUpperImage, nullptr);
}

TEST_F(PointTest, WallSelectionCodes) {
    for (const WallShape& s : Shapes) {
        SCOPED_TRACE(s.name);
        ClearWorld();
        PlayerFarAway();
        SetCell(WallColumn, WallRow, s.kind);
        // Every shape covers the offset (10, 10): the single walls' tips lie
        // at 9 or 11, the corners' diagonals pass next to it.
        EXPECT_EQ(BeamPointTest(BeamProbeMode, WallX + 10, WallY + 10), 1);
        EXPECT_EQ(Play.SelectedObject, s.selection);
        // A robot's stop there changes nothing.
        Play.SelectedObject = 0;
        Play.CurrentActor = 2;
        PlaceActor(2, 300, 300);
        EXPECT_EQ(BeamPointTest(BeamProbeMode, WallX + 10, WallY + 10), 1);
        EXPECT_EQ(Play.SelectedObject, 0);
    }
}

}  // namespace

namespace {

bool QuickPass(int32_t bx, int32_t by) {
    const OpenStretch stretch = OpenStretchAt(bx, by);
    return InStretch(stretch, bx, by) && StretchLetsPass(stretch, bx, by);
}

// The quick answer a trace uses for its points must never differ from the
// full test: every point it lets through is one the full test lets through
// with no effect at all. Checked over every point of a maze holding every
// cell code, with actors about, around the grid's edge too.
TEST_F(PointTest, QuickAnswerAgreesWithTheFullTest) {
    std::srand(7);
    for (int c = 0; c < GridColumns; ++c)
        for (int r = 0; r < GridRows; ++r) SetCell(c, r, std::rand() % 3 == 0 ? uint32_t(std::rand() % 16) << 12 : Empty);
    for (int c = 10; c < 15; ++c)
        for (int r = 10; r < 15; ++r) SetCell(c, r, Empty);  // a room of open floor
    PlaceActor(0, 250, 250);
    PlaceActor(1, 600, 300);
    PlaceActor(2, 305, 211);
    Play.CurrentActor = 1;
    Play.ActorTable[1].lower.laser = LaserStates::Ready;
    MarkActorsNearBeam();
    int open = 0;
    for (int by = -3; by < GridRows * CellSize + 3; ++by)
        for (int bx = -3; bx < GridColumns * CellSize + 3; ++bx) {
            if (!QuickPass(bx, by)) continue;
            ++open;
            const PlayState before = Play;
            ASSERT_EQ(BeamPointTest(BeamProbeMode, bx, by), 0) << bx << "," << by;
            ASSERT_EQ(std::memcmp(&before, &Play, sizeof Play), 0) << bx << "," << by;
        }
    ForgetActorsNearBeam();
    EXPECT_GT(open, 25 * 400) << "the open room's cells at least";
    // Outside a marking there is no quick answer.
    EXPECT_FALSE(QuickPass(12 * CellSize + 5, 12 * CellSize + 5));
}

TEST_F(PointTest, QuickAnswerFollowsTheMazeAndTheActors) {
    PlayerFarAway();
    Play.CurrentActor = 1;
    PlaceActor(1, 100, 100);
    const int x = 20 * CellSize + 10, y = 10 * CellSize + 10;
    MarkActorsNearBeam();
    EXPECT_TRUE(QuickPass(x, y));
    ForgetActorsNearBeam();
    // A wall painted in by the editor closes the cell next time.
    SetCell(20, 10, SolidBlock);
    MarkActorsNearBeam();
    EXPECT_FALSE(QuickPass(x, y));
    ForgetActorsNearBeam();
    SetCell(20, 10, Empty);
    // So does a robot standing there, until it is destroyed.
    PlaceActor(2, x, y);
    MarkActorsNearBeam();
    EXPECT_FALSE(QuickPass(x, y));
    EXPECT_EQ(BeamPointTest(BeamProbeMode, x, y), 1);
    Play.ActorTable[2].lower.state = ActorStates::Destroyed;
    EXPECT_EQ(BeamPointTest(BeamProbeMode, x, y), 0) << "a wreck no longer stops beams, marked or not";
    ForgetActorsNearBeam();
}

TEST_F(PointTest, AMarkedAreaAnswersOnlyForItsOwnPoints) {
    PlayerFarAway();
    Play.CurrentActor = 1;
    PlaceActor(1, 400, 300);
    PlaceActor(2, 430, 300);  // outside the area, as a probe's marking sees it
    MarkActorsNear(394, 294, 406, 306);
    EXPECT_TRUE(QuickPass(400, 300));
    EXPECT_TRUE(QuickPass(406, 306));
    EXPECT_FALSE(QuickPass(407, 300)) << "just outside: no quick answer";
    EXPECT_EQ(BeamPointTest(BeamProbeMode, 430, 300), 1) << "the full test still finds the robot outside";
    ForgetActorsNearBeam();
}

}  // namespace
