// Robot decisions and the path field.
//
// The field lives in the spare low twelve bits of the MapGrid words: the
// distance from the alarm point's cell (bits 0..10, the alarm cell holds 1)
// and a mark (bit 11) on the cells of every robot's chosen path, which keep
// their distances when the rest of the field is cleared. A rebuild frame
// snaps every robot to its cell middle and grows the field once per robot;
// ordinary frames only read it. Lifetimes: the field and the flags live for
// one level (both flags are raised at every level start); FieldLevel is
// scratch for one build or one step.
#include "actors/robots.h"

#include <algorithm>

#include "actors/actors.h"
#include "world/level.h"
#include "world/play.h"

// The part of the map the wavefront sweeps and actor 1 clears.
static constexpr int RegionFirstColumn = 16;
static constexpr int RegionFirstRow = 10;
// The corner where destroyed robots are parked.
static constexpr int HoldingColumns = 16;
static constexpr int HoldingRows = 10;
static constexpr uint32_t HoldingWord = 5;
// The wavefront gives up when the distance being expanded reaches this.
static constexpr int FieldLevelLimit = 1000;
// The last shot to end spoils the field; robots' own cells lose all distance.
static constexpr uint32_t SpoilMapMask = 0xF801;
static constexpr uint32_t SpoilRobotCellMask = 0xF802;

// Neighbours in the order the field is grown and stepped down: east first,
// then round counter-clockwise on screen. A diagonal passes between its
// horizontal neighbour (column + dx, row) and its vertical one
// (column, row + dy), which must not have a wall across that corner.
struct Neighbour {
    int dx, dy;
    int32_t move;
    uint32_t horizontalMask, verticalMask;
};
static constexpr Neighbour Neighbours[8] = {
    {1, 0, MoveCodes::East, 0, 0},   {1, -1, MoveCodes::NorthEast, 0x6000, 0x9000},
    {0, -1, MoveCodes::North, 0, 0}, {-1, -1, MoveCodes::NorthWest, 0xA000, 0x5000},
    {-1, 0, MoveCodes::West, 0, 0},  {-1, 1, MoveCodes::SouthWest, 0x9000, 0x6000},
    {0, 1, MoveCodes::South, 0, 0},  {1, 1, MoveCodes::SouthEast, 0x5000, 0xA000},
};

// Beyond the map edge every cell reads as a solid pillar with no distance,
// so nothing out there is ever marked, expanded or chosen.
static uint32_t WordAt(int column, int row) { return InGrid(column, row) ? Cell(column, row) : SolidBlock; }
static int32_t DistanceAt(int column, int row) { return static_cast<int32_t>(WordAt(column, row) & PathDistanceMask); }
static bool IsDiagonal(const Neighbour& n) { return n.dx != 0 && n.dy != 0; }

static bool CornerOpen(int column, int row, const Neighbour& n) {
    if (!IsDiagonal(n)) return true;
    return (WordAt(column + n.dx, row) & n.horizontalMask) == 0 && (WordAt(column, row + n.dy) & n.verticalMask) == 0;
}

static bool InRegion(int column, int row) {
    return column >= RegionFirstColumn && column < GridColumns && row >= RegionFirstRow && row < GridRows;
}

static void ClearRegion() {
    for (int column = RegionFirstColumn; column < GridColumns; ++column)
        for (int row = RegionFirstRow; row < GridRows; ++row) Cell(column, row) &= CellCodeMask;
}

static void FillHoldingArea() {
    for (int column = 0; column < HoldingColumns; ++column)
        for (int row = 0; row < HoldingRows; ++row) Cell(column, row) = HoldingWord;
}

// The robot's centre lies 9..11 pixels from its cell's left and top edges.
static int32_t AtMiddle(const ActorPart& me) {
    const int left = CentreColumn(me) * CellSize;
    const int top = CentreRow(me) * CellSize;
    return left > me.x + 10 && left < me.x + 14 && top > me.y + 5 && top < me.y + 9;
}

// ---------------------------------------------------------------------------
// Traffic

// The cells another actor occupies or is about to enter, measured from its
// centre and from points 3 pixels either side of it.
struct Lookahead {
    int x, y, xPlus, xMinus, yMinus, yPlus;
    int32_t move;
};

static Lookahead LookFrom(const ActorPart& part) {
    return {CentreColumn(part),
            CentreRow(part),
            (part.x + 25) / CellSize,
            (part.x + 19) / CellSize,
            (part.y + 14) / CellSize,
            (part.y + 20) / CellSize,
            part.move};
}

