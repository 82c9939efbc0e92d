// The SDL2 backend: one window showing the 640 x 480 page through a streaming
// RGB565 texture, integer-scaled; the keyboard read as DirectInput codes; the
// kit's 60 Hz timer thread. The window's own keys live here too and never
// reach the game: F12 saves a screenshot, Alt+Enter switches between desktop
// full screen and a window. Game controllers drive the game's own keys.
#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/backend_ops.h"
#include "platform/backend_sdl.h"
#include "platform/bmp.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/kit.h"
#include "platform/png.h"
#include "platform/sound.h"

static SDL_Window* window;
static SDL_Renderer* renderer;
static SDL_Texture* texture;
static bool videoStarted;
// The page is scaled into the window's surface instead of a texture.
static bool surfacePresent;

// DirectInput keyboard codes (the scan codes of the standard keyboard, with
// the extended keys at 0x80 + their second byte), indexed by SDL scancode.
struct ScancodeMapping {
    SDL_Scancode scancode;
    uint8_t code;
};
static const ScancodeMapping ScancodeTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},      {SDL_SCANCODE_1, 0x02},           {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},           {SDL_SCANCODE_4, 0x05},           {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},           {SDL_SCANCODE_7, 0x08},           {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},           {SDL_SCANCODE_0, 0x0B},           {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},      {SDL_SCANCODE_BACKSPACE, 0x0E},   {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},           {SDL_SCANCODE_W, 0x11},           {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},           {SDL_SCANCODE_T, 0x14},           {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},           {SDL_SCANCODE_I, 0x17},           {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},           {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},      {SDL_SCANCODE_LCTRL, 0x1D},       {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},           {SDL_SCANCODE_D, 0x20},           {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},           {SDL_SCANCODE_H, 0x23},           {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},           {SDL_SCANCODE_L, 0x26},           {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},  {SDL_SCANCODE_GRAVE, 0x29},       {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},   {SDL_SCANCODE_Z, 0x2C},           {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},           {SDL_SCANCODE_V, 0x2F},           {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},           {SDL_SCANCODE_M, 0x32},           {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},      {SDL_SCANCODE_SLASH, 0x35},       {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},        {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},    {SDL_SCANCODE_F1, 0x3B},          {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},          {SDL_SCANCODE_F4, 0x3E},          {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},          {SDL_SCANCODE_F7, 0x41},          {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},          {SDL_SCANCODE_F10, 0x44},         {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},  {SDL_SCANCODE_KP_7, 0x47},        {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},        {SDL_SCANCODE_KP_MINUS, 0x4A},    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},        {SDL_SCANCODE_KP_6, 0x4D},        {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},        {SDL_SCANCODE_KP_2, 0x50},        {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},        {SDL_SCANCODE_KP_PERIOD, 0x53},   {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},         {SDL_SCANCODE_F12, 0x58},         {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},       {SDL_SCANCODE_KP_DIVIDE, 0xB5},   {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},        {SDL_SCANCODE_PAUSE, 0xC5},       {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},          {SDL_SCANCODE_PAGEUP, 0xC9},      {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},       {SDL_SCANCODE_END, 0xCF},         {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},    {SDL_SCANCODE_INSERT, 0xD2},      {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},        {SDL_SCANCODE_RGUI, 0xDC},        {SDL_SCANCODE_APPLICATION, 0xDD},
};

// SDL scancode -> DirectInput code, filled on first use.
static uint8_t scancodeToCode[SDL_NUM_SCANCODES];
static bool scancodeMapReady;

static void BuildScancodeMap() {
    if (scancodeMapReady) return;
    for (const ScancodeMapping& m : ScancodeTable) scancodeToCode[m.scancode] = m.code;
    scancodeMapReady = true;
}

int DirectInputCode(int sdlScancode) {
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    BuildScancodeMap();
    return scancodeToCode[sdlScancode];
}

// The window's own keys. A press of one belongs to the window from its key
// down to its key up, repeats included, so a key still held after the window
// acted on it does not turn up in the game's keys either. Two records of the
// held presses: one follows the events as SDL takes them in (for the key
// table read right after), the other as the shell takes them out of the queue.
struct WindowKeyPresses {
    bool held[SDL_NUM_SCANCODES];
};
static WindowKeyPresses pressesTakenIn;
static WindowKeyPresses pressesTakenOut;

