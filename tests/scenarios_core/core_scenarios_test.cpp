// Whole games, headless: a small level, a key script, and the state dump
// checked against what the rules of movement, shooting and the level
// sequences say must happen.
//
// Key scripts: with --no-title the first script line drives frame 0 of the
// level; after that frame the level-start pause reads lines until a
// direction key, P or Escape is held (here always the second line); every
// later line is one more frame. So line 3 onwards drives frames 1, 2, ...
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

using namespace scenario;

namespace {

// The player's letter at (20, 15): lower (388, 290), upper (389, 259), and
// the probe's centre (lower.x + 25, lower.y + 19) = (413, 309).
constexpr int PlayerColumn = 20;
constexpr int PlayerRow = 15;
constexpr int StartX = PlayerColumn * 20 - 12;
constexpr int StartY = PlayerRow * 20 - 10;

std::string PlayerLevel(const std::string& rest, int column) {
    // One row from the player's column: "a", then floor, then rest at column.
    std::string row = "a" + std::string(column - PlayerColumn - 1, '0') + rest;
    return MakeLevel({row}, PlayerColumn, PlayerRow);
}

std::vector<long> Player(const Result& run, int frame) {
    if (frame >= static_cast<int>(run.dump.size())) return {};
    return ActorFields(run.dump[frame], 0);
}

// Walking east at 2 pixels a frame towards a cell of each kind at column 26
// (west edge W = 520). The probe reaches 5 pixels along the axes and 2 along
// the diagonals around (lower.x + 25, lower.y + 19), at oy 9 of row 15, and a
// step is undone when any probe point is stopped:
//  - the west wall and both west corners stop at their cell's west edge,
//    and the solid block one pixel before it: last free lower.x = W - 32;
//  - the north wall and the north-east corner stop from ox 8 at oy 9 (and
//    from ox 3 on the probe's north arm at oy 4): last free lower.x = W - 24;
//  - the east wall, the south wall and the south-east corner stop from ox 10
//    at oy 9 (and from ox 5 on the south arm): last free lower.x = W - 22.
struct WallCase {
    char kind;
    int lastX;
};

TEST(CoreScenarios, WalkingIntoEachWallKindStopsWhereTheProbeTouches) {
    const WallCase cases[] = {
        {'1', 498}, {'2', 488}, {'3', 496}, {'4', 498}, {'5', 488}, {'6', 496}, {'7', 488}, {'8', 488}, {'9', 498},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(std::string("kind ") + c.kind);
        const Result run = Play(PlayerLevel(std::string(1, c.kind), 26), "1 -\n1 Right\n62 Right\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(run.dump.size(), 63u);
        const int arrival = (c.lastX - StartX) / 2;  // frames of free walking
        const std::vector<long> before = Player(run, arrival - 1);
        const std::vector<long> at = Player(run, arrival);
        const std::vector<long> last = Player(run, 62);
        ASSERT_EQ(at.size(), 13u);
        EXPECT_EQ(before[LowerX], c.lastX - 2);
        EXPECT_EQ(at[LowerX], c.lastX);
        EXPECT_EQ(last[LowerX], c.lastX);
        EXPECT_EQ(last[UpperX], c.lastX + 1);
        EXPECT_EQ(last[LowerY], StartY);
        EXPECT_EQ(last[UpperY], StartY - 31);
        // Walking never turns the player: it keeps its start heading.
        EXPECT_EQ(last[Angle], 45);
        EXPECT_EQ(last[Move], 7);
        EXPECT_EQ(Int(run.dump[62], "exit"), 0);
    }
}

// Left Ctrl with Up: the player turns on the spot from 45 towards 270. The
// difference 225 is above 180, so it turns the other way: 40, 35, .. 0,
// then exactly 359 (not 355), 354, .. 274, and snaps onto 270.
TEST(CoreScenarios, TurningWithLeftCtrl) {
    const Result run = Play(MakeLevel({"a"}, PlayerColumn, PlayerRow), "1 -\n1 Up\n30 LCtrl+Up\n5 Up\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), 36u);
    std::vector<int> expected(31, 0);
    expected[0] = 45;
    for (int f = 1; f <= 9; ++f) expected[f] = 45 - 5 * f;
    for (int f = 10; f <= 27; ++f) expected[f] = 359 - 5 * (f - 10);
    for (int f = 28; f <= 30; ++f) expected[f] = 270;
    for (int f = 0; f <= 30; ++f) {
        const std::vector<long> p = Player(run, f);
        ASSERT_EQ(p.size(), 13u);
        EXPECT_EQ(p[Angle], expected[f]) << "frame " << f;
        EXPECT_EQ(p[LowerX], StartX) << "frame " << f;
        EXPECT_EQ(p[LowerY], StartY) << "frame " << f;
        if (f >= 1) {
            EXPECT_EQ(p[State], 1) << "frame " << f;
            EXPECT_EQ(p[Move], 1) << "frame " << f;
        }
    }
    EXPECT_EQ(Player(run, 1)[LowerFacing], 5);   // 40 degrees
    EXPECT_EQ(Player(run, 10)[LowerFacing], 6);  // 359 degrees
    EXPECT_EQ(Player(run, 20)[LowerFacing], 7);  // 309 degrees
    EXPECT_EQ(Player(run, 28)[LowerFacing], 0);  // 270 degrees
    EXPECT_EQ(Player(run, 28)[UpperFacing], 0);
    // Released: the new heading stays, and Up now walks north.
    for (int f = 31; f <= 35; ++f) {
        const std::vector<long> p = Player(run, f);
        EXPECT_EQ(p[State], 0);
        EXPECT_EQ(p[Angle], 270);
        EXPECT_EQ(p[LowerY], StartY - 2 * (f - 30)) << "frame " << f;
        EXPECT_EQ(p[UpperY], StartY - 31 - 2 * (f - 30)) << "frame " << f;
    }
}

// Space in frame 1: the shot starts at frame 0, the beam at 45 degrees meets
// the solid block at (25, 20) in the same turn, so the laser is spent
// (2, frame 0) and the step's frame advance shows frame 1, with the shot's
// sound. 24 frames later the trace that stops at the wall makes it ready.
TEST(CoreScenarios, ShootingAWall) {
    const std::string level = MakeLevel({"a", "", "", "", "", "     5"}, PlayerColumn, PlayerRow);
    const Result run = Play(level, "1 -\n1 P\n1 Space\n30 -\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), 32u);
    EXPECT_EQ(Player(run, 0)[Laser], 0);
    EXPECT_EQ(Player(run, 0)[Frame], 1);
    EXPECT_EQ(Player(run, 1)[Laser], 2);
    EXPECT_EQ(Player(run, 1)[Frame], 1);
    EXPECT_EQ(Field(run.dump[1], "sounds"), "[[\"shot3\",64]]");
    EXPECT_EQ(Int(run.dump[1], "selected"), 5);
    EXPECT_EQ(Int(run.dump[1], "shotQueued"), 0);
    for (int f = 2; f <= 23; ++f) {
        EXPECT_EQ(Player(run, f)[Laser], 2) << "frame " << f;
        EXPECT_EQ(Player(run, f)[Frame], f) << "frame " << f;
    }
    EXPECT_EQ(Player(run, 24)[Laser], 2);
    EXPECT_EQ(Player(run, 24)[Frame], 0);
    EXPECT_EQ(Player(run, 25)[Laser], 0);
    EXPECT_EQ(Player(run, 25)[Frame], 1);
    // No move: the player stood still throughout.
    EXPECT_EQ(Player(run, 31)[LowerX], StartX);
}

// A robot at (25, 20) stands on the player's 45-degree line: the beam from
// (412, 307) enters its hit box (centre (510, 410)) at (510, 405). The shot
// in frame 1 destroys it in the player's turn, before it has moved; it shows
// its dying frames 1..15 and is parked at (18, 23) in frame 16, its upper
// part following in frame 17.
TEST(CoreScenarios, RobotDestroyedAndParked) {
    const std::string level = MakeLevel({"a", "", "", "", "", "     b"}, PlayerColumn, PlayerRow);
    const Result run = Play(level, "1 -\n1 P\n1 Space\n20 -\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.dump.size(), 22u);
    const int robotX = 25 * 20 - 12, robotY = 20 * 20 - 7;

    const std::vector<long> start = ActorFields(run.dump[0], 2);
    ASSERT_EQ(start.size(), 13u);
    EXPECT_EQ(start[LowerX], robotX);
    EXPECT_EQ(start[LowerY], robotY);
    EXPECT_EQ(start[State], 0);
    // The reserved slot is stepped as a robot: in the level's first frame it
    // snaps to the middle of its cell (1, 0) in the holding area.
    const std::vector<long> reserved = ActorFields(run.dump[0], 1);
    ASSERT_EQ(reserved.size(), 13u);
    EXPECT_EQ(reserved[LowerX], 8);
    EXPECT_EQ(reserved[LowerY], -7);
    EXPECT_EQ(reserved[UpperX], 8);
    EXPECT_EQ(reserved[UpperY], -15);

    const std::vector<long> hit = ActorFields(run.dump[1], 2);
    EXPECT_EQ(hit[State], 2);
    EXPECT_EQ(hit[Frame], 1);
    EXPECT_EQ(hit[LowerX], robotX);
    EXPECT_EQ(hit[LowerY], robotY);
    EXPECT_EQ(Player(run, 1)[Laser], 2);
    EXPECT_EQ(Player(run, 1)[Frame], 1);
    EXPECT_EQ(Int(run.dump[1], "selected"), 2 * 2 + 11);
    // The alarm moves to the wreck; the old point was the player's centre.
    EXPECT_EQ(Ints(run.dump[1], "alarm"), (std::vector<long>{robotX + 22, robotY + 17}));
    EXPECT_EQ(Ints(run.dump[1], "prevAlarm"), (std::vector<long>{StartX + 22, StartY + 17}));
    // The player's shot, then the explosion at its frame 1: three times
    // 1000 / (100 + 103) = 4.
    EXPECT_EQ(Field(run.dump[1], "sounds"), "[[\"shot3\",64],[\"xplosion5\",12]]");

    for (int f = 2; f <= 15; ++f) {
        const std::vector<long> r = ActorFields(run.dump[f], 2);
        EXPECT_EQ(r[State], 2) << "frame " << f;
        EXPECT_EQ(r[Frame], f) << "frame " << f;
        EXPECT_EQ(r[Move], 0) << "frame " << f;
        EXPECT_EQ(r[LowerX], robotX) << "frame " << f;
        EXPECT_EQ(r[LowerY], robotY) << "frame " << f;
    }
    const std::vector<long> parked = ActorFields(run.dump[16], 2);
    EXPECT_EQ(parked[LowerX], 18);
    EXPECT_EQ(parked[LowerY], 23);
    EXPECT_EQ(parked[State], 0);
    EXPECT_EQ(parked[Frame], 16);
    EXPECT_EQ(parked[UpperY], robotY - 8);
    const std::vector<long> after = ActorFields(run.dump[17], 2);
    EXPECT_EQ(after[UpperY], 23 - 8);
    EXPECT_EQ(after[LowerX], 18);
    EXPECT_EQ(after[LowerY], 23);
    EXPECT_EQ(after[State], 0);
}

// The transporter at column 26 (x 520..539) is touched like a solid block,
// one pixel early: a probe point touches it from x 519 on. The probe tests
// its sixth point too, though a stop there is no block, so the step to
// lower.x 488 in frame 50 stands, while its probe's sixth point east,
// (519, 309), starts the exit: ExitState goes 1 and then 2 in that same turn
// with the player's frame at 0, the warp-out sound plays at frame 1, and 16
// frames later (frame 66) it is 3. The next frame is the first of level 1.
TEST(CoreScenarios, TransporterLeadsToTheNextLevel) {
    TempFolder folder;
    WriteFile(UserLevel(folder, "earth00.dat"), PlayerLevel("!", 26));
    WriteFile(UserLevel(folder, "earth01.dat"), MakeLevel({"5a5"}, 30, 12));
    WriteFile(folder.path / "keys.txt", "1 -\n1 Right\n75 Right\n");
    const Result run =
        RunGame(folder, {"--headless", "--no-title", "--level", "0", "--play", (folder.path / "keys.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_GE(run.dump.size(), 70u);

    EXPECT_EQ(Int(run.dump[49], "exit"), 0);
    EXPECT_EQ(Player(run, 49)[LowerX], 486);
    EXPECT_EQ(Int(run.dump[50], "exit"), 2);
    EXPECT_EQ(Player(run, 50)[LowerX], 488);
    EXPECT_EQ(Player(run, 50)[Frame], 0);
    EXPECT_EQ(Field(run.dump[51], "sounds"), "[[\"warpout5\",64]]");
    for (int f = 51; f <= 65; ++f) {
        EXPECT_EQ(Int(run.dump[f], "exit"), 2) << "frame " << f;
        EXPECT_EQ(Player(run, f)[Frame], f - 50) << "frame " << f;
        // The keys are not read while the warp runs.
        EXPECT_EQ(Player(run, f)[Move], 0) << "frame " << f;
        EXPECT_EQ(Player(run, f)[LowerX], 488) << "frame " << f;
    }
    EXPECT_EQ(Int(run.dump[66], "exit"), 3);
    EXPECT_EQ(Player(run, 66)[Frame], 16);
    EXPECT_EQ(Int(run.dump[66], "level"), 0);

    // Level 1: the player at its letter; Right is held, but the solid block
    // east of it already stops the first step (608 is its last free place).
    EXPECT_EQ(Int(run.dump[67], "level"), 1);
    EXPECT_EQ(Int(run.dump[67], "exit"), 0);
    EXPECT_EQ(Field(run.dump[67], "world"), "\"earth\"");
    const std::vector<long> arrived = Player(run, 67);
    EXPECT_EQ(arrived[LowerX], 31 * 20 - 12);
    EXPECT_EQ(arrived[LowerY], 12 * 20 - 10);
    EXPECT_EQ(arrived[Angle], 45);
    EXPECT_EQ(arrived[Frame], 1);
    EXPECT_EQ(Player(run, 69)[LowerX], 31 * 20 - 12);
}

}  // namespace
