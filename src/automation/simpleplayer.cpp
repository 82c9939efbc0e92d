// The play-tester's simple player. Each frame it looks at the screen and
// chooses the keys: walk the shortest way to the transporter, turn towards a
// robot that comes near and fire once the aiming line touches it, step out
// of the line of a robot that has opened fire when that is quicker than
// shooting it, and step aside when something stands in the way.
//
// The way to the transporter is planned once per level from the level's
// plan with the player's own step and probe, as the level checker walks it:
// every place the player can stand, at its two-pixel steps, gets the number
// of steps left to the transporter. Robots are not in the plan; the player
// meets them as they come.
//
// Lifetimes: the plan lives until another level is loaded; the rest is one
// try's and is renewed by StartSimplePlayer.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "actors/actors.h"
#include "assets/catalogue.h"
#include "automation/playtest.h"
#include "automation/session.h"
#include "game/game.h"
#include "lasers/beam.h"
#include "lasers/direction.h"
#include "platform/kit.h"
#include "shell/input.h"
#include "world/level.h"
#include "world/panel.h"
#include "world/play.h"

namespace {

// ---------------------------------------------------------------------------
// The plan: steps left to the transporter from every place the player can
// stand. Places are the player's lower corner (x, y), every pixel of the map
// and a margin; the player only ever stands on those of its start's parity.

constexpr int PlanMargin = 40;
constexpr int PlanWidth = GridColumns * CellSize + 2 * PlanMargin;
constexpr int PlanHeight = GridRows * CellSize + 2 * PlanMargin;
constexpr int PlanPlaces = PlanWidth * PlanHeight;

enum : uint8_t { Unknown, Free, Blocked, Exit };

// The eight moves of the arrow keys, by the game's direction code.
constexpr int StepX[9] = {0, 0, -2, -2, -2, 0, 2, 2, 2};
constexpr int StepY[9] = {0, -2, -2, 0, 2, 2, 2, 0, -2};
constexpr uint8_t MoveArrows[9][2] = {
    {0, 0},       {KeyUp, 0},          {KeyUp, KeyLeft}, {KeyLeft, 0},      {KeyDown, KeyLeft},
    {KeyDown, 0}, {KeyDown, KeyRight}, {KeyRight, 0},    {KeyUp, KeyRight},
};
// The heading each direction code turns the player to.
constexpr int MoveAngle[9] = {0, 270, 225, 180, 135, 90, 45, 0, 315};

std::vector<uint8_t> Landing;    // what the probe meets at each place
std::vector<int16_t> StepsLeft;  // -1: not reachable or no way on
std::vector<int32_t> PlanQueue;
int PlanLevel = -1;
char PlanWorld[6];

bool OnPlan(int x, int y) {
    return x >= -PlanMargin && y >= -PlanMargin && x < PlanWidth - PlanMargin && y < PlanHeight - PlanMargin;
}
int PlaceOf(int x, int y) { return (y + PlanMargin) * PlanWidth + (x + PlanMargin); }

// What the player's probe meets when it stands at (x, y), as its step there
// would find it: nothing, a wall, or the transporter. Robots are left out.
uint8_t ProbeLanding(int x, int y) {
    ActorPart& player = Play.ActorTable[0].lower;
    player.x = x;
    player.y = y;
    Play.ExitState = ExitStates::None;
    const bool blocked = ProbeBlocked();
    if (Play.ExitState != ExitStates::None) return Exit;
    return blocked ? Blocked : Free;
}

// The probe writes what it touched into the game's state (the panel's
// selection, the exit, the barrel colours): everything it may touch is put
// back, so planning in the middle of a level changes nothing in the game.
struct SavedProbeState {
    Actor player;
    int8_t count, current;
    uint8_t exitState;
    int8_t selected;
    SpriteBlock* selectedImage;
    SpriteBlock* beamImage;
    uint8_t barrel[2][3];
};

SavedProbeState SaveProbeState() {
    SavedProbeState s{Play.ActorTable[0],  Play.ActorCount,          Play.CurrentActor, Play.ExitState,
                      Play.SelectedObject, Play.SelectedObjectImage, BeamCentreImage,   {}};
    std::memcpy(s.barrel, GamePalette[202], sizeof s.barrel);
    return s;
}

void RestoreProbeState(const SavedProbeState& s) {
    Play.ActorTable[0] = s.player;
    Play.ActorCount = s.count;
    Play.CurrentActor = s.current;
    Play.ExitState = s.exitState;
    Play.SelectedObject = s.selected;
    Play.SelectedObjectImage = s.selectedImage;
    BeamCentreImage = s.beamImage;
    std::memcpy(GamePalette[202], s.barrel, sizeof s.barrel);
}

// Every place reachable from the start, then the steps left from each of
// them, counted back from the places one step from the transporter.
void MakePlan() {
    Landing.assign(PlanPlaces, Unknown);
    StepsLeft.assign(PlanPlaces, -1);
    PlanQueue.clear();
    const SavedProbeState saved = SaveProbeState();
    Play.ActorCount = 1;
    Play.CurrentActor = 0;

    const int startX = saved.player.lower.x, startY = saved.player.lower.y;
    std::vector<uint8_t> reached(PlanPlaces, 0);
    std::vector<int32_t> nextToExit;
    reached[PlaceOf(startX, startY)] = 1;
    PlanQueue.push_back(PlaceOf(startX, startY));
    for (std::size_t head = 0; head < PlanQueue.size(); ++head) {
        const int x = PlanQueue[head] % PlanWidth - PlanMargin;
        const int y = PlanQueue[head] / PlanWidth - PlanMargin;
        bool besideExit = false;
        for (int move = 1; move <= 8; ++move) {
            const int nx = x + StepX[move], ny = y + StepY[move];
            if (!OnPlan(nx, ny)) continue;
            const int place = PlaceOf(nx, ny);
            if (Landing[place] == Unknown) Landing[place] = ProbeLanding(nx, ny);
            if (Landing[place] == Exit) besideExit = true;
            if (Landing[place] != Free || reached[place]) continue;
            reached[place] = 1;
            PlanQueue.push_back(place);
        }
        if (besideExit) nextToExit.push_back(PlanQueue[head]);
    }
    RestoreProbeState(saved);

    // A step between two free places can be taken either way, so the steps
    // left spread back from the transporter over the same places.
    PlanQueue.clear();
    for (int32_t place : nextToExit) {
        StepsLeft[place] = 1;
        PlanQueue.push_back(place);
    }
    for (std::size_t head = 0; head < PlanQueue.size(); ++head) {
        const int x = PlanQueue[head] % PlanWidth - PlanMargin;
        const int y = PlanQueue[head] / PlanWidth - PlanMargin;
        const int16_t steps = static_cast<int16_t>(StepsLeft[PlanQueue[head]] + 1);
        for (int move = 1; move <= 8; ++move) {
            const int nx = x + StepX[move], ny = y + StepY[move];
            if (!OnPlan(nx, ny)) continue;
            const int place = PlaceOf(nx, ny);
            if (!reached[place] || StepsLeft[place] >= 0) continue;
            StepsLeft[place] = steps;
            PlanQueue.push_back(place);
        }
    }
}

// Steps left after the move from (x, y): 0 onto the transporter, -1 when the
// plan has no way on from there (a wall, or a place never reached).
int StepsAfter(int x, int y, int move) {
    const int nx = x + StepX[move], ny = y + StepY[move];
    if (!OnPlan(nx, ny)) return -1;
    const int place = PlaceOf(nx, ny);
    if (Landing[place] == Exit) return 0;
    if (Landing[place] != Free) return -1;
    return StepsLeft[place];
}

bool PlanFree(int x, int y) {
    if (!OnPlan(x, y)) return false;
    return Landing[PlaceOf(x, y)] == Free;
}

// ---------------------------------------------------------------------------
// One try's player

struct Habits {
    int engageRange;  // a robot nearer than this (in pixels) is fought
    int reaction;     // frames a robot's opened fire goes unnoticed
    int sidestepMin, sidestepSpan;
    int aheadSlack;  // degrees the gun may stray from the way ahead
};

struct PlayerMind {
    uint32_t random;
    Habits habits;
    int lastX, lastY;
    int lastWalk;  // the move walked last frame, 0 when turning or still
    bool lastTurned;
    int lastAngle;
    int sidestepMove, sidestepLeft;
    uint64_t lastFrame;  // the frame last decided for
};

PlayerMind Mind;

uint32_t Roll() {
    Mind.random = Mind.random * 1103515245u + 12345u;
    return (Mind.random >> 8) & 0xFFFF;
}
int RollBelow(int n) { return n > 0 ? static_cast<int>(Roll() % static_cast<uint32_t>(n)) : 0; }

struct Point {
    int x, y;
};

// Where the player's aiming line starts, and the middles of the hit boxes.
Point PlayerBeamStart(const ActorPart& p) {
    const WorldPoint origin = BeamOrigin(p);
    return {origin.x, origin.y};
}
Point PlayerBody(const ActorPart& p) { return {p.x + 25, p.y + 12}; }
Point RobotBody(const ActorPart& r) { return {r.x + 24, r.y + 19}; }

bool RobotInPlay(int k) {
    const ActorPart& r = Play.ActorTable[k].lower;
    const WorldPoint centre = ActorCentre(r);
    return r.state < ActorStates::Destroyed && centre.x > 180 && centre.y > 180;
}

// The degree of the game's direction table that points closest to (dx, dy):
// the smallest sine of the angle between, compared without the root.
int AngleTowards(int dx, int dy) {
    int best = 0;
    double bestSine = 2.0;
    for (int a = 0; a < 360; ++a) {
        const Direction& d = DirectionTable[a];
        const double ddx = d.dx, ddy = d.dy;
        const double dot = ddx * dx + ddy * dy;
        if (dot <= 0) continue;
        const double cross = ddx * dy - ddy * dx;
        const double sine = cross * cross / (ddx * ddx + ddy * ddy);
        if (sine < bestSine) {
            bestSine = sine;
            best = a;
        }
    }
    return best;
}

// The turn from one heading to another, -180..179 degrees, clockwise positive.
int TurnBetween(int from, int to) { return ((to - from) % 360 + 540) % 360 - 180; }

int MoveOfAngle(int angle) {
    for (int move = 1; move <= 8; ++move)
        if (MoveAngle[move] == angle) return move;
    return 7;
}

bool ClearView(Point from, Point to, bool solidOnly);

// Whether the robot's line, as it points now, passes through the player's
// hit box with the player's lower corner at (x, y), with a little to spare.
// Walls between are not counted: a player keeps out of a line anyway.
bool InRobotLine(const ActorPart& robot, int x, int y) {
    const Direction& d = DirectionTable[((robot.angle % 360) + 360) % 360];
    const WorldPoint origin = BeamOrigin(robot);
    const int64_t sx = origin.x, sy = origin.y;
    const int cx = x + CentreOffsetX, cy = y + CentreOffsetY;
    const int corners[4][2] = {{cx - 3, cy - 16}, {cx + 9, cy - 16}, {cx - 3, cy + 6}, {cx + 9, cy + 6}};
    int above = 0, below = 0;
    bool ahead = false;
    for (const auto& c : corners) {
        const int64_t vx = c[0] - sx, vy = c[1] - sy;
        const int64_t cross = static_cast<int64_t>(d.dx) * vy - static_cast<int64_t>(d.dy) * vx;
        if (cross > 0) ++above;
        if (cross < 0) ++below;
        if (static_cast<int64_t>(d.dx) * vx + static_cast<int64_t>(d.dy) * vy > 0) ahead = true;
    }
    return ahead && above < 4 && below < 4 && ClearView({origin.x, origin.y}, {cx + 3, cy - 5}, true);
}

// Whether a robot in its firing sequence has the player at (x, y) in its
// line; with a step count n (1 for this frame's move, 2 for the next frame's
// and so on), only when the robot's beam is lethal by then.
bool InFiringLine(int x, int y) {
    for (int k = 2; k < Play.ActorCount; ++k) {
        const ActorPart& r = Play.ActorTable[k].lower;
        if (RobotInPlay(k) && r.laser == LaserStates::Firing && InRobotLine(r, x, y)) return true;
    }
    return false;
}

bool LethalAt(int x, int y, int n) {
    for (int k = 2; k < Play.ActorCount; ++k) {
        const ActorPart& r = Play.ActorTable[k].lower;
        const int frame = r.frame + n - 1;
        if (RobotInPlay(k) && r.laser == LaserStates::Firing && frame >= 16 && frame <= 23 && InRobotLine(r, x, y))
            return true;
    }
    return false;
}

// Nothing but floor between the two points, cell by cell at 4-pixel steps;
// or, for a robot's line, nothing that stops a beam whatever part of the
// cell it crosses (a thin wall may or may not).
bool ClearView(Point from, Point to, bool solidOnly) {
    const int dx = to.x - from.x, dy = to.y - from.y;
    const int n = std::max(std::abs(dx), std::abs(dy)) / 4;
    for (int i = 1; i < n; ++i) {
        const int x = from.x + dx * i / n, y = from.y + dy * i / n;
        const int column = x / CellSize, row = y / CellSize;
        if (!InGrid(column, row)) return false;
        const uint32_t kind = Cell(column, row) & CellCodeMask;
        if (solidOnly ? kind == SolidBlock || kind == Transporter : kind != Empty) return false;
    }
    return true;
}

// What a player sees on the screen: about 125 pixels either side, 70 above
// and below.
bool OnScreen(const ActorPart& me, const ActorPart& r) {
    return std::abs(r.x - me.x) <= 125 && std::abs(r.y - me.y) <= 70;
}

int DistanceSquared(Point a, Point b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// ---------------------------------------------------------------------------
// Keys

struct Choice {
    int walk;    // direction code to walk, 0 for none
    int turnTo;  // heading to turn to (Left Ctrl held), -1 for none
    bool fire;
};

void Hold(uint8_t keys[256], uint8_t key) {
    if (key != 0) keys[key] = 0x80;
}

// The arrow towards a heading that turns the player the right way round
// without passing it: the first multiple of 45 degrees beyond it (the game
// snaps onto the arrow's own heading only within a few degrees of it).
int TurnArrow(int angle, int target) {
    const int turn = TurnBetween(angle, target);
    int beyond;
    if (std::abs(turn) > 135) beyond = angle + (turn > 0 ? 90 : -90);
    else beyond = angle + turn;
    beyond = ((beyond % 360) + 360) % 360;
    const int lower = beyond / 45 * 45;
    int arrow = turn > 0 ? (lower == beyond ? lower : lower + 45) : lower;
    return MoveOfAngle(arrow % 360);
}

void PressKeys(const Choice& choice, const ActorPart& me, uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    if (choice.turnTo >= 0) {
        const int move = TurnArrow(me.angle, choice.turnTo);
        Hold(keys, KeyLeftCtrl);
        Hold(keys, MoveArrows[move][0]);
        Hold(keys, MoveArrows[move][1]);
    } else if (choice.walk != 0) {
        Hold(keys, MoveArrows[choice.walk][0]);
        Hold(keys, MoveArrows[choice.walk][1]);
    } else {
        // Standing still: P ends the level-start pause without a step.
        Hold(keys, KeyP);
    }
    if (choice.fire) Hold(keys, KeySpace);
}

// Turning is five degrees a frame; the heading lies on multiples of five.
int TurnFrames(int angle, int target) { return (std::abs(TurnBetween(angle, target)) + 2) / 5; }
bool Aimed(int angle, int target) { return std::abs(TurnBetween(angle, target)) <= 2; }

int AimAt(const ActorPart& me, const ActorPart& robot) {
    const Point from = PlayerBeamStart(me), to = RobotBody(robot);
    return AngleTowards(to.x - from.x, to.y - from.y);
}

// The panel names what the aiming line touches: a robot in play.
bool LineOnRobot() {
    const int8_t code = Play.SelectedObject;
    if (code < SelectionOfActor(2) || code == SelectionCodes::Transporter) return false;
    const int k = ActorOfSelection(code);
    if (SelectionOfActor(k) != code) return false;  // an even code is no actor
    return k >= 2 && k < Play.ActorCount && RobotInPlay(k);
}

// The plan's best move from (x, y), the first of equal ones; 0 for none.
int PlanMove(int x, int y) {
    int best = 0, bestSteps = 1 << 30;
    for (int move = 1; move <= 8; ++move) {
        const int steps = StepsAfter(x, y, move);
        if (steps >= 0 && steps < bestSteps) best = move, bestSteps = steps;
    }
    return best;
}

// A walk is safe when, going on along the plan after it, the player leaves
// every firing line before a beam there turns lethal.
bool WalkIsSafe(int x, int y, int move) {
    for (int n = 1; n <= 17; ++n) {
        if (n > 1) move = PlanMove(x, y);
        if (move != 0) {
            if (StepsAfter(x, y, move) == 0) return true;
            if (PlanFree(x + StepX[move], y + StepY[move])) x += StepX[move], y += StepY[move];
        }
        if (!InFiringLine(x, y)) return true;
        if (LethalAt(x, y, n)) return false;
    }
    return false;
}

// The walk that brings the transporter nearest and is safe; ties are
// settled by the dice.
int WalkOn(const ActorPart& me) {
    int best = 0, bestSteps = 1 << 30, ties = 0;
    for (int move = 1; move <= 8; ++move) {
        const int steps = StepsAfter(me.x, me.y, move);
        if (steps < 0 || steps > bestSteps) continue;
        if (move == Mind.lastWalk && me.x == Mind.lastX && me.y == Mind.lastY) continue;
        if (!WalkIsSafe(me.x, me.y, move)) continue;
        if (steps < bestSteps) {
            best = move, bestSteps = steps, ties = 1;
        } else if (RollBelow(++ties) == 0) {
            best = move;
        }
    }
    return best;
}

// The quickest way out of the lines of firing robots before their beams
// turn lethal, straight along one direction, or 0.
int Dodge(const ActorPart& me) {
    int best = 0, bestSteps = 18, ties = 0;
    for (int move = 1; move <= 8; ++move) {
        int x = me.x, y = me.y;
        for (int n = 1; n < bestSteps + 1 && n <= 17; ++n) {
            x += StepX[move], y += StepY[move];
            if (!PlanFree(x, y) || LethalAt(x, y, n)) break;
            if (InFiringLine(x, y)) continue;
            if (n < bestSteps) {
                best = move, bestSteps = n, ties = 1;
            } else if (RollBelow(++ties) == 0) {
                best = move;
            }
            break;
        }
    }
    return best;
}

// A sidestep when a walk or a turn did not happen: something touches the
// player. Across or back, never straight on again.
void StartSidestep(int blockedMove) {
    static constexpr int Turns[6] = {2, -2, 1, -1, 3, -3};
    const ActorPart& me = Play.ActorTable[0].lower;
    int candidates[6], count = 0;
    for (int t : Turns) {
        const int move = blockedMove == 0 ? 1 + RollBelow(8) : (blockedMove - 1 + t + 8) % 8 + 1;
        if (PlanFree(me.x + StepX[move], me.y + StepY[move])) candidates[count++] = move;
    }
    if (count == 0) return;
    Mind.sidestepMove = candidates[RollBelow(count)];
    Mind.sidestepLeft = Mind.habits.sidestepMin + RollBelow(Mind.habits.sidestepSpan);
}

// Where the plan leads over the next steps, as a heading, or -1 at the end.
int HeadingAhead(const ActorPart& me) {
    constexpr int Lookahead = 12;
    int x = me.x, y = me.y;
    for (int n = 0; n < Lookahead; ++n) {
        const int move = PlanMove(x, y);
        if (move == 0 || StepsAfter(x, y, move) == 0) break;
        x += StepX[move], y += StepY[move];
    }
    if (x == me.x && y == me.y) return -1;
    return AngleTowards(x - me.x, y - me.y);
}

// Turn the gun on a robot, and fire once it is on.
void AimOrFire(Choice& choice, const ActorPart& me, int k) {
    const int aim = AimAt(me, Play.ActorTable[k].lower);
    if (!Aimed(me.angle, aim)) choice.turnTo = aim;
    else choice.fire = true;
}

Choice Decide() {
    const ActorPart& me = Play.ActorTable[0].lower;
    const bool ready = me.laser == LaserStates::Ready;
    Choice choice{0, -1, ready && LineOnRobot()};

    // Did last frame's keys do what they meant? (Asked again within the
    // same frame, by the level-start pause, nothing has moved yet.)
    const bool stood = me.x == Mind.lastX && me.y == Mind.lastY;
    if (Play.DeathState == DeathStates::Alive && Play.ExitState == ExitStates::None && FramesShown != Mind.lastFrame) {
        if (Mind.lastWalk != 0 && stood) StartSidestep(Mind.lastWalk);
        else if (Mind.lastTurned && me.angle == Mind.lastAngle) StartSidestep(0);
    }

    // The robot whose opened fire on the player turns lethal first.
    int threat = -1, framesLeft = 0;
    for (int k = 2; k < Play.ActorCount; ++k) {
        const ActorPart& r = Play.ActorTable[k].lower;
        if (!RobotInPlay(k) || r.laser != LaserStates::Firing || r.frame < Mind.habits.reaction) continue;
        if (!InRobotLine(r, me.x, me.y)) continue;
        const int left = r.frame >= 16 ? 1 : 17 - r.frame;
        if (threat < 0 || left < framesLeft) threat = k, framesLeft = left;
    }
    const int walk = WalkOn(me);
    if (threat >= 0) {
        // Shoot it when the gun is nearly on it; else walk on if the way
        // leaves its line in time, else step out of it, else turn and shoot.
        const int turning = TurnFrames(me.angle, AimAt(me, Play.ActorTable[threat].lower));
        if (ready && turning <= 2 && turning < framesLeft) {
            AimOrFire(choice, me, threat);
            return choice;
        }
        if (walk != 0) {
            choice.walk = walk;
            return choice;
        }
        choice.walk = Dodge(me);
        if (choice.walk != 0) return choice;
        // No way out in time: the gun on it is the only hope, if not for
        // this shot then for its next.
        AimOrFire(choice, me, threat);
        return choice;
    }

    if (Mind.sidestepLeft > 0) {
        --Mind.sidestepLeft;
        const int move = Mind.sidestepMove;
        if (PlanFree(me.x + StepX[move], me.y + StepY[move]) && WalkIsSafe(me.x, me.y, move)) {
            choice.walk = move;
            return choice;
        }
        Mind.sidestepLeft = 0;
    }

    // The nearest robot in view and in reach: turn the gun on it; the shot
    // goes once the line touches it. The turn may start while the laser
    // recharges.
    int target = -1, nearest = Mind.habits.engageRange * Mind.habits.engageRange + 1;
    const Point body = PlayerBody(me);
    for (int k = 2; k < Play.ActorCount; ++k) {
        const ActorPart& r = Play.ActorTable[k].lower;
        if (!RobotInPlay(k) || !OnScreen(me, r)) continue;
        const int d = DistanceSquared(body, RobotBody(r));
        if (d >= nearest || !ClearView(PlayerBeamStart(me), RobotBody(r), false)) continue;
        target = k, nearest = d;
    }
    if (target >= 0 && !choice.fire) {
        const int aim = AimAt(me, Play.ActorTable[target].lower);
        if (!Aimed(me.angle, aim)) {
            choice.turnTo = aim;
            return choice;
        }
    }

    // Nobody near: the gun points the way ahead, so a robot waiting down
    // a corridor is in the line, and shot, as soon as it can be seen.
    const int ahead = HeadingAhead(me);
    if (target < 0 && ahead >= 0 && std::abs(TurnBetween(me.angle, ahead)) > Mind.habits.aheadSlack) {
        choice.turnTo = ahead;
        return choice;
    }

    choice.walk = walk;
    return choice;
}

}  // namespace

void StartSimplePlayer(uint32_t seed) {
    Mind = PlayerMind{};
    Mind.random = seed * 2654435761u;
    Mind.habits.engageRange = 90 + RollBelow(71);
    Mind.habits.reaction = RollBelow(3);
    Mind.habits.sidestepMin = 4;
    Mind.habits.sidestepSpan = 9;
    Mind.habits.aheadSlack = 30 + RollBelow(41);
    Mind.lastX = Mind.lastY = -100000;
    Mind.lastFrame = ~uint64_t{0};
}

void SimplePlayerKeys(uint8_t keys[256]) {
    if (PlanLevel != LevelNumber || std::strcmp(PlanWorld, WorldName()) != 0) {
        MakePlan();
        PlanLevel = LevelNumber;
        std::snprintf(PlanWorld, sizeof PlanWorld, "%s", WorldName());
    }
    const ActorPart& me = Play.ActorTable[0].lower;
    const Choice choice = Decide();
    PressKeys(choice, me, keys);
    if (FramesShown == Mind.lastFrame) return;
    Mind.lastFrame = FramesShown;
    Mind.lastX = me.x;
    Mind.lastY = me.y;
    Mind.lastWalk = choice.turnTo < 0 ? choice.walk : 0;
    Mind.lastTurned = choice.turnTo >= 0;
    Mind.lastAngle = me.angle;
}
