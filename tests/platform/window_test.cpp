// The window's own keys, under SDL's dummy video driver: F12 saves the shown
// page and neither it nor its key press reaches the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/backend_sdl.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "platform/png.h"
#include "support/png_read.h"

namespace {

// A window on the dummy driver and a fresh user folder, both gone afterwards.
class WindowTest : public ::testing::Test {
protected:
    std::string root;

    void SetUp() override {
        char pattern[] = "/tmp/droidmaze-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::snprintf(UserFolder, sizeof UserFolder, "%s/user/droidmaze", root.c_str());
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SelectBackend(BackendKind::Sdl);
        ASSERT_TRUE(PlatformOpenWindow({false, 1}));
    }
    void TearDown() override {
        PlatformCloseWindow();
        unsetenv("SDL_VIDEODRIVER");
        std::string command = "rm -rf '" + root + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    static void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // The key codes the shell is handed for the events waiting.
    static std::vector<int> KeyDownsWaiting() {
        std::vector<int> codes;
        PlatformEvent event;
        while (PlatformNextEvent(&event, false))
            if (event.type == PlatformEventType::KeyDown) codes.push_back(event.code);
        return codes;
    }
    // The game's key table were SDL to report exactly these keys held.
    static std::vector<int> KeysHeld(std::initializer_list<SDL_Scancode> held) {
        uint8_t state[SDL_NUM_SCANCODES] = {};
        for (SDL_Scancode s : held) state[s] = 1;
        uint8_t keys[256];
        KeysFromKeyboardState(state, SDL_NUM_SCANCODES, keys);
        std::vector<int> codes;
        for (int i = 0; i < 256; ++i)
            if (keys[i] != 0) codes.push_back(i);
        return codes;
    }
    std::vector<std::string> Screenshots() const {
        std::vector<std::string> names;
        if (DIR* d = opendir((std::string(UserFolder) + "/screenshots").c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static void ShowTestPage() {
        DrawPage(1);
        SetColour(MakeColour(10, 20, 30));
        FillRect(0, 0, 639, 479);
        SetColour(MakeColour(63, 0, 0));
        FillRect(100, 50, 199, 149);
        ShowPage(1);
    }
};

TEST_F(WindowTest, F12SavesTheShownPageAndPrintsWhere) {
    ShowTestPage();
    testing::internal::CaptureStdout();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F12);
    PushKey(SDL_KEYUP, SDL_SCANCODE_F12);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    EXPECT_EQ(KeyDownsWaiting(), std::vector<int>{0x39});
    const std::string printed = testing::internal::GetCapturedStdout();

    const std::vector<std::string> names = Screenshots();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(droidmaze-\d{4}-\d\d-\d\d-\d{6}\.png)"))) << names[0];
    const std::string path = std::string(UserFolder) + "/screenshots/" + names[0];
    EXPECT_EQ(printed, path + "\n");
    pngread::Image image;
    ASSERT_TRUE(pngread::Read(path, image));
    ASSERT_EQ(image.width, PageWidth);
    ASSERT_EQ(image.height, PageHeight);
    const uint16_t* page = PagePixels(0);
    for (int i = 0; i < PageWidth * PageHeight; ++i) ASSERT_EQ(image.pixels[i], page[i]) << i;
    EXPECT_EQ(image.At(150, 100), MakeColour(63, 0, 0));
    EXPECT_EQ(image.At(0, 0), MakeColour(10, 20, 30));
}

TEST_F(WindowTest, RepeatsOfF12SaveNothingMore) {
    ShowTestPage();
    testing::internal::CaptureStdout();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F12);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F12, KMOD_NONE, 1);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F12, KMOD_NONE, 1);
    EXPECT_TRUE(KeyDownsWaiting().empty());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Screenshots().size(), 1u);
}

TEST_F(WindowTest, F12NeverReachesTheKeyTable) {
    // Held with no press seen (the window took focus with it down), pressed,
    // repeating and released.
    EXPECT_EQ(KeysHeld({SDL_SCANCODE_F12}), std::vector<int>{});
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F12);
    EXPECT_EQ(KeysHeld({SDL_SCANCODE_F12, SDL_SCANCODE_LEFT}), std::vector<int>{0xCB});
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F12, KMOD_NONE, 1);
    EXPECT_EQ(KeysHeld({SDL_SCANCODE_F12}), std::vector<int>{});
    PushKey(SDL_KEYUP, SDL_SCANCODE_F12);
    EXPECT_EQ(KeysHeld({SDL_SCANCODE_F11}), std::vector<int>{0x57});
    testing::internal::CaptureStdout();
    KeyDownsWaiting();
    testing::internal::GetCapturedStdout();
}

TEST_F(WindowTest, AnUnwritableFolderIsReportedAndPlayGoesOn) {
    ShowTestPage();
    // The user folder's parent is a file: no folder can be made below it.
    std::ofstream(root + "/user") << "not a folder";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F12);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(KeyDownsWaiting(), std::vector<int>{0x1C});
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(errors.find("droidmaze: no screenshot: cannot create folder " + root + "/user/droidmaze"),
              std::string::npos)
        << errors;
}

}  // namespace

// Screenshots in one second: the second and third get a number.
TEST(CreateUserFile, TakenNamesGetTheNextNumber) {
    char pattern[] = "/tmp/droidmaze-create-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::snprintf(UserFolder, sizeof UserFolder, "%s/a/b", pattern);
    const std::string folder = std::string(pattern) + "/a/b/shots";
    const char* expected[] = {"/x.png", "/x-2.png", "/x-3.png"};
    for (const char* name : expected) {
        char path[8192], error[8192];
        std::FILE* file = CreateUserFile("shots", "x", "png", path, sizeof path, error, sizeof error);
        ASSERT_NE(file, nullptr) << error;
        EXPECT_EQ(std::string(path), folder + name);
        std::fputs(name, file);
        std::fclose(file);
    }
    // Nothing written over: each file holds its own name.
    for (const char* name : expected) {
        std::ifstream in(folder + name);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), name);
    }
    UserFolder[0] = 0;
    char path[64], error[256];
    EXPECT_EQ(CreateUserFile("shots", "x", "png", path, sizeof path, error, sizeof error), nullptr);
    EXPECT_NE(std::strstr(error, "no user folder"), nullptr);
    std::string command = std::string("rm -rf '") + pattern + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}
