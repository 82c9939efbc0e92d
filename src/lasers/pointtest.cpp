// What stops a beam or a probe at one point, and what the contact does: robots
// open fire on the player, firing beams kill and destroy, the player's shot is
// spent, the player's probe finds the transporter, and the player's line picks
// what the status panel describes.
//
// Runs once per step of every first pass: about 2000 times per actor per
// frame. The common case (open floor, nobody near) costs one pass over the
// actors with two range checks each and four cell reads.
#include "lasers/pointtest.h"

#include <algorithm>
#include <cstdlib>

#include "actors/actors.h"
#include "actors/robots.h"
#include "assets/catalogue.h"
#include "lasers/beam.h"
#include "world/level.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/render.h"

namespace {

constexpr int32_t WorldWidth = GridColumns * CellSize;
constexpr int32_t WorldHeight = GridRows * CellSize;

// The kind of the cell under a point. Levels are closed by walls, so a beam
// should never leave the grid; if one does, the world beyond the edge is
// solid rock. "Outside" is decided on the point itself, before dividing,
// because division truncates toward zero and would fold x = -5 into column 0.
inline uint32_t KindAt(int32_t x, int32_t y) {
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(WorldWidth) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(WorldHeight))
        return SolidBlock;
    return Play.MapGrid[(x / CellSize) * GridRows + y / CellSize] & CellCodeMask;
}

inline bool FreeCell(int32_t column, int32_t row) {
    return InGrid(column, row) && (Cell(column, row) & CellCodeMask) == Empty;
}

inline bool IsPlayerShooter() { return Play.CurrentActor == 0; }

// Moves the alarm point to where the robots can reach the player: the
// player's own cell when it is floor, else the last floor cell of the 3 x 3
// block around it, scanned row by row. Each move keeps the point it replaces.
void RaiseAlarmAtPlayer() {
    const ActorPart& player = Play.ActorTable[0].lower;
    const auto [cx, cy] = ActorCentre(player);
    const int32_t column = cx / CellSize;
    const int32_t row = cy / CellSize;
    if (KindAt(cx, cy) == Empty) {
        Play.PreviousAlarmPoint = Play.AlarmPoint;
        Play.AlarmPoint = {cx, cy};
        return;
    }
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = column - 1; c <= column + 1; ++c) {
            if (!FreeCell(c, r)) continue;
            Play.PreviousAlarmPoint = Play.AlarmPoint;
            Play.AlarmPoint = {c * CellSize + 10, r * CellSize + 10};
        }
    }
}

void ActorContact(uint8_t mode, int j) {
    ActorPart& shooter = Current().lower;
    ActorPart& target = Play.ActorTable[j].lower;
    if (j == 0) {
        if (shooter.laser == LaserStates::Ready) {
            // A robot's aiming line or probe has found the player.
            shooter.frame = -1;
            shooter.laser = LaserStates::Firing;
            RaiseAlarmAtPlayer();
        } else if (shooter.laser > LaserStates::Ready) {
            if (shooter.frame > 15 && Play.DeathState == DeathStates::Alive && Play.ExitState == ExitStates::None) {
                Play.DeathState = DeathStates::JustKilled;
                target.state = ActorStates::Destroyed;
            }
        }
        return;
    }
    if (shooter.laser <= LaserStates::Ready) return;  // an aiming line simply stops at the robot
    if (shooter.laser == LaserStates::Firing && (IsPlayerShooter() || shooter.frame > 17)) {
        Play.PreviousAlarmPoint = Play.AlarmPoint;
        Play.AlarmPoint = ActorCentre(target);
        target.state = ActorStates::Destroyed;
        target.frame = 0;
        // A probe that touches a robot mid-shot destroys it but leaves the
        // shot running; the draw trace of the same turn then ends it.
        if (mode == BeamDrawMode) {
            shooter.laser = LaserStates::Spent;
            shooter.frame = 0;
        }
    } else if (shooter.frame == 0) {
        shooter.laser = LaserStates::Ready;
    }
}

