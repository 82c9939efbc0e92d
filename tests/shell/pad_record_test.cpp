// A pad's buttons are keys to the recorder: a recording made with a pad plays
// back the same keys without one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "automation/keyscript.h"
#include "platform/backend.h"
#include "shell/input.h"
#include "shell/shell.h"
#include "shell/window.h"
#include "support/virtual_pad.h"

namespace {

TEST(PadRecording, APadsKeysAreRecordedAndPlayBack) {
    char path[] = "/tmp/droidmaze-pad-keys-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SelectBackend(BackendKind::Sdl);
    ASSERT_EQ(CreateMainWindow(), 1);
    ASSERT_EQ(CreateKeyboard(), 1);
    ASSERT_TRUE(StartRecording(path));
    VirtualPad pad;
    ASSERT_NO_FATAL_FAILURE(pad.Plug());

    // Frames of play: the stick up and right, then firing, then Start.
    struct Step {
        int x, y;
        SDL_GameControllerButton button;
        int frames;
    } steps[] = {
        {0, 0, SDL_CONTROLLER_BUTTON_INVALID, 2},
        {20000, -20000, SDL_CONTROLLER_BUTTON_INVALID, 3},
        {20000, -20000, SDL_CONTROLLER_BUTTON_A, 1},
        {0, 0, SDL_CONTROLLER_BUTTON_START, 2},
    };
    std::vector<std::vector<uint8_t>> seen;
    for (const Step& s : steps) {
        pad.Stick(s.x, s.y);
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) pad.Press(SDL_GameControllerButton(b), b == s.button);
        for (int i = 0; i < s.frames; ++i) {
            PumpFrame();
            seen.emplace_back(KeyState, KeyState + 256);
        }
    }
    FinishRecording();
    pad.Unplug();
    DestroyMainWindow();
    unsetenv("SDL_VIDEODRIVER");

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "# droidmaze keys v1\n2 -\n3 Up+Right\n1 Space+Up+Right\n2 Esc\n");

    // Played back without the pad: the same key table, frame for frame.
    SelectBackend(BackendKind::Headless);
    ASSERT_TRUE(LoadKeyScript(path));
    std::remove(path);
    ASSERT_EQ(CreateMainWindow(), 1);
    for (std::size_t frame = 0; frame < seen.size(); ++frame) {
        PumpFrame();
        EXPECT_EQ(std::vector<uint8_t>(KeyState, KeyState + 256), seen[frame]) << "frame " << frame;
    }
}

}  // namespace
