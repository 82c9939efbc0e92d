// The game's real window on SDL's dummy video driver: opened for each test,
// closed afterwards, so window and pad tests run without a display.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend.h"

namespace support {

class DummyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SelectBackend(BackendKind::Sdl);
        ASSERT_TRUE(PlatformOpenWindow({false, 1}));
    }
    void TearDown() override {
        PlatformCloseWindow();
        unsetenv("SDL_VIDEODRIVER");
    }
};

}  // namespace support
