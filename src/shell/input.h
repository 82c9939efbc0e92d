// Keyboard and mouse: the table of held keys, read once per frame.
#pragma once
#include <cstdint>

#include "platform/keys.h"

extern uint8_t KeyState[256];  // non-zero while held
extern int32_t KeyboardAcquired;

struct MouseStateRecord {
    int16_t x, y;
    uint16_t buttons;
    int32_t xmin, ymin, xmax, ymax;
};
extern MouseStateRecord MouseState;

int CreateMouse();
int CreateKeyboard();
// The mouse moves only while the window is active.
void PollMouse(bool windowActive);
void PollKeyboard();
void SyncMouseAcquire(bool windowActive);
int AcquireKeyboard();
void ReleaseKeyboard();
void ReleaseInput();
void SetMouseClamp(int xmin, int ymin, int xmax, int ymax);
void SetMousePosition(int x, int y);