static bool IsEnter(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
}

static bool IsWindowKeyDown(const SDL_KeyboardEvent& key) {
    return key.keysym.scancode == SDL_SCANCODE_F12 || (IsEnter(key.keysym.scancode) && (key.keysym.mod & KMOD_ALT));
}

// True when the event is part of a window key's press; notes its start and end.
static bool WindowKeyEvent(WindowKeyPresses* presses, const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const SDL_Scancode scancode = e.key.keysym.scancode;
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return false;
    if (e.type == SDL_KEYUP) {
        const bool held = presses->held[scancode];
        presses->held[scancode] = false;
        return held;
    }
    if (presses->held[scancode]) return true;
    if (e.key.repeat != 0 || !IsWindowKeyDown(e.key)) return false;
    presses->held[scancode] = true;
    return true;
}

// Set when the window's size changes: the borders round the page are black
// again at the next present.
static bool windowResized;
// Set when the window's picture may have been lost or cut (uncovered, shown
// again, resized): the next present sends the page even if it is unchanged.
static bool windowNeedsPicture = true;
// Set when a pad comes or goes: the list of pads is brought up to date at the
// next read of the keys.
static bool padsChanged;

// Runs for every event as SDL takes it in, inside SDL_PumpEvents.
static int NoteWindowEvents(void*, SDL_Event* e) {
    WindowKeyEvent(&pressesTakenIn, *e);
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) windowResized = true;
    if (e->type == SDL_WINDOWEVENT &&
        (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e->window.event == SDL_WINDOWEVENT_EXPOSED ||
         e->window.event == SDL_WINDOWEVENT_SHOWN || e->window.event == SDL_WINDOWEVENT_RESTORED ||
         e->window.event == SDL_WINDOWEVENT_MAXIMIZED))
        windowNeedsPicture = true;
    if (e->type == SDL_CONTROLLERDEVICEADDED || e->type == SDL_CONTROLLERDEVICEREMOVED ||
        e->type == SDL_JOYDEVICEADDED || e->type == SDL_JOYDEVICEREMOVED)
        padsChanged = true;
    return 0;
}

// The window's scale when it is not full screen.
static int windowScale = 1;

// The largest scale up to the one asked for whose window fits the display's
// usable area (1 when even that does not fit).
static int FittingScale(int wanted) {
    SDL_Rect usable;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return wanted;
    int scale = wanted;
    while (scale > 1 && (PageWidth * scale > usable.w || PageHeight * scale > usable.h)) --scale;
    return scale;
}

// Alt+Enter: desktop full screen, which keeps the desktop's video mode, or
// back to a window of the page's scale, centred.
static void ToggleFullScreen() {
    if (window == nullptr) return;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
        // The window takes the desktop's size first, as at a full-screen
        // start, so that it covers the screen even where no window manager
        // honours the full-screen request.
        SDL_DisplayMode desktop;
        const int display = SDL_GetWindowDisplayIndex(window);
        if (display >= 0 && SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
            SDL_SetWindowSize(window, desktop.w, desktop.h);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        }
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window, 0);
    const int scale = FittingScale(windowScale);
    SDL_SetWindowSize(window, PageWidth * scale, PageHeight * scale);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// The page last shown, for F12.
static const uint16_t* shownPage;

// F12: the shown page as a new PNG in the user's screenshot folder, named by
// the local date and time. The path goes to stdout; a failure to stderr, and
// the game goes on either way.
static void SaveScreenshot() {
    if (shownPage == nullptr) return;
    const time_t now = time(nullptr);
    tm local{};
    char stem[64];
    if (localtime_r(&now, &local) == nullptr || strftime(stem, sizeof stem, "droidmaze-%Y-%m-%d-%H%M%S", &local) == 0)
        std::snprintf(stem, sizeof stem, "droidmaze-%lld", static_cast<long long>(now));
    char path[sizeof UserFolder + 128];
    char error[sizeof path + 128];
    std::FILE* file = CreateUserFile("screenshots", stem, "png", path, sizeof path, error, sizeof error);
    if (file == nullptr) {
        std::fprintf(stderr, "droidmaze: no screenshot: %s\n", error);
        return;
    }
    const bool written = WritePagePngTo(file, shownPage);
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "droidmaze: cannot write screenshot %s\n", path);
        std::remove(path);
        return;
    }
    std::printf("%s\n", path);
    std::fflush(stdout);
}

