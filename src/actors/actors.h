// The actor table: the player (0), the reserved slot (1) and the robots
// (2..25), and the per-frame actor step.
#pragma once
#include <cstdint>

#include "platform/keys.h"
#include "world/level.h"

struct ActorPart {
    int32_t x;
    int32_t y;
    int32_t facing;     // octant 0..7: 0 north, counter-clockwise on screen
    int32_t angle;      // degrees 0..359, 0 east, 90 south
    int32_t move;       // MoveCodes: a direction code 0..8, or the P key's
    int32_t state;      // ActorStates
    int32_t atCell;     // robots: at the middle of a cell, may choose a step
    int32_t laser;      // LaserStates
    int32_t savedMove;  // robots: move put aside while shooting or scanning
    int32_t frame;      // sequence counter, cycling 0..23
};

// The codes below are stored as plain numbers in the actor table, the dump
// and the peer record, so they are named constants rather than enum types.

// ActorPart.move: 0 stands, 1..8 step one way (1 north, then counter-clockwise
// on screen); the player's P key leaves its character, 'p' - '0' = 64, which
// is no direction.
namespace MoveCodes {
enum : int32_t {
    Stand = 0,
    North = 1,
    NorthWest = 2,
    West = 3,
    SouthWest = 4,
    South = 5,
    SouthEast = 6,
    East = 7,
    NorthEast = 8,
    FirstDirection = North,
    LastDirection = NorthEast,
    Directions = 9,
    PKey = 'p' - '0',
};
}

// ActorPart.state.
namespace ActorStates {
enum : int32_t { Normal = 0, Turning = 1, Destroyed = 2 };
}

// ActorPart.laser.
namespace LaserStates {
enum : int32_t { Ready = 0, Firing = 1, Spent = 2 };
}

struct Actor {
    ActorPart upper;  // where the body or turret is drawn
    ActorPart lower;  // the legs, and all of the actor's state
};

constexpr int MaxActors = 26;

struct WorldPoint {
    int32_t x, y;
};

// An actor's centre, measured from its lower part: the point that stands in
// a cell, raises the alarm and is hit by beams.
constexpr int32_t CentreOffsetX = 22;
constexpr int32_t CentreOffsetY = 17;
inline WorldPoint ActorCentre(const ActorPart& lower) { return {lower.x + CentreOffsetX, lower.y + CentreOffsetY}; }
// Beams and aiming lines leave two pixels right of the centre.
inline WorldPoint BeamOrigin(const ActorPart& lower) { return {lower.x + CentreOffsetX + 2, lower.y + CentreOffsetY}; }
// The cell the actor's centre is in.
inline int32_t CentreColumn(const ActorPart& lower) { return (lower.x + CentreOffsetX) / CellSize; }
inline int32_t CentreRow(const ActorPart& lower) { return (lower.y + CentreOffsetY) / CellSize; }

// Destroyed robots are parked at this lower position, in cell (2, 2) of the
// holding area (columns 0..15, rows 0..9).
constexpr int ParkX = 18;
constexpr int ParkY = 23;

// Placement from a level file letter at (column, row).
void PlacePlayer(int column, int row);
void PlaceRobot(int index, int column, int row);
void InitActors();
// A play frame's actor step comes in two halves, so that the frame loop can
// publish the player's record between them: the player's keys, before anyone
// moves; then every actor's turn, and Escape opening the menu.
void ReadPlayerInput(KeyTable keys);
void MoveActors(KeyTable keys);
// Both halves at once.
void StepActors(KeyTable keys);
