// Shared set-up for the robot tests: an empty map, robots standing at cell
// middles, and the path field grown the slow, obvious way as a reference.
#pragma once
#include <cstring>

#include "actors/actors.h"
#include "actors/robots.h"
#include "world/level.h"

#include "support/world.h"
#include "world/play.h"

namespace robotworld {

inline void Reset() { support::ResetPlayState(); }

// Actor k standing at the middle of cell (column, row), as a snap leaves it.
inline void PlaceAt(int k, int column, int row) {
    Actor& a = Play.ActorTable[k];
    a.lower.x = column * 20 - 12;
    a.lower.y = row * 20 - 7;
    a.upper.x = a.lower.x;
    a.upper.y = a.lower.y - 8;
    if (Play.ActorCount < k + 1) Play.ActorCount = static_cast<int8_t>(k + 1);
}

// Actor k with its centre at world point (x, y).
inline void CentreAt(int k, int x, int y, int move = 0) {
    Play.ActorTable[k].lower.x = x - 22;
    Play.ActorTable[k].lower.y = y - 17;
    Play.ActorTable[k].lower.move = move;
    if (Play.ActorCount < k + 1) Play.ActorCount = static_cast<int8_t>(k + 1);
}

inline void AlarmAtCell(int column, int row) {
    Play.AlarmPoint = {column * 20 + 10, row * 20 + 10};
    Play.PreviousAlarmPoint = Play.AlarmPoint;
}

inline uint32_t Low(int column, int row) { return Cell(column, row) & 0xFFF; }

// The path field grown exactly as the game describes it: the whole region
// swept once per distance, up to 999 times; then the same walk and clearing
// as the game's own build.
inline void LiteralBuildPathField() {
    ActorPart& me = Play.ActorTable[Play.CurrentActor].lower;
    const int robotColumn = (me.x + 22) / 20;
    const int robotRow = (me.y + 17) / 20;
    const int alarmColumn = Play.AlarmPoint.x / 20;
    const int alarmRow = Play.AlarmPoint.y / 20;
    if (InGrid(alarmColumn, alarmRow)) Cell(alarmColumn, alarmRow) |= 1;
    auto word = [](int c, int r) -> uint32_t { return InGrid(c, r) ? Cell(c, r) : 0xF000u; };
    static const int order[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    Play.FieldLevel = 1;
    bool found = false;
    do {
        for (int row = 10; row <= 39; ++row)
            for (int column = 16; column <= 63; ++column) {
                if ((Cell(column, row) & 0xF000) != 0) continue;
                if (static_cast<int32_t>(Cell(column, row) & 0x7FF) != Play.FieldLevel) continue;
                for (auto& d : order) {
                    const int c = column + d[0];
                    const int r = row + d[1];
                    if (!InGrid(c, r)) continue;
                    if ((Cell(c, r) & 0xF000) != 0 || (Cell(c, r) & 0xFFF) != 0) continue;
                    if (d[0] != 0 && d[1] != 0) {
                        uint32_t horizontal = 0, vertical = 0;
                        if (d[0] == 1 && d[1] == -1) horizontal = 0x6000, vertical = 0x9000;
                        if (d[0] == -1 && d[1] == -1) horizontal = 0xA000, vertical = 0x5000;
                        if (d[0] == -1 && d[1] == 1) horizontal = 0x9000, vertical = 0x6000;
                        if (d[0] == 1 && d[1] == 1) horizontal = 0x5000, vertical = 0xA000;
                        if ((word(column + d[0], row) & horizontal) != 0) continue;
                        if ((word(column, row + d[1]) & vertical) != 0) continue;
                    }
                    Cell(c, r) |= static_cast<uint32_t>(Play.FieldLevel + 1);
                }
            }
        const uint32_t robotDistance = InGrid(robotColumn, robotRow) ? (Cell(robotColumn, robotRow) & 0x7FF) : 0;
        if (static_cast<int32_t>(robotDistance) == Play.FieldLevel + 1) found = true;
        ++Play.FieldLevel;
    } while (!found && Play.FieldLevel != 1000);
    if (found) {
        GridCell at = {robotColumn, robotRow};
        while (Play.FieldLevel > 0) {
            const GridCell next = StepAlongField(at.column, at.row, -1);
            if (next.column == at.column && next.row == at.row) break;
            at = next;
        }
    }
    me.move = 0;
    for (uint32_t& w : Play.MapGrid)
        if ((w & 0x800) == 0) w &= 0xF000;
}

}  // namespace robotworld