// Acts on a window key's press as the shell takes it out of the queue; true
// when the event was the window's and is not the game's.
static bool HandleWindowKey(const SDL_Event& e) {
    const bool first = e.type == SDL_KEYDOWN && e.key.repeat == 0 && IsWindowKeyDown(e.key);
    if (!WindowKeyEvent(&pressesTakenOut, e)) return false;
    if (first && e.key.keysym.scancode == SDL_SCANCODE_F12) SaveScreenshot();
    if (first && IsEnter(e.key.keysym.scancode)) ToggleFullScreen();
    return true;
}

// Game controllers: any pad SDL's controller database knows, opened when it
// comes (before or during play) and closed when it goes. A pad's buttons and
// left stick are the game's keys, held while the key or any pad's button
// for it is held, so a recording keeps them as keys.
struct PadButtonKey {
    SDL_GameControllerButton button;
    uint8_t key;
};
static const PadButtonKey PadButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyRight},
    {SDL_CONTROLLER_BUTTON_A, KeySpace},
    {SDL_CONTROLLER_BUTTON_X, KeyLeftCtrl},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyLeftCtrl},
    {SDL_CONTROLLER_BUTTON_START, KeyEscape},
    {SDL_CONTROLLER_BUTTON_B, KeyReturn},
    {SDL_CONTROLLER_BUTTON_BACK, KeyP},
};

// The left stick reads as one of eight directions, 45 degrees each, once it
// leaves the round dead zone in the middle.
constexpr int64_t StickDeadZone = 8000;

static void AddStickKeys(int x, int y, uint8_t keys[256]) {
    const int64_t across = x, down = y;
    if (across * across + down * down <= StickDeadZone * StickDeadZone) return;
    // A side counts within 67.5 degrees of its direction: tan 22.5 = 0.414.
    const int64_t ax = across < 0 ? -across : across, ay = down < 0 ? -down : down;
    if (ax * 1000 > ay * 414) keys[across > 0 ? KeyRight : KeyLeft] = 0x80;
    if (ay * 1000 > ax * 414) keys[down > 0 ? KeyDown : KeyUp] = 0x80;
}

void AddPadKeys(const uint8_t* buttons, int count, int stickX, int stickY, uint8_t keys[256]) {
    for (const PadButtonKey& m : PadButtonKeys)
        if (m.button < count && buttons[m.button]) keys[m.key] = 0x80;
    AddStickKeys(stickX, stickY, keys);
}

static int PadKeyOfButton(int button) {
    for (const PadButtonKey& m : PadButtonKeys)
        if (m.button == button) return m.key;
    return 0;
}

constexpr int MaxPads = 8;
static SDL_GameController* pads[MaxPads];
static bool padsStarted;

static void ClosePads() {
    for (SDL_GameController*& pad : pads) {
        if (pad != nullptr) SDL_GameControllerClose(pad);
        pad = nullptr;
    }
}