static bool Enters(const Lookahead& a, int column, int row) {
    switch (a.move) {
        case MoveCodes::West: return (a.x == column + 1 || a.xPlus == column + 1) && a.y == row;
        case MoveCodes::SouthWest:
            return (a.x == column + 1 && a.y == row - 1) || (a.xPlus == column + 1 && a.yMinus == row - 1);
        case MoveCodes::South: return a.x == column && (a.y == row - 1 || a.yMinus == row - 1);
        case MoveCodes::SouthEast:
            return (a.x == column - 1 && a.y == row - 1) || (a.xMinus == column - 1 && a.yMinus == row - 1);
        case MoveCodes::East: return (a.x == column - 1 || a.xMinus == column - 1) && a.y == row;
        case MoveCodes::NorthEast:
            return (a.x == column - 1 && a.y == row + 1) || (a.xMinus == column - 1 && a.yPlus == row + 1);
        case MoveCodes::North: return a.x == column && (a.y == row + 1 || a.yPlus == row + 1);
        case MoveCodes::NorthWest:
            return (a.x == column + 1 && a.y == row + 1) || (a.xPlus == column + 1 && a.yPlus == row + 1);
        default: return false;
    }
}

// Counts the other actors (the player too, and the dying) for which test holds.
template <typename Test>
static int CountOthers(Test test) {
    int count = 0;
    for (int k = 0; k < Play.ActorCount; ++k) {
        if (k == Play.CurrentActor) continue;
        if (test(LookFrom(Play.ActorTable[k].lower))) ++count;
    }
    return count;
}

// In rebuild frames nobody is in the way, so the counting is skipped there.
bool CellFree(int column, int row) {
    if (Play.FieldRebuildActive != 0) return true;
    const int count =
        CountOthers([&](const Lookahead& a) { return (a.x == column && a.y == row) || Enters(a, column, row); });
    return count == 0;
}

// A diagonal step crosses a corner of its target cell, and waits while
// another actor crosses the same corner the other way: one entering the
// target from the next row (south or north), one from the next column (west
// or east), each on the diagonal that crosses this one.
struct Crossing {
    int32_t move;  // the diagonal asked about
    int dy;        // the row the other comes from: +1 south, -1 north
    int32_t verticalMove;
    int dx;  // the column the other comes from: -1 west, +1 east
    int32_t horizontalMove;
};
static constexpr Crossing Crossings[] = {
    {MoveCodes::NorthEast, 1, MoveCodes::NorthWest, -1, MoveCodes::SouthEast},
    {MoveCodes::NorthWest, 1, MoveCodes::NorthEast, 1, MoveCodes::SouthWest},
    {MoveCodes::SouthWest, -1, MoveCodes::SouthEast, 1, MoveCodes::NorthWest},
    {MoveCodes::SouthEast, -1, MoveCodes::SouthWest, -1, MoveCodes::NorthEast},
};

// The other is in the target's column, one row away or three pixels short of it.
static bool ComingFromRow(const Lookahead& a, int column, int row, int dy, int32_t move) {
    const int ahead = dy > 0 ? a.yPlus : a.yMinus;
    return a.x == column && (a.y == row + dy || ahead == row + dy) && a.move == move;
}
// The other is in the target's row, one column away or three pixels short of it.
static bool ComingFromColumn(const Lookahead& a, int column, int row, int dx, int32_t move) {
    const int ahead = dx < 0 ? a.xMinus : a.xPlus;
    return (a.x == column + dx || ahead == column + dx) && a.y == row && a.move == move;
}

bool DiagonalFree(int32_t move, int column, int row) {
    for (const Crossing& crossing : Crossings) {
        if (crossing.move != move) continue;
        if (Play.FieldRebuildActive != 0) return true;
        const int count = CountOthers([&](const Lookahead& a) {
            return ComingFromRow(a, column, row, crossing.dy, crossing.verticalMove) ||
                   ComingFromColumn(a, column, row, crossing.dx, crossing.horizontalMove);
        });
        return count == 0;
    }
    return true;  // a straight step crosses no corner
}

// ---------------------------------------------------------------------------
// Stepping down the field

