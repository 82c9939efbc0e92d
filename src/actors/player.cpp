// The player's keys, and the turning and stepping that every actor shares.
// Walls, the transporter and other actors are felt only through the probe:
// a step or turn after which it touches something is taken back at once.
#include "actors/player.h"

#include <cstdlib>

#include "actors/actors.h"
#include "lasers/beam.h"
#include "platform/keys.h"
#include "world/menu.h"
#include "world/play.h"

namespace {

struct DirectionStep {
    int32_t angle;  // the heading an actor turns towards for this code
    int32_t dx, dy;
};

// Direction codes 1..8, north first and on round counter-clockwise on screen.
constexpr DirectionStep DirectionSteps[9] = {
    {0, 0, 0},      // 0: none
    {270, 0, -1},   // 1: north
    {225, -1, -1},  // 2: north-west
    {180, -1, 0},   // 3: west
    {135, -1, 1},   // 4: south-west
    {90, 0, 1},     // 5: south
    {45, 1, 1},     // 6: south-east
    {0, 1, 0},      // 7: east
    {315, 1, -1},   // 8: north-east
};

struct FacingRow {
    int32_t lowest, highest;  // inclusive angle range
    int32_t facing;
    StepWindow player, other;
};

// Where the gun barrel lies along the beam differs between the player's
// figure and the robots' turret. East is the row that wraps round 0.
constexpr FacingRow FacingRows[] = {
    {22, 66, 5, {0, 8}, {7, 13}},      {67, 111, 4, {2, 12}, {7, 15}},  {112, 156, 3, {0, 8}, {7, 13}},
    {157, 201, 2, {5, 15}, {9, 15}},   {202, 246, 1, {7, 14}, {9, 13}}, {247, 291, 0, {19, 26}, {11, 15}},
    {292, 336, 7, {12, 17}, {10, 13}},
};
constexpr FacingRow FacingEast = {337, 21, 6, {5, 15}, {11, 15}};

constexpr int TurnStep = 5;
// Within this distance an actor snaps onto its target heading.
constexpr int SnapDistance = 6;

// The arrow keys as a direction character; 0 when no row of the table
// matches. The first matching row wins, so two opposite arrows cancel
// whatever else is held.
char ArrowDirection(KeyTable keys) {
    const bool left = Held(keys, KeyLeft), right = Held(keys, KeyRight), up = Held(keys, KeyUp),
               down = Held(keys, KeyDown);
    if (left && right) return '0';
    if (up && down) return '0';
    if (left && !down && !up) return '3';
    if (left && down) return '4';
    if (down && !left && !right) return '5';
    if (down && right) return '6';
    if (right && !down && !up) return '7';
    if (right && up) return '8';
    if (up && !left && !right) return '1';
    if (up && left) return '2';
    return 0;
}

// Moves both parts of the current actor.
void Shift(Actor& actor, int32_t dx, int32_t dy) {
    actor.upper.x += dx;
    actor.lower.x += dx;
    actor.upper.y += dy;
    actor.lower.y += dy;
}

// One 5-degree turn by delta, with the wrap kept to exactly 359 and 0;
// undone when the probe then touches something.
void TryTurn(ActorPart& lower, int32_t delta) {
    const int32_t before = lower.angle;
    lower.angle += delta;
    if (lower.angle < 0) lower.angle = 359;
    if (lower.angle > 359) lower.angle = 0;
    UpdateFacing();
    if (ProbeBlocked()) {
        lower.angle = before;
        UpdateFacing();
    }
}

}  // namespace

char ReadPlayerKeys(KeyTable keys) {
    ActorPart& player = Play.ActorTable[0].lower;
    player.state = Held(keys, KeyLeftCtrl) ? ActorStates::Turning : ActorStates::Normal;

    const bool space = Held(keys, KeySpace);
    if (player.laser == LaserStates::Ready) {
        if (space || Play.ShotQueued != 0) player.laser = LaserStates::Firing;
        Play.ShotQueued = 0;
    } else if (player.frame > 9 && space) {
        // Late in a busy shot Space is remembered for when the laser is ready.
        Play.ShotQueued = 1;
    }

    const char direction = ArrowDirection(keys);
    if (direction != 0) return direction;
    if (Held(keys, KeyEscape)) Play.MenuState = MenuStates::PlayIcon;
    return Held(keys, KeyP) ? 'p' : '0';
}

void UpdateFacing() {
    Actor& actor = Current();
    const int32_t angle = actor.lower.angle;
    const FacingRow* row = &FacingEast;
    if (angle >= 22 && angle < 337) {
        for (const FacingRow& candidate : FacingRows) {
            if (angle >= candidate.lowest && angle <= candidate.highest) {
                row = &candidate;
                break;
            }
        }
    }
    actor.lower.facing = row->facing;
    Play.BarrelWindow = Play.CurrentActor == 0 ? row->player : row->other;
    actor.upper.facing = actor.lower.facing;
}

void MoveActor() {
    Play.BeamStartOffset = {0, 0};
    Actor& actor = Current();
    const int32_t move = actor.lower.move;
    // The player and the reserved slot walk 2 pixels a frame, robots 1.
    const int32_t length = Play.CurrentActor <= 1 ? 2 : 1;
    // Only real direction codes move; the P key's code is not one of them.
    if (move < MoveCodes::FirstDirection || move > MoveCodes::LastDirection) return;

    const DirectionStep& step = DirectionSteps[move];
    Play.TargetAngle = step.angle;
    // Robots turn the way they walk; the player turns only on the spot.
    if (Play.CurrentActor >= 1 || actor.lower.state != ActorStates::Normal) TurnTowardTarget();
    if (actor.lower.state != ActorStates::Normal) return;

    Shift(actor, step.dx * length, step.dy * length);
    Play.BeamStartOffset = {static_cast<int8_t>(-4 * step.dx), static_cast<int8_t>(-4 * step.dy)};
    if (ProbeBlocked()) {
        Shift(actor, -step.dx * length, -step.dy * length);
        Play.BeamStartOffset = {0, 0};
    }
}

void TurnTowardTarget() {
    ActorPart& lower = Current().lower;
    if (lower.move == MoveCodes::Stand) return;
    if (std::abs(Play.TargetAngle - lower.angle) < SnapDistance) lower.angle = Play.TargetAngle;
    const int32_t d = Play.TargetAngle - lower.angle;
    if (d == 0) return;
    if (std::abs(d) <= 180) TryTurn(lower, d > 0 ? TurnStep : -TurnStep);
    else TryTurn(lower, d > 0 ? -TurnStep : TurnStep);  // the other way round is shorter
}
