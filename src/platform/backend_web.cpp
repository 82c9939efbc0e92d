// The browser backend: the page's canvas shows the 640 x 480 page, the
// keyboard comes from the page's key events as DirectInput codes, the clock
// is performance.now(). The browser gives the game no thread of its own: the
// game runs on the page's only thread and hands it back in every sleep
// (WebWaitUntil), which is when key events arrive and the canvas is shown;
// the sound it mixes just before. So the kit's 60 Hz timer runs from the
// sleeps and the other backend calls, on the same thread as the game.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/backend_ops.h"
#include "platform/kit.h"

// The EM_JS bodies below are JavaScript, which the C++ formatter would break
// (=== becomes == =), so this file keeps its own layout.
// clang-format off

// The page (index.html) owns the canvas and its scaling; these small pieces
// of script reach it. The canvas is desynchronized: each picture goes from
// it to the browser's compositor on its own, without a repaint of the page
// around it, which without a graphics card is about half of what showing a
// frame costs the page.
EM_JS(int, WebOpenCanvas, (), {
    var canvas = document.getElementById('canvas');
    if (!canvas) return 0;
    canvas.width = 640;
    canvas.height = 480;
    var context = canvas.getContext('2d', {alpha : false, desynchronized : true});
    if (!context) return 0;
    Module.webCanvas = {context : context, image : null};
    if (Module.onCanvasOpened) Module.onCanvasOpened();
    return 1;
});

EM_JS(void, WebCloseCanvas, (), { Module.webCanvas = null; });

// Only the rectangle of the page that changed is put into the canvas: the
// browser then redraws only that part of the screen, which in a browser
// without a graphics card is most of what showing a frame costs. The
// picture is read straight out of the game's memory, without a copy; when
// that memory grows it is a new buffer, and the view is made again.
EM_JS(void, WebShowPixels, (const uint8_t* rgba, int x, int y, int width, int height), {
    var screen = Module.webCanvas;
    if (!screen) return;
    if (!screen.image || screen.image.data.buffer !== HEAPU8.buffer)
        screen.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
    screen.context.putImageData(screen.image, 0, 0, x, y, width, height);
});

// Keys typed into the page's buttons and file chooser stay theirs.
EM_JS(int, WebGameHasFocus, (), {
    var active = document.activeElement;
    return !active || active === document.body || active.id === 'canvas' ? 1 : 0;
});

EM_JS(void, WebToggleFullScreen, (), {
    if (Module.toggleFullScreen) Module.toggleFullScreen();
});

EM_JS(void, WebShowMessage, (const char* caption, const char* text), {
    var message = UTF8ToString(caption) + ': ' + UTF8ToString(text);
    if (Module.showMessage)
        Module.showMessage(message);
    else
        alert(message);
});

// The mixer's output through Web Audio. The game's thread mixes, just before
// each of its sleeps, what the output will play until it wakes, and queues
// that as one buffer that starts where the last one ends: the browser then
// wakes the page for sound no more often than the game wakes anyway, where a
// script processor woke it twenty times a second more. A sound started in a
// frame is heard one lead after it, plus the output's own delay. The lead is
// two of the output's blocks (a block is mixed whole before it plays, and the
// output's clock moves a block at a time, so a buffer must start beyond the
// block after the one the clock shows) and 10 ms for a late wake-up. The
// output asks for 40 ms blocks: its threads wake half as often as at 20 ms,
// and a sound is still heard about a tenth of a second after its frame, as
// with the script processor. Browsers hold a page's sound until the player
// does something, so the output starts suspended and the first key press
// resumes it.
EM_JS(int, WebAudioOpen, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
        context = new Context({sampleRate : 44100, latencyHint : 0.04});
    } catch (e) {
        try {
            context = new Context({sampleRate : 44100});
        } catch (e2) {
            return 0;
        }
    }
    if (context.sampleRate !== 44100) {
        context.close();
        return 0;
    }
    Module.webAudio = {context : context, end : 0, playing : [], spare : {}};
    return 1;
});

