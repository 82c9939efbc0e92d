// The game itself: the level loop, and the frame loop with its pace. A frame
// touches only the pages and the play state (world/play.h); the level start
// renews the play state of one level.
#include "game/game.h"

#include "actors/actors.h"
#include "actors/palette.h"
#include "actors/player.h"
#include "actors/robots.h"
#include "assets/catalogue.h"
#include "game/title.h"
#include "platform/kit.h"
#include "world/editor.h"
#include "world/level.h"
#include "world/menu.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/render.h"

static void NothingToDo() {}
static const uint8_t NoKeysHeld[256] = {};
// Until the shell connects the game, nothing is pumped and no key is held.
GameHost Host = {NothingToDo, NoKeysHeld, NothingToDo, NothingToDo, NothingToDo, NothingToDo, true};

uint32_t TickCalibration;
uint32_t LastFrameTick;
uint32_t FrameStartTick;

uint32_t FrameBudget(uint32_t calibration) { return (calibration / 1000) * 80; }

// The budget covers the whole frame, so only what the drawing left over is
// waited: a plain sleep to just short of the deadline, then a sleep until the
// deadline itself, which the platform ends on the tick's edge.
void PaceFrame() {
    const uint32_t budget = Host.waitForFrames ? FrameBudget(TickCalibration) : 0;
    const uint32_t margin = DeadlineSleepMargin();
    for (;;) {
        FrameStartTick = GetTicks();
        const uint32_t elapsed = FrameStartTick - LastFrameTick;
        if (elapsed >= budget) break;
        const uint32_t left = budget - elapsed;
        if (left > margin) SleepMs(left - margin);
        else SleepUntilTick(LastFrameTick + budget);
    }
    LastFrameTick = GetTicks();
}

static void LevelStartReset() {
    ResetPlay(PlayReset::NewLevel);
    Host.levelStarted();
}

static void Outline(int x1, int y1, int x2, int y2) {
    FillRect(x1, y1, x1, y2);
    FillRect(x2, y1, x2, y2);
    FillRect(x1, y1, x2, y1);
    FillRect(x1, y2, x2, y2);
}

// Drawn over whatever the world put outside the play area.
static void DrawScreenFrame() {
    SetColour(MakeColour(0, 0, 0));
    FillRect(70, 0, 639, 99);
    FillRect(0, 0, 70, 479);
    FillRect(570, 100, 639, 479);
    FillRect(330, 381, 639, 385);
    FillRect(330, 470, 639, 479);
    FillRect(526, 385, 639, 471);
    SetColour(MakeColour(2, 2, 2));
    FillRect(74, 384, 566, 476);
    SetColour(MakeColour(10, 10, 10));
    Outline(71, 381, 569, 479);
    SetColour(MakeColour(8, 8, 8));
    Outline(72, 382, 568, 478);
    SetColour(MakeColour(5, 5, 5));
    Outline(73, 383, 567, 477);
}

// The first frame of a level stays on screen, every actor at its start,
// until the player moves, presses P or Escape. The screen is not redrawn.
// The keys are looked at a hundred times a second rather than as fast as
// the machine can spin: a player waiting here should not cost a whole core.
static constexpr uint32_t PausePollMs = 10;

static void LevelStartPause() {
    Play.StartPauseDone = 1;
    for (;;) {
        Host.pumpFrame();
        const char key = ReadPlayerKeys(Host.keys);
        if (key != '0' || Held(Host.keys, KeyEscape)) return;
        SleepMs(PausePollMs);
    }
}

static void RunFrame() {
    Host.pumpFrame();
    Host.restoreLostSurfaces();
    UpdateCamera();
    DrawPage(1);
    SetColour(MakeColour(15, 15, 17));
    FillRect(70, 100, 570, 380);
    LockPage();
    if (Play.ExitState != ExitStates::WarpingOut && Play.MenuState == MenuStates::Closed) PaletteRecover();
    if (Play.EditMode == EditModes::On) RunEditor(Host.keys);
    SortDrawOrder();
    RenderWorld();
    if (Play.MenuState == MenuStates::Closed) {
        // The peer sees the player as its keys leave it, before anyone moves.
        ReadPlayerInput(Host.keys);
        Host.playerKeysRead();
        MoveActors(Host.keys);
    }
    UnlockPage();
    DrawScreenFrame();
    PutBlock(71, 73, IconPlay, GamePalette, 1);
    PutBlock(121, 73, IconExit, GamePalette, 1);
    PutBlock(171, 73, IconEdit, GamePalette, 1);
    if (Play.EditMode == EditModes::Off) RunMenu(Host.keys);
    DrawStatusPanel();
    PaceFrame();
    ShowPage(1);
    Host.frameShown();
    if (Play.StartPauseDone == 0 && Play.MenuState == MenuStates::Closed) LevelStartPause();
    // One frame before the restart the player's look is refreshed from its
    // keys, so the last frame of the destruction shows it normal again.
    if (Play.ActorTable[0].lower.frame == 15 && Play.DeathState == DeathStates::Dying) {
        Play.StartPauseDone = 1;
        ReadPlayerKeys(Host.keys);
    }
}

void PlayLevels() {
    while (Play.MenuState < MenuStates::Quit) {
        LoadLevel();
        BuildMiniMap();
        InitActors();
        LevelStartReset();
        do RunFrame();
        while (Play.DeathState != DeathStates::RestartLevel && Play.ExitState != ExitStates::NextLevel &&
               Play.MenuState < MenuStates::Quit);
        if (Play.ExitState == ExitStates::NextLevel) {
            LevelNumber = static_cast<int8_t>(LevelNumber + 1);
            if (LevelNumber > 99) {
                LevelNumber = 0;
                RunEnding();
            }
        }
    }
}