GridCell StepAlongField(int column, int row, int delta) {
    if (DistanceAt(column, row) != Play.FieldLevel) return {column, row};
    if (Play.FieldRebuildActive == 1 && InGrid(column, row)) Cell(column, row) |= PathMarkBit;
    Play.FieldLevel += delta;
    ActorPart& me = Current().lower;
    for (const Neighbour& n : Neighbours) {
        const int c = column + n.dx;
        const int r = row + n.dy;
        if (!InGrid(c, r) || DistanceAt(c, r) != Play.FieldLevel) continue;
        if (!CellFree(c, r)) continue;
        if (IsDiagonal(n) && !(CornerOpen(column, row, n) && DiagonalFree(n.move, c, r))) continue;
        me.move = n.move;
        return {c, r};
    }
    me.move = MoveCodes::Stand;
    return {column, row};
}

// ---------------------------------------------------------------------------
// Growing the field
//
// Grown as breadth-first layers: the cells a layer marks are exactly the free
// neighbours of the cells holding that layer's distance, whichever of them
// gets there first, so expanding layer by layer from lists marks the same
// cells with the same distances as sweeping the whole region once per
// distance. Cells of earlier robots' paths keep their distances and are not
// marked again; they join the layer of their own distance, which need not
// follow on from the wavefront (the alarm point may have moved since they
// were marked).

static constexpr int GridCells = GridColumns * GridRows;
static int16_t LayerCells[2][GridCells];
static int LayerSize[2];
// Cells of the region that already held a distance when the build began,
// ordered by distance.
static int16_t EarlierCells[GridCells];
static int EarlierCount;

static int32_t DistanceOfIndex(int index) { return static_cast<int32_t>(Play.MapGrid[index] & PathDistanceMask); }

static void CollectEarlierCells() {
    EarlierCount = 0;
    for (int column = RegionFirstColumn; column < GridColumns; ++column)
        for (int row = RegionFirstRow; row < GridRows; ++row) {
            const uint32_t word = Cell(column, row);
            if ((word & CellCodeMask) == 0 && (word & PathDistanceMask) != 0)
                EarlierCells[EarlierCount++] = static_cast<int16_t>(column * GridRows + row);
        }
    std::sort(EarlierCells, EarlierCells + EarlierCount,
              [](int16_t a, int16_t b) { return DistanceOfIndex(a) < DistanceOfIndex(b); });
}

// Marks the free neighbours of one open cell with the next distance; those
// inside the region are listed for the next layer.
static void ExpandCell(int index, uint32_t nextDistance, int16_t* next, int& nextSize) {
    const int column = index / GridRows;
    const int row = index % GridRows;
    for (const Neighbour& n : Neighbours) {
        const int c = column + n.dx;
        const int r = row + n.dy;
        if (!InGrid(c, r)) continue;
        uint32_t& word = Cell(c, r);
        if ((word & 0xFFFF) != 0) continue;  // a wall, or already on the field
        if (!CornerOpen(column, row, n)) continue;
        word |= nextDistance;
        if (InRegion(c, r)) next[nextSize++] = static_cast<int16_t>(c * GridRows + r);
    }
}

// Grows the field layer by layer until the robot's cell holds the distance
// one above the layer just expanded, or the limit is reached. Leaves
// FieldLevel one above the last layer expanded; true when found.
static bool GrowField(int robotColumn, int robotRow) {
    CollectEarlierCells();
    int earlier = 0;
    int current = 0;
    LayerSize[0] = 0;
    Play.FieldLevel = 1;
    bool found = false;
    while (!found && Play.FieldLevel < FieldLevelLimit) {
        const int next = 1 - current;
        LayerSize[next] = 0;
        const uint32_t nextDistance = static_cast<uint32_t>(Play.FieldLevel + 1);
        for (int i = 0; i < LayerSize[current]; ++i)
            ExpandCell(LayerCells[current][i], nextDistance, LayerCells[next], LayerSize[next]);
        while (earlier < EarlierCount && DistanceOfIndex(EarlierCells[earlier]) < Play.FieldLevel) ++earlier;
        while (earlier < EarlierCount && DistanceOfIndex(EarlierCells[earlier]) == Play.FieldLevel)
            ExpandCell(EarlierCells[earlier++], nextDistance, LayerCells[next], LayerSize[next]);
        found = DistanceAt(robotColumn, robotRow) == Play.FieldLevel + 1;
        ++Play.FieldLevel;
        current = next;
    }
    return found;
}

