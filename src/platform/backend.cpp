// The one place that knows which backend runs: every Platform call goes
// through the table chosen at start-up, so the game never asks.
#include "platform/backend.h"

#include "platform/backend_ops.h"

// Headless until the shell says otherwise, so that a test using the kit
// never opens a window.
static BackendKind selectedKind = BackendKind::Headless;
static const BackendOps* ops = &HeadlessBackend;

// The window of this build: a desktop window, or the page's canvas in a
// browser. Which one is compiled in is the build's choice, not the game's.
#ifdef __EMSCRIPTEN__
static const BackendOps* const WindowOps = &WebBackend;
#else
static const BackendOps* const WindowOps = &SdlBackend;
#endif

void SelectBackend(BackendKind kind) {
    selectedKind = kind;
    ops = kind == BackendKind::Sdl ? WindowOps : &HeadlessBackend;
}

BackendKind CurrentBackend() { return selectedKind; }

bool PlatformOpenWindow(const WindowSettings& settings) { return ops->openWindow(settings); }
void PlatformCloseWindow() { ops->closeWindow(); }
bool PlatformNextEvent(PlatformEvent* event, bool wait) { return ops->nextEvent(event, wait); }
void PlatformReadKeyboard(uint8_t keys[256]) { ops->readKeyboard(keys); }
void PlatformReadMouse(int* dx, int* dy, int* buttons) { ops->readMouse(dx, dy, buttons); }
void PlatformPresent(const uint16_t* pixels) { ops->present(pixels); }
uint32_t PlatformTicks() { return ops->ticks(); }
void PlatformSleep(uint32_t ms) { ops->sleep(ms); }
void PlatformSleepUntil(uint32_t tick) { ops->sleepUntil(tick); }
uint32_t PlatformSleepMargin() { return ops->sleepMargin; }
void PlatformStartTimer(void (*callback)(), int hz) { ops->startTimer(callback, hz); }
void PlatformStopTimer() { ops->stopTimer(); }
void PlatformMessageBox(const char* caption, const char* text) { ops->messageBox(caption, text); }
AudioDevice PlatformOpenAudio(AudioPull pull) { return ops->openAudio(pull); }
void PlatformResumeAudio(AudioDevice device) { ops->resumeAudio(device); }
void PlatformCloseAudio(AudioDevice device) { ops->closeAudio(device); }
void PlatformEndAudio() { ops->endAudio(); }
bool PlatformAudioWallClock(uint64_t* microseconds) { return ops->audioWallClock(microseconds); }
