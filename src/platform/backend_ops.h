// The two backends behind backend.h. backend.cpp forwards every Platform call
// to the table of the backend SelectBackend chose; nothing outside
// src/platform sees these tables.
#pragma once
#include <cstdint>

#include "platform/backend.h"

struct BackendOps {
    bool (*openWindow)(const WindowSettings& settings);
    void (*closeWindow)();
    bool (*nextEvent)(PlatformEvent* event, bool wait);
    void (*readKeyboard)(uint8_t keys[256]);
    void (*readMouse)(int* dx, int* dy, int* buttons);
    void (*present)(const uint16_t* pixels);
    uint32_t (*ticks)();
    void (*sleep)(uint32_t ms);
    void (*startTimer)(void (*callback)(), int hz);
    void (*stopTimer)();
    void (*messageBox)(const char* caption, const char* text);
};

extern const BackendOps SdlBackend;
extern const BackendOps HeadlessBackend;

// The DirectInput code of an SDL scancode, 0 for keys the keyboard data
// format has no code for.
int DirectInputCode(int sdlScancode);
