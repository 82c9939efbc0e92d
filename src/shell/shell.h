// The program's shell: the window, its events, the per-frame pump that every
// screen loop calls first, and the queue of typed key codes.
#pragma once
#include <cstdint>

extern int32_t AppActive;     // 1 while the window is active; PumpFrame returns only then
extern int32_t SurfacesLost;  // starts 1; set on deactivation, cleared by RestoreSurfaces
extern uint32_t CharQueue[256];
extern int32_t CharWriteIndex;
extern int32_t CharReadIndex;

constexpr int MaxArguments = 32;
// Cuts a Windows-style command line into at most 32 words in place, in buf
// (1024 bytes). Returns the count (0 for no command line).
int SplitCommandLine(const char* commandLine, char* buf, char** argv);

int CreateMainWindow();
void StartVideo();
void TimerCallback();
// Polls mouse and keyboard into KeyState, then drains window events; does not
// return while the window is inactive.
void PumpFrame();
// Pumps frames until no mouse button is held.
void WaitMouseButtonsReleased();
void RestoreSurfaces();
void PutQueuedChar(uint32_t code);
uint32_t GetQueuedChar();
int HasQueuedChar();
// Waits until a key is pressed in the window (headless: returns at once);
// used by the missing-level message before the program ends.
void WaitForKeyPress();
// A window close request: the game ends at once with ExitFailure.
[[noreturn]] void CloseRequested();