static bool PadIsOpen(SDL_JoystickID id) {
    for (SDL_GameController* pad : pads)
        if (pad != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return true;
    return false;
}

static void OpenAndClosePads() {
    padsChanged = false;
    for (SDL_GameController*& pad : pads) {
        if (pad == nullptr || SDL_GameControllerGetAttached(pad)) continue;
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    const int devices = SDL_NumJoysticks();
    for (int device = 0; device < devices; ++device) {
        if (!SDL_IsGameController(device) || PadIsOpen(SDL_JoystickGetDeviceInstanceID(device))) continue;
        for (SDL_GameController*& pad : pads) {
            if (pad != nullptr) continue;
            pad = SDL_GameControllerOpen(device);
            break;
        }
    }
}

static void AddPadsKeys(uint8_t keys[256]) {
    if (!padsStarted) return;
    if (padsChanged) OpenAndClosePads();
    for (SDL_GameController* pad : pads) {
        if (pad == nullptr) continue;
        uint8_t buttons[SDL_CONTROLLER_BUTTON_MAX];
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            buttons[b] = SDL_GameControllerGetButton(pad, SDL_GameControllerButton(b));
        AddPadKeys(buttons, SDL_CONTROLLER_BUTTON_MAX, SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                   SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY), keys);
    }
}

static void StartPads() {
    // The game stands still while its window is in the background; reading
    // the pads meanwhile keeps their buttons true to the hardware when the
    // window comes back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    padsChanged = true;
}

static void StopPads() {
    ClosePads();
    if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsStarted = false;
}

void GameKeysFrom(const uint8_t* state, int count, uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    BuildScancodeMap();
    if (count > SDL_NUM_SCANCODES) count = SDL_NUM_SCANCODES;
    for (const ScancodeMapping& m : ScancodeTable) {
        // F12 is the window's whenever it is held, its press seen or not.
        if (m.scancode == SDL_SCANCODE_F12 || pressesTakenIn.held[m.scancode]) continue;
        if (m.scancode < count && state[m.scancode]) keys[m.code] = 0x80;
    }
    AddPadsKeys(keys);
}

static void DestroyWindowParts() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    surfacePresent = false;
}

static void SdlCloseWindow() {
    DestroyWindowParts();
    if (videoStarted) {
        StopPads();
        SDL_DelEventWatch(NoteWindowEvents, nullptr);
        std::memset(&pressesTakenIn, 0, sizeof pressesTakenIn);
        std::memset(&pressesTakenOut, 0, sizeof pressesTakenOut);
        shownPage = nullptr;
        SDL_EnableScreenSaver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
}

static void ChoosePresentPath();

// The window's icon, drawn by the asset generator. A missing or damaged file
// leaves the desktop's default icon.
static void SetGameIcon() {
    constexpr std::size_t MaxIconFileBytes = 1 << 20;
    uint8_t* bytes = nullptr;
    std::size_t size = 0;
    if (!ReadGameFile("icon\\droidmaze.bmp", &bytes, &size, MaxIconFileBytes)) return;
    static uint32_t pixels[MaxIconSide * MaxIconSide];
    int width = 0, height = 0;
    const bool read = ReadIconBmp(bytes, size, pixels, &width, &height);
    delete[] bytes;
    if (!read) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

static bool SdlOpenWindow(const WindowSettings& settings) {
    if (window != nullptr) return true;
    windowNeedsPicture = true;
    BuildScancodeMap();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "droidmaze: cannot start video: %s\n", SDL_GetError());
        return false;
    }
    videoStarted = true;
    SDL_AddEventWatch(NoteWindowEvents, nullptr);
    StartPads();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    int scale = settings.scale < 1 ? 1 : settings.scale > 8 ? 8 : settings.scale;
    windowScale = scale;
    Uint32 flags = settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    int width = PageWidth * scale;
    int height = PageHeight * scale;
    // Full screen starts at the desktop's size too, so that it covers the
    // screen even where no window manager honours the full-screen request.
    SDL_DisplayMode desktop;
    if (settings.fullscreen) {
        width = PageWidth;
        height = PageHeight;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    window = SDL_CreateWindow("droidmaze", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window != nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (renderer != nullptr) {
        texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, PageWidth, PageHeight);
    }
    if (texture == nullptr) {
        std::fprintf(stderr, "droidmaze: cannot open the window: %s\n", SDL_GetError());
        SdlCloseWindow();
        return false;
    }
    SetGameIcon();
    ChoosePresentPath();
    SDL_ShowCursor(SDL_DISABLE);
    SDL_DisableScreenSaver();
    if (surfacePresent) return true;
    if (texture == nullptr) {
        std::fprintf(stderr, "droidmaze: cannot open the window: %s\n", SDL_GetError());
        SdlCloseWindow();
        return false;
    }
    SDL_RenderSetLogicalSize(renderer, PageWidth, PageHeight);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return true;
}

// Window events the shell cares about; every other event is dropped.
static bool TranslateEvent(const SDL_Event& e, PlatformEvent* out) {
    if (HandleWindowKey(e)) return false;
    switch (e.type) {
        case SDL_QUIT:
            out->type = PlatformEventType::Close;
            out->code = 0;
            return true;
        case SDL_KEYDOWN:
            out->type = PlatformEventType::KeyDown;
            out->code = DirectInputCode(e.key.keysym.scancode);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            // A pad's button is a key press too, for the waits on any key.
            out->type = PlatformEventType::KeyDown;
            out->code = PadKeyOfButton(e.cbutton.button);
            return out->code != 0;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    out->type = PlatformEventType::Deactivate;
                    out->code = 0;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    out->type = PlatformEventType::Activate;
                    out->code = 0;
                    return true;
                case SDL_WINDOWEVENT_CLOSE:
                    out->type = PlatformEventType::Close;
                    out->code = 0;
                    return true;
                default: return false;
            }
        default: return false;
    }
}

