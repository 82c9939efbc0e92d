// The headless backend: no window, no devices, and a virtual clock. Each tick
// read moves the clock on by 1 ms so that the game's spinning waits end;
// sleeps move it by their length. The sound mixer and the 60 Hz timer run on
// this clock too, so a headless run gives the same result on every machine.
#include <cstdio>
#include <cstring>

#include "platform/backend_ops.h"
#include "platform/sound.h"

static uint32_t virtualClock;
static void (*timerCallback)();
static uint32_t timerHz;
// Milliseconds times hz since the last timer call; a call is due at each 1000.
static uint64_t timerPhase;

static void AdvanceClock(uint32_t ms) {
    if (ms == 0) return;
    virtualClock += ms;
    SoundAdvanceVirtualClock(ms);
    if (timerCallback == nullptr) return;
    timerPhase += uint64_t(ms) * timerHz;
    while (timerPhase >= 1000 && timerCallback != nullptr) {
        timerPhase -= 1000;
        timerCallback();
    }
}

static bool HeadlessOpenWindow(const WindowSettings&) { return true; }
static void HeadlessCloseWindow() {}
// The window is always active: nothing ever deactivates or closes it.
static bool HeadlessNextEvent(PlatformEvent* event, bool) {
    if (event != nullptr) {
        event->type = PlatformEventType::None;
        event->code = 0;
    }
    return false;
}
// Keys come from the key script, which the shell reads itself.
static void HeadlessReadKeyboard(uint8_t keys[256]) { std::memset(keys, 0, 256); }
static void HeadlessReadMouse(int* dx, int* dy, int* buttons) { *dx = *dy = *buttons = 0; }
// The pages stay in memory; screenshots read them from there.
static void HeadlessPresent(const uint16_t*) {}

static uint32_t HeadlessTicks() {
    uint32_t now = virtualClock;
    AdvanceClock(1);
    return now;
}

static void HeadlessSleep(uint32_t ms) { AdvanceClock(ms); }

static void HeadlessSleepUntil(uint32_t tick) {
    const int32_t ahead = int32_t(tick - virtualClock);
    if (ahead > 0) AdvanceClock(uint32_t(ahead));
}

// The desktop's margin, so that the virtual clock (and with it the mixer and
// the timer) passes a paced frame in the same steps of time as a desktop run.
static constexpr uint32_t HeadlessSleepMargin = 2;

static void HeadlessStartTimer(void (*callback)(), int hz) {
    timerCallback = callback;
    timerHz = hz > 0 ? uint32_t(hz) : 0;
    timerPhase = 0;
}

static void HeadlessStopTimer() {
    timerCallback = nullptr;
    timerPhase = 0;
}

static void HeadlessMessageBox(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
}

// No sound device: the mixer runs on the virtual clock (AdvanceClock), into
// the audio dump when one is kept.
static AudioDevice HeadlessOpenAudio(AudioPull) { return 0; }
static void HeadlessResumeAudio(AudioDevice) {}
static void HeadlessCloseAudio(AudioDevice) {}
static void HeadlessEndAudio() {}
static bool HeadlessAudioWallClock(uint64_t*) { return false; }

const BackendOps HeadlessBackend = {
    HeadlessOpenWindow, HeadlessCloseWindow, HeadlessNextEvent,      HeadlessReadKeyboard, HeadlessReadMouse,
    HeadlessPresent,    HeadlessTicks,       HeadlessSleep,          HeadlessSleepUntil,   HeadlessSleepMargin,
    HeadlessStartTimer, HeadlessStopTimer,   HeadlessMessageBox,     HeadlessOpenAudio,    HeadlessResumeAudio,
    HeadlessCloseAudio, HeadlessEndAudio,    HeadlessAudioWallClock,
};