// The frames to mix now so that what is queued lasts the next ms milliseconds
// and the lead; 0 while the output is held, or while the queue already lasts.
// A queue that ran dry (the page stalled) starts again one lead ahead, with a
// gap of silence rather than a buffer started late over the next one.
EM_JS(int, WebAudioRoom, (double ms, int leastMs), {
    var audio = Module.webAudio;
    if (!audio || audio.context.state !== 'running') return 0;
    var context = audio.context;
    var perMs = context.sampleRate / 1000;
    var now = Math.floor(context.currentTime * context.sampleRate);
    var block = Math.ceil(Math.max(context.baseLatency || 0, 0.005) * context.sampleRate);
    var lead = 2 * block + Math.ceil(10 * perMs);
    if (audio.end < now + 128) audio.end = now + lead;
    if (audio.end - now >= lead + ms * perMs) return 0;
    return Math.ceil((now + lead + Math.max(ms, leastMs) * perMs - audio.end) / 128) * 128;
});

// Buffers are used again once played, so that the sound makes no garbage
// for the page's collector: the queue asks for whole render quanta (128
// frames), so a few lengths serve all.
EM_JS(void, WebAudioQueue, (const int16_t* samples, int frames), {
    var audio = Module.webAudio;
    if (!audio) return;
    var context = audio.context;
    var played = Math.floor(context.currentTime * context.sampleRate);
    while (audio.playing.length && audio.playing[0].end <= played) {
        var done = audio.playing.shift();
        var spares = audio.spare[done.buffer.length] || (audio.spare[done.buffer.length] = []);
        if (spares.length < 4) spares.push(done.buffer);
    }
    var buffer = (audio.spare[frames] && audio.spare[frames].pop()) ||
                 context.createBuffer(2, frames, context.sampleRate);
    var left = buffer.getChannelData(0);
    var right = buffer.getChannelData(1);
    var from = HEAP16.subarray(samples >> 1, (samples >> 1) + frames * 2);
    for (var i = 0; i < frames; ++i) {
        left[i] = from[2 * i] / 32768;
        right[i] = from[2 * i + 1] / 32768;
    }
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.start(audio.end / context.sampleRate);
    audio.end += frames;
    audio.playing.push({buffer : buffer, end : audio.end});
});

EM_JS(void, WebAudioWake, (), {
    var audio = Module.webAudio;
    if (audio && audio.context.state === 'suspended') audio.context.resume();
});

EM_JS(int, WebAudioRunning, (), {
    var audio = Module.webAudio;
    return audio && audio.context.state === 'running' ? 1 : 0;
});

EM_JS(void, WebAudioClose, (), {
    var audio = Module.webAudio;
    if (!audio) return;
    audio.context.close();
    Module.webAudio = null;
});

// The game's sleep (web/library_web.js): the page's thread is the browser's
// until emscripten_get_now() reads at least until.
extern "C" void WebWaitUntil(double until);

