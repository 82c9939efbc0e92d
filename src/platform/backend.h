// What the shell needs from the machine: a window (or none), its events, the
// keyboard and mouse, presenting a page, the clock, the timer thread and
// message boxes. Two backends implement it: SDL2 and headless. Only the
// platform layer and the shell's event glue include this header.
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

// Opens the window (SDL) or nothing (headless). False on failure.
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

// The kit's timer thread: calls callback hz times a second until stopped.
// Headless: no thread; the callback runs as the virtual clock passes.
void PlatformStartTimer(void (*callback)(), int hz);
void PlatformStopTimer();

void PlatformMessageBox(const char* caption, const char* text);