static bool SdlNextEvent(PlatformEvent* event, bool wait) {
    if (!videoStarted) return false;
    PlatformEvent unused;
    if (event == nullptr) event = &unused;
    SDL_Event e;
    for (;;) {
        int got = wait ? SDL_WaitEvent(&e) : SDL_PollEvent(&e);
        if (got == 0) return false;
        if (TranslateEvent(e, event)) return true;
    }
}

static void SdlReadKeyboard(uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    if (!videoStarted) return;
    SDL_PumpEvents();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    GameKeysFrom(state, count, keys);
}

static void SdlReadMouse(int* dx, int* dy, int* buttons) {
    *dx = *dy = *buttons = 0;
    if (!videoStarted) return;
    SDL_PumpEvents();
    Uint32 held = SDL_GetRelativeMouseState(dx, dy);
    if (held & SDL_BUTTON(SDL_BUTTON_LEFT)) *buttons |= 1;
    if (held & SDL_BUTTON(SDL_BUTTON_RIGHT)) *buttons |= 2;
    if (held & SDL_BUTTON(SDL_BUTTON_MIDDLE)) *buttons |= 4;
}

// Presenting. With a graphics card the page goes up as one RGB565 texture and
// the card scales it. Where OpenGL is only a software rasteriser (llvmpipe
// under Xvfb or without a driver), its scaled quad costs several times the
// game's whole frame, so the page is scaled straight into the window's own
// pixels instead: one pass, no texture, no intermediate copy.
static int surfaceWidth, surfaceHeight;

static bool SoftwareRenderer() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (std::strcmp(info.name, "software") == 0) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned int GlRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(getString(GlRenderer));
    if (name == nullptr) return false;
    return std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
           std::strstr(name, "Software Rasterizer") != nullptr;
}

// Window pixel formats the page is scaled into directly.
static bool DirectSurfaceFormat(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB565;
}

static void FillXrgbTable();

// Trades the renderer for the window's surface when the renderer is software.
static void ChoosePresentPath() {
    surfacePresent = false;
    if (!SoftwareRenderer()) return;
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    texture = nullptr;
    renderer = nullptr;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface != nullptr && DirectSurfaceFormat(surface)) {
        FillXrgbTable();
        surfacePresent = true;
        surfaceWidth = surfaceHeight = 0;
        return;
    }
    // No usable surface: back to the renderer SDL picks.
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer != nullptr)
        texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, PageWidth, PageHeight);
}

// 5 and 6 bits widened to 8 exactly as SDL's OpenGL renderer shows the
// RGB565 texture (read back from its window): red and blue v * 255 / 31
// rounded down, green 4 g plus one for every 24, so both paths look alike.
static inline uint32_t Xrgb(uint32_t colour) {
    const uint32_t r = colour >> 11, g = (colour >> 5) & 63, b = colour & 31;
    return 0xFF000000u | (r * 255 / 31) << 16 | (g * 4 + g / 24) << 8 | b * 255 / 31;
}

// Every RGB565 colour in the window's 32-bit form, made when the surface path
// is chosen: one look-up per page pixel.
static uint32_t xrgbOf[65536];

static void FillXrgbTable() {
    for (uint32_t colour = 0; colour < 65536; ++colour) xrgbOf[colour] = Xrgb(colour);
}

