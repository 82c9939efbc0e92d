// The status panel below the play area: the mini-map with a blip for every
// actor, the picture and description of the object last touched or hit, and
// the three level settings of the pause menu.
#include "world/panel.h"

#include "actors/actors.h"
#include "assets/catalogue.h"
#include "assets/font.h"
#include "world/editor.h"
#include "world/level.h"
#include "world/menu.h"
#include "world/play.h"
#include "world/render.h"

constexpr int NormalText = 2;
constexpr int HighlightedText = 11;

// The mini-map shows columns 15..63 and rows 9..29 of the grid.
constexpr int MiniMapFirstColumn = 15;
constexpr int MiniMapFirstRow = 9;
constexpr int MiniMapColumns = 49;
constexpr int MiniMapRows = 21;

// The tile of a cell kind, in the order of the level file's characters
// "0".."9", "!"; -1 for the editor's start markers, which keep the old tile.
static int TileOfKind(uint32_t code) {
    switch (code) {
        case Empty: return 0;
        case WallEast: return 1;
        case WallWest: return 2;
        case WallNorth: return 3;
        case WallSouth: return 4;
        case SolidBlock: return 5;
        case CornerNorthEast: return 6;
        case CornerNorthWest: return 7;
        case CornerSouthWest: return 8;
        case CornerSouthEast: return 9;
        case Transporter: return 10;
        default: return -1;
    }
}

void BuildMiniMap() {
    for (int r = 0; r < MiniMapRows; ++r)
        for (int c = 0; c < MiniMapColumns; ++c) {
            const int tile = TileOfKind(Cell(c + MiniMapFirstColumn, r + MiniMapFirstRow) & CellCodeMask);
            if (tile >= 0) CopyToBlock(0, 0, 3, 3, MiniMapTiles[tile], 4 * c, 4 * r, MiniMapImage);
        }
}

static void DrawLabels() {
    TextColour = NormalText;
    DrawText(155, 395, MediumFont, "object:");
    DrawText(155, 436, MediumFont, "description:");
}

// Actors west of column 16 or north of row 10 (the holding area's parked
// wrecks among them) get no blip; nothing limits the east and south ends,
// where the page's clipping keeps blips on the screen.
static void DrawBlips() {
    const int count = ActorsInUse();
    for (int i = 0; i < count; ++i) {
        const ActorPart& L = Play.ActorTable[i].lower;
        const int32_t c = CentreColumn(L);
        const int32_t r = CentreRow(L);
        if (c > 15 && r > 9) PutBlock(270 + 4 * c, 350 + 4 * r, i == 0 ? PlayerBlip : RobotBlip, GamePalette, 1);
    }
}

// A selected robot's picture is hidden while the player fires, so the panel
// does not flicker between the target and the shot; the transporter stays.
static void DrawSelection() {
    if (SelectsActor(Play.SelectedObject) && Play.ActorTable[0].lower.laser == LaserStates::Ready) {
        PutBlock(140, 390, Play.SelectedLowerImage, GamePalette, 1);
        PutBlock(140, 390, Play.SelectedUpperImage, GamePalette, 1);
        TextColour = NormalText;
        DrawText(155, 407, MediumFont, "security");
        DrawText(155, 419, MediumFont, "droid");
        DrawText(155, 448, MediumFont, "enemy");
    } else if (Play.SelectedObject == SelectionCodes::Transporter) {
        PutBlock(160, 390, Play.SelectedObjectImage, GamePalette, 1);
        TextColour = NormalText;
        DrawText(155, 407, MediumFont, "transporter");
        DrawText(155, 448, MediumFont, "warp to next");
        DrawText(155, 460, MediumFont, "level");
    }
}

static void SettingColour(int item) { TextColour = Play.MenuState == item ? HighlightedText : NormalText; }

static void DrawSettings() {
    SettingColour(MenuStates::LevelSetting);
    DrawText(550, 390, MediumFont, "level:");
    DrawText(550, 402, MediumFont, "%c%c", LevelPath[11], LevelPath[12]);
    SettingColour(MenuStates::WorldSetting);
    DrawText(550, 420, MediumFont, "world:");
    DrawText(550, 432, MediumFont, "%c%c%c%c%c", LevelPath[6], LevelPath[7], LevelPath[8], LevelPath[9], LevelPath[10]);
    SettingColour(MenuStates::EditSetting);
    DrawText(550, 450, MediumFont, "editmode:");
    DrawText(550, 462, MediumFont, Play.EditMode ? "on" : "off");
}

void DrawStatusPanel() {
    TextColour = NormalText;
    if (Play.EditMode) BuildMiniMap();
    PutBlock(330, 386, MiniMapImage, GamePalette, 1);
    PutBlock(150, 381, PanelPicture, GamePalette, 1);
    DrawText(155, 395, MediumFont, "object:");
    DrawText(155, 436, MediumFont, "description:");
    DrawBlips();
    DrawSelection();
    DrawSettings();
    // Once more, so the labels lie above the selected pictures.
    DrawLabels();
    PutBlock(186, 424, CrossHairImage, GamePalette, 1);
}
