// PLACEHOLDER: the shell helper replaces this file.
#include "shell/input.h"
uint8_t KeyState[256];
int32_t KeyboardAcquired;
MouseStateRecord MouseState;
int CreateMouse() { return 1; }
int CreateKeyboard() { return 1; }
void PollMouse() {}
void PollKeyboard() {}
void SyncMouseAcquire() {}
int AcquireKeyboard() { return 1; }
void ReleaseKeyboard() {}
void ReleaseInput() {}
void SetMouseClamp(int, int, int, int) {}
void SetMousePosition(int, int) {}
void WaitMouseButtonsReleased() {}