namespace {

// DirectInput keyboard codes (the scan codes of the standard keyboard, the
// extended keys at 0x80 + their second byte) by the browser's physical key
// names, so that the keys sit where they do on the desktop whatever the
// keyboard layout.
struct KeyMapping {
    const char* code;
    uint8_t key;
};
const KeyMapping KeyTable[] = {
    {"Escape", 0x01}, {"Digit1", 0x02}, {"Digit2", 0x03}, {"Digit3", 0x04}, {"Digit4", 0x05},
    {"Digit5", 0x06}, {"Digit6", 0x07}, {"Digit7", 0x08}, {"Digit8", 0x09}, {"Digit9", 0x0A},
    {"Digit0", 0x0B}, {"Minus", 0x0C}, {"Equal", 0x0D}, {"Backspace", 0x0E}, {"Tab", 0x0F},
    {"KeyQ", 0x10}, {"KeyW", 0x11}, {"KeyE", 0x12}, {"KeyR", 0x13}, {"KeyT", 0x14},
    {"KeyY", 0x15}, {"KeyU", 0x16}, {"KeyI", 0x17}, {"KeyO", 0x18}, {"KeyP", 0x19},
    {"BracketLeft", 0x1A}, {"BracketRight", 0x1B}, {"Enter", 0x1C}, {"ControlLeft", 0x1D},
    {"KeyA", 0x1E}, {"KeyS", 0x1F}, {"KeyD", 0x20}, {"KeyF", 0x21}, {"KeyG", 0x22},
    {"KeyH", 0x23}, {"KeyJ", 0x24}, {"KeyK", 0x25}, {"KeyL", 0x26}, {"Semicolon", 0x27},
    {"Quote", 0x28}, {"Backquote", 0x29}, {"ShiftLeft", 0x2A}, {"Backslash", 0x2B},
    {"KeyZ", 0x2C}, {"KeyX", 0x2D}, {"KeyC", 0x2E}, {"KeyV", 0x2F}, {"KeyB", 0x30},
    {"KeyN", 0x31}, {"KeyM", 0x32}, {"Comma", 0x33}, {"Period", 0x34}, {"Slash", 0x35},
    {"ShiftRight", 0x36}, {"NumpadMultiply", 0x37}, {"AltLeft", 0x38}, {"Space", 0x39},
    {"CapsLock", 0x3A}, {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E},
    {"F5", 0x3F}, {"F6", 0x40}, {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43},
    {"F10", 0x44}, {"NumLock", 0x45}, {"ScrollLock", 0x46}, {"Numpad7", 0x47}, {"Numpad8", 0x48},
    {"Numpad9", 0x49}, {"NumpadSubtract", 0x4A}, {"Numpad4", 0x4B}, {"Numpad5", 0x4C},
    {"Numpad6", 0x4D}, {"NumpadAdd", 0x4E}, {"Numpad1", 0x4F}, {"Numpad2", 0x50},
    {"Numpad3", 0x51}, {"Numpad0", 0x52}, {"NumpadDecimal", 0x53}, {"IntlBackslash", 0x56},
    {"F11", 0x57}, {"F12", 0x58}, {"NumpadEnter", 0x9C}, {"ControlRight", 0x9D},
    {"NumpadDivide", 0xB5}, {"PrintScreen", 0xB7}, {"AltRight", 0xB8}, {"Pause", 0xC5},
    {"Home", 0xC7}, {"ArrowUp", 0xC8}, {"PageUp", 0xC9}, {"ArrowLeft", 0xCB},
    {"ArrowRight", 0xCD}, {"End", 0xCF}, {"ArrowDown", 0xD0}, {"PageDown", 0xD1},
    {"Insert", 0xD2}, {"Delete", 0xD3}, {"MetaLeft", 0xDB}, {"MetaRight", 0xDC},
    {"ContextMenu", 0xDD},
};

// Keys whose browser default (scrolling, leaving the page, moving the focus,
// quick find) would fight the game.
const uint8_t SuppressedKeys[] = {0x01, 0x0E, 0x0F, 0x28, 0x35, 0x39, 0xC7, 0xC8,
                                  0xC9, 0xCB, 0xCD, 0xCF, 0xD0, 0xD1};
constexpr uint8_t KeyF11 = 0x57;

constexpr int EventRoom = 64;
constexpr uint32_t SpinPollMs = 10;

bool windowOpen;
uint8_t heldKeys[256];
PlatformEvent events[EventRoom];
int eventRead;
int eventWrite;
int mouseDx;
int mouseDy;
int mouseButtons;

double clockStart;
bool clockStarted;
// True once the game has slept since the last keyboard read: a screen loop
// that reads the keyboard without ever sleeping would hold the page's only
// thread, so such a loop is made to poll instead.
bool sleptSinceRead = true;

void (*timerCallback)();
int timerHz;
double timerStart;
uint64_t timerCalls;

// The one output the page has.
constexpr AudioDevice WebAudioDevice = 1;
constexpr int MixRate = 44100;
constexpr int MaxPullFrames = 8192;
// A wait queues at least LeastQueueMs of sound, so that the 10 ms polls of the
// menus queue a buffer every few polls rather than at each; and waits at most
// LongestWaitMs between queueings.
constexpr int LeastQueueMs = 40;
constexpr uint32_t LongestWaitMs = 100;
// A page's timer comes a few tenths of a millisecond late, and a whole
// millisecond late is a frame a millisecond longer: so a wait asks to be
// woken this much early, and spins the rest of the way itself (timers never
// come early, so the spin is at most this long).
constexpr double WakeEarlyMs = 0.5;
AudioPull audioPull;
bool audioConnected;
int16_t pulledFrames[MaxPullFrames * 2];
// While the browser holds the output, the mixer is still moved on by the
// clock, so sounds end on time and nothing stale plays once it starts.
double silentAudioLast;
uint64_t silentAudioRemainder;

uint32_t rgbaPage[PageWidth * PageHeight];
// The page as the canvas shows it, to find what the next one changes; not
// valid until the first page after the canvas opened (which clears it).
uint16_t shownPage[PageWidth * PageHeight];
bool pageShown;

// The part of the page that differs from what the canvas shows, in pixels:
// columns x0 <= x < x1, rows y0 <= y < y1; empty when x0 == x1.
struct ChangedArea {
    int x0, y0, x1, y1;
};

int KeyOfCode(const char* code)
{
    for (const KeyMapping& m : KeyTable)
        if (std::strcmp(m.code, code) == 0) return m.key;
    return 0;
}

bool Suppressed(int key)
{
    for (uint8_t k : SuppressedKeys)
        if (k == key) return true;
    return false;
}

void QueueEvent(PlatformEventType type, int code)
{
    const int next = (eventWrite + 1) % EventRoom;
    if (next == eventRead) return;  // a player cannot type 64 keys between two frames
    events[eventWrite].type = type;
    events[eventWrite].code = code;
    eventWrite = next;
}

double Now()
{
    if (!clockStarted) {
        clockStart = emscripten_get_now();
        clockStarted = true;
    }
    return emscripten_get_now() - clockStart;
}

// The timer's calls keep to a grid of 1/hz seconds from its start, as the
// desktop's timer thread does. After a long stall (a hidden tab) the missed
// calls are dropped rather than run in a burst.
void RunDueTimer()
{
    if (timerCallback == nullptr) return;
    const double elapsed = Now() - timerStart;
    const uint64_t due = uint64_t(elapsed * timerHz / 1000.0);
    if (due > timerCalls + uint64_t(timerHz)) timerCalls = due - 1;
    while (timerCalls < due && timerCallback != nullptr) {
        ++timerCalls;
        timerCallback();
    }
}

void AdvanceSilentAudio()
{
    if (audioPull == nullptr || !audioConnected) return;
    const double now = Now();
    if (WebAudioRunning()) {
        silentAudioLast = now;
        return;
    }
    const double elapsed = now - silentAudioLast;
    silentAudioLast = now;
    if (elapsed <= 0) return;
    // A stall of more than a second is not made up for: a hidden page sleeps.
    const uint64_t micros = elapsed > 1000.0 ? 1000000u : uint64_t(elapsed * 1000.0);
    const uint64_t total = silentAudioRemainder + micros * MixRate;
    uint64_t frames = total / 1000000u;
    silentAudioRemainder = total % 1000000u;
    while (frames > 0) {
        const int chunk = frames > MaxPullFrames ? MaxPullFrames : int(frames);
        audioPull(pulledFrames, chunk);
        frames -= uint64_t(chunk);
    }
}

// What the output plays while the game sleeps for ms is mixed before it.
void QueueSound(double ms)
{
    if (audioPull == nullptr || !audioConnected) return;
    int frames = WebAudioRoom(ms, LeastQueueMs);
    if (frames <= 0) return;
    if (frames > MaxPullFrames) frames = MaxPullFrames;
    audioPull(pulledFrames, frames);
    silentAudioLast = Now();
    WebAudioQueue(pulledFrames, frames);
}

// The sleep ends when the tick counter has moved on by ms, as the game counts
// its waits in ticks: a frame's wait, worked out from the tick it read, then
// ends on its deadline's edge. The time the mixing before the wait takes
// does not make it longer. A long sleep (the title's pauses) wakes every
// LongestWaitMs to queue more sound, so that the queue, and with it the
// delay before a sound is heard, stays short.
void WebSleep(uint32_t ms)
{
    const double until = std::floor(Now()) + ms;
    for (;;) {
        const double wake = std::min(until, Now() + LongestWaitMs);
        QueueSound(wake - Now());
        WebWaitUntil(clockStart + wake - WakeEarlyMs);
        while (Now() < wake) {
        }
        RunDueTimer();
        AdvanceSilentAudio();
        if (Now() >= until) break;
    }
    sleptSinceRead = true;
}

// WebSleep already ends on a tick's edge.
void WebSleepUntil(uint32_t tick)
{
    for (;;) {
        const int32_t ahead = int32_t(tick - uint32_t(uint64_t(Now())));
        if (ahead <= 0) return;
        WebSleep(uint32_t(ahead));
    }
}

// So a sleep until a deadline is no more exact than a plain one, and a paced
// frame waits for its deadline in one plain sleep rather than two: every
// wake-up costs the browser a few tenths of a millisecond.
constexpr uint32_t WebSleepMargin = 0;

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*)
{
    const int key = KeyOfCode(e->code);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && key == KeyF11) {
        WebToggleFullScreen();
        return EM_TRUE;
    }
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) WebAudioWake();
    if (key == 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        heldKeys[key] = 0x80;
        QueueEvent(PlatformEventType::KeyDown, key);
    } else {
        heldKeys[key] = 0;
    }
    return Suppressed(key) && WebGameHasFocus() ? EM_TRUE : EM_FALSE;
}

