// The level editor: a cursor over the playing field that paints the selected
// object into its cell in every frame the latch is set, so moving with an
// object selected paints a trail. Escape saves the level as the editor's
// level file, reads it back and returns to the menu's edit-mode setting.
#include "world/editor.h"

#include "actors/actors.h"
#include "assets/catalogue.h"
#include "platform/keys.h"
#include "world/level.h"
#include "world/menu.h"
#include "world/play.h"
#include "world/render.h"

const uint32_t EditObjectTable[13] = {Empty,       WallEast,        WallWest,        WallNorth,       WallSouth,
                                      SolidBlock,  CornerNorthEast, CornerNorthWest, CornerSouthWest, CornerSouthEast,
                                      Transporter, RobotMarker,     PlayerStart};

namespace {

constexpr int FirstColumn = 16, LastColumn = 62;
constexpr int FirstRow = 10, LastRow = 28;
// The robot counter starts at 2, so at most 21 robots can be painted.
constexpr int RobotCounterLimit = 23;

void MarkCell(int column, int row, uint32_t code) {
    if (InGrid(column, row)) Cell(column, row) = code;
}

// At most one action a frame; a recognised key clears the latch even when it
// changes nothing (Left at the west bound).
void ReadEditorKeys(KeyTable keys) {
    if (Held(keys, KeyLeftCtrl)) {
        if (Held(keys, KeyLeft)) {
            Play.EditObject = Play.EditObject - 1 < EditBrushes::Nothing ? EditBrushes::Last : Play.EditObject - 1;
            Play.KeyLatch = 0;
        } else if (Held(keys, KeyRight)) {
            Play.EditObject = Play.EditObject + 1 > EditBrushes::Last ? EditBrushes::Nothing : Play.EditObject + 1;
            Play.KeyLatch = 0;
        }
        return;
    }
    if (Held(keys, KeyLeft)) {
        if (Play.EditCursorColumn > FirstColumn) --Play.EditCursorColumn;
        Play.KeyLatch = 0;
    } else if (Held(keys, KeyRight)) {
        if (Play.EditCursorColumn < LastColumn) ++Play.EditCursorColumn;
        Play.KeyLatch = 0;
    } else if (Held(keys, KeyUp)) {
        if (Play.EditCursorRow > FirstRow) --Play.EditCursorRow;
        Play.KeyLatch = 0;
    } else if (Held(keys, KeyDown)) {
        if (Play.EditCursorRow < LastRow) ++Play.EditCursorRow;
        Play.KeyLatch = 0;
    }
}

// The player's start can only be moved by painting it elsewhere, never
// painted over or erased.
void Paint() {
    uint32_t& cell = Cell(Play.EditCursorColumn, Play.EditCursorRow);
    if (Play.EditObject == EditBrushes::Player)
        for (uint32_t& word : Play.MapGrid)
            if (word == PlayerStart) word = Empty;
    if (Play.EditObject == EditBrushes::Robot) {
        if (Play.EditRobotCounter < RobotCounterLimit && cell != PlayerStart) cell = RobotMarker;
    } else if (Play.EditObject >= EditBrushes::First && Play.EditObject <= EditBrushes::Last) {
        if (cell != PlayerStart) cell = EditObjectTable[Play.EditObject];
    }
}

// Places the actors where their markers are. The player's preview stands ten
// pixels lower than a loaded level puts it.
void Recount() {
    Play.EditRobotCounter = 2;
    Play.ActorCount = 1;
    for (int row = 0; row < GridRows; ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            const uint32_t word = Cell(column, row);
            if (word == PlayerStart) {
                Actor& player = Play.ActorTable[0];
                player.upper.x = CellSize * column - 11;
                player.upper.y = CellSize * row - 31;
                player.lower.x = CellSize * column - 12;
                player.lower.y = CellSize * row;
            } else if (word == RobotMarker && Play.EditRobotCounter < MaxActors) {
                const int n = Play.EditRobotCounter;
                PlaceRobot(n, column, row);
                Play.EditRobotCounter = n + 1;
                Play.ActorCount = n + 1;
            }
        }
    }
}

void CloseEditor() {
    Play.EditMode = EditModes::Off;
    if (!SaveLevel()) ShowSaveFailure();
    Play.KeyLatch = 0;
    ReloadLevel();
    Play.MenuState = MenuStates::EditSetting;
}

void DrawCursorPixel(int x, int y) { PutBlock(x, y, CursorImage, GamePalette, 1); }

// Drawn before the world, so the walls of the cursor's cell and of the cells
// south of it may cover parts of it. Entry 245 is lit only for the cursor.
void DrawCursor() {
    const int cx = CellSize * Play.EditCursorColumn - Play.CameraX;
    const int cy = CellSize * Play.EditCursorRow - Play.CameraY;
    uint8_t* colour = GamePalette[245];
    colour[0] = Play.EditObject == EditBrushes::Erase ? 255 : 0;
    colour[1] = Play.EditObject == EditBrushes::Erase ? 0 : 255;
    colour[2] = 0;
    for (int i = 0; i < CellSize; ++i) {
        DrawCursorPixel(2 * (cx + i), 2 * cy);
        DrawCursorPixel(2 * (cx + i), 2 * (cy + CellSize - 1));
    }
    for (int i = 0; i < CellSize; ++i) {
        DrawCursorPixel(2 * cx, 2 * (cy + i));
        DrawCursorPixel(2 * (cx + CellSize - 1), 2 * (cy + i));
    }
    if (Play.EditObject == EditBrushes::Erase) {
        for (int i = 0; i < CellSize; ++i) {
            DrawCursorPixel(2 * (cx + i), 2 * (cy + i));
            DrawCursorPixel(2 * (cx + CellSize - 1 - i), 2 * (cy + i));
        }
    }
    colour[0] = colour[1] = colour[2] = 47;
}

}  // namespace

void MarkActorsInGrid() {
    const Actor& player = Play.ActorTable[0];
    MarkCell((player.upper.x + 22) / CellSize, (player.upper.y + 45) / CellSize, PlayerStart);
    for (int i = 2; i < Play.ActorCount; ++i) {
        const Actor& robot = Play.ActorTable[i];
        MarkCell((robot.upper.x + 22) / CellSize, (robot.upper.y + 27) / CellSize, RobotMarker);
    }
}

void RunEditor(KeyTable keys) {
    if (Play.KeyLatch) {
        ReadEditorKeys(keys);
        Paint();
        Recount();
        if (Held(keys, KeyEscape)) CloseEditor();
    }
    if (!Held(keys, KeyLeft) && !Held(keys, KeyRight) && !Held(keys, KeyUp) && !Held(keys, KeyDown) &&
        !Held(keys, KeyEscape) && !Held(keys, KeySpace))
        Play.KeyLatch = 1;
    DrawCursor();
}