void SelectActor(int j) {
    const ActorPart& target = Play.ActorTable[j].lower;
    Play.SelectedObject = SelectionOfActor(j);
    const bool facingOk = target.facing >= 0 && target.facing < 8;
    Play.SelectedUpperImage = facingOk ? RobotBody[target.facing] : nullptr;
    Play.SelectedLowerImage = nullptr;
    if (target.state == ActorStates::Normal) {
        if (facingOk && target.move >= MoveCodes::Stand && target.move < MoveCodes::Directions) {
            const int legs = LegFrameTable[target.move][target.facing];
            const int frame = ((target.frame % 12) + 12) % 12;
            if (legs >= 0 && legs < 9) Play.SelectedLowerImage = RobotLegs[legs][frame];
        }
    } else if (target.savedMove >= MoveCodes::Stand && target.savedMove < MoveCodes::Directions) {
        Play.SelectedLowerImage = RobotLegs[target.savedMove][1];
    }
}

// A wall or the transporter ends the player's shot, and once the laser has
// cooled down (frame 0 again) the next such stop makes it ready. Robots'
// lasers run on their own clock (the robot step) and walls leave them alone.
void WallContact(uint8_t mode) {
    if (mode != BeamDrawMode || !IsPlayerShooter()) return;
    ActorPart& shooter = Play.ActorTable[0].lower;
    if (shooter.laser == LaserStates::Firing) {
        shooter.laser = LaserStates::Spent;
        shooter.frame = 0;
    } else if (shooter.laser == LaserStates::Spent && shooter.frame == 0) {
        shooter.laser = LaserStates::Ready;
    }
}

uint8_t StopAtWall(uint8_t mode, int8_t selection) {
    WallContact(mode);
    if (IsPlayerShooter()) Play.SelectedObject = selection;
    return 1;
}

// East walls and north-east corners are looked up two pixels to the west, so
// their triangles reach one column into the next cell. The column at ox = 1
// of that cell stops outright, with no contact and no selection.
inline bool InEastBand(int32_t bx) {
    const int32_t west = ((bx - 2) / CellSize) * CellSize;
    return west + CellSize < bx && bx < west + CellSize + 5;
}

// What the maze does to a beam at one point, before anything happens: it
// passes, it stops with no contact, it stops at a wall (which one, for the
// panel), or it reaches the transporter.
enum class Terrain : uint8_t { Pass, Stop, Wall, Port };
struct TerrainVerdict {
    Terrain what;
    int8_t selection;  // for Wall
};

TerrainVerdict JudgeTerrain(int32_t bx, int32_t by) {
    // Solid blocks and the transporter are felt one pixel early on the
    // diagonals: the cells up-left and down-right of the point count too.
    const uint32_t here = KindAt(bx, by);
    const uint32_t downRight = KindAt(bx + 1, by + 1);
    const uint32_t upLeft = KindAt(bx - 1, by - 1);
    if (here == SolidBlock || downRight == SolidBlock || upLeft == SolidBlock)
        return {Terrain::Wall, SelectionCodes::SolidBlock};
    constexpr uint32_t PortBits = Transporter;
    if ((here & PortBits) == PortBits || (downRight & PortBits) == PortBits || (upLeft & PortBits) == PortBits)
        return {Terrain::Port, 0};

    // The point is inside the grid from here on (its own cell is not solid).
    const uint32_t west = KindAt(bx - 2, by);
    const int32_t ox = bx % CellSize;
    const int32_t oy = by % CellSize;
    const auto wall = [](bool stops, int8_t selection) {
        return stops ? TerrainVerdict{Terrain::Wall, selection} : TerrainVerdict{Terrain::Pass, 0};
    };
    if (west == WallEast) {
        if (InEastBand(bx)) return {Terrain::Stop, 0};
        return wall(ox - 9 >= std::abs(oy - 10), SelectionCodes::EastWall);
    }
    switch (here) {
        case WallWest: return wall(11 - ox >= std::abs(oy - 10), SelectionCodes::WestWall);
        case WallNorth: return wall(11 - oy >= std::abs(ox - 10), SelectionCodes::NorthWall);
        case WallSouth: return wall(oy - 9 >= std::abs(ox - 10), SelectionCodes::SouthWall);
        default: break;
    }
    if (west == CornerNorthEast) {
        if (InEastBand(bx)) return {Terrain::Stop, 0};
        return wall(ox + 1 >= oy, SelectionCodes::NorthEastCorner);
    }
    switch (here) {
        case CornerNorthWest: return wall(ox + oy <= 21, SelectionCodes::NorthWestCorner);
        case CornerSouthWest: return wall(ox - 1 <= oy, SelectionCodes::SouthWestCorner);
        case CornerSouthEast: return wall(ox + oy >= 19, SelectionCodes::SouthEastCorner);
        default: return {Terrain::Pass, 0};
    }
}
}  // namespace

