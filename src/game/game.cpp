// PLACEHOLDER: the shell helper replaces this file.
#include "game/game.h"
int8_t LevelNumber;
uint8_t StartPauseDone;
uint32_t TickCalibration;
uint32_t LastFrameTick;
uint32_t FrameStartTick;
void RunGame(int, char**) {}
void PaceFrame() {}
uint32_t FrameBudget(uint32_t calibration) { return (calibration / 1000) * 80; }
void ReloadLevel() {}
