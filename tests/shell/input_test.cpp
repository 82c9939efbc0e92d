// The key table and the mouse position.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "automation/automation.h"
#include "automation/keyscript.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "shell/input.h"
#include "shell/shell.h"

namespace {

TEST(Mouse, StartsInTheMiddleAndNeverLeavesTheScreen) {
    SelectBackend(BackendKind::Headless);
    ASSERT_EQ(CreateMouse(), 1);
    EXPECT_EQ(MouseState.x, 320);
    EXPECT_EQ(MouseState.y, 240);
    EXPECT_EQ(MouseState.buttons, 0);
    EXPECT_EQ(MouseState.xmin, 0);
    EXPECT_EQ(MouseState.ymin, 0);
    EXPECT_EQ(MouseState.xmax, 639);
    EXPECT_EQ(MouseState.ymax, 479);

    struct Case {
        int x, y, wantX, wantY;
    };
    const Case cases[] = {
        {-100, 1000, 0, 479}, {700, -1, 639, 0}, {639, 479, 639, 479}, {-32768, 32767, 0, 479}, {5, 7, 5, 7}};
    for (int active = 0; active <= 1; ++active) {
        // The expected positions do not depend on AppActive, so each case runs once with the game
        // inactive and once active.
        AppActive = active;  // clamped whether or not the mouse was read
        for (const Case& c : cases) {
            SetMousePosition(c.x, c.y);
            PollMouse(AppActive != 0);
            EXPECT_EQ(MouseState.x, c.wantX) << c.x << "," << c.y << " active " << active;
            EXPECT_EQ(MouseState.y, c.wantY) << c.x << "," << c.y << " active " << active;
        }
    }
}

TEST(Mouse, ClampRectangleIsInclusiveAndXComesFirst) {
    SelectBackend(BackendKind::Headless);
    ASSERT_EQ(CreateMouse(), 1);
    // Arguments go x min, y min, x max, y max: (5, 300) lands on the left and bottom edges, and
    // (100, 20) stays on the right and top edges, so both bounds are inclusive.
    SetMouseClamp(10, 20, 100, 200);
    SetMousePosition(5, 300);
    PollMouse(AppActive != 0);
    EXPECT_EQ(MouseState.x, 10);
    EXPECT_EQ(MouseState.y, 200);
    SetMousePosition(100, 20);
    PollMouse(AppActive != 0);
    EXPECT_EQ(MouseState.x, 100);
    EXPECT_EQ(MouseState.y, 20);
}

TEST(Keyboard, WithoutAKeyboardDeviceKeyStateStaysAsItWas) {
    SelectBackend(BackendKind::Headless);
    // 0x80 is the pressed mark in KeyState; with no keyboard created, polling leaves the table
    // untouched.
    KeyState[KeyUp] = 0x80;
    PollKeyboard();
    EXPECT_EQ(KeyState[KeyUp], 0x80);
}

TEST(Keyboard, TheFrameThatLostInputKeepsThePreviousKeys) {
    SelectBackend(BackendKind::Headless);
    ASSERT_EQ(CreateKeyboard(), 1);
    EXPECT_EQ(KeyboardAcquired, 1);
    KeyState[KeySpace] = 0x80;
    KeyboardAcquired = 0;  // another program took the device
    // The lost device is acquired again, but this frame keeps the previous keys; only the next
    // poll reads the empty headless keyboard.
    PollKeyboard();
    EXPECT_EQ(KeyState[KeySpace], 0x80);
    EXPECT_EQ(KeyboardAcquired, 1);
    PollKeyboard();  // read again: the headless keyboard holds nothing
    EXPECT_EQ(KeyState[KeySpace], 0);
}

TEST(Keyboard, AScriptFillsKeyStateOncePerPumpAndEndsTheGameWhenUsedUp) {
    SelectBackend(BackendKind::Headless);
    char path[] = "/tmp/droidmaze-keys-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Two frames with Up and Space down, then one frame with nothing pressed; a fourth pump finds
    // the script used up.
    const std::string text = "2 Up+Space\n1 -\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    ASSERT_TRUE(LoadKeyScript(path));
    // The file can go once loaded: the pumps below read the script held by LoadKeyScript.
    std::remove(path);
    ASSERT_EQ(CreateMainWindow(), 1);
    ASSERT_EQ(CreateKeyboard(), 1);

    for (int i = 0; i < 2; ++i) {
        PumpFrame();
        EXPECT_EQ(KeyState[KeyUp], 0x80);
        EXPECT_EQ(KeyState[KeySpace], 0x80);
        EXPECT_EQ(KeyState[KeyDown], 0);
    }
    // The third pump plays the "1 -" line, so all 256 entries read as released.
    PumpFrame();
    for (int code = 0; code < 256; ++code) EXPECT_EQ(KeyState[code], 0) << code;
    // Used up: the game ends normally, through its teardown.
    int exitCode = -1;
    // A used-up script throws ProgramEnd instead of returning, so the pump is wrapped to catch its
    // exit code.
    try {
        PumpFrame();
    } catch (const ProgramEnd& end) {
        exitCode = end.exitCode;
    }
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
