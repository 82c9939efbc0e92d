// Whole games, headless, about the robots: hunting along corridors to the
// alarm point, waiting behind each other, scanning near the target, opening
// fire and killing the player, and a firing robot's beam destroying another
// robot, after which the field is rebuilt towards the wreck.
//
// Key scripts: with --no-title the first script line drives frame 0 of the
// level; the level-start pause then reads lines until a direction key, P or
// Escape is held (here the second line); every later line is one frame.
//
// Positions: a robot letter at (c, r) stands at lower (20c - 12, 20r - 7),
// the middle of its cell, centre (20c + 10, 20r + 10); the player's letter
// gives lower (20c - 12, 20r - 10), centre (20c + 10, 20r + 7). Robots walk
// 1 pixel a frame and decide at a cell middle in three frames running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

using namespace scenario;

namespace {

// A block of solid cells (columns 17..40, rows 15..lastRow) with corridors
// carved into it; everything else is open floor.
struct Carving {
    int column, row;
    char c;
};

std::string SolidLevel(const std::vector<Carving>& cells, int lastRow = 24) {
    std::vector<std::string> rows(40, std::string(64, '0'));
    for (int r = 15; r <= lastRow; ++r)
        for (int c = 17; c <= 40; ++c) rows[r][c] = '5';
    for (const Carving& k : cells) rows[k.row][k.column] = k.c;
    std::string text;
    for (auto& line : rows) text += line + "\n";
    return text;
}

std::vector<long> Actor(const Result& run, int frame, int actor) {
    if (frame >= static_cast<int>(run.dump.size())) return {};
    return ActorFields(run.dump[frame], actor);
}

std::string Grid(const Result& run, int frame) { return Field(run.dump[frame], "grid"); }

// Corridor along row 20 from column 22 to 27, the player at its west end
// (22, 20); from there a passage goes north to row 18 and west to column 19.
// Robot 2 at (26, 20), robot 3 right behind it at (27, 20). The alarm point
// is the player's centre (450, 407), in cell (22, 20); distances along the
// corridor are 1 at column 22 up to 6 at column 27.
//
// The player walks north at once (out of the corridor's line in one step),
// up to row 18 (lower.y 348, where the probe meets the solid row 17), then
// west to lower.x 362, out of every line a robot in the corridor can see.
//
// Robot 2 walks west from frame 1. Robot 3 finds (26, 20) occupied and
// waits with move 0 at its middle, deciding every frame, until robot 2's
// centre (530 - f after frame f) has left column 26 at frame 11. It then
// follows 30 pixels behind. At frame 51 robot 2's centre (479) enters
// (23, 20), distance 2, so robot 3, deciding at the middle of (25, 20),
// finds a robot near the target; the alarm point has not moved, so it
// scans: it puts move 3 aside, turns to move facing + 2 (facing 2 at 180
// degrees, so 4) and spins counter-clockwise 5 degrees a frame. Robot 2
// reaches the middle of (23, 20) at frame 61 and scans the same way.
TEST(RobotScenarios, HuntingWaitingAndScanning) {
    const std::string level = SolidLevel({{22, 20, 'a'},
                                          {23, 20, '0'},
                                          {24, 20, '0'},
                                          {25, 20, '0'},
                                          {26, 20, 'b'},
                                          {27, 20, 'b'},
                                          {22, 19, '0'},
                                          {22, 18, '0'},
                                          {21, 18, '0'},
                                          {20, 18, '0'},
                                          {19, 18, '0'}});
    const Result run = Play(level, "1 -\n1 Up\n21 Up\n40 Left\n38 -\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), 100u);

    // Frame 0 is the rebuild frame: both robots at their middles, deciding,
    // with no step; the last robot has lowered both flags.
    EXPECT_EQ(Field(run.dump[0], "rebuild"), "[0,0]");
    for (int k : {2, 3}) {
        const std::vector<long> r = Actor(run, 0, k);
        ASSERT_EQ(r.size(), 13u);
        EXPECT_EQ(r[LowerX], k == 2 ? 508 : 528);
        EXPECT_EQ(r[LowerY], 393);
        EXPECT_EQ(r[AtCell], 1);
        EXPECT_EQ(r[Move], 0);
    }
    // The field is only read from now on; the corner is floor of distance 5
    // from frame 1.
    EXPECT_NE(Grid(run, 0), Grid(run, 1));
    for (int f = 1; f < 100; ++f) {
        EXPECT_EQ(Grid(run, f), Grid(run, 1)) << "frame " << f;
        EXPECT_EQ(Field(run.dump[f], "alarm"), "[450,407]") << "frame " << f;
        EXPECT_EQ(Field(run.dump[f], "rebuild"), "[0,0]") << "frame " << f;
        EXPECT_EQ(Int(run.dump[f], "death"), 0) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 2)[Laser], 0) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 3)[Laser], 0) << "frame " << f;
    }

    // Robot 3 waits while robot 2 is still in (26, 20).
    for (int f = 1; f <= 10; ++f) {
        EXPECT_EQ(Actor(run, f, 2)[Move], 3) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 2)[LowerX], 508 - f) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 3)[Move], 0) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 3)[LowerX], 528) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 3)[AtCell], 1) << "frame " << f;
    }
    for (int f = 11; f <= 50; ++f) {
        EXPECT_EQ(Actor(run, f, 3)[Move], 3) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 3)[LowerX], 528 - (f - 10)) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 3)[State], 0) << "frame " << f;
    }
    // Robot 2 turned from 45 to 180 degrees by frame 27 while walking.
    EXPECT_EQ(Actor(run, 26, 2)[Angle], 175);
    EXPECT_EQ(Actor(run, 27, 2)[Angle], 180);

    // Robot 3 scans at the middle of (25, 20) from frame 51.
    const std::vector<long> scan3 = Actor(run, 51, 3);
    EXPECT_EQ(scan3[State], 1);
    EXPECT_EQ(scan3[Move], 4);
    EXPECT_EQ(scan3[SavedMove], 3);
    EXPECT_EQ(scan3[Angle], 175);
    for (int f = 51; f < 100; ++f) {
        EXPECT_EQ(Actor(run, f, 3)[LowerX], 488) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 3)[State], 1) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 3)[SavedMove], 3) << "frame " << f;
    }
    for (int f = 51; f <= 80; ++f) EXPECT_EQ(Actor(run, f, 3)[Angle], 175 - 5 * (f - 51)) << "frame " << f;

    // Robot 2 walks on to the middle of (23, 20) and scans there.
    EXPECT_EQ(Actor(run, 60, 2)[LowerX], 448);
    EXPECT_EQ(Actor(run, 60, 2)[State], 0);
    const std::vector<long> scan2 = Actor(run, 61, 2);
    EXPECT_EQ(scan2[State], 1);
    EXPECT_EQ(scan2[Move], 4);
    EXPECT_EQ(scan2[SavedMove], 3);
    EXPECT_EQ(scan2[Angle], 175);
    for (int f = 61; f < 100; ++f) EXPECT_EQ(Actor(run, f, 2)[LowerX], 448) << "frame " << f;
    for (int f = 61; f <= 90; ++f) EXPECT_EQ(Actor(run, f, 2)[Angle], 175 - 5 * (f - 61)) << "frame " << f;

    // The player got away.
    const std::vector<long> player = Actor(run, 99, 0);
    EXPECT_EQ(player[LowerX], 362);
    EXPECT_EQ(player[LowerY], 348);
}