// One page row widened into the window row: each pixel scale times.
static void WidenRow(const uint16_t* source, uint8_t* target, int scale, bool wide, int width) {
    if (!wide) {
        uint16_t* out = reinterpret_cast<uint16_t*>(target);
        if (scale == 1) {
            std::memcpy(out, source, std::size_t(width) * 2);
            return;
        }
        for (int x = 0; x < width / scale; ++x)
            for (int k = 0; k < scale; ++k) out[x * scale + k] = source[x];
        return;
    }
    uint32_t* out = reinterpret_cast<uint32_t*>(target);
    if (scale == 1) {
        for (int x = 0; x < width; ++x) out[x] = xrgbOf[source[x]];
    } else if (scale == 2) {
        for (int x = 0; x < width / 2; ++x) {
            const uint32_t colour = xrgbOf[source[x]];
            out[2 * x] = colour;
            out[2 * x + 1] = colour;
        }
    } else {
        for (int x = 0; x < width / scale; ++x) {
            const uint32_t colour = xrgbOf[source[x]];
            for (int k = 0; k < scale; ++k) out[x * scale + k] = colour;
        }
    }
}

static void PresentIntoSurface(const uint16_t* pixels) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || !DirectSurfaceFormat(surface)) return;
    // The largest whole scale that fits, centred, as the renderer's logical
    // size with integer scaling shows it; the borders are cleared once.
    int scale = std::min(surface->w / PageWidth, surface->h / PageHeight);
    scale = std::max(1, std::min(scale, 8));
    const int width = std::min(PageWidth * scale, surface->w);
    const int height = std::min(PageHeight * scale, surface->h);
    const int left = (surface->w - width) / 2;
    const int top = (surface->h - height) / 2;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (surface->w != surfaceWidth || surface->h != surfaceHeight || windowResized) {
        windowResized = false;
        SDL_FillRect(surface, nullptr, 0);
        surfaceWidth = surface->w;
        surfaceHeight = surface->h;
    }
    const bool wide = surface->format->BytesPerPixel == 4;
    const std::size_t pixelBytes = wide ? 4 : 2;
    const std::size_t rowBytes = std::size_t(width) * pixelBytes;
    uint8_t* rowAt = static_cast<uint8_t*>(surface->pixels) + std::size_t(top) * surface->pitch + left * pixelBytes;
    // Rows past the page's last whole one (a screen smaller than the page)
    // are cut off.
    for (int y = 0, shown = 0; y < PageHeight && shown < height; ++y) {
        uint8_t* first = rowAt;
        WidenRow(pixels + y * PageWidth, first, scale, wide, width);
        rowAt += surface->pitch;
        ++shown;
        for (int k = 1; k < scale && shown < height; ++k, ++shown) {
            std::memcpy(rowAt, first, rowBytes);
            rowAt += surface->pitch;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
}

static void SdlPresent(const uint16_t* pixels) {
    if (pixels == nullptr || window == nullptr) return;
    shownPage = pixels;
    // Nothing to see: the page is neither scaled nor sent. The game runs on
    // as it would, only the picture waits for the window to come back.
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
    // A page like the one on screen is not sent again: the open menu, the
    // pauses and the closing pictures show the same page frame after frame,
    // and scaling and sending it is most of what they cost.
    static uint16_t lastSent[PageWidth * PageHeight];
    if (!windowNeedsPicture && std::memcmp(lastSent, pixels, sizeof lastSent) == 0) return;
    windowNeedsPicture = false;
    std::memcpy(lastSent, pixels, sizeof lastSent);
    if (surfacePresent) {
        PresentIntoSurface(pixels);
        return;
    }
    if (texture == nullptr) return;
    SDL_UpdateTexture(texture, nullptr, pixels, PageWidth * int(sizeof(uint16_t)));
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

// The tick counter: milliseconds of the monotonic clock since its first
// read. Kept here rather than taken from SDL, so that a deadline in ticks
// converts exactly into a time the kernel's absolute sleep understands.
static timespec clockBase;
static bool clockStarted;

static int64_t NanosecondsSinceBase() {
    if (!clockStarted) {
        clock_gettime(CLOCK_MONOTONIC, &clockBase);
        clockStarted = true;
    }
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec - clockBase.tv_sec) * 1000000000 + (now.tv_nsec - clockBase.tv_nsec);
}

static uint32_t SdlTicks() { return uint32_t(NanosecondsSinceBase() / 1000000); }
static void SdlSleep(uint32_t ms) { SDL_Delay(ms); }

// How long before a deadline the absolute sleep hands over to a spin on the
// clock. The kernel's wake-up on an idle core is a few tens of microseconds
// late at most, well inside the millisecond a tick lasts, so no spin is needed.
static constexpr int64_t FinalSpinNs = 0;

// A plain sleep may overrun by a scheduler tick or so; the last 2 ms before
// a deadline are left to SdlSleepUntil, which ends on the millisecond's edge.
static constexpr uint32_t SdlSleepMargin = 2;

static void SdlSleepUntil(uint32_t tick) {
    const int64_t now = NanosecondsSinceBase();
    const int32_t ahead = int32_t(tick - uint32_t(now / 1000000));
    if (ahead <= 0) return;
    const int64_t deadline = (now / 1000000 + ahead) * 1000000;
    const int64_t wake = deadline - FinalSpinNs;
    timespec at;
    at.tv_sec = clockBase.tv_sec + time_t(wake / 1000000000);
    at.tv_nsec = clockBase.tv_nsec + long(wake % 1000000000);
    if (at.tv_nsec >= 1000000000) {
        at.tv_nsec -= 1000000000;
        ++at.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
    while (NanosecondsSinceBase() < deadline) {
    }
}

// The kit's timer thread. Calls keep to a fixed grid of 1/hz seconds from the
// start, so a late call does not push every later one back.
static std::thread* timerThread;
static std::mutex timerLock;
static std::condition_variable timerWake;
static bool timerStopping;

static void TimerLoop(void (*callback)(), int hz) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    for (uint64_t n = 1;; ++n) {
        Clock::time_point due = start + std::chrono::microseconds(n * 1000000 / uint64_t(hz));
        {
            std::unique_lock<std::mutex> hold(timerLock);
            if (timerWake.wait_until(hold, due, [] { return timerStopping; })) return;
        }
        callback();
    }
}

static void SdlStopTimer() {
    if (timerThread == nullptr) return;
    {
        std::lock_guard<std::mutex> hold(timerLock);
        timerStopping = true;
    }
    timerWake.notify_all();
    timerThread->join();
    delete timerThread;
    timerThread = nullptr;
}

static void SdlStartTimer(void (*callback)(), int hz) {
    SdlStopTimer();
    if (callback == nullptr || hz <= 0) return;
    timerStopping = false;
    timerThread = new std::thread(TimerLoop, callback, hz);
}

static void SdlMessageBox(const char* caption, const char* text) {
    caption = caption ? caption : "";
    text = text ? text : "";
    std::fprintf(stderr, "%s: %s\n", caption, text);
    // Without a display the line on stderr is all the user gets.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, window);
}

// SDL's audio device, pulling the mixer from its own thread.
static bool audioStarted;
static AudioPull audioPull;

static void AudioCallback(void*, Uint8* stream, int length) {
    audioPull(reinterpret_cast<int16_t*>(stream), length / 4);
}

static AudioDevice SdlOpenAudio(AudioPull pull) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    audioStarted = true;
    audioPull = pull;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = MixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    // No changes allowed: SDL converts to whatever the hardware takes.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

static void SdlResumeAudio(AudioDevice device) {
    if (device != 0) SDL_PauseAudioDevice(device, 0);
}

static void SdlCloseAudio(AudioDevice device) {
    if (device != 0) SDL_CloseAudioDevice(device);
}

static void SdlEndAudio() {
    if (!audioStarted) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted = false;
}

static bool SdlAudioWallClock(uint64_t* microseconds) {
    using namespace std::chrono;
    *microseconds = uint64_t(duration_cast<std::chrono::microseconds>(steady_clock::now().time_since_epoch()).count());
    return true;
}

const BackendOps SdlBackend = {
    SdlOpenWindow, SdlCloseWindow, SdlNextEvent,   SdlReadKeyboard, SdlReadMouse,  SdlPresent,
    SdlTicks,      SdlSleep,       SdlSleepUntil,  SdlSleepMargin,  SdlStartTimer, SdlStopTimer,
    SdlMessageBox, SdlOpenAudio,   SdlResumeAudio, SdlCloseAudio,   SdlEndAudio,   SdlAudioWallClock,
};
