// The main routine: start-up, the level loop, the frame loop with its pace,
// and the teardown.
#pragma once
#include <cstdint>

extern int8_t LevelNumber;        // 0..99
extern uint32_t TickCalibration;  // ticks counted across a 1000 ms sleep
extern uint32_t LastFrameTick;
extern uint32_t FrameStartTick;

// The whole game from the window's opening to the teardown, which runs
// however the game ends. Returns the exit code.
int RunGame(int argc, char** argv);
// The frame wait: sleeps until shortly before the deadline, then spins;
// a timedemo does not wait at all.
void PaceFrame();
// The frame budget in ticks for a calibration: (calibration / 1000) * 80.
uint32_t FrameBudget(uint32_t calibration);
// The level-start reset without MenuState, EditMode, KeyLatch and the peer
// link, after LoadLevel and InitActors: used by the menu and the editor.
void ReloadLevel();
