// PLACEHOLDER: the platform helper replaces this file.
#include "platform/backend.h"
static BackendKind kind = BackendKind::Headless;
void SelectBackend(BackendKind k) { kind = k; }
BackendKind CurrentBackend() { return kind; }
bool PlatformOpenWindow(const WindowSettings&) { return true; }
void PlatformCloseWindow() {}
bool PlatformNextEvent(PlatformEvent*, bool) { return false; }
void PlatformReadKeyboard(uint8_t*) {}
void PlatformReadMouse(int* dx, int* dy, int* b) { *dx = *dy = *b = 0; }
void PlatformPresent(const uint16_t*) {}
uint32_t PlatformTicks() { return 0; }
void PlatformSleep(uint32_t) {}
void PlatformStartTimer(void (*)(), int) {}
void PlatformStopTimer() {}
void PlatformMessageBox(const char*, const char*) {}
