// The game's run on this machine: the start-up in its order, the game itself,
// and the one teardown that every end passes, however the game ends.
//
// Lifetimes: everything loaded at start-up (images, sounds, fonts, the
// direction table) lives for the run; the level start renews the play state
// (world/play.h) of one level; a frame touches only the pages and the play
// state.
#include "shell/run.h"

#include "actors/palette.h"
#include "assets/catalogue.h"
#include "assets/font.h"
#include "automation/automation.h"
#include "automation/playtest.h"
#include "game/game.h"
#include "game/title.h"
#include "lasers/direction.h"
#include "platform/kit.h"
#include "platform/sound.h"
#include "shell/input.h"
#include "shell/peerlink.h"
#include "shell/shell.h"
#include "shell/video.h"
#include "shell/window.h"
#include "world/level.h"

static void RestoreLostSurfaces() {
    if (SurfacesLost) RestoreSurfaces();
}

// What the frame loop is handed from here: the shell's pump and key table,
// the automation's end of frame and the peer link's records.
static void ConnectGame() {
    Host.pumpFrame = PumpFrame;
    Host.keys = KeyState;
    Host.restoreLostSurfaces = RestoreLostSurfaces;
    Host.frameShown = FrameShown;
    Host.levelStarted = PeerLinkLevelStart;
    Host.playerKeysRead = PeerLinkPublishPlayer;
    // A timedemo measures how fast frames are made, and the play-tester
    // plays as fast as it can, so nothing is waited.
    Host.waitForFrames = RunOptions.timedemoFile == nullptr && !RunOptions.playtest;
}

static void StartUp() {
    BuildDirectionTable();
    CreateKeyboard();
    StartVideo();
    LoadSounds();
    if (RunOptions.noTitle) SkipTitle();
    else RunTitle();
    LoadSprites();
    ResetLevelPath();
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
    bool acknowledge = false;
    try {
        // The peer link comes first, so a peer finds the block before
        // anything else of the game exists.
        OpenGamePeerLink();
        if (!CreateMainWindow()) EndProgram(ExitFailure);
        ConnectGame();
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
        acknowledge = end.waitForKey;
    }
    // A message left on screen is acknowledged with a key first; a window
    // closed meanwhile ends the wait with the same failure.
    if (acknowledge) {
        try {
            WaitForKeyPress();
        } catch (const ProgramEnd&) {
        }
    }
    TearDown(exitCode);
    return exitCode;
}