// Key releases are not seen once the page loses the focus, so nothing stays
// held across it.
EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*)
{
    if (type == EMSCRIPTEN_EVENT_BLUR) {
        std::memset(heldKeys, 0, sizeof heldKeys);
        mouseButtons = 0;
        QueueEvent(PlatformEventType::Deactivate, 0);
    } else {
        QueueEvent(PlatformEventType::Activate, 0);
    }
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*)
{
    QueueEvent(e->hidden ? PlatformEventType::Deactivate : PlatformEventType::Activate, 0);
    return EM_FALSE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*)
{
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        mouseDx += int(e->movementX);
        mouseDy += int(e->movementY);
    }
    // The page numbers the buttons left 1, right 2, middle 4, as the game does.
    mouseButtons = e->buttons & 7;
    return EM_FALSE;
}

void SetCallbacks(bool on)
{
    const char* const page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, on ? OnKey : nullptr);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, on ? OnKey : nullptr);
    emscripten_set_blur_callback(page, nullptr, EM_TRUE, on ? OnFocus : nullptr);
    emscripten_set_focus_callback(page, nullptr, EM_TRUE, on ? OnFocus : nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on ? OnVisibility : nullptr);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_mouseup_callback("#canvas", nullptr, EM_TRUE, on ? OnMouse : nullptr);
}

