// The backends behind backend.h. A backend is one table of functions: a file
// backend_NAME.cpp defines every function as a static and exports only its
// `const BackendOps NameBackend`; backend.cpp picks one table at start-up
// (SelectBackend) and forwards every Platform call to it. Adding a backend
// means one such file, one BackendKind and one line in SelectBackend; nothing
// outside src/platform sees these tables, so the game never asks which one
// runs.
#pragma once
#include <cstdint>

#include "platform/backend.h"

struct BackendOps {
    // Video and input.
    bool (*openWindow)(const WindowSettings& settings);
    void (*closeWindow)();
    bool (*nextEvent)(PlatformEvent* event, bool wait);
    void (*readKeyboard)(uint8_t keys[256]);
    void (*readMouse)(int* dx, int* dy, int* buttons);
    void (*present)(const uint16_t* pixels);
    // Clock and the kit's timer.
    uint32_t (*ticks)();
    void (*sleep)(uint32_t ms);
    void (*sleepUntil)(uint32_t tick);
    // How long before a deadline a plain sleep should end (backend.h).
    uint32_t sleepMargin;
    void (*startTimer)(void (*callback)(), int hz);
    void (*stopTimer)();
    void (*messageBox)(const char* caption, const char* text);
    // Sound output; see backend.h for what each promises.
    AudioDevice (*openAudio)(AudioPull pull);
    void (*resumeAudio)(AudioDevice device);
    void (*closeAudio)(AudioDevice device);
    void (*endAudio)();
    bool (*audioWallClock)(uint64_t* microseconds);
};

extern const BackendOps SdlBackend;
extern const BackendOps HeadlessBackend;
extern const BackendOps WebBackend;
