// The actor table and the per-frame actor step.
//
// Lifetimes: the table lives for the whole run; positions survive from one
// level to the next (a level without "a" keeps the player where it was, and
// the reserved slot is never placed); everything else is reset by
// InitActors at every level start.
#include "actors/actors.h"

#include "actors/player.h"
#include "actors/robots.h"
#include "actors/sounds.h"
#include "lasers/beam.h"
#include "platform/keys.h"
#include "world/menu.h"
#include "world/play.h"

namespace {

// Both ends of the death and exit sequences: 16 player frames.
constexpr int SequenceLastFrame = 15;
constexpr int FrameCycle = 24;

// Actors parked in the holding area stand left of and above this line and
// never trace.
constexpr int PlayfieldEdge = 180;

constexpr int BeamLimit = 2000;

void ResetPart(ActorPart& part) {
    part.facing = 5;
    part.angle = 45;
    part.move = MoveCodes::Stand;
    part.state = ActorStates::Normal;
    part.laser = LaserStates::Ready;
    part.savedMove = MoveCodes::Stand;
    part.frame = 0;
}

}  // namespace

// A shot that the key read starts always begins at frame 0; otherwise the
// frame runs on.
void ReadPlayerInput(KeyTable keys) {
    ActorPart& player = Play.ActorTable[0].lower;
    const int32_t rememberedFrame = player.frame;
    if (player.laser == LaserStates::Ready) player.frame = 0;
    if (Play.DeathState == DeathStates::Alive && Play.ExitState == ExitStates::None &&
        player.state < ActorStates::Destroyed)
        player.move = ReadPlayerKeys(keys) - '0';
    else player.move = MoveCodes::Stand;
    if (player.laser == LaserStates::Ready) player.frame = rememberedFrame;
}

namespace {

// The player traces its aiming line while the laser is ready, and only the
// shot's first two frames while it is busy.
bool MayTraceBeam(int k, const ActorPart& lower) {
    const WorldPoint centre = ActorCentre(lower);
    if (centre.x <= PlayfieldEdge || centre.y <= PlayfieldEdge) return false;
    if (lower.state >= ActorStates::Destroyed) return false;
    const ActorPart& player = Play.ActorTable[0].lower;
    return k >= 1 || player.laser == LaserStates::Ready || (player.laser > LaserStates::Ready && player.frame <= 1);
}

// The death and exit sequences run on the player's frame, and are tested in
// every actor's turn.
void AdvanceSequences() {
    ActorPart& player = Play.ActorTable[0].lower;
    if (Play.DeathState == DeathStates::JustKilled) {
        player.frame = 0;
        Play.DeathState = DeathStates::Dying;
    }
    if (Play.ExitState == ExitStates::Reached) {
        player.frame = 0;
        Play.ExitState = ExitStates::WarpingOut;
    }
    if (player.frame > SequenceLastFrame && Play.DeathState == DeathStates::Dying)
        Play.DeathState = DeathStates::RestartLevel;
    if (player.frame > SequenceLastFrame && Play.ExitState == ExitStates::WarpingOut)
        Play.ExitState = ExitStates::NextLevel;
}

void StepOneActor(int k) {
    Actor& actor = Play.ActorTable[k];
    ActorPart& lower = actor.lower;

    if (k >= 1) {
        if (lower.state >= ActorStates::Destroyed) lower.move = MoveCodes::Stand;
        else ThinkRobot();
        actor.upper.y = lower.y - 8;
    }
    UpdateFacing();
    MoveActor();
    if (MayTraceBeam(k, lower)) {
        const WorldPoint origin = BeamOrigin(lower);
        TraceBeam(BeamDrawMode, BeamLimit, origin.x + Play.BeamStartOffset.x, origin.y + Play.BeamStartOffset.y,
                  lower.angle);
    }
    lower.frame += 1;
    AdvanceSequences();
    // Only the lower part moves; the robot step brings the upper part after.
    if (lower.frame > SequenceLastFrame && lower.state == ActorStates::Destroyed) {
        lower.x = ParkX;
        lower.y = ParkY;
        lower.state = ActorStates::Normal;
    }
    if (k >= 1) PlayRobotSounds();
    else PlayPlayerSounds();
    if (lower.frame == FrameCycle) lower.frame = 0;
}

}  // namespace

void PlacePlayer(int column, int row) {
    Actor& player = Play.ActorTable[0];
    player.upper.x = column * CellSize - 11;
    player.upper.y = row * CellSize - 41;
    player.lower.x = column * CellSize - 12;
    player.lower.y = row * CellSize - 10;
}

void PlaceRobot(int index, int column, int row) {
    if (index < 2 || index >= MaxActors) return;
    Actor& robot = Play.ActorTable[index];
    robot.lower.x = column * CellSize - 12;
    robot.lower.y = row * CellSize - 7;
    robot.upper.x = column * CellSize - 12;
    robot.upper.y = row * CellSize - 15;
    Play.ActorCount = static_cast<int8_t>(index + 1);
}

void InitActors() {
    const int count = ActorsInUse();
    for (int k = 0; k < count; ++k) {
        ResetPart(Play.ActorTable[k].upper);
        ResetPart(Play.ActorTable[k].lower);
    }
}

void MoveActors(KeyTable keys) {
    if (NoRobotFiring()) Play.FieldRebuildActive = Play.FieldRebuildRequest;

    const int count = ActorsInUse();
    for (int k = 0; k < count; ++k) {
        Play.CurrentActor = static_cast<int8_t>(k);
        StepOneActor(k);
    }

    // Escape opens the menu even while a sequence keeps the keys unread.
    if (Held(keys, KeyEscape)) Play.MenuState = MenuStates::PlayIcon;
}

void StepActors(KeyTable keys) {
    ReadPlayerInput(keys);
    MoveActors(keys);
}