bool WebOpenWindow(const WindowSettings&)
{
    if (windowOpen) return true;
    if (!WebOpenCanvas()) {
        std::fprintf(stderr, "droidmaze: the page has no canvas to draw on\n");
        return false;
    }
    pageShown = false;
    eventRead = eventWrite = 0;
    std::memset(heldKeys, 0, sizeof heldKeys);
    SetCallbacks(true);
    windowOpen = true;
    return true;
}

void WebCloseWindow()
{
    if (!windowOpen) return;
    SetCallbacks(false);
    WebCloseCanvas();
    windowOpen = false;
}

bool WebNextEvent(PlatformEvent* event, bool wait)
{
    RunDueTimer();
    for (;;) {
        if (eventRead != eventWrite) {
            if (event != nullptr) *event = events[eventRead];
            eventRead = (eventRead + 1) % EventRoom;
            return true;
        }
        if (!wait || !windowOpen) return false;
        WebSleep(SpinPollMs);
    }
}

void WebReadKeyboard(uint8_t keys[256])
{
    if (!sleptSinceRead) WebSleep(SpinPollMs);
    sleptSinceRead = false;
    RunDueTimer();
    std::memcpy(keys, heldKeys, 256);
}

void WebReadMouse(int* dx, int* dy, int* buttons)
{
    *dx = mouseDx;
    *dy = mouseDy;
    *buttons = mouseButtons;
    mouseDx = mouseDy = 0;
}

// Pages are compared four pixels at a time.
constexpr int QuadsPerRow = PageWidth / 4;
static_assert(PageWidth % 4 == 0, "rows are whole groups of four pixels");

uint64_t QuadAt(const uint16_t* row, int quad)
{
    uint64_t value;
    std::memcpy(&value, row + quad * 4, sizeof value);
    return value;
}

