// The window's own keys, under SDL's dummy video driver: F12 saves the shown
// page, Alt+Enter switches full screen, and neither key press reaches the
// game; the page is shown centred on black at any size, and not at all while
// the window is hidden; the icon file is read with every size checked.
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
#include "platform/bmp.h"
#include "platform/files.h"
#include "platform/kit.h"
#include "platform/png.h"
#include "support/dummy_window.h"
#include "support/png_read.h"

namespace {

// A window on the dummy driver and a fresh user folder, both gone afterwards.
class WindowTest : public support::DummyWindowTest {
protected:
    std::string root;

    void SetUp() override {
        char pattern[] = "/tmp/droidmaze-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::snprintf(UserFolder, sizeof UserFolder, "%s/user/droidmaze", root.c_str());
        DummyWindowTest::SetUp();
    }
    void TearDown() override {
        DummyWindowTest::TearDown();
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
        GameKeysFrom(state, SDL_NUM_SCANCODES, keys);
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

// The game's window: the only one the test has open.
SDL_Window* GameWindow() {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
}

// A pixel of the window as the window shows it, as 0xRRGGBB.
uint32_t WindowPixel(int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(GameWindow());
    if (surface == nullptr || x >= surface->w || y >= surface->h) return 0xDEADBEEF;
    uint32_t value = 0;
    const uint8_t* at = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    std::memcpy(&value, at + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    uint8_t r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return uint32_t(r) << 16 | g << 8 | b;
}

bool FullScreen() { return (SDL_GetWindowFlags(GameWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP; }

TEST_F(WindowTest, AltEnterSwitchesFullScreenAndBackWithThePageCentredOnBlack) {
    ShowTestPage();
    const uint32_t red = WindowPixel(150, 100);
    ASSERT_NE(red, 0u);
    ASSERT_FALSE(FullScreen());
    // Either Alt, Return or the keypad's Enter; the keys pressed meanwhile
    // still come through.
    struct Case {
        SDL_Scancode enter;
        Uint16 alt;
    } cases[] = {{SDL_SCANCODE_RETURN, KMOD_LALT}, {SDL_SCANCODE_RETURN, KMOD_RALT}, {SDL_SCANCODE_KP_ENTER, KMOD_LALT}};
    bool full = false;
    for (const Case& c : cases) {
        PushKey(SDL_KEYDOWN, c.enter, c.alt);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
        PushKey(SDL_KEYUP, c.enter, c.alt);
        EXPECT_EQ(KeyDownsWaiting(), std::vector<int>{0xC8}) << c.enter;
        full = !full;
        ASSERT_EQ(FullScreen(), full) << c.enter;
        ShowPage(1);
        int w = 0, h = 0;
        SDL_GetWindowSize(GameWindow(), &w, &h);
        if (!full) {
            // Back to the window's own size and scale.
            EXPECT_EQ(w, PageWidth);
            EXPECT_EQ(h, PageHeight);
            EXPECT_EQ(WindowPixel(150, 100), red);
            continue;
        }
        // The dummy display: the largest whole scale that fits, centred.
        ASSERT_GE(w, PageWidth);
        ASSERT_GE(h, PageHeight);
        const int scale = std::min(w / PageWidth, h / PageHeight);
        const int left = (w - PageWidth * scale) / 2, top = (h - PageHeight * scale) / 2;
        EXPECT_EQ(WindowPixel(left + 150 * scale, top + 100 * scale), red);
        EXPECT_EQ(WindowPixel(left + 200 * scale - 1, top + 150 * scale - 1), red);
        EXPECT_NE(WindowPixel(left + 200 * scale, top + 150 * scale), red);
        EXPECT_EQ(WindowPixel(0, 0), 0u);
        EXPECT_EQ(WindowPixel(w - 1, h - 1), 0u);
        if (left > 0) {
            EXPECT_EQ(WindowPixel(left - 1, top), 0u);
        }
        if (top > 0) {
            EXPECT_EQ(WindowPixel(left, top - 1), 0u);
        }
        EXPECT_NE(WindowPixel(left, top), 0u);
    }
}

TEST_F(WindowTest, AltEnterNeverReachesTheKeyTable) {
    // Return held with Alt: the press is the window's until Return comes up,
    // Alt let go first or not, repeats included; Alt itself is the game's.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_EQ(KeysHeld({SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN}), std::vector<int>{0x38});
    EXPECT_EQ(KeysHeld({SDL_SCANCODE_RETURN}), std::vector<int>{});
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_NONE, 1);
    EXPECT_EQ(KeysHeld({SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE}), std::vector<int>{0x39});
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
    // The next Return without Alt is the game's again.
    EXPECT_EQ(KeysHeld({SDL_SCANCODE_RETURN}), std::vector<int>{0x1C});
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(KeysHeld({SDL_SCANCODE_RETURN}), std::vector<int>{0x1C});
    // The shell saw no key down but the last Return, and one switch.
    EXPECT_EQ(KeyDownsWaiting(), std::vector<int>{0x1C});
    EXPECT_TRUE(FullScreen());
}

TEST_F(WindowTest, AHiddenWindowIsNotDrawn) {
    ShowTestPage();
    const uint32_t red = WindowPixel(150, 100);
    SDL_HideWindow(GameWindow());
    DrawPage(1);
    SetColour(MakeColour(0, 63, 0));
    FillRect(0, 0, 639, 479);
    ShowPage(1);
    EXPECT_EQ(WindowPixel(150, 100), red);
    SDL_ShowWindow(GameWindow());
    ShowPage(1);
    EXPECT_NE(WindowPixel(150, 100), red);
}

// The same page again is not sent again, until the window says its picture
// may be gone (uncovered, shown again, resized).
TEST_F(WindowTest, AnUnchangedPageIsSentAgainOnlyAfterAnExpose) {
    ShowTestPage();
    const uint32_t red = WindowPixel(150, 100);
    SDL_Surface* surface = SDL_GetWindowSurface(GameWindow());
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 255));  // the window lost its picture
    ShowPage(1);
    EXPECT_EQ(WindowPixel(150, 100), 0x0000FFu) << "the same page is not sent twice";
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(GameWindow());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    ShowPage(1);
    EXPECT_EQ(WindowPixel(150, 100), red);
}

// The icon the asset generator wrote, then the same file damaged in every
// field the reader trusts.
TEST(IconBmp, TheGeneratedIconReadsAndDamagedOnesDoNot) {
    std::ifstream in(DROIDMAZE_DATA_DIR "/icon/droidmaze.bmp", std::ios::binary);
    const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 54u);
    static uint32_t argb[MaxIconSide * MaxIconSide];
    int width = 0, height = 0;
    ASSERT_TRUE(ReadIconBmp(good.data(), good.size(), argb, &width, &height));
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 96);
    EXPECT_EQ(argb[0], 0u);                  // a rounded corner: clear
    EXPECT_EQ(argb[48 * 96 + 48] >> 24, 0xFFu);  // the middle: solid

