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
#include "platform/keys.h"
#include "world/editor.h"
#include "world/level.h"
#include "world/play.h"

namespace {

constexpr int HighestMenuLevel = 90;

// A failed save is shown for this many frames.
constexpr int SaveMessageFrames = 60;
int SaveMessageLeft;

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

void ActOnIcon(KeyTable keys) {
    HighlightIcon();
    if (!Held(keys, KeyReturn)) return;
    if (Play.MenuState == MenuStates::PlayIcon) {
        Play.MenuState = MenuStates::Closed;
    } else if (Play.MenuState == MenuStates::ExitIcon) {
        Play.MenuState = MenuStates::Quit;
    } else {
        Play.MenuState = MenuStates::LevelSetting;
        Play.KeyLatch = 1;
    }
}

void ActOnLevelSetting(KeyTable keys) {
    if (Play.KeyLatch && (Held(keys, KeyLeft) || Held(keys, KeyRight))) {
        // At a limit the same level is reloaded all the same.
        if (Held(keys, KeyLeft)) {
            if (LevelNumber > 0) --LevelNumber;
        } else if (LevelNumber < HighestMenuLevel) {
            ++LevelNumber;
        }
        Play.KeyLatch = 0;
        ReloadLevel();
    }
    if (Held(keys, KeyEscape)) Play.MenuState = MenuStates::EditIcon;
}

// The world is switched without the latch: holding the key reloads every frame.
void ActOnWorldSetting(KeyTable keys) {
    if (Held(keys, KeyLeft)) {
        SetWorldName("earth");
        ReloadLevel();
    } else if (Held(keys, KeyRight)) {
        SetWorldName("edit_");
        ReloadLevel();
    }
    if (Held(keys, KeyEscape)) Play.MenuState = MenuStates::EditIcon;
}

void ActOnEditSetting(KeyTable keys) {
    if (Held(keys, KeyLeft)) {
        Play.EditMode = EditModes::Off;
    } else if (Held(keys, KeyRight)) {
        Play.EditMode = EditModes::On;
        Play.EditCursorColumn = 16;
        Play.EditCursorRow = 10;
        Play.EditObject = EditBrushes::Unchosen;
        SetWorldName("edit_");
        ReloadLevel();
        MarkActorsInGrid();
        Play.KeyLatch = 1;
    }
    if (Held(keys, KeyEscape)) Play.MenuState = MenuStates::EditIcon;
}

void MoveBetweenIcons(KeyTable keys) {
    if (Play.KeyLatch) {
        if (Held(keys, KeyRight)) {
            Play.MenuState = Play.MenuState == MenuStates::EditIcon ? MenuStates::PlayIcon : Play.MenuState + 1;
            Play.KeyLatch = 0;
        } else if (Held(keys, KeyLeft)) {
            Play.MenuState = Play.MenuState == MenuStates::PlayIcon ? MenuStates::EditIcon : Play.MenuState - 1;
            Play.KeyLatch = 0;
        }
    }
    if (!Held(keys, KeyLeft) && !Held(keys, KeyRight)) Play.KeyLatch = 1;
}

void MoveBetweenSettings(KeyTable keys) {
    if (Play.KeyLatch && !Held(keys, KeyLeftCtrl)) {
        if (Held(keys, KeyDown)) {
            Play.MenuState = Play.MenuState == MenuStates::EditSetting ? MenuStates::LevelSetting : Play.MenuState + 1;
            Play.KeyLatch = 0;
        } else if (Held(keys, KeyUp)) {
            Play.MenuState = Play.MenuState == MenuStates::LevelSetting ? MenuStates::EditSetting : Play.MenuState - 1;
            Play.KeyLatch = 0;
        }
    }
    if (!Held(keys, KeyLeft) && !Held(keys, KeyRight) && !Held(keys, KeyUp) && !Held(keys, KeyDown)) Play.KeyLatch = 1;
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

void RunMenu(KeyTable keys) {
    DrawIcons();
    DrawSaveMessage();
    if (Play.MenuState == MenuStates::Closed) return;

    switch (Play.MenuState) {
        case MenuStates::PlayIcon:
        case MenuStates::ExitIcon:
        case MenuStates::EditIcon: ActOnIcon(keys); break;
        case MenuStates::LevelSetting: ActOnLevelSetting(keys); break;
        case MenuStates::WorldSetting: ActOnWorldSetting(keys); break;
        case MenuStates::EditSetting: ActOnEditSetting(keys); break;
        default: return;
    }

    if (Play.MenuState >= MenuStates::PlayIcon && Play.MenuState <= MenuStates::EditIcon) MoveBetweenIcons(keys);
    else if (Play.MenuState >= MenuStates::LevelSetting && Play.MenuState <= MenuStates::EditSetting)
        MoveBetweenSettings(keys);
}