// RGB565 to the canvas's bytes red, green, blue, alpha (little-endian), the
// low bits filled from the high ones as the screenshots do. Worked out rather
// than looked up in a table, so that the compiler does eight at a time.
uint32_t CanvasColour(uint32_t v)
{
    const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    const uint32_t red = (r << 3) | (r >> 2), green = (g << 2) | (g >> 4), blue = (b << 3) | (b >> 2);
    return red | (green << 8) | (blue << 16) | 0xFF000000u;
}

// Brings the canvas's copy of the page (rgbaPage, shownPage) up to pixels,
// converting only the part of each row that changed; returns the rectangle
// that holds every change, empty when x0 == x1.
ChangedArea TakeChanges(const uint16_t* pixels)
{
    ChangedArea area = {PageWidth, PageHeight, 0, 0};
    for (int y = 0; y < PageHeight; ++y) {
        const uint16_t* now = pixels + y * PageWidth;
        uint16_t* shown = shownPage + y * PageWidth;
        int first = 0, last = QuadsPerRow - 1;
        if (pageShown) {
            while (first < QuadsPerRow && QuadAt(now, first) == QuadAt(shown, first)) ++first;
            if (first == QuadsPerRow) continue;
            while (QuadAt(now, last) == QuadAt(shown, last)) --last;
        }
        const int x0 = first * 4, x1 = last * 4 + 4;
        uint32_t* rgba = rgbaPage + y * PageWidth;
        for (int x = x0; x < x1; ++x) rgba[x] = CanvasColour(now[x]);
        std::memcpy(shown + x0, now + x0, size_t(x1 - x0) * sizeof *now);
        area.x0 = std::min(area.x0, x0);
        area.x1 = std::max(area.x1, x1);
        area.y0 = std::min(area.y0, y);
        area.y1 = y + 1;
    }
    if (area.x1 == 0) return {0, 0, 0, 0};
    return area;
}

void WebPresent(const uint16_t* pixels)
{
    if (!windowOpen || pixels == nullptr) return;
    const ChangedArea area = TakeChanges(pixels);
    pageShown = true;
    if (area.x0 < area.x1)
        WebShowPixels(reinterpret_cast<const uint8_t*>(rgbaPage), area.x0, area.y0, area.x1 - area.x0,
                      area.y1 - area.y0);
    RunDueTimer();
}

uint32_t WebTicks()
{
    RunDueTimer();
    return uint32_t(uint64_t(Now()));
}

void WebStartTimer(void (*callback)(), int hz)
{
    timerCallback = hz > 0 ? callback : nullptr;
    timerHz = hz;
    timerStart = Now();
    timerCalls = 0;
}

void WebStopTimer() { timerCallback = nullptr; }

void WebMessageBox(const char* caption, const char* text)
{
    caption = caption ? caption : "";
    text = text ? text : "";
    std::fprintf(stderr, "%s: %s\n", caption, text);
    WebShowMessage(caption, text);
}

AudioDevice WebOpenAudio(AudioPull pull)
{
    if (audioPull != nullptr || pull == nullptr || !WebAudioOpen()) return 0;
    audioPull = pull;
    audioConnected = false;
    silentAudioLast = Now();
    silentAudioRemainder = 0;
    return WebAudioDevice;
}

void WebResumeAudio(AudioDevice device)
{
    if (device != WebAudioDevice || audioPull == nullptr || audioConnected) return;
    audioConnected = true;
    silentAudioLast = Now();
}

// The output is mixed only on the game's thread, so closing needs no wait.
void WebCloseAudio(AudioDevice device)
{
    if (device != WebAudioDevice || audioPull == nullptr) return;
    WebAudioClose();
    audioPull = nullptr;
    audioConnected = false;
}

void WebEndAudio() {}

bool WebAudioWallClock(uint64_t* microseconds)
{
    *microseconds = uint64_t(Now() * 1000.0);
    return true;
}

}  // namespace

const BackendOps WebBackend = {
    WebOpenWindow,  WebCloseWindow,  WebNextEvent,  WebReadKeyboard, WebReadMouse,
    WebPresent,     WebTicks,        WebSleep,      WebSleepUntil,   WebSleepMargin,  WebStartTimer,   WebStopTimer,
    WebMessageBox,  WebOpenAudio,    WebResumeAudio, WebCloseAudio,  WebEndAudio,
    WebAudioWallClock,
};
// clang-format on
