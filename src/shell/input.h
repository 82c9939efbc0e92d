// Keyboard and mouse: the table of held keys, read once per frame.
#pragma once
#include <cstdint>

// DirectInput key codes of the keys the game reads.
enum : uint8_t {
    KeyEscape = 0x01,
    KeyP = 0x19,
    KeyReturn = 0x1C,
    KeyLeftCtrl = 0x1D,
    KeySpace = 0x39,
    KeyUp = 0xC8,
    KeyLeft = 0xCB,
    KeyRight = 0xCD,
    KeyDown = 0xD0,
};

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
void PollMouse();
void PollKeyboard();
void SyncMouseAcquire();
int AcquireKeyboard();
void ReleaseKeyboard();
void ReleaseInput();
void SetMouseClamp(int xmin, int ymin, int xmax, int ymax);
void SetMousePosition(int x, int y);
void WaitMouseButtonsReleased();
