// The player's keys, facing, turning and stepping.
#include <initializer_list>

#include "common.h"
#include "lasers/beam.h"
#include "world/play.h"

using namespace simcore;

namespace {

void Hold(std::initializer_list<uint8_t> keys) {
    std::memset(KeyState, 0, sizeof KeyState);
    for (uint8_t key : keys) KeyState[key] = 0x80;
}

struct KeyCase {
    std::vector<uint8_t> keys;
    char result;
    int menu;
};

class PlayerKeys : public World {};

TEST_F(PlayerKeys, DirectionTableFirstMatchingRowWins) {
    const KeyCase cases[] = {
        {{}, '0', 0},
        {{KeyUp}, '1', 0},
        {{KeyUp, KeyLeft}, '2', 0},
        {{KeyLeft}, '3', 0},
        {{KeyLeft, KeyDown}, '4', 0},
        {{KeyDown}, '5', 0},
        {{KeyDown, KeyRight}, '6', 0},
        {{KeyRight}, '7', 0},
        {{KeyRight, KeyUp}, '8', 0},
        // Opposite arrows cancel, whatever else is held.
        {{KeyLeft, KeyRight}, '0', 0},
        {{KeyUp, KeyDown}, '0', 0},
        {{KeyLeft, KeyRight, KeyUp}, '0', 0},
        {{KeyLeft, KeyRight, KeyDown}, '0', 0},
        {{KeyUp, KeyDown, KeyLeft}, '0', 0},
        {{KeyUp, KeyDown, KeyRight}, '0', 0},
        {{KeyUp, KeyDown, KeyLeft, KeyRight}, '0', 0},
        // A matched row returns before Escape and P are looked at.
        {{KeyEscape, KeyLeft}, '3', 0},
        {{KeyEscape, KeyLeft, KeyRight}, '0', 0},
        {{KeyP, KeyDown}, '5', 0},
        {{KeyEscape}, '0', 1},
        {{KeyP}, 'p', 0},
        {{KeyEscape, KeyP}, 'p', 1},
        {{KeySpace, KeyLeftCtrl, KeyRight}, '7', 0},
    };
    for (const KeyCase& c : cases) {
        ResetWorld();
        std::memset(KeyState, 0, sizeof KeyState);
        for (uint8_t key : c.keys) KeyState[key] = 1;
        const char got = ReadPlayerKeys(KeyState);
        std::string held;
        for (uint8_t key : c.keys) held += std::to_string(key) + " ";
        EXPECT_EQ(got, c.result) << "keys " << held;
        EXPECT_EQ(Play.MenuState, c.menu) << "keys " << held;
    }
}

TEST_F(PlayerKeys, LeftCtrlSetsTheHoldStateEveryCall) {
    ActorPart& player = Play.ActorTable[0].lower;
    player.state = 2;
    Hold({KeyLeftCtrl});
    ReadPlayerKeys(KeyState);
    EXPECT_EQ(player.state, 1);
    Hold({});
    ReadPlayerKeys(KeyState);
    EXPECT_EQ(player.state, 0);
    player.state = 2;
    ReadPlayerKeys(KeyState);
    EXPECT_EQ(player.state, 0);
}

struct FireCase {
    int laser, frame, queued;
    bool space;
    int laserAfter, queuedAfter;
};

TEST_F(PlayerKeys, FireAndQueue) {
    const FireCase cases[] = {
        {0, 7, 0, true, 1, 0},                            // a shot starts
        {0, 7, 0, false, 0, 0},                           // nothing
        {0, 7, 1, false, 1, 0},                           // the queued shot starts without Space
        {0, 7, 1, true, 1, 0},   {2, 10, 0, true, 2, 1},  // busy late in the shot: queued
        {1, 10, 0, true, 1, 1},  {2, 9, 0, true, 2, 0},   // too early to queue
        {2, 10, 0, false, 2, 0}, {2, 3, 1, false, 2, 1},  // a queue survives while the laser is busy
    };
    for (const FireCase& c : cases) {
        ResetWorld();
        ActorPart& player = Play.ActorTable[0].lower;
        player.laser = c.laser;
        player.frame = c.frame;
        Play.ShotQueued = static_cast<uint8_t>(c.queued);
        if (c.space) Hold({KeySpace});
        else Hold({});
        ReadPlayerKeys(KeyState);
        EXPECT_EQ(player.laser, c.laserAfter) << c.laser << " " << c.frame << " " << c.queued << " " << c.space;
        EXPECT_EQ(Play.ShotQueued, c.queuedAfter) << c.laser << " " << c.frame << " " << c.queued << " " << c.space;
        EXPECT_EQ(player.frame, c.frame);
    }
}

struct FacingCase {
    int angle, facing, playerFirst, playerLast, otherFirst, otherLast;
};

TEST_F(World, FacingTableAndBarrelWindows) {
    const FacingCase cases[] = {
        {0, 6, 5, 15, 11, 15},    {21, 6, 5, 15, 11, 15},   {22, 5, 0, 8, 7, 13},     {45, 5, 0, 8, 7, 13},
        {66, 5, 0, 8, 7, 13},     {67, 4, 2, 12, 7, 15},    {111, 4, 2, 12, 7, 15},   {112, 3, 0, 8, 7, 13},
        {156, 3, 0, 8, 7, 13},    {157, 2, 5, 15, 9, 15},   {201, 2, 5, 15, 9, 15},   {202, 1, 7, 14, 9, 13},
        {246, 1, 7, 14, 9, 13},   {247, 0, 19, 26, 11, 15}, {291, 0, 19, 26, 11, 15}, {292, 7, 12, 17, 10, 13},
        {336, 7, 12, 17, 10, 13}, {337, 6, 5, 15, 11, 15},  {359, 6, 5, 15, 11, 15},
    };
    for (const FacingCase& c : cases) {
        for (int k : {0, 1, 2, 25}) {
            Play.ActorTable[k].lower.angle = c.angle;
            Play.ActorTable[k].upper.facing = -1;
            Play.CurrentActor = static_cast<int8_t>(k);
            UpdateFacing();
            EXPECT_EQ(Play.ActorTable[k].lower.facing, c.facing) << "angle " << c.angle;
            EXPECT_EQ(Play.ActorTable[k].upper.facing, c.facing) << "angle " << c.angle;
            const int first = k == 0 ? c.playerFirst : c.otherFirst;
            const int last = k == 0 ? c.playerLast : c.otherLast;
            EXPECT_EQ(Play.BarrelWindow.first, first) << "angle " << c.angle << " actor " << k;
            EXPECT_EQ(Play.BarrelWindow.last, last) << "angle " << c.angle << " actor " << k;
        }
    }
}

// The headings an actor passes through while TurnTowardTarget is called
// again and again, until it stands still.
std::vector<int> TurnSequence(int actor, int from, int target, int limit = 200) {
    Play.CurrentActor = static_cast<int8_t>(actor);
    ActorPart& lower = Play.ActorTable[actor].lower;
    lower.x = 600 + 100 * actor;  // open floor, away from every other actor
    lower.y = 300;
    lower.angle = from;
    lower.move = 1;
    Play.TargetAngle = target;
    std::vector<int> seen;
    for (int i = 0; i < limit; ++i) {
        const int before = lower.angle;
        TurnTowardTarget();
        if (lower.angle == before) break;
        seen.push_back(lower.angle);
    }
    return seen;
}

TEST_F(World, TurningTakesTheShorterWayWithExactWrap) {
    // 10 towards 270: d = 260, so round through 0 to 359 (not 355).
    std::vector<int> expected = {5, 0, 359};
    for (int a = 354; a >= 274; a -= 5) expected.push_back(a);
    expected.push_back(270);
    EXPECT_EQ(TurnSequence(2, 10, 270), expected);

    // 350 towards 0: d = -350, up to 355, then 360 becomes 0.
    EXPECT_EQ(TurnSequence(2, 350, 0), (std::vector<int>{355, 0}));
    // 0 towards 315: d = 315 > 180, down to 359 then 354 .. 319, snap 315.
    std::vector<int> west = {359};
    for (int a = 354; a >= 319; a -= 5) west.push_back(a);
    west.push_back(315);
    EXPECT_EQ(TurnSequence(0, 0, 315), west);

    // Exactly 180 apart: the sign of d decides.
    EXPECT_EQ(TurnSequence(2, 0, 180, 1), std::vector<int>{5});
    EXPECT_EQ(TurnSequence(2, 180, 0, 1), std::vector<int>{175});
    EXPECT_EQ(TurnSequence(2, 90, 270, 1), std::vector<int>{95});
}

TEST_F(World, TurningSnapsWithinFiveDegrees) {
    struct SnapCase {
        int from, target;
        std::vector<int> sequence;
    };
    const SnapCase cases[] = {
        {85, 90, {90}}, {95, 90, {90}}, {84, 90, {89, 90}}, {96, 90, {91, 90}},
        {357, 0, {0}},  {3, 0, {0}},    {80, 90, {85, 90}}, {270, 270, {}},
    };
    for (const SnapCase& c : cases)
        EXPECT_EQ(TurnSequence(3, c.from, c.target), c.sequence) << c.from << " -> " << c.target;
}

TEST_F(World, NoTurnWithoutAMove) {
    Play.CurrentActor = 2;
    Play.ActorTable[2].lower.angle = 10;
    Play.ActorTable[2].lower.move = 0;
    Play.TargetAngle = 270;
    TurnTowardTarget();
    EXPECT_EQ(Play.ActorTable[2].lower.angle, 10);
}

struct StepCase {
    int actor, move, state, dx, dy, angleAfter;
};

TEST_F(World, StepsAndTurnsOfEachMoveCode) {
    // Robots turn towards their way and step 1 pixel; the player and the
    // reserved slot step 2; the player never turns without Left Ctrl.
    const StepCase cases[] = {
        {0, 1, 0, 0, -2, 0},
        {0, 2, 0, -2, -2, 0},
        {0, 3, 0, -2, 0, 0},
        {0, 4, 0, -2, 2, 0},
        {0, 5, 0, 0, 2, 0},
        {0, 6, 0, 2, 2, 0},
        {0, 7, 0, 2, 0, 0},
        {0, 8, 0, 2, -2, 0},
        {1, 3, 0, -2, 0, 5},
        {1, 5, 0, 0, 2, 5},
        {2, 3, 0, -1, 0, 5},
        {2, 8, 0, 1, -1, 359},
        {2, 1, 0, 0, -1, 359},
        {25, 5, 0, 0, 1, 5},
        {2, 7, 0, 1, 0, 0},
        // Holding still: the player with Left Ctrl turns and does not step.
        {0, 3, 1, 0, 0, 5},
        {0, 1, 1, 0, 0, 359},
        // A scanning robot turns on the spot.
        {2, 3, 1, 0, 0, 5},
    };
    for (const StepCase& c : cases) {
        ResetWorld();
        Play.ActorCount = static_cast<int8_t>(c.actor + 1);
        Actor& actor = Play.ActorTable[c.actor];
        actor.lower = {600, 300, 6, 0, c.move, c.state, 0, 0, 0, 0};
        actor.upper = {c.actor == 0 ? 601 : 600, c.actor == 0 ? 269 : 292, 6, 0, 0, 0, 0, 0, 0, 0};
        const Actor before = actor;
        Play.CurrentActor = static_cast<int8_t>(c.actor);
        Play.BeamStartOffset = {9, 9};
        MoveActor();
        const std::string what = "actor " + std::to_string(c.actor) + " move " + std::to_string(c.move);
        EXPECT_EQ(actor.lower.x, before.lower.x + c.dx) << what;
        EXPECT_EQ(actor.lower.y, before.lower.y + c.dy) << what;
        EXPECT_EQ(actor.upper.x, before.upper.x + c.dx) << what;
        EXPECT_EQ(actor.upper.y, before.upper.y + c.dy) << what;
        EXPECT_EQ(actor.lower.angle, c.angleAfter) << what;
        // 4 pixels against the step on each axis that moved.
        const int sx = c.dx > 0 ? -4 : c.dx < 0 ? 4 : 0;
        const int sy = c.dy > 0 ? -4 : c.dy < 0 ? 4 : 0;
        EXPECT_EQ(Play.BeamStartOffset.x, sx) << what;
        EXPECT_EQ(Play.BeamStartOffset.y, sy) << what;
    }
}

TEST_F(World, TargetAngleOfEachMoveCode) {
    const int targets[9] = {0, 270, 225, 180, 135, 90, 45, 0, 315};
    for (int move = 1; move <= 8; ++move) {
        ResetWorld();
        Play.ActorTable[0].lower = {600, 300, 6, 0, move, 1, 0, 0, 0, 0};
        Play.TargetAngle = -1;
        MoveActor();
        EXPECT_EQ(Play.TargetAngle, targets[move]) << "move " << move;
    }
}

TEST_F(World, PlayerWalkingWestKeepsFacingEast) {
    Play.ActorTable[0].lower = {600, 300, 6, 0, 0, 0, 0, 0, 0, 0};
    Hold({KeyLeft});
    for (int i = 0; i < 5; ++i) {
        Play.ActorTable[0].lower.move = ReadPlayerKeys(KeyState) - '0';
        Play.CurrentActor = 0;
        UpdateFacing();
        MoveActor();
    }
    EXPECT_EQ(Play.ActorTable[0].lower.x, 590);
    EXPECT_EQ(Play.ActorTable[0].lower.angle, 0);
    EXPECT_EQ(Play.ActorTable[0].lower.facing, 6);

    // With Left Ctrl the figure turns on the spot, and keeps the new heading.
    Hold({KeyLeft, KeyLeftCtrl});
    for (int i = 0; i < 3; ++i) {
        Play.ActorTable[0].lower.move = ReadPlayerKeys(KeyState) - '0';
        MoveActor();
    }
    EXPECT_EQ(Play.ActorTable[0].lower.x, 590);
    EXPECT_EQ(Play.ActorTable[0].lower.angle, 15);
    Hold({});
    Play.ActorTable[0].lower.move = ReadPlayerKeys(KeyState) - '0';
    MoveActor();
    EXPECT_EQ(Play.ActorTable[0].lower.angle, 15);
}

TEST_F(World, NonDirectionMovesDoNothing) {
    for (int move : {64, 0, 9, -1}) {
        ResetWorld();
        Play.ActorTable[0].lower = {600, 300, 6, 30, move, 1, 0, 0, 0, 0};
        Play.ActorTable[2].lower = {500, 300, 6, 30, move, 0, 0, 0, 0, 0};
        Play.ActorCount = 3;
        const Actor player = Play.ActorTable[0], robot = Play.ActorTable[2];
        for (int k : {0, 2}) {
            Play.CurrentActor = static_cast<int8_t>(k);
            Play.BeamStartOffset = {4, -4};
            Play.TargetAngle = 77;
            MoveActor();
            EXPECT_EQ(Play.BeamStartOffset.x, 0);
            EXPECT_EQ(Play.BeamStartOffset.y, 0);
            EXPECT_EQ(Play.TargetAngle, 77);
        }
        EXPECT_EQ(std::memcmp(&player, &Play.ActorTable[0], sizeof player), 0) << "move " << move;
        EXPECT_EQ(std::memcmp(&robot, &Play.ActorTable[2], sizeof robot), 0) << "move " << move;
    }
}

TEST_F(World, PKeyGivesMove64) {
    Hold({KeyP});
    Play.ActorTable[0].lower = {600, 300, 6, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ReadPlayerKeys(KeyState) - '0', 64);
}

// Blocking needs the real probe: a column of solid blocks at x 400..419.
// A probe point is stopped where it, or the point one pixel diagonally
// beside it, lies in a solid cell, so x 399..420; the westward probe from
// (lower.x + 25) reaches 5 pixels, so the player is blocked at lower.x <= 400.
class Blocking : public World {
protected:
    void SetUp() override {
        World::SetUp();
        BuildDirectionTable();
        for (int r = 0; r < GridRows; ++r) Cell(20, r) = SolidBlock;
    }
};

TEST_F(Blocking, StepIntoAWallIsUndone) {
    Play.ActorTable[0].lower = {404, 300, 6, 0, 3, 0, 0, 0, 0, 0};
    Play.ActorTable[0].upper = {405, 269, 6, 0, 0, 0, 0, 0, 0, 0};
    Play.CurrentActor = 0;
    MoveActor();
    EXPECT_EQ(Play.ActorTable[0].lower.x, 402);
    EXPECT_EQ(Play.BeamStartOffset.x, 4);
    EXPECT_EQ(Play.BeamStartOffset.y, 0);
    MoveActor();
    EXPECT_EQ(Play.ActorTable[0].lower.x, 402);
    EXPECT_EQ(Play.ActorTable[0].upper.x, 403);
    EXPECT_EQ(Play.ActorTable[0].upper.y, 269);
    EXPECT_EQ(Play.BeamStartOffset.x, 0);
    EXPECT_EQ(Play.BeamStartOffset.y, 0);
    // Walking away is free.
    Play.ActorTable[0].lower.move = 7;
    MoveActor();
    EXPECT_EQ(Play.ActorTable[0].lower.x, 404);
    EXPECT_EQ(Play.BeamStartOffset.x, -4);
}

TEST_F(Blocking, NoTurnWhileTheProbeTouches) {
    Play.ActorTable[0].lower = {400, 300, 6, 0, 3, 1, 0, 0, 0, 0};
    Play.CurrentActor = 0;
    for (int i = 0; i < 3; ++i) MoveActor();
    EXPECT_EQ(Play.ActorTable[0].lower.angle, 0);
    EXPECT_EQ(Play.ActorTable[0].lower.x, 400);
    // One step further east the probe is free and the turn goes through.
    Play.ActorTable[0].lower.x = 402;
    MoveActor();
    EXPECT_EQ(Play.ActorTable[0].lower.angle, 5);
    EXPECT_EQ(Play.ActorTable[0].lower.facing, 6);
}

// The snap onto a target within 5 degrees is no turn step: it is not probed,
// so it goes through even where every 5-degree step is undone.
TEST_F(Blocking, SnapOntoTheTargetIsNotProbed) {
    struct Case {
        int from, after;
    };
    for (const Case c : {Case{175, 180}, Case{185, 180}, Case{174, 174}, Case{186, 186}}) {
        Play.ActorTable[0].lower = {400, 300, 2, c.from, 3, 1, 0, 0, 0, 0};
        Play.CurrentActor = 0;
        MoveActor();
        EXPECT_EQ(Play.ActorTable[0].lower.angle, c.after) << "from " << c.from;
        EXPECT_EQ(Play.ActorTable[0].lower.x, 400);
    }
}

}  // namespace