// A robot hunting through a small maze: up a corridor in column 34 from
// (34, 24), round a corner into row 20 and west along it to the alarm point
// at the player's start (26, 20), from where the player escapes north and
// west as in the corridor game above. The corner is a room of four open
// cells (33..34, 20..21). Distances count from 1 at (26, 20): 8 at (33, 20),
// 9 at (34, 20) and (33, 21).
//  - With (34, 20) open, (34, 21) is reached diagonally from (33, 20) and
//    holds 9, and the robot cuts the corner north-west from it.
//  - With a south wall in (34, 20), that diagonal passes a wall edge at the
//    corner: (34, 21) holds 10, from (33, 21), and the robot goes west and
//    then north.
// Each step from middle to middle takes 20 frames, diagonals too, so the
// robot decides at cell k of its path at frame 1 + 20k, and at the cell of
// distance 2, (27, 20), it scans.
TEST(RobotScenarios, HuntingThroughAMazeCutsOnlyOpenCorners) {
    struct Variant {
        const char* what;
        char cornerCell;
        std::vector<std::vector<int>> path;  // column, row, move chosen there
    } variants[] = {
        {"open corner",
         '0',
         {{34, 24, 1},
          {34, 23, 1},
          {34, 22, 1},
          {34, 21, 2},
          {33, 20, 3},
          {32, 20, 3},
          {31, 20, 3},
          {30, 20, 3},
          {29, 20, 3},
          {28, 20, 3},
          {27, 20, 0}}},
        {"walled corner",
         '4',
         {{34, 24, 1},
          {34, 23, 1},
          {34, 22, 1},
          {34, 21, 3},
          {33, 21, 1},
          {33, 20, 3},
          {32, 20, 3},
          {31, 20, 3},
          {30, 20, 3},
          {29, 20, 3},
          {28, 20, 3},
          {27, 20, 0}}},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        std::vector<Carving> cells = {{26, 20, 'a'}, {26, 19, '0'}, {26, 18, '0'}, {25, 18, '0'},
                                      {24, 18, '0'}, {23, 18, '0'}, {34, 24, 'b'}, {34, 23, '0'},
                                      {34, 22, '0'}, {34, 21, '0'}, {33, 21, '0'}, {34, 20, v.cornerCell}};
        for (int c = 27; c <= 33; ++c) cells.push_back({c, 20, '0'});
        const int frames = 1 + 20 * static_cast<int>(v.path.size() - 1) + 10;
        const Result run =
            Play(SolidLevel(cells, 26), "1 -\n1 Up\n21 Up\n40 Left\n" + std::to_string(frames - 62) + " -\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(run.dump.size(), static_cast<std::size_t>(frames));
        for (std::size_t k = 0; k < v.path.size(); ++k) {
            const int f = 1 + 20 * static_cast<int>(k);
            const int column = v.path[k][0], row = v.path[k][1], move = v.path[k][2];
            const std::vector<long> r = Actor(run, f - 1, 2);
            ASSERT_EQ(r.size(), 13u);
            EXPECT_EQ(r[LowerX], 20 * column - 12) << "cell " << k;
            EXPECT_EQ(r[LowerY], 20 * row - 7) << "cell " << k;
            const std::vector<long> d = Actor(run, f, 2);
            if (move != 0) {
                EXPECT_EQ(d[Move], move) << "cell " << k;
                EXPECT_EQ(d[State], 0) << "cell " << k;
            } else {
                EXPECT_EQ(d[State], 1) << "cell " << k;
                EXPECT_EQ(d[SavedMove], 3) << "cell " << k;
                EXPECT_EQ(d[LowerX], 20 * column - 12);
            }
        }
        const std::vector<long> last = Actor(run, frames - 1, 2);
        EXPECT_EQ(last[LowerX], 20 * 27 - 12);
        EXPECT_EQ(last[LowerY], 20 * 20 - 7);
        EXPECT_EQ(last[State], 1);
        EXPECT_EQ(Int(run.dump[frames - 1], "death"), 0);
        EXPECT_EQ(last[Laser], 0);
    }
}

// The player hides at (20, 18), at the end of a bent passage: west leg in
// row 18 (columns 19..22), down column 22 to the corridor in row 20
// (columns 22..27). A robot at (26, 20) has a path of distance 9 and walks
// west from frame 1. With one more robot placed by the level at (20, 5),
// north of the field's region and outside the corner, that robot never lays
// a path and stands on distance 0; every robot at a cell middle then finds
// a robot near the target, and with the alarm point unmoved they all scan
// from frame 1 (the reserved slot in the corner too): the corridor robot
// never moves. Robots sort by their rows in the file, so the far robot is
// actor 2 and the corridor robot actor 3.
TEST(RobotScenarios, RobotOutsideTheRegionKeepsEveryRobotScanning) {
    for (bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "with a robot outside the region" : "alone");
        std::vector<Carving> cells = {{20, 18, 'a'}, {19, 18, '0'}, {21, 18, '0'},
                                      {22, 18, '0'}, {22, 19, '0'}, {26, 20, 'b'}};
        for (int c = 22; c <= 27; ++c)
            if (c != 26) cells.push_back({c, 20, '0'});
        if (outside) cells.push_back({20, 5, 'b'});
        const Result run = Play(SolidLevel(cells), "1 -\n1 P\n39 -\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(run.dump.size(), 40u);
        const int corridor = outside ? 3 : 2;
        if (!outside) {
            for (int f = 1; f <= 20; ++f) {
                EXPECT_EQ(Actor(run, f, 2)[Move], 3) << "frame " << f;
                EXPECT_EQ(Actor(run, f, 2)[LowerX], 508 - f) << "frame " << f;
                EXPECT_EQ(Actor(run, f, 2)[State], 0) << "frame " << f;
            }
            continue;
        }
        const std::vector<long> far = Actor(run, 0, 2);
        ASSERT_EQ(far.size(), 13u);
        EXPECT_EQ(far[LowerX], 388);
        EXPECT_EQ(far[LowerY], 93);
        EXPECT_EQ(far[AtCell], 1);
        const std::vector<long> first = Actor(run, 1, corridor);
        EXPECT_EQ(first[State], 1);
        EXPECT_EQ(first[Move], 7);  // facing 5 + 2
        EXPECT_EQ(first[Angle], 40);
        for (int f = 1; f < 40; ++f) {
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(Actor(run, f, k)[State], 1) << "actor " << k << " frame " << f;
            EXPECT_EQ(Actor(run, f, corridor)[LowerX], 508) << "frame " << f;
            EXPECT_EQ(Actor(run, f, corridor)[LowerY], 393) << "frame " << f;
            EXPECT_EQ(Field(run.dump[f], "rebuild"), "[0,0]") << "frame " << f;
            EXPECT_EQ(Actor(run, f, corridor)[Laser], 0) << "frame " << f;
        }
    }
}

// A robot at (30, 20) faces 45 degrees from the start; the player at
// (33, 23) (centre (670, 467)) stands on that line, which leaves the robot's
// barrel at (612, 410) and enters the player's box at (669, 467). So in the
// rebuild frame 0 the robot opens fire: laser 1, frame -1 and so 0 after its
// turn; the alarm point moves to the player's centre, where it already was.
// From frame 1 the robot stands (move 0) for its shot; in frame 17 its
// frame is 16 and the beam kills the player: DeathState goes 1 and 2 in that
// turn, the player's frame restarts, and 16 frames later (frame 33) it is 3.
// In frame 24 the shot ends (frame 23): laser 0, move back to the saved 0,
// and the field is spoilt, so in frame 25 the robot stands on distance 0
// with the alarm point unchanged and scans: move facing 5 + 2 = 7, turning
// 45 -> 40. Frame 34 is the level again from the start, and the robot opens
// fire again in its rebuild frame.
TEST(RobotScenarios, RobotOpensFireKillsThePlayerAndTheLevelRestarts) {
    const std::string level = MakeLevel({"b", "", "", "   a"}, 30, 20);
    const Result run = Play(level, "1 -\n1 P\n34 -\n1 P\n5 -\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), 40u);

    const std::vector<long> fire = Actor(run, 0, 2);
    ASSERT_EQ(fire.size(), 13u);
    EXPECT_EQ(fire[LowerX], 588);
    EXPECT_EQ(fire[LowerY], 393);
    EXPECT_EQ(fire[Angle], 45);
    EXPECT_EQ(fire[Laser], 1);
    EXPECT_EQ(fire[Frame], 0);
    EXPECT_EQ(fire[Move], 0);
    EXPECT_EQ(fire[AtCell], 1);
    EXPECT_EQ(Field(run.dump[0], "alarm"), "[670,467]");
    EXPECT_EQ(Field(run.dump[0], "prevAlarm"), "[670,467]");
    EXPECT_EQ(Field(run.dump[0], "rebuild"), "[0,0]");

    for (int f = 1; f <= 23; ++f) {
        const std::vector<long> r = Actor(run, f, 2);
        EXPECT_EQ(r[Laser], 1) << "frame " << f;
        EXPECT_EQ(r[Frame], f) << "frame " << f;
        EXPECT_EQ(r[Move], 0) << "frame " << f;
        EXPECT_EQ(r[SavedMove], 0) << "frame " << f;
        EXPECT_EQ(r[LowerX], 588) << "frame " << f;
        EXPECT_EQ(r[State], 0) << "frame " << f;
    }
    for (int f = 0; f <= 16; ++f) EXPECT_EQ(Int(run.dump[f], "death"), 0) << "frame " << f;
    EXPECT_EQ(Int(run.dump[17], "death"), 2);
    EXPECT_EQ(Actor(run, 17, 0)[State], 2);
    EXPECT_EQ(Actor(run, 17, 0)[Frame], 0);
    for (int f = 17; f <= 32; ++f) EXPECT_EQ(Int(run.dump[f], "death"), 2) << "frame " << f;
    EXPECT_EQ(Int(run.dump[33], "death"), 3);

    // The shot ends and spoils the field; the robot then scans.
    const std::vector<long> end = Actor(run, 24, 2);
    EXPECT_EQ(end[Laser], 0);
    EXPECT_EQ(end[Frame], 0);
    EXPECT_EQ(end[Move], 0);
    EXPECT_NE(Grid(run, 23), Grid(run, 24));
    const std::vector<long> scan = Actor(run, 25, 2);
    EXPECT_EQ(scan[State], 1);
    EXPECT_EQ(scan[Move], 7);
    EXPECT_EQ(scan[Angle], 40);
    EXPECT_EQ(Field(run.dump[25], "rebuild"), "[0,0]");
    EXPECT_EQ(Field(run.dump[25], "alarm"), "[670,467]");

    // The level again from its start.
    const std::vector<long> player = Actor(run, 34, 0);
    EXPECT_EQ(player[LowerX], 648);
    EXPECT_EQ(player[LowerY], 450);
    EXPECT_EQ(Int(run.dump[34], "death"), 0);
    const std::vector<long> again = Actor(run, 34, 2);
    EXPECT_EQ(again[LowerX], 588);
    EXPECT_EQ(again[Angle], 45);
    EXPECT_EQ(again[State], 0);
    EXPECT_EQ(again[Laser], 1);
    EXPECT_EQ(again[Frame], 0);
    EXPECT_EQ(Grid(run, 34), Grid(run, 0));
}

// Corridor along row 20 from column 20 to 36; robot A (actor 2) at
// (24, 20), robot B (actor 3) at (30, 21) in a dead end south of it, the
// player at (36, 20) (centre (730, 407)) with a passage north from there.
//
// A walks east and turns from 45 to 0 degrees by frame 9; its line then
// runs along row 20 (y 410) to the player, and it opens fire at lower.x 477.
// The player walks north from frame 10 and is out of the line at once.
// B walks north from frame 1 (centre y 430 - f after frame f) and its box
// (centre y - 6 < 410 < centre y + 11) is on A's line from frame 16, when
// A's frame is 6: it only stops the beam there. In frame 28 A's frame is 18
// and its beam destroys B, now walking east in row 20 with its centre at
// (617, 410): the alarm point moves there, A's laser becomes 2 and its frame
// restarts at 0, so A stands 23 frames more; B dies and is parked in frame
// 43. In frame 51 A's shot ends: its step 7 comes back and the field is
// spoilt. In frame 52 the reserved slot, at its middle in the corner, finds
// A on distance 0 and the alarm point moved, so it requests a rebuild; in
// frame 53 it runs: A (centre x 501, in (25, 20)) snaps to lower.x 488 and
// lays its path towards the wreck's cell (30, 20), the parked B snaps to the
// middle of (2, 2) and lowers the flags; in frame 54 A walks east again.
TEST(RobotScenarios, RobotBeamDestroysAnotherRobotAndTheFieldFollowsTheAlarm) {
    std::vector<Carving> cells;
    for (int c = 20; c <= 36; ++c) cells.push_back({c, 20, '0'});
    cells.push_back({24, 20, 'b'});
    cells.push_back({30, 21, 'b'});
    cells.push_back({36, 20, 'a'});
    cells.push_back({36, 19, '0'});
    cells.push_back({36, 18, '0'});
    const Result run = Play(SolidLevel(cells), "1 -\n1 P\n9 -\n20 Up\n31 -\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), 61u);

    // A walks east and opens fire at frame 9.
    for (int f = 1; f <= 8; ++f) {
        EXPECT_EQ(Actor(run, f, 2)[Laser], 0) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 2)[LowerX], 468 + f) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 2)[Angle], 45 - 5 * f) << "frame " << f;
    }
    const std::vector<long> fire = Actor(run, 9, 2);
    ASSERT_EQ(fire.size(), 13u);
    EXPECT_EQ(fire[Laser], 1);
    EXPECT_EQ(fire[Frame], 0);
    EXPECT_EQ(fire[LowerX], 477);
    EXPECT_EQ(fire[Angle], 0);
    EXPECT_EQ(Field(run.dump[9], "alarm"), "[730,407]");
    EXPECT_EQ(Field(run.dump[9], "prevAlarm"), "[730,407]");
    const std::vector<long> stand = Actor(run, 10, 2);
    EXPECT_EQ(stand[Move], 0);
    EXPECT_EQ(stand[SavedMove], 7);
    EXPECT_EQ(stand[LowerX], 477);

    // B walks north into the corridor, then east, alive until frame 27.
    for (int f = 1; f <= 20; ++f) {
        EXPECT_EQ(Actor(run, f, 3)[Move], 1) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 3)[LowerY], 413 - f) << "frame " << f;
    }
    for (int f = 21; f <= 27; ++f) {
        EXPECT_EQ(Actor(run, f, 3)[Move], 7) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 3)[LowerX], 588 + (f - 20)) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 3)[State], 0) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 2)[Laser], 1) << "frame " << f;
    }

    // Frame 28: B is destroyed by A's beam.
    const std::vector<long> hit = Actor(run, 28, 3);
    EXPECT_EQ(hit[State], 2);
    EXPECT_EQ(hit[Frame], 1);
    EXPECT_EQ(hit[LowerX], 595);
    EXPECT_EQ(hit[LowerY], 393);
    EXPECT_EQ(Actor(run, 28, 2)[Laser], 2);
    EXPECT_EQ(Actor(run, 28, 2)[Frame], 1);
    EXPECT_EQ(Field(run.dump[28], "alarm"), "[617,410]");
    EXPECT_EQ(Field(run.dump[28], "prevAlarm"), "[730,407]");
    EXPECT_EQ(Actor(run, 43, 3)[LowerX], 18);
    EXPECT_EQ(Actor(run, 43, 3)[LowerY], 23);
    EXPECT_EQ(Actor(run, 43, 3)[State], 0);
    for (int f = 0; f < 61; ++f) EXPECT_EQ(Int(run.dump[f], "death"), 0) << "frame " << f;

    // A stands through its second stop; the field is untouched meanwhile.
    for (int f = 10; f <= 50; ++f) {
        EXPECT_EQ(Actor(run, f, 2)[LowerX], 477) << "frame " << f;
        EXPECT_EQ(Actor(run, f, 2)[Move], 0) << "frame " << f;
        EXPECT_EQ(Grid(run, f), Grid(run, 1)) << "frame " << f;
        EXPECT_EQ(Field(run.dump[f], "rebuild"), "[0,0]") << "frame " << f;
    }
    const std::vector<long> end = Actor(run, 51, 2);
    EXPECT_EQ(end[Laser], 0);
    EXPECT_EQ(end[Move], 7);
    EXPECT_EQ(end[LowerX], 478);
    EXPECT_NE(Grid(run, 51), Grid(run, 50));

    EXPECT_EQ(Field(run.dump[52], "rebuild"), "[1,0]");
    EXPECT_EQ(Field(run.dump[52], "prevAlarm"), "[617,410]");
    EXPECT_EQ(Actor(run, 52, 2)[LowerX], 479);

    EXPECT_EQ(Field(run.dump[53], "rebuild"), "[0,0]");
    const std::vector<long> snapped = Actor(run, 53, 2);
    EXPECT_EQ(snapped[LowerX], 488);
    EXPECT_EQ(snapped[LowerY], 393);
    EXPECT_EQ(snapped[UpperX], 488);
    EXPECT_EQ(snapped[Move], 0);
    EXPECT_EQ(snapped[AtCell], 1);
    const std::vector<long> parked = Actor(run, 53, 3);
    EXPECT_EQ(parked[LowerX], 28);
    EXPECT_EQ(parked[LowerY], 33);
    EXPECT_EQ(parked[UpperX], 28);
    EXPECT_EQ(parked[AtCell], 1);

    EXPECT_EQ(Actor(run, 54, 2)[Move], 7);
    EXPECT_EQ(Actor(run, 54, 2)[LowerX], 489);
}

}  // namespace
