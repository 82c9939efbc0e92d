// The game itself: the level loop and the frame loop with its pace. The
// program around it (the shell) starts it and hands it what it needs from
// above through Host.
#pragma once
#include <cstdint>

#include "platform/keys.h"
#include "world/level.h"

extern uint32_t TickCalibration;  // ticks counted across a 1000 ms sleep
extern uint32_t LastFrameTick;
extern uint32_t FrameStartTick;

// What the game needs from the program around it, filled in by the shell
// before the game starts: the game calls no layer above its own.
struct GameHost {
    // The per-frame poll of window events and input; on return keys holds the
    // frame's held keys. Does not return while the window is inactive.
    void (*pumpFrame)();
    KeyTable keys;
    // Pages the desktop took away are restored before anything is drawn.
    void (*restoreLostSurfaces)();
    // Right after each frame of the frame loop is shown.
    void (*frameShown)();
    // After the level-start reset, and after the player's keys are read in a
    // play frame: the peer link publishes its records here.
    void (*levelStarted)();
    void (*playerKeysRead)();
    // False when frames are not to be waited for (a timedemo).
    bool waitForFrames;
};
extern GameHost Host;

// The level loop, from the first level until the player quits.
void PlayLevels();
// The frame wait: sleeps until shortly before the deadline, then spins;
// nothing is waited when Host.waitForFrames is false.
void PaceFrame();
// The frame budget in ticks for a calibration: (calibration / 1000) * 80.
uint32_t FrameBudget(uint32_t calibration);