    auto put = [](std::vector<uint8_t> bytes, std::size_t at, uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool reads;
    } cases[] = {
        {"whole", good, true},
        {"top-down rows", put(good, 22, uint32_t(-96), 4), true},
        {"empty", {}, false},
        {"headers only", std::vector<uint8_t>(good.begin(), good.begin() + 54), false},
        {"last row cut", std::vector<uint8_t>(good.begin(), good.end() - 1), false},
        {"not BM", put(good, 0, 'X', 1), false},
        {"8 bits", put(good, 28, 8, 2), false},
        {"32 bits", put(good, 28, 32, 2), false},
        {"run-length", put(good, 30, 1, 4), false},
        {"two planes", put(good, 26, 2, 2), false},
        {"no width", put(good, 18, 0, 4), false},
        {"too wide", put(good, 18, 257, 4), false},
        {"negative width", put(good, 18, uint32_t(-96), 4), false},
        {"tallest negative", put(good, 22, 0x80000000u, 4), false},
        {"too tall", put(good, 22, 100000, 4), false},
        {"pixels past the end", put(good, 10, 0xFFFFFFF0u, 4), false},
        {"pixels inside the header", put(good, 10, 20, 4), false},
        {"info header past the end", put(good, 14, 0xFFFFFFF0u, 4), false},
        {"small info header", put(good, 14, 12, 4), false},
    };
    for (const Case& c : cases) {
        width = height = -1;
        EXPECT_EQ(ReadIconBmp(c.bytes.data(), c.bytes.size(), argb, &width, &height), c.reads) << c.what;
        if (c.reads) {
            EXPECT_EQ(width * height, 96 * 96) << c.what;
        }
    }
    // Top-down rows: the first row read is the file's first.
    ASSERT_TRUE(ReadIconBmp(cases[1].bytes.data(), cases[1].bytes.size(), argb, &width, &height));
    EXPECT_EQ(argb[0], 0u);
}

// A damaged icon file: the window opens with the desktop's own icon.
TEST(IconBmp, ADamagedIconFileIsSkipped) {
    char pattern[] = "/tmp/droidmaze-icon-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    ASSERT_EQ(mkdir((root + "/icon").c_str(), 0755), 0);
    std::ofstream(root + "/icon/droidmaze.bmp") << "BM not a picture at all, but long enough to get past the headers";
    std::snprintf(DataFolder, sizeof DataFolder, "%s", root.c_str());
    UserFolder[0] = 0;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SelectBackend(BackendKind::Sdl);
    EXPECT_TRUE(PlatformOpenWindow({false, 1}));
    PlatformCloseWindow();
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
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
