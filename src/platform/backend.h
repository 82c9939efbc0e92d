// What the game needs from the machine: a window (or none), its events, the
// keyboard and mouse, presenting a page, the clock, the timer thread, message
// boxes and the sound device. Two backends implement it: a desktop window and headless
// (backend_ops.h tells how a backend plugs in). Only the platform layer and
// the shell's event glue include this header.
#pragma once
#include <cstdint>

enum class BackendKind { Sdl, Headless };

struct WindowSettings {
    bool fullscreen;  // desktop full screen, integer-scaled 640 x 480
    int scale;        // window scale 1..8 when not full screen
};

// Chooses the backend; called once by the shell before anything else.
void SelectBackend(BackendKind kind);
BackendKind CurrentBackend();

// Opens the window, or nothing when headless. False on failure.
bool PlatformOpenWindow(const WindowSettings& settings);
void PlatformCloseWindow();

enum class PlatformEventType { None, Activate, Deactivate, Close, KeyDown };
struct PlatformEvent {
    PlatformEventType type;
    int code;  // KeyDown: the DirectInput code of the key
};
// Takes the next waiting window event. With wait set, blocks until one comes.
bool PlatformNextEvent(PlatformEvent* event, bool wait);

// The keys held now, as DirectInput codes (byte 0x80 while held).
void PlatformReadKeyboard(uint8_t keys[256]);
// Mouse motion since the last read and the buttons held (bit 0, 1, 2).
void PlatformReadMouse(int* dx, int* dy, int* buttons);

// Shows a page of 640 x 480 RGB565 pixels.
void PlatformPresent(const uint16_t* pixels);

uint32_t PlatformTicks();
void PlatformSleep(uint32_t ms);
// Sleeps until the tick counter reads tick; at once if it already has.
void PlatformSleepUntil(uint32_t tick);
// How many milliseconds before a deadline a plain sleep should end, so that
// PlatformSleepUntil can still end on the deadline's edge; 0 where a sleep
// until the deadline is no more exact than a plain one.
uint32_t PlatformSleepMargin();

// The kit's timer thread: calls callback hz times a second until stopped.
// Headless: no thread; the callback runs as the virtual clock passes.
void PlatformStartTimer(void (*callback)(), int hz);
void PlatformStopTimer();

void PlatformMessageBox(const char* caption, const char* text);

// The sound device. The mixer hands the device a pull function that fills
// frames 44.1 kHz 16-bit stereo frames; the device calls it from its own
// thread once resumed.
using AudioDevice = uint32_t;  // 0: no device
using AudioPull = void (*)(int16_t* out, int frames);
// Opens a paused device, or returns 0 when the backend has none or it cannot
// open; the mixer then plays on in silence.
AudioDevice PlatformOpenAudio(AudioPull pull);
// Sets an opened device pulling.
void PlatformResumeAudio(AudioDevice device);
// Closes a device; waits until its thread has left the pull function.
void PlatformCloseAudio(AudioDevice device);
// Releases what opening devices set up, once every device is closed.
void PlatformEndAudio();
// The real-time clock in microseconds that moves a mixer with no device on,
// so that sounds end on time. False where the backend has none (headless:
// its virtual clock drives the mixer itself).
bool PlatformAudioWallClock(uint64_t* microseconds);
