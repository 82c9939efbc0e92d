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
    SyncMouseAcquire(AppActive != 0);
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

// A key press reaches CharQueue as the window system's virtual key code, the
// code the kit's text helpers read: letters and digits are their upper-case
// ASCII, Return is CR and Escape ESC. Our window reports keys by their
// KeyState code, so it is turned back here. Alt and F10 come as system keys,
// which do not count as key presses, and are left out like every key
// without a code.
struct VirtualKeyMapping {
    uint8_t key;   // KeyState code
    uint8_t code;  // virtual key code
};
static const VirtualKeyMapping VirtualKeys[] = {
    {0x01, 0x1B}, {0x02, '1'},  {0x03, '2'},  {0x04, '3'},  {0x05, '4'},  {0x06, '5'},  {0x07, '6'},  {0x08, '7'},
    {0x09, '8'},  {0x0A, '9'},  {0x0B, '0'},  {0x0C, 0xBD}, {0x0D, 0xBB}, {0x0E, 0x08}, {0x0F, 0x09}, {0x10, 'Q'},
    {0x11, 'W'},  {0x12, 'E'},  {0x13, 'R'},  {0x14, 'T'},  {0x15, 'Y'},  {0x16, 'U'},  {0x17, 'I'},  {0x18, 'O'},
    {0x19, 'P'},  {0x1A, 0xDB}, {0x1B, 0xDD}, {0x1C, 0x0D}, {0x1D, 0x11}, {0x1E, 'A'},  {0x1F, 'S'},  {0x20, 'D'},
    {0x21, 'F'},  {0x22, 'G'},  {0x23, 'H'},  {0x24, 'J'},  {0x25, 'K'},  {0x26, 'L'},  {0x27, 0xBA}, {0x28, 0xDE},
    {0x29, 0xC0}, {0x2A, 0x10}, {0x2B, 0xDC}, {0x2C, 'Z'},  {0x2D, 'X'},  {0x2E, 'C'},  {0x2F, 'V'},  {0x30, 'B'},
    {0x31, 'N'},  {0x32, 'M'},  {0x33, 0xBC}, {0x34, 0xBE}, {0x35, 0xBF}, {0x36, 0x10}, {0x37, 0x6A}, {0x39, 0x20},
    {0x3A, 0x14}, {0x3B, 0x70}, {0x3C, 0x71}, {0x3D, 0x72}, {0x3E, 0x73}, {0x3F, 0x74}, {0x40, 0x75}, {0x41, 0x76},
    {0x42, 0x77}, {0x43, 0x78}, {0x45, 0x90}, {0x46, 0x91}, {0x47, 0x67}, {0x48, 0x68}, {0x49, 0x69}, {0x4A, 0x6D},
    {0x4B, 0x64}, {0x4C, 0x65}, {0x4D, 0x66}, {0x4E, 0x6B}, {0x4F, 0x61}, {0x50, 0x62}, {0x51, 0x63}, {0x52, 0x60},
    {0x53, 0x6E}, {0x56, 0xE2}, {0x57, 0x7A}, {0x58, 0x7B}, {0x9C, 0x0D}, {0x9D, 0x11}, {0xB5, 0x6F}, {0xC5, 0x13},
    {0xC7, 0x24}, {0xC8, 0x26}, {0xC9, 0x21}, {0xCB, 0x25}, {0xCD, 0x27}, {0xCF, 0x23}, {0xD0, 0x28}, {0xD1, 0x22},
    {0xD2, 0x2D}, {0xD3, 0x2E}, {0xDB, 0x5B}, {0xDC, 0x5C}, {0xDD, 0x5D},
};

static uint32_t VirtualKeyOf(int key) {
    for (const VirtualKeyMapping& m : VirtualKeys)
        if (m.key == key) return m.code;
    return 0;
}

void HandleWindowEvent(const PlatformEvent& event) {
    switch (event.type) {
        case PlatformEventType::Deactivate:
            AppActive = 0;
            SyncMouseAcquire(AppActive != 0);
            SurfacesLost = 1;
            break;
        case PlatformEventType::Activate:
            AppActive = 1;
            SyncMouseAcquire(AppActive != 0);
            AcquireKeyboard();
            break;
        case PlatformEventType::Close: CloseRequested();
        case PlatformEventType::KeyDown:
            // With the keyboard acquired the game reads KeyState instead.
            if (!KeyboardAcquired) {
                const uint32_t code = VirtualKeyOf(event.code);
                if (code != 0) PutQueuedChar(code & 0xFF);
            }
            break;
        case PlatformEventType::None: break;
    }
}

void PumpFrame() {
    PollMouse(AppActive != 0);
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
        if (PlatformNextEvent(&event, true)) HandleWindowEvent(event);
        else SleepMs(10);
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
    EndProgram(ExitFailure);
}

void DestroyMainWindow() {
    if (!WindowOpen) return;
    PlatformCloseWindow();
    WindowOpen = false;
}

void WaitMouseButtonsReleased() {
    while (MouseState.buttons != 0) PumpFrame();
}
