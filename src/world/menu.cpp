// The pause menu: three icons in the top band (resume, quit, settings) and
// the level settings in the panel's right column (level, world, editor).
// One action per key press: KeyLatch is cleared by an action and set again
// once the keys the current state watches are all released.
#include "world/menu.h"

#include <cstdio>
#include <initializer_list>

#include "actors/palette.h"
#include "assets/catalogue.h"
#include "assets/font.h"
#include "game/game.h"
#include "shell/input.h"
#include "world/editor.h"
#include "world/level.h"
#include "world/play.h"

namespace {

constexpr int HighestMenuLevel = 90;

// A failed save is shown for this many frames.
constexpr int SaveMessageFrames = 60;
int SaveMessageLeft;

bool Held(uint8_t key) { return KeyState[key] != 0; }

void DrawIcons() {
    PutBlock(71, 73, IconPlay, GamePalette, 1);
    PutBlock(121, 73, IconExit, GamePalette, 1);
    PutBlock(171, 73, IconEdit, GamePalette, 1);
}

// The highlighted icon is drawn once more in brighter greens, then the two
// entries are put back; ReferencePalette keeps them meanwhile.
void HighlightIcon() {
    SpriteBlock* const icons[3] = {IconPlay, IconExit, IconEdit};
    const int xs[3] = {71, 121, 171};
    for (int entry : {45, 47})
        for (int c = 0; c < 3; ++c) ReferencePalette[entry][c] = GamePalette[entry][c];
    GamePalette[45][0] = 0, GamePalette[45][1] = 25, GamePalette[45][2] = 0;
    GamePalette[47][0] = 0, GamePalette[47][1] = 35, GamePalette[47][2] = 0;
    const int icon = Play.MenuState - MenuStates::PlayIcon;
    PutBlock(xs[icon], 73, icons[icon], GamePalette, 1);
    for (int entry : {45, 47})
        for (int c = 0; c < 3; ++c) GamePalette[entry][c] = ReferencePalette[entry][c];
}

void ActOnIcon() {
    HighlightIcon();
    if (!Held(KeyReturn)) return;
    if (Play.MenuState == MenuStates::PlayIcon) {
        Play.MenuState = MenuStates::Closed;
    } else if (Play.MenuState == MenuStates::ExitIcon) {
        Play.MenuState = MenuStates::Quit;
    } else {
        Play.MenuState = MenuStates::LevelSetting;
        Play.KeyLatch = 1;
    }
}

void ActOnLevelSetting() {
    if (Play.KeyLatch && (Held(KeyLeft) || Held(KeyRight))) {
        // At a limit the same level is reloaded all the same.
        if (Held(KeyLeft)) {
            if (LevelNumber > 0) --LevelNumber;
        } else if (LevelNumber < HighestMenuLevel) {
            ++LevelNumber;
        }
        Play.KeyLatch = 0;
        ReloadLevel();
    }
    if (Held(KeyEscape)) Play.MenuState = MenuStates::EditIcon;
}

// The world is switched without the latch: holding the key reloads every frame.
void ActOnWorldSetting() {
    if (Held(KeyLeft)) {
        SetWorldName("earth");
        ReloadLevel();
    } else if (Held(KeyRight)) {
        SetWorldName("edit_");
        ReloadLevel();
    }
    if (Held(KeyEscape)) Play.MenuState = MenuStates::EditIcon;
}

void ActOnEditSetting() {
    if (Held(KeyLeft)) {
        Play.EditMode = EditModes::Off;
    } else if (Held(KeyRight)) {
        Play.EditMode = EditModes::On;
        Play.EditCursorColumn = 16;
        Play.EditCursorRow = 10;
        Play.EditObject = EditBrushes::Unchosen;
        SetWorldName("edit_");
        ReloadLevel();
        MarkActorsInGrid();
        Play.KeyLatch = 1;
    }
    if (Held(KeyEscape)) Play.MenuState = MenuStates::EditIcon;
}

void MoveBetweenIcons() {
    if (Play.KeyLatch) {
        if (Held(KeyRight)) {
            Play.MenuState = Play.MenuState == MenuStates::EditIcon ? MenuStates::PlayIcon : Play.MenuState + 1;
            Play.KeyLatch = 0;
        } else if (Held(KeyLeft)) {
            Play.MenuState = Play.MenuState == MenuStates::PlayIcon ? MenuStates::EditIcon : Play.MenuState - 1;
            Play.KeyLatch = 0;
        }
    }
    if (!Held(KeyLeft) && !Held(KeyRight)) Play.KeyLatch = 1;
}

void MoveBetweenSettings() {
    if (Play.KeyLatch && !Held(KeyLeftCtrl)) {
        if (Held(KeyDown)) {
            Play.MenuState = Play.MenuState == MenuStates::EditSetting ? MenuStates::LevelSetting : Play.MenuState + 1;
            Play.KeyLatch = 0;
        } else if (Held(KeyUp)) {
            Play.MenuState = Play.MenuState == MenuStates::LevelSetting ? MenuStates::EditSetting : Play.MenuState - 1;
            Play.KeyLatch = 0;
        }
    }
    if (!Held(KeyLeft) && !Held(KeyRight) && !Held(KeyUp) && !Held(KeyDown)) Play.KeyLatch = 1;
}

void DrawSaveMessage() {
    if (SaveMessageLeft <= 0) return;
    --SaveMessageLeft;
    const uint8_t colour = TextColour;
    TextColour = 11;
    DrawText(80, 106, MediumFont, "could not save %s", LevelPath);
    DrawText(80, 120, MediumFont, "the earlier file is unchanged");
    TextColour = colour;
}

}  // namespace

void ShowSaveFailure() { SaveMessageLeft = SaveMessageFrames; }

void RunMenu() {
    DrawIcons();
    DrawSaveMessage();
    if (Play.MenuState == MenuStates::Closed) return;

    switch (Play.MenuState) {
        case MenuStates::PlayIcon:
        case MenuStates::ExitIcon:
        case MenuStates::EditIcon:
            ActOnIcon();
            break;
        case MenuStates::LevelSetting:
            ActOnLevelSetting();
            break;
        case MenuStates::WorldSetting:
            ActOnWorldSetting();
            break;
        case MenuStates::EditSetting:
            ActOnEditSetting();
            break;
        default:
            return;
    }

    if (Play.MenuState >= MenuStates::PlayIcon && Play.MenuState <= MenuStates::EditIcon)
        MoveBetweenIcons();
    else if (Play.MenuState >= MenuStates::LevelSetting && Play.MenuState <= MenuStates::EditSetting)
        MoveBetweenSettings();
}