void BuildPathField() {
    ActorPart& me = Current().lower;
    const int robotColumn = CentreColumn(me);
    const int robotRow = CentreRow(me);
    const int alarmColumn = Play.AlarmPoint.x / CellSize;
    const int alarmRow = Play.AlarmPoint.y / CellSize;
    if (InGrid(alarmColumn, alarmRow)) Cell(alarmColumn, alarmRow) |= 1;

    if (GrowField(robotColumn, robotRow)) {
        // Walk down from the robot, marking its path. The walk ends where a
        // step finds no lower neighbour: that step has already lowered
        // FieldLevel, so asking again from the same cell would never end.
        // It happens when an old mark just outside the region, or a path
        // laid towards an earlier alarm point, leads the walk astray.
        GridCell at = {robotColumn, robotRow};
        while (Play.FieldLevel > 0) {
            const GridCell next = StepAlongField(at.column, at.row, -1);
            if (next.column == at.column && next.row == at.row) break;
            at = next;
        }
    }
    me.move = MoveCodes::Stand;
    for (uint32_t& word : Play.MapGrid)
        if ((word & PathMarkBit) == 0) word &= CellCodeMask;
}

// ---------------------------------------------------------------------------
// Decisions

bool AnyRobotNearTarget() {
    for (int k = 1; k < Play.ActorCount; ++k) {
        const ActorPart& part = Play.ActorTable[k].lower;
        if (DistanceAt(CentreColumn(part), CentreRow(part)) <= 2) return true;
    }
    return false;
}

bool NoRobotFiring() {
    for (int k = 1; k < Play.ActorCount; ++k)
        if (Play.ActorTable[k].lower.laser == LaserStates::Firing) return false;
    return true;
}

// Turns the robot on the spot towards the next octant counter-clockwise.
void StartScan() {
    ActorPart& me = Current().lower;
    me.state = ActorStates::Turning;
    me.move = me.facing + 2;
    if (me.move == MoveCodes::Directions) me.move = MoveCodes::FirstDirection;
}

// Once every shot has ended the field is spoilt, so the robots look again
// for the alarm point, which the shot will usually have moved.
static void SpoilField() {
    for (uint32_t& word : Play.MapGrid) word &= SpoilMapMask;
    for (int k = 1; k < Play.ActorCount; ++k) {
        const ActorPart& part = Play.ActorTable[k].lower;
        const int column = CentreColumn(part);
        const int row = CentreRow(part);
        if (InGrid(column, row)) Cell(column, row) &= SpoilRobotCellMask;
    }
}

void RobotShotStep() {
    ActorPart& me = Current().lower;
    if (me.frame == 0) {
        me.savedMove = me.move;
        me.move = MoveCodes::Stand;
    }
    if (me.frame == 23) {
        me.laser = LaserStates::Ready;
        me.move = me.savedMove;
        if (NoRobotFiring()) SpoilField();
    }
}

static void RebuildStep() {
    Actor& actor = Current();
    ActorPart& me = actor.lower;
    if (Play.CurrentActor == 1) ClearRegion();
    const int column = CentreColumn(me);
    const int row = CentreRow(me);
    me.x = column * CellSize - 12;
    me.y = row * CellSize - 7;
    actor.upper.x = me.x;
    actor.upper.y = me.y - 8;
    me.atCell = 1;
    if (column > 15 && row > 9) BuildPathField();
    if (Play.CurrentActor == Play.ActorCount - 1) {
        Play.FieldRebuildRequest = 0;
        Play.FieldRebuildActive = 0;
    }
}

static void OrdinaryStep() {
    ActorPart& me = Current().lower;
    // Parked robots stand on distance 5 here, too far to count as near.
    FillHoldingArea();
    if (me.atCell != 1) {
        me.atCell = AtMiddle(me);
        return;
    }
    if (AnyRobotNearTarget()) {
        if (Play.AlarmPoint.x != Play.PreviousAlarmPoint.x || Play.AlarmPoint.y != Play.PreviousAlarmPoint.y) {
            Play.PreviousAlarmPoint = Play.AlarmPoint;
            Play.FieldRebuildRequest = 1;
        } else {
            if (me.state == ActorStates::Normal) me.savedMove = me.move;
            me.move = MoveCodes::Stand;
            StartScan();
        }
        return;
    }
    const int column = CentreColumn(me);
    const int row = CentreRow(me);
    Play.FieldLevel = DistanceAt(column, row);
    StepAlongField(column, row, -1);
    me.atCell = AtMiddle(me);
    me.state = ActorStates::Normal;
}

void ThinkRobot() {
    if (Current().lower.laser > LaserStates::Ready) {
        RobotShotStep();
        return;
    }
    if (Play.FieldRebuildActive != 0) RebuildStep();
    else OrdinaryStep();
}
