// The main routine: start-up, the level loop, the frame loop with its pace,
// and the teardown.
//
// Lifetimes: everything loaded at start-up (images, sounds, fonts, the
// direction table) lives for the run; the level start renews the play state
// (world/play.h) of one level; a frame touches only the pages and the play state.
#include "game/game.h"

#include "actors/actors.h"
#include "actors/palette.h"
#include "actors/player.h"
#include "actors/robots.h"
#include "assets/catalogue.h"
#include "assets/font.h"
#include "automation/automation.h"
#include "automation/playtest.h"
#include "game/title.h"
#include "lasers/direction.h"
#include "platform/kit.h"
#include "platform/sound.h"
#include "shell/input.h"
#include "shell/peerlink.h"
#include "shell/shell.h"
#include "shell/video.h"
#include "shell/window.h"
#include "world/editor.h"
#include "world/level.h"
#include "world/menu.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/render.h"

int8_t LevelNumber;
uint32_t TickCalibration;
uint32_t LastFrameTick;
uint32_t FrameStartTick;

uint32_t FrameBudget(uint32_t calibration) { return (calibration / 1000) * 80; }

// The budget covers the whole frame, so only what the drawing left over is
// waited: a plain sleep to just short of the deadline, then a sleep until the
// deadline itself, which the platform ends on the tick's edge. The headless
// clock passes the same steps of time as before the deadline sleep existed.
static constexpr uint32_t SleepMargin = 2;

void PaceFrame() {
    // A timedemo measures how fast frames are made, and the play-tester
    // plays as fast as it can, so nothing is waited.
    const bool unpaced = RunOptions.timedemoFile != nullptr || RunOptions.playtest;
    const uint32_t budget = unpaced ? 0 : FrameBudget(TickCalibration);
    for (;;) {
        FrameStartTick = GetTicks();
        const uint32_t elapsed = FrameStartTick - LastFrameTick;
        if (elapsed >= budget) break;
        const uint32_t left = budget - elapsed;
        if (left > SleepMargin)
            SleepMs(left - SleepMargin);
        else
            SleepUntilTick(LastFrameTick + budget);
    }
    LastFrameTick = GetTicks();
}

static void LevelStartReset() {
    ResetPlay(PlayReset::NewLevel);
    PeerLinkLevelStart();
}

void ReloadLevel() {
    LoadLevel();
    InitActors();
    ResetPlay(PlayReset::SameLevel);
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
        PumpFrame();
        const char key = ReadPlayerKeys();
        if (key != '0' || KeyState[KeyEscape]) return;
        SleepMs(PausePollMs);
    }
}

static void RunFrame() {
    PumpFrame();
    if (SurfacesLost) RestoreSurfaces();
    UpdateCamera();
    DrawPage(1);
    SetColour(MakeColour(15, 15, 17));
    FillRect(70, 100, 570, 380);
    LockPage();
    if (Play.ExitState != ExitStates::WarpingOut && Play.MenuState == MenuStates::Closed) PaletteRecover();
    if (Play.EditMode == EditModes::On) RunEditor();
    SortDrawOrder();
    RenderWorld();
    if (Play.MenuState == MenuStates::Closed) StepActors();
    UnlockPage();
    DrawScreenFrame();
    PutBlock(71, 73, IconPlay, GamePalette, 1);
    PutBlock(121, 73, IconExit, GamePalette, 1);
    PutBlock(171, 73, IconEdit, GamePalette, 1);
    if (Play.EditMode == EditModes::Off) RunMenu();
    DrawStatusPanel();
    PaceFrame();
    ShowPage(1);
    FrameShown();
    if (Play.StartPauseDone == 0 && Play.MenuState == MenuStates::Closed) LevelStartPause();
    // One frame before the restart the player's look is refreshed from its
    // keys, so the last frame of the destruction shows it normal again.
    if (Play.ActorTable[0].lower.frame == 15 && Play.DeathState == DeathStates::Dying) {
        Play.StartPauseDone = 1;
        ReadPlayerKeys();
    }
}

static void PlayLevels() {
    while (Play.MenuState < MenuStates::Quit) {
        LoadLevel();
        InitActors();
        LevelStartReset();
        do RunFrame();
        while (Play.DeathState != DeathStates::RestartLevel && Play.ExitState != ExitStates::NextLevel && Play.MenuState < MenuStates::Quit);
        if (Play.ExitState == ExitStates::NextLevel) {
            LevelNumber = static_cast<int8_t>(LevelNumber + 1);
            if (LevelNumber > 99) {
                LevelNumber = 0;
                RunEnding();
            }
        }
    }
}

static void StartUp() {
    BuildDirectionTable();
    CreateKeyboard();
    StartVideo();
    LoadSounds();
    if (RunOptions.noTitle)
        SkipTitle();
    else
        RunTitle();
    LoadSprites();
    if (RunOptions.world != nullptr) SetWorldName(RunOptions.world);
    LevelNumber = static_cast<int8_t>(RunOptions.firstLevel >= 0 ? RunOptions.firstLevel : 0);
    InitPalette();
}

// Every end passes here, whatever part of the start-up got done: each step
// undoes only what was made. The timer ends before the sound output closes:
// its callback services the sound layer.
static void TearDown(int exitCode) {
    ReleasePeerLink();
    StopVideoTimer();
    ReleaseKeyboard();
    FinishAutomation(exitCode);
    SoundShutdown();
    FreeFont(KitFont);
    KitFont = nullptr;
    // The kit's viewport and tables are plain statics here: nothing to free.
    ReleaseInput();
    DestroyMainWindow();
}

int RunGame(int, char**) {
    int exitCode = ExitNormal;
    try {
        // The peer link comes first, so a peer finds the block before
        // anything else of the game exists.
        OpenGamePeerLink();
        if (!CreateMainWindow()) EndProgram(ExitFailure);
        StartUp();
        for (;;) {
            try {
                PlayLevels();
                break;
            } catch (const PlayRestart& restart) {
                // The play-tester's next try: the level loop starts again
                // at that level, loaded afresh.
                LevelNumber = static_cast<int8_t>(restart.level);
            }
        }
    } catch (const ProgramEnd& end) {
        // A used-up key script, a missing level, a fatal error or a closed
        // window: the game ends wherever it stood, through the one teardown.
        exitCode = end.exitCode;
    }
    TearDown(exitCode);
    return exitCode;
}
