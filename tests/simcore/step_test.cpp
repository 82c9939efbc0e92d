// Placement, the level-start reset of the actors, and the order of the
// per-frame actor step.
#include <unistd.h>

#include <string>

#include "common.h"
#include "lasers/beam.h"
#include "shell/peerlink.h"
#include "world/panel.h"
#include "world/play.h"

using namespace simcore;

namespace {

void Hold(std::initializer_list<uint8_t> keys) {
    std::memset(KeyState, 0, sizeof KeyState);
    for (uint8_t key : keys) KeyState[key] = 0x80;
}

TEST_F(World, PlacementFormulas) {
    PlacePlayer(30, 15);
    EXPECT_EQ(Play.ActorTable[0].upper.x, 589);
    EXPECT_EQ(Play.ActorTable[0].upper.y, 259);
    EXPECT_EQ(Play.ActorTable[0].lower.x, 588);
    EXPECT_EQ(Play.ActorTable[0].lower.y, 290);
    PlaceRobot(2, 30, 15);
    EXPECT_EQ(Play.ActorTable[2].upper.x, 588);
    EXPECT_EQ(Play.ActorTable[2].upper.y, 285);
    EXPECT_EQ(Play.ActorTable[2].lower.x, 588);
    EXPECT_EQ(Play.ActorTable[2].lower.y, 293);
    EXPECT_EQ(Play.ActorCount, 3);
    // Column 0 and row 0 give negative positions; nothing is clamped.
    PlacePlayer(0, 0);
    EXPECT_EQ(Play.ActorTable[0].lower.x, -12);
    EXPECT_EQ(Play.ActorTable[0].upper.y, -41);
    // Indices outside the robots' part of the table are refused.
    const Actor before = Play.ActorTable[1];
    PlaceRobot(1, 5, 5);
    PlaceRobot(26, 5, 5);
    PlaceRobot(-3, 5, 5);
    EXPECT_EQ(std::memcmp(&before, &Play.ActorTable[1], sizeof before), 0);
    EXPECT_EQ(Play.ActorCount, 3);
}

TEST_F(World, InitActorsResetsEveryPartInUseButNotPositions) {
    Play.ActorCount = 4;
    for (int k = 0; k < MaxActors; ++k) {
        Play.ActorTable[k].upper = {k, -k, 1, 2, 3, 2, 1, 1, 7, 20};
        Play.ActorTable[k].lower = {100 + k, 200 + k, 1, 2, 3, 2, 1, 1, 7, 20};
    }
    InitActors();
    for (int k = 0; k < 4; ++k) {
        for (ActorPart* part : {&Play.ActorTable[k].upper, &Play.ActorTable[k].lower}) {
            EXPECT_EQ(part->facing, 5);
            EXPECT_EQ(part->angle, 45);
            EXPECT_EQ(part->move, 0);
            EXPECT_EQ(part->state, 0);
            EXPECT_EQ(part->laser, 0);
            EXPECT_EQ(part->savedMove, 0);
            EXPECT_EQ(part->frame, 0);
            EXPECT_EQ(part->atCell, 1);  // left as it was
        }
        EXPECT_EQ(Play.ActorTable[k].upper.x, k);
        EXPECT_EQ(Play.ActorTable[k].upper.y, -k);
        EXPECT_EQ(Play.ActorTable[k].lower.x, 100 + k);
        EXPECT_EQ(Play.ActorTable[k].lower.y, 200 + k);
    }
    // Entries beyond ActorCount are not touched.
    EXPECT_EQ(Play.ActorTable[4].lower.angle, 2);
    EXPECT_EQ(Play.ActorTable[25].upper.frame, 20);
}

// The player stands in open floor, inside the playing field, on a level
// without robots.
class Step : public World {
protected:
    void SetUp() override {
        World::SetUp();
        BuildDirectionTable();
        PlacePlayer(30, 15);
        InitActors();
    }
    ActorPart& Player() { return Play.ActorTable[0].lower; }
};

TEST_F(Step, NewShotRestartsThePlayersFrame) {
    Player().frame = 7;
    Hold({KeySpace});
    StepActors(KeyState);
    // The shot begins at 0 and the step then advances it once; the trace of
    // the same turn may already have spent it (laser 2, frame 0 again).
    EXPECT_NE(Player().laser, 0);
    EXPECT_EQ(Player().frame, 1);
}

TEST_F(Step, FrameRunsOnWithoutANewShot) {
    Player().frame = 7;
    Hold({});
    StepActors(KeyState);
    EXPECT_EQ(Player().frame, 8);
    EXPECT_EQ(Player().laser, 0);
    // A busy laser keeps its frame: Space does not restart it.
    Player().laser = 2;
    Player().frame = 4;
    Hold({KeySpace});
    StepActors(KeyState);
    EXPECT_EQ(Player().frame, 5);
    EXPECT_EQ(Player().laser, 2);
    // The frame wraps from 23 to 0.
    Player().frame = 23;
    StepActors(KeyState);
    EXPECT_EQ(Player().frame, 0);
}

TEST_F(Step, PlayerMovesByTheKeyRead) {
    Hold({KeyRight});
    const int x = Player().x;
    StepActors(KeyState);
    EXPECT_EQ(Player().move, 7);
    EXPECT_EQ(Player().x, x + 2);
    EXPECT_EQ(Play.ActorTable[0].upper.x, x + 3);
    Hold({KeyP});
    StepActors(KeyState);
    EXPECT_EQ(Player().move, 64);
    EXPECT_EQ(Player().x, x + 2);
}

TEST_F(Step, KeysAreNotReadDuringSequencesOrAfterDeath) {
    struct Case {
        int death, exit, state;
    };
    for (const Case c : {Case{2, 0, 0}, Case{0, 2, 0}, Case{0, 0, 2}}) {
        SetUp();
        Play.DeathState = static_cast<uint8_t>(c.death);
        Play.ExitState = static_cast<uint8_t>(c.exit);
        Player().state = c.state;
        Player().move = 5;
        Hold({KeySpace, KeyLeft, KeyLeftCtrl});
        const int x = Player().x;
        StepActors(KeyState);
        EXPECT_EQ(Player().move, 0);
        EXPECT_EQ(Player().laser, 0);
        EXPECT_EQ(Player().state, c.state);
        EXPECT_EQ(Player().x, x);
    }
}

TEST_F(Step, EscapeOpensTheMenuAfterTheStep) {
    // With an arrow the key read does not open it, the end of the step does.
    Hold({KeyEscape, KeyLeft});
    StepActors(KeyState);
    EXPECT_EQ(Play.MenuState, 1);
    EXPECT_EQ(Player().move, 3);

    Play.MenuState = 0;
    Play.DeathState = 2;
    Player().state = 2;
    Hold({KeyEscape});
    StepActors(KeyState);
    EXPECT_EQ(Play.MenuState, 1);
}

// The death and the exit run 16 player frames from the turn that starts them.
TEST_F(Step, SequencesLastSixteenFrames) {
    for (int which = 0; which < 2; ++which) {
        SetUp();
        uint8_t& sequence = which == 0 ? Play.DeathState : Play.ExitState;
        Player().frame = 9;
        if (which == 0) Player().state = 2;
        sequence = 1;
        StepActors(KeyState);
        EXPECT_EQ(sequence, 2);
        EXPECT_EQ(Player().frame, 0);
        for (int turn = 1; turn <= 15; ++turn) {
            // As the main loop does one frame before the restart.
            if (Player().frame == 15 && Play.DeathState == 2) ReadPlayerKeys(KeyState);
            StepActors(KeyState);
            EXPECT_EQ(sequence, 2) << "turn " << turn;
            EXPECT_EQ(Player().frame, turn);
        }
        if (Player().frame == 15 && Play.DeathState == 2) ReadPlayerKeys(KeyState);
        StepActors(KeyState);
        EXPECT_EQ(sequence, 3);
        EXPECT_EQ(Player().frame, 16);
        EXPECT_EQ(Player().x, 588);  // never parked
    }
}

// A robot destroyed in frame 0 shows 16 dying frames and is parked in the
// turn its frame reaches 16; the upper part follows in the next frame.
TEST_F(Step, DestroyedRobotIsParked) {
    Play.ActorCount = 3;
    PlaceRobot(2, 40, 15);
    InitActors();
    Actor& robot = Play.ActorTable[2];
    robot.lower.state = 2;
    robot.lower.frame = 0;
    robot.lower.move = 5;
    for (int turn = 1; turn <= 15; ++turn) {
        StepActors(KeyState);
        ASSERT_EQ(robot.lower.frame, turn);
        ASSERT_EQ(robot.lower.state, 2);
        ASSERT_EQ(robot.lower.x, 788);
        ASSERT_EQ(robot.lower.move, 0);
        ASSERT_EQ(robot.upper.y, robot.lower.y - 8);
    }
    StepActors(KeyState);
    EXPECT_EQ(robot.lower.frame, 16);
    EXPECT_EQ(robot.lower.x, ParkX);
    EXPECT_EQ(robot.lower.y, ParkY);
    EXPECT_EQ(robot.lower.state, 0);
    EXPECT_EQ(robot.upper.y, 285);  // not yet moved
}

TEST_F(Step, RobotUpperPartFollowsTheLowerEveryFrame) {
    Play.ActorCount = 3;
    PlaceRobot(2, 40, 15);
    InitActors();
    Play.ActorTable[2].upper.y = 0;
    Play.ActorTable[1].upper.y = 77;
    Play.ActorTable[0].upper.y = 5;
    StepActors(KeyState);
    EXPECT_EQ(Play.ActorTable[2].upper.y, Play.ActorTable[2].lower.y - 8);
    EXPECT_EQ(Play.ActorTable[1].upper.y, Play.ActorTable[1].lower.y - 8);
    EXPECT_EQ(Play.ActorTable[0].upper.y, 5);  // the player's is never re-set
    EXPECT_EQ(Play.CurrentActor, 2);
}

// Without robot letters only the player is stepped: the reserved slot keeps
// whatever it holds, and no robot code runs for it.
TEST_F(Step, LevelWithoutRobotsStepsOnlyThePlayer) {
    Play.ActorTable[1].lower = {8, -7, 3, 200, 4, 1, 1, 1, 6, 13};
    Play.ActorTable[1].upper = {8, 99, 3, 0, 0, 0, 0, 0, 0, 0};
    const Actor reserved = Play.ActorTable[1];
    Play.FieldRebuildRequest = 1;
    Play.FieldRebuildActive = 1;
    ASSERT_EQ(Play.ActorCount, 1);
    StepActors(KeyState);
    EXPECT_EQ(std::memcmp(&reserved, &Play.ActorTable[1], sizeof reserved), 0);
    EXPECT_EQ(Play.CurrentActor, 0);
    EXPECT_EQ(Player().frame, 1);
}

// The beam of the step: the player traces its aiming line while the laser is
// ready and only the first two frames of a shot while it is busy; a dead
// player does not trace. The only trace of a trace that meets a wall is the
// status panel's selection (and, at a busy laser's frame 0, the laser made
// ready), so those tell whether it ran. The player's 45-degree line from
// (612, 307) meets the solid block at (33, 17).
TEST_F(Step, PlayerBeamGate) {
    struct Case {
        int laser, frame, state;
        bool traced;
        int laserAfter, frameAfter;
    };
    const Case cases[] = {
        {0, 7, 0, true, 0, 8},                                                  // the aiming line
        {2, 5, 0, false, 2, 6},                                                 // busy: no line
        {2, 1, 0, true, 2, 2},  {2, 2, 0, false, 2, 3}, {2, 0, 0, true, 0, 1},  // cooled down: the stop makes it ready
        {1, 3, 0, false, 1, 4}, {1, 1, 0, true, 2, 1},                          // the stop spends the shot
        {0, 3, 2, false, 0, 4},                                                 // destroyed
    };
    for (const Case& c : cases) {
        SetUp();
        Cell(33, 17) = SolidBlock;
        Play.SelectedObject = 0;
        Player().laser = c.laser;
        Player().frame = c.frame;
        Player().state = c.state;
        Hold({});
        StepActors(KeyState);
        SCOPED_TRACE(testing::Message() << "laser " << c.laser << " frame " << c.frame << " state " << c.state);
        EXPECT_EQ(Play.SelectedObject, c.traced ? 5 : 0);
        EXPECT_EQ(Player().laser, c.laserAfter);
        EXPECT_EQ(Player().frame, c.frameAfter);
    }
}

// Actors whose centre is not beyond 180 on both axes (the holding area and
// the strip beside it) never trace, whatever they face.
TEST_F(Step, NoBeamAtOrLeftOfAndAboveTheLine180) {
    struct Case {
        int x, y, angle;
        bool traced;
    };
    const Case cases[] = {
        {158, 300, 0, false},   // centre x 180
        {159, 300, 0, true},    // 181
        {300, 163, 90, false},  // centre y 180
        {300, 164, 90, true},   // 181
    };
    for (const Case& c : cases) {
        SetUp();
        // A wall across the beam's way: a column of blocks at x 240..259 for
        // the eastward cases, a row at y 240..259 for the southward ones.
        for (int i = 0; i < 40; ++i) {
            if (c.angle == 0) Cell(12, i) = SolidBlock;
            else Cell(i, 12) = SolidBlock;
        }
        Player().x = c.x;
        Player().y = c.y;
        Player().angle = c.angle;
        Play.SelectedObject = 0;
        Hold({});
        StepActors(KeyState);
        EXPECT_EQ(Play.SelectedObject, c.traced ? 5 : 0) << c.x << ", " << c.y;
    }
}

// A robot traces its aiming line whatever state the player's laser is in:
// with the player's shot busy, the robot's 45-degree line from (590, 290)
// enters the player's box (centre (610, 307)) at (609, 309) and it opens fire.
TEST_F(Step, RobotsTraceWhateverThePlayersLaser) {
    Play.ActorCount = 3;
    Play.ActorTable[2].lower.x = 566;
    Play.ActorTable[2].lower.y = 273;
    Play.ActorTable[2].upper.x = 566;
    InitActors();
    Player().laser = 2;
    Player().frame = 5;
    Play.AlarmPoint = {0, 0};
    Hold({});
    StepActors(KeyState);
    EXPECT_EQ(Play.ActorTable[2].lower.laser, 1);
    EXPECT_EQ(Play.ActorTable[2].lower.frame, 0);  // -1 from the contact, then the advance
    EXPECT_EQ(Play.AlarmPoint.x, 610);
    EXPECT_EQ(Play.AlarmPoint.y, 307);
    EXPECT_EQ(Player().laser, 2);
    EXPECT_EQ(Player().frame, 6);
}

// A rebuild request becomes active only in a step in which no robot has its
// laser at 1; the active flag then takes the request's value either way.
TEST_F(Step, RebuildRequestActivatedWhileNoRobotFires) {
    Play.FieldRebuildRequest = 1;
    Play.FieldRebuildActive = 0;
    Hold({});
    StepActors(KeyState);
    EXPECT_EQ(Play.FieldRebuildActive, 1);
    Play.FieldRebuildRequest = 0;
    StepActors(KeyState);
    EXPECT_EQ(Play.FieldRebuildActive, 0);

    // A robot in the middle of its shot, well away from the player's line.
    Play.ActorCount = 3;
    PlaceRobot(2, 25, 14);
    Play.ActorTable[2].lower.laser = 1;
    Play.ActorTable[2].lower.frame = 5;
    Play.ActorTable[2].lower.angle = 180;
    Play.FieldRebuildRequest = 1;
    StepActors(KeyState);
    EXPECT_EQ(Play.FieldRebuildActive, 0);
    EXPECT_EQ(Play.FieldRebuildRequest, 1);
    EXPECT_EQ(Play.ActorTable[2].lower.laser, 1);
}

// The player is published after the key read and before anyone moves: a shot
// just started shows its laser, and a step east is not yet taken. Lower
// (588, 290) at 45 degrees with the laser on packs as 0x82 (x >> 8 = 2, the
// laser bit), 0x4C, 0xB5 (y >> 8 = 1, 45 << 2), 0x22.
// The frame loop publishes the player's record between the two halves of the
// actor step (Host.playerKeysRead): the keys' effect is in it, the move not.
TEST_F(Step, PlayerPublishedAfterTheKeyReadBeforeTheMove) {
    const std::string name = "/droidmaze-simcore-" + std::to_string(getpid());
    ASSERT_TRUE(OpenPeerLink(name.c_str()));
    Hold({KeyRight, KeySpace});
    ReadPlayerInput(KeyState);
    PeerLinkPublishPlayer();
    MoveActors(KeyState);
    const uint8_t* record = PeerLinkBlock() + PlayerRecordOffset;
    EXPECT_EQ(record[0], 0x82);
    EXPECT_EQ(record[1], 0x4C);
    EXPECT_EQ(record[2], 0xB5);
    EXPECT_EQ(record[3], 0x22);
    EXPECT_EQ(Player().x, 590);
    EXPECT_NE(Player().laser, 0);
    ReleasePeerLink();
}

}  // namespace
