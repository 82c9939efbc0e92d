// The backends: the headless virtual clock and timer, the SDL key codes, the
// SDL window where a display exists, and the real timer thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/backend_ops.h"
#include "platform/backend_sdl.h"
#include "platform/kit.h"

namespace {
std::atomic<int> timerCalls;
void CountCall() { ++timerCalls; }
}  // namespace

TEST(HeadlessClock, ReadsAdvanceOneMillisecondAndSleepsTheirLength) {
    SelectBackend(BackendKind::Headless);
    uint32_t t0 = GetTicks();
    EXPECT_EQ(GetTicks(), t0 + 1);
    EXPECT_EQ(GetTicks(), t0 + 2);
    SleepMs(80);
    EXPECT_EQ(GetTicks(), t0 + 83);
    SleepMs(0);
    EXPECT_EQ(GetTicks(), t0 + 84);

    // A spinning frame wait of 80 ms ends after 80 reads.
    uint32_t last = GetTicks();
    int reads = 0;
    while (GetTicks() - last < 80) ++reads;
    EXPECT_EQ(reads, 79);

    // The title's calibration: ticks across a 1000 ms sleep.
    uint32_t before = GetTicks();
    SleepMs(1000);
    EXPECT_EQ(GetTicks() - before, 1001u);
}

// A sleep until a tick moves the virtual clock to it, and not at all when the
// tick has passed; the real clock reads at least the tick afterwards.
TEST(HeadlessClock, SleepUntilTickMovesTheClockToTheTick) {
    SelectBackend(BackendKind::Headless);
    const uint32_t t0 = GetTicks();
    SleepUntilTick(t0 + 50);
    EXPECT_EQ(GetTicks(), t0 + 50);
    SleepUntilTick(t0 + 10);
    EXPECT_EQ(GetTicks(), t0 + 51);
    SleepUntilTick(t0 + 52);
    EXPECT_EQ(GetTicks(), t0 + 52);
}

TEST(SdlClock, SleepUntilTickEndsOnOrAfterTheTick) {
    SelectBackend(BackendKind::Sdl);
    for (uint32_t ahead : {0u, 1u, 2u, 15u}) {
        const uint32_t deadline = GetTicks() + ahead;
        SleepUntilTick(deadline);
        EXPECT_LE(int32_t(deadline - GetTicks()), 0) << ahead;
    }
}

TEST(HeadlessClock, TimerRunsOnVirtualTime) {
    SelectBackend(BackendKind::Headless);
    timerCalls = 0;
    PlatformStartTimer(CountCall, 60);
    SleepMs(1000);
    EXPECT_EQ(timerCalls, 60);
    SleepMs(50);  // 1050 ms: 63 calls due
    EXPECT_EQ(timerCalls, 63);
    for (int i = 0; i < 100; ++i) GetTicks();  // 1150 ms: 69
    EXPECT_EQ(timerCalls, 69);
    PlatformStopTimer();
    SleepMs(1000);
    EXPECT_EQ(timerCalls, 69);
}

TEST(HeadlessBackend, NoWindowNoEventsNoInput) {
    SelectBackend(BackendKind::Headless);
    EXPECT_EQ(CurrentBackend(), BackendKind::Headless);
    EXPECT_TRUE(PlatformOpenWindow({false, 2}));
    PlatformEvent event;
    EXPECT_FALSE(PlatformNextEvent(&event, false));
    uint8_t keys[256];
    std::fill(keys, keys + 256, 0xEE);
    PlatformReadKeyboard(keys);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(keys[i], 0);
    int dx = 5, dy = 5, buttons = 5;
    PlatformReadMouse(&dx, &dy, &buttons);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(buttons, 0);
    PlatformCloseWindow();
}

TEST(SdlKeys, ScancodesBecomeDirectInputCodes) {
    // SDL scancodes are the USB keyboard usage numbers.
    struct Case {
        int scancode;
        int code;
    } cases[] = {
        {41, 0x01},   // Escape
        {19, 0x19},   // P
        {40, 0x1C},   // Return
        {224, 0x1D},  // Left Ctrl
        {44, 0x39},   // Space
        {82, 0xC8},   // Up
        {80, 0xCB},   // Left
        {79, 0xCD},   // Right
        {81, 0xD0},   // Down
        {4, 0x1E},    // A
        {29, 0x2C},   // Z
        {30, 0x02},   // 1
        {39, 0x0B},   // 0
        {58, 0x3B},   // F1
        {69, 0x58},   // F12
        {88, 0x9C},   // keypad Enter
        {228, 0x9D},  // Right Ctrl
        {0, 0},       // unknown
        {-1, 0},     {100000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DirectInputCode(c.scancode), c.code) << c.scancode;
}

TEST(SdlBackend, OpenWindowFailsCleanlyWithoutVideo) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    SelectBackend(BackendKind::Sdl);
    EXPECT_FALSE(PlatformOpenWindow({false, 1}));
    PlatformCloseWindow();
    unsetenv("SDL_VIDEODRIVER");
}

TEST(SdlBackend, WindowShowsPages) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        GTEST_SKIP() << "no display (run under xvfb-run)";
    SelectBackend(BackendKind::Sdl);
    ASSERT_TRUE(PlatformOpenWindow({false, 1}));
    DrawPage(1);
    SetColour(MakeColour(63, 0, 0));
    FillRect(0, 0, 639, 479);
    ShowPage(1);
    PlatformEvent event;
    while (PlatformNextEvent(&event, false)) {
    }
    uint8_t keys[256];
    PlatformReadKeyboard(keys);
    int dx, dy, buttons;
    PlatformReadMouse(&dx, &dy, &buttons);
    EXPECT_EQ(buttons, 0);
    PlatformCloseWindow();
}

TEST(SdlBackend, TimerThreadCallsUntilStopped) {
    SelectBackend(BackendKind::Sdl);
    timerCalls = 0;
    auto start = std::chrono::steady_clock::now();
    PlatformStartTimer(CountCall, 60);
    while (timerCalls < 6 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto elapsed = std::chrono::steady_clock::now() - start;
    PlatformStopTimer();
    int atStop = timerCalls;
    ASSERT_GE(atStop, 6);
    // Six calls at 60 a second cannot come sooner than 100 ms.
    EXPECT_GE(elapsed, std::chrono::milliseconds(95));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(timerCalls, atStop) << "called after PlatformStopTimer";
}