namespace {

// Strict hit boxes around the centre (x + 22, y + 17): the player is tall
// (cx - 2 < bx < cx + 8, cy - 15 < by < cy + 5), a robot low and squat
// (cx - 3 < bx < cx + 7, cy - 6 < by < cy + 11).
struct HitBox {
    int64_t left, right, top, bottom;  // exclusive bounds of the offset from the centre
};
constexpr HitBox PlayerBox = {-2, 8, -15, 5};
constexpr HitBox RobotBox = {-3, 7, -6, 11};

inline bool Testable(int j) {
    return j != Play.CurrentActor && Play.ActorTable[j].lower.state < ActorStates::Destroyed;
}

inline bool InHitBox(int j, int32_t bx, int32_t by) {
    const ActorPart& t = Play.ActorTable[j].lower;
    const HitBox& box = j == 0 ? PlayerBox : RobotBox;
    const int64_t dx = static_cast<int64_t>(bx) - (static_cast<int64_t>(t.x) + CentreOffsetX);
    const int64_t dy = static_cast<int64_t>(by) - (static_cast<int64_t>(t.y) + CentreOffsetY);
    return dx > box.left && dx < box.right && dy > box.top && dy < box.bottom;
}

// Bit j of a cell: actor j's hit box reaches into the cell. Zero outside a
// marking; the cells marked are listed so that forgetting clears just them.
uint32_t NearActors[GridColumns * GridRows];
bool NearActorsMarked;
// A hit box is at most 10 x 20 points, so it reaches into 2 x 2 cells.
constexpr int MaxMarkedCells = MaxActors * 4;
uint16_t MarkedCells[MaxMarkedCells];
int MarkedCellCount;

// Which points of a cell the maze lets a beam through, one bit per point
// (bit ox of row oy). A point's verdict depends on the kinds of its own cell
// and of the cells around it, so a cell's mask is kept with those nine kinds
// and made again when any of them changes (the editor, a new level).
struct CellMask {
    uint64_t kinds;  // the nine kinds, 4 bits each, and bit 63 once made
    uint32_t rows[CellSize];
};

// The part of the world the marking covers; points outside it take the
// full test.
struct Area {
    int32_t left, top, right, bottom;  // inclusive
};
Area MarkedArea;

// The stretch OpenStretchAt gave last, for as long as the marking lasts.
int32_t LastStretchCell = -1;
OpenStretch LastStretch;

inline bool InMarkedArea(int32_t bx, int32_t by) {
    return NearActorsMarked && bx >= MarkedArea.left && bx <= MarkedArea.right && by >= MarkedArea.top &&
           by <= MarkedArea.bottom;
}

// The first actor, in table order, whose hit box holds the point; -1 if none.
int ActorAt(int32_t bx, int32_t by) {
    if (InMarkedArea(bx, by)) {
        for (uint32_t near = NearActors[(bx / CellSize) * GridRows + by / CellSize]; near != 0; near &= near - 1) {
            const int j = __builtin_ctz(near);
            if (Testable(j) && InHitBox(j, bx, by)) return j;
        }
        return -1;
    }
    const int count = ActorsInUse();
    for (int j = 0; j < count; ++j)
        if (Testable(j) && InHitBox(j, bx, by)) return j;
    return -1;
}

}  // namespace

void MarkActorsNearBeam() { MarkActorsNear(0, 0, WorldWidth - 1, WorldHeight - 1); }

