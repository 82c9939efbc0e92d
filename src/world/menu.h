// The pause menu and the level settings.
#pragma once
#include <cstdint>

extern int8_t MenuState;  // 0 play, 1..3 icons, 4..6 settings, 8 quit
extern uint8_t KeyLatch;

void RunMenu();
// Puts a note on screen for a while that the editor's save failed.
void ShowSaveFailure();
