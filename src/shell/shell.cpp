// The shell on the machine: the window and its events, the per-frame pump
// that every screen loop calls first, and the queue of typed key codes that
// the kit's text helpers read.
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>

#include "assets/font.h"
#include "automation/automation.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/sound.h"
#include "shell/input.h"
#include "shell/video.h"
#include "shell/window.h"

int32_t AppActive;
int32_t SurfacesLost = 1;  // the first frame of the title restores before it draws
uint32_t CharQueue[256];
int32_t CharWriteIndex;
int32_t CharReadIndex;

static bool WindowOpen;

// The program path may hold spaces: it runs up to the first space after the
// last backslash of the whole line. So an argument with a backslash in it
// drags the end of the path along with it; that is how the game has always
// cut its command line, and nothing reads the words anyway.
int SplitCommandLine(const char* commandLine, char* buf, char** argv) {
    if (commandLine == nullptr) return 0;
    int length = 0;
    while (length < 1022 && commandLine[length] != '\0') {
        buf[length] = commandLine[length];
        ++length;
    }
    buf[length] = '\0';

    char* p = buf + length;
    while (p > buf && *p != '\\') --p;
    while (*p != '\0' && *p != ' ') {
        if (*p == '"') *p = '\0';
        ++p;
    }
    if (*p == ' ') {
        *p++ = '\0';
        if (*p == '"') *p++ = '\0';
    }

    char* first = buf;
    while (*first == '"') ++first;
    argv[0] = first;
    int count = 1;

    for (;;) {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        while (*p == '"') ++p;
        if (*p == '\0') break;
        argv[count++] = p;
        if (count >= MaxArguments) break;
        while (*p != '\0' && *p != ' ') ++p;
        if (*p == ' ') {
            *p++ = '\0';
            if (*p == '"') *p++ = '\0';
        }
    }
    return count;
}

int CreateMainWindow() {
    WindowSettings settings;
    settings.fullscreen = !RunOptions.windowed;
    settings.scale = RunOptions.scale >= 1 && RunOptions.scale <= 8 ? RunOptions.scale : 2;
    if (!PlatformOpenWindow(settings)) {
        // The game has always left quietly here; a player deserves a reason.
        std::fprintf(stderr, "droidmaze: cannot open the game window (is a display available? try --headless)\n");
        return 0;
    }
    WindowOpen = true;
    if (!CreateMouse()) {
        PlatformCloseWindow();
        WindowOpen = false;
        return 0;
    }
    AppActive = 1;
    SyncMouseAcquire();
    return 1;
}

void StartVideo() {
    PlatformStartTimer(TimerCallback, 60);
    DrawPage(0);
    KitFont = LoadFont("gfx\\little.wfn");
    TextColour = 0;
    TextBackColour = 0;
}

void StopVideoTimer() { PlatformStopTimer(); }

// Runs on the timer thread: only the sound layer's service, never game state.
void TimerCallback() { SoundService(); }

void HandleWindowEvent(const PlatformEvent& event) {
    switch (event.type) {
    case PlatformEventType::Deactivate:
        AppActive = 0;
        SyncMouseAcquire();
        SurfacesLost = 1;
        break;
    case PlatformEventType::Activate:
        AppActive = 1;
        SyncMouseAcquire();
        AcquireKeyboard();
        break;
    case PlatformEventType::Close:
        CloseRequested();
    case PlatformEventType::KeyDown:
        // With the keyboard acquired the game reads KeyState instead.
        if (!KeyboardAcquired) PutQueuedChar(static_cast<uint32_t>(event.code) & 0xFF);
        break;
    case PlatformEventType::None:
        break;
    }
}

void PumpFrame() {
    PollMouse();
    PollKeyboard();
    PlatformEvent event;
    for (;;) {
        if (PlatformNextEvent(&event, false)) {
            HandleWindowEvent(event);
            continue;
        }
        if (AppActive) return;
        // Inactive: the whole game stands still until the window comes back.
        // Waiting for the event instead of spinning leaves the core idle.
        if (PlatformNextEvent(&event, true))
            HandleWindowEvent(event);
        else
            SleepMs(10);
    }
}

// Our pages live in ordinary memory and survive anything the desktop does,
// so a restore always succeeds; the flag still drives the screen loops.
void RestoreSurfaces() { SurfacesLost = 0; }

// No overflow test: the 256th code put in without a reader brings the write
// index back to the read index and the queue reads as empty.
void PutQueuedChar(uint32_t code) {
    CharQueue[CharWriteIndex] = code;
    CharWriteIndex = (CharWriteIndex + 1) & 0xFF;
}

static uint32_t TakeQueuedChar() {
    const uint32_t code = CharQueue[CharReadIndex] & 0xFF;
    CharReadIndex = (CharReadIndex + 1) & 0xFF;
    return code;
}

uint32_t GetQueuedChar() {
    PlatformEvent event;
    while (CharReadIndex == CharWriteIndex) {
        // No window means no event will ever come: read as the quit message.
        if (!WindowOpen || !PlatformNextEvent(&event, true)) return 0;
        HandleWindowEvent(event);
    }
    return TakeQueuedChar();
}

int HasQueuedChar() {
    PlatformEvent event;
    while (CharReadIndex == CharWriteIndex) {
        if (!WindowOpen || !PlatformNextEvent(&event, false)) return 0;
        HandleWindowEvent(event);
    }
    return 1;
}

void WaitForKeyPress() {
    PlatformEvent event;
    while (WindowOpen && PlatformNextEvent(&event, true)) {
        if (event.type == PlatformEventType::KeyDown) return;
        HandleWindowEvent(event);
    }
}

void CloseRequested() {
    PutQueuedChar('q');
    PlatformCloseWindow();
    WindowOpen = false;
    ReleaseKeyboard();
    std::exit(1);
}

void DestroyMainWindow() {
    if (!WindowOpen) return;
    PlatformCloseWindow();
    WindowOpen = false;
}