void MarkActorsNear(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    static_assert(MaxActors <= 32, "one bit per actor");
    ForgetActorsNearBeam();
    // Cut to the world: points outside it take the full test.
    MarkedArea = {std::max(left, 0), std::max(top, 0), std::min(right, WorldWidth - 1),
                  std::min(bottom, WorldHeight - 1)};
    const Area& area = MarkedArea;
    NearActorsMarked = true;
    if (area.left > area.right || area.top > area.bottom) return;
    const int count = ActorsInUse();
    for (int j = 0; j < count; ++j) {
        if (!Testable(j)) continue;
        const ActorPart& t = Play.ActorTable[j].lower;
        const HitBox& box = j == 0 ? PlayerBox : RobotBox;
        const int64_t cx = static_cast<int64_t>(t.x) + CentreOffsetX;
        const int64_t cy = static_cast<int64_t>(t.y) + CentreOffsetY;
        // The points inside the box, cut to the area.
        const int64_t x1 = std::max<int64_t>(cx + box.left + 1, area.left);
        const int64_t x2 = std::min<int64_t>(cx + box.right - 1, area.right);
        const int64_t y1 = std::max<int64_t>(cy + box.top + 1, area.top);
        const int64_t y2 = std::min<int64_t>(cy + box.bottom - 1, area.bottom);
        if (x1 > x2 || y1 > y2) continue;
        const int64_t c1 = x1 / CellSize, c2 = x2 / CellSize;
        const int64_t r1 = y1 / CellSize, r2 = y2 / CellSize;
        for (int64_t c = c1; c <= c2; ++c)
            for (int64_t r = r1; r <= r2; ++r) {
                uint32_t& near = NearActors[c * GridRows + r];
                if (near == 0) MarkedCells[MarkedCellCount++] = uint16_t(c * GridRows + r);
                near |= uint32_t(1) << j;
            }
    }
}

bool ActorsNearBeamMarked() { return NearActorsMarked; }

void ForgetActorsNearBeam() {
    LastStretchCell = -1;
    for (int k = 0; k < MarkedCellCount; ++k) NearActors[MarkedCells[k]] = 0;
    MarkedCellCount = 0;
    NearActorsMarked = false;
}

static_assert(CellSize <= 32, "a mask row is one word");
CellMask CellMasks[GridColumns * GridRows];

static uint64_t KindsAround(int32_t column, int32_t row) {
    uint64_t kinds = uint64_t(1) << 63;
    int shift = 0;
    for (int32_t c = column - 1; c <= column + 1; ++c)
        for (int32_t r = row - 1; r <= row + 1; ++r, shift += 4)
            kinds |= uint64_t((InGrid(c, r) ? Cell(c, r) & CellCodeMask : SolidBlock) >> 12) << shift;
    return kinds;
}

static const CellMask& MaskOf(int32_t cell) {
    const int32_t column = cell / GridRows, row = cell % GridRows;
    CellMask& mask = CellMasks[cell];
    const uint64_t kinds = KindsAround(column, row);
    if (mask.kinds == kinds) return mask;
    mask.kinds = kinds;
    for (int32_t oy = 0; oy < CellSize; ++oy) {
        uint32_t bits = 0;
        for (int32_t ox = 0; ox < CellSize; ++ox)
            if (JudgeTerrain(column * CellSize + ox, row * CellSize + oy).what == Terrain::Pass) bits |= 1u << ox;
        mask.rows[oy] = bits;
    }
    return mask;
}

OpenStretch OpenStretchAt(int32_t bx, int32_t by) {
    if (!InMarkedArea(bx, by)) return {1, 1, 0, 0, 0, 0, nullptr};
    const int32_t column = bx / CellSize, row = by / CellSize;
    const int32_t cell = column * GridRows + row;
    // A probe's eight directions all start in the same cell.
    if (cell == LastStretchCell) return LastStretch;
    const int32_t x = column * CellSize, y = row * CellSize;
    const uint32_t* rows = NearActors[cell] == 0 ? MaskOf(cell).rows : nullptr;
    LastStretchCell = cell;
    LastStretch = {std::max(x, MarkedArea.left),
                   std::max(y, MarkedArea.top),
                   std::min(x + CellSize - 1, MarkedArea.right),
                   std::min(y + CellSize - 1, MarkedArea.bottom),
                   x,
                   y,
                   rows};
    return LastStretch;
}

uint8_t BeamPointTest(uint8_t mode, int32_t bx, int32_t by) {
    const int j = ActorAt(bx, by);
    if (j >= 0) {
        ActorContact(mode, j);
        if (IsPlayerShooter()) SelectActor(j);
        return 1;
    }

    const TerrainVerdict v = JudgeTerrain(bx, by);
    switch (v.what) {
        case Terrain::Pass: return 0;
        case Terrain::Stop: return 1;
        case Terrain::Wall: return StopAtWall(mode, v.selection);
        case Terrain::Port:
            if (mode == BeamDrawMode) {
                WallContact(mode);
            } else if (IsPlayerShooter()) {
                Play.ExitState = ExitStates::Reached;
            }
            if (IsPlayerShooter()) {
                Play.SelectedObject = SelectionCodes::Transporter;
                Play.SelectedObjectImage = TransporterImage;
            }
            return 1;
    }
    return 0;
}
