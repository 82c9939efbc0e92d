// Game controllers as the game's keys: the mapping as a table, then SDL's
// virtual pads under the dummy video driver, plugged in and out during play.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/backend_sdl.h"
#include "support/dummy_window.h"
#include "support/virtual_pad.h"

namespace {

constexpr int Esc = 0x01, P = 0x19, Return = 0x1C, LCtrl = 0x1D, Space = 0x39;
constexpr int Up = 0xC8, Left = 0xCB, Right = 0xCD, Down = 0xD0;

std::vector<int> Held(const uint8_t keys[256]) {
    std::vector<int> codes;
    for (int i = 0; i < 256; ++i)
        if (keys[i] != 0) codes.push_back(i);
    return codes;
}

std::vector<int> PadKeys(std::initializer_list<SDL_GameControllerButton> held, int x = 0, int y = 0) {
    uint8_t buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
    for (SDL_GameControllerButton b : held) buttons[b] = 1;
    uint8_t keys[256] = {};
    AddPadKeys(buttons, SDL_CONTROLLER_BUTTON_MAX, x, y, keys);
    for (int i = 0; i < 256; ++i) EXPECT_TRUE(keys[i] == 0 || keys[i] == 0x80) << i;
    return Held(keys);
}

TEST(PadMapping, EachButtonIsItsKey) {
    struct Case {
        SDL_GameControllerButton button;
        std::vector<int> keys;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {Up}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Down}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Left}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Right}},
        {SDL_CONTROLLER_BUTTON_A, {Space}},
        {SDL_CONTROLLER_BUTTON_X, {LCtrl}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {LCtrl}},
        {SDL_CONTROLLER_BUTTON_START, {Esc}},
        {SDL_CONTROLLER_BUTTON_B, {Return}},
        {SDL_CONTROLLER_BUTTON_BACK, {P}},
        {SDL_CONTROLLER_BUTTON_Y, {}},
        {SDL_CONTROLLER_BUTTON_GUIDE, {}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {}},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, {}},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PadKeys({c.button}), c.keys) << c.button;
    // Several at once: the d-pad's diagonal while firing and turning.
    EXPECT_EQ(PadKeys({SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_A,
                       SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_LEFTSHOULDER}),
              (std::vector<int>{LCtrl, Space, Up, Left}));
    // Fewer buttons than the table knows: the missing ones read as up.
    uint8_t one[1] = {1};
    uint8_t keys[256] = {};
    AddPadKeys(one, 1, 0, 0, keys);
    EXPECT_EQ(Held(keys), std::vector<int>{Space});
}

TEST(PadMapping, TheLeftStickIsEightDirectionsOutsideADeadZone) {
    struct Case {
        int x, y;
        std::vector<int> keys;
    } cases[] = {
        {0, 0, {}},
        {8000, 0, {}},  // on the dead zone's edge
        {8001, 0, {Right}},
        {0, -8001, {Up}},
        {-32768, 0, {Left}},
        {0, 32767, {Down}},
        {5600, 5600, {}},  // 7920 from the middle
        {5700, -5700, {Up, Right}},
        {20000, 20000, {Right, Down}},
        {-20000, -20000, {Up, Left}},
        {-32768, 32767, {Left, Down}},
        {30000, 12000, {Right}},        // 21.8 degrees below right
        {30000, 13000, {Right, Down}},  // 23.4 degrees
        {-12000, -30000, {Up}},
        {-13000, -30000, {Up, Left}},
    };
    for (const Case& c : cases) EXPECT_EQ(PadKeys({}, c.x, c.y), c.keys) << c.x << "," << c.y;
    // The stick and the d-pad together.
    EXPECT_EQ(PadKeys({SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, -20000, 0), (std::vector<int>{Left, Right}));
}

class PadTest : public support::DummyWindowTest {
protected:
    // The keys the game reads this frame.
    static std::vector<int> Frame() {
        uint8_t keys[256];
        PlatformReadKeyboard(keys);
        return Held(keys);
    }
    // The key table with the keyboard holding these keys too.
    static std::vector<int> FrameWithKeyboard(std::initializer_list<SDL_Scancode> held) {
        SDL_PumpEvents();
        uint8_t state[SDL_NUM_SCANCODES] = {};
        for (SDL_Scancode s : held) state[s] = 1;
        uint8_t keys[256];
        GameKeysFrom(state, SDL_NUM_SCANCODES, keys);
        return Held(keys);
    }
};

TEST_F(PadTest, APadPluggedInDuringPlayDrivesTheKeys) {
    EXPECT_EQ(Frame(), std::vector<int>{});
    VirtualPad pad;
    ASSERT_NO_FATAL_FAILURE(pad.Plug());
    pad.Press(SDL_CONTROLLER_BUTTON_A, true);
    pad.Stick(-20000, 20000);
    EXPECT_EQ(Frame(), (std::vector<int>{Space, Left, Down}));
    pad.Press(SDL_CONTROLLER_BUTTON_A, false);
    pad.Press(SDL_CONTROLLER_BUTTON_START, true);
    pad.Stick(100, -3000);
    EXPECT_EQ(Frame(), std::vector<int>{Esc});
    // Unplugged with a button held: its key comes up.
    pad.Unplug();
    EXPECT_EQ(Frame(), std::vector<int>{});
}

TEST_F(PadTest, TwoPadsAndTheKeyboardHoldAKeyWhileAnyOfThemDoes) {
    VirtualPad first, second;
    ASSERT_NO_FATAL_FAILURE(first.Plug());
    ASSERT_NO_FATAL_FAILURE(second.Plug());
    first.Press(SDL_CONTROLLER_BUTTON_A, true);
    second.Press(SDL_CONTROLLER_BUTTON_A, true);
    second.Press(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_EQ(FrameWithKeyboard({SDL_SCANCODE_SPACE}), (std::vector<int>{P, Space}));
    // Each pad lets go in turn; the keyboard still holds Space.
    first.Press(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(FrameWithKeyboard({SDL_SCANCODE_SPACE}), (std::vector<int>{P, Space}));
    second.Press(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(FrameWithKeyboard({SDL_SCANCODE_SPACE}), (std::vector<int>{P, Space}));
    EXPECT_EQ(FrameWithKeyboard({}), std::vector<int>{P});
    // The second pad goes; the first one stays and still plays.
    second.Unplug();
    first.Press(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(FrameWithKeyboard({}), std::vector<int>{LCtrl});
    first.Unplug();
    EXPECT_EQ(FrameWithKeyboard({}), std::vector<int>{});
}

TEST(PadStart, APadPluggedInBeforeTheWindowOpensCounts) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
    VirtualPad pad;
    ASSERT_NO_FATAL_FAILURE(pad.Plug());
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pad.Press(SDL_CONTROLLER_BUTTON_B, true);
    SelectBackend(BackendKind::Sdl);
    ASSERT_TRUE(PlatformOpenWindow({false, 1}));
    uint8_t keys[256];
    PlatformReadKeyboard(keys);
    EXPECT_EQ(Held(keys), (std::vector<int>{Return, Right}));
    // A button press is a key press for the waits on any key.
    PlatformEvent event;
    std::vector<int> pressed;
    pad.Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    pad.Press(SDL_CONTROLLER_BUTTON_Y, true);
    SDL_PumpEvents();
    while (PlatformNextEvent(&event, false))
        if (event.type == PlatformEventType::KeyDown) pressed.push_back(event.code);
    EXPECT_EQ(pressed, std::vector<int>{LCtrl});
    pad.Unplug();
    PlatformCloseWindow();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
