// The real SDL2 backend under a virtual X server: the same key script must
// show the same picture as the headless backend, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/png_read.h"
#include "support/scenario.h"

namespace {

bool HaveXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

std::string Quote(const std::string& text) { return "'" + text + "'"; }

TEST(Smoke, SdlWindowShowsWhatTheHeadlessRunShows) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    scenario::TempFolder folder;
    std::vector<std::string> rows(11, std::string(25, '0'));
    for (auto& row : rows) row.front() = row.back() = '5';
    rows.front() = rows.back() = std::string(25, '5');
    rows[5][4] = 'a';
    rows[3][14] = 'b';
    rows[8][20] = '!';
    scenario::WriteFile(scenario::UserLevel(folder, "earth00.dat"), scenario::MakeLevel(rows));
    const std::string keys = (folder.path / "keys.txt").string();
    scenario::WriteFile(keys, "1 -\n1 Right\n4 Right+Space\n2 Down\n1 -\n");
    const std::string sdlShot = (folder.path / "sdl.png").string();
    const std::string headlessShot = (folder.path / "headless.png").string();
    const std::string binary = DROIDMAZE_BINARY_DIR "/droidmaze";
    const std::string common = " --data " + Quote(DROIDMAZE_DATA_DIR) + " --no-title --play " + Quote(keys);
    const std::string env = "XDG_DATA_HOME=" + Quote((folder.path / "user").string()) + " SDL_AUDIODRIVER=dummy ";

    // The system libraries behind a real window (D-Bus, X11, GL) keep some
    // memory to the end; in a sanitizer build that is not the game's leak.
    const std::string sdl = env +
                            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" timeout 120 xvfb-run -a " +
                            Quote(binary) + " --windowed --scale 1" + common + " --screenshot 5:" + Quote(sdlShot) +
                            " > " + Quote((folder.path / "sdl.txt").string()) + " 2>&1";
    const int sdlStatus = std::system(sdl.c_str());
    ASSERT_TRUE(WIFEXITED(sdlStatus)) << sdl;
    ASSERT_EQ(WEXITSTATUS(sdlStatus), 0) << scenario::ReadFile(folder.path / "sdl.txt");

    const std::string headless =
        env + Quote(binary) + " --headless" + common + " --screenshot 5:" + Quote(headlessShot) + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(headless.c_str()), 0);

    pngread::Image a, b;
    ASSERT_TRUE(pngread::Read(sdlShot, a));
    ASSERT_TRUE(pngread::Read(headlessShot, b));
    ASSERT_EQ(a.width, 640);
    ASSERT_EQ(a.height, 480);
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.At(x, y) != b.At(x, y))
                FAIL() << "first different pixel at " << x << "," << y << ": sdl " << a.At(x, y) << " headless "
                       << b.At(x, y);
}

}  // namespace
