// Whole screens of real play, headless, compared pixel for pixel with the
// pictures checked in beside this file. A difference names its first pixel
// and leaves both pictures in the temporary folder to look at.
//
// To remake them on purpose (after a deliberate change of the drawing or of
// the art), run
//     DROIDMAZE_UPDATE_GOLDEN=1 <build>/test_golden
// and look at every rewritten tests/golden/*.png before committing it.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

bool ReadPng(const std::filesystem::path& path, Picture* picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    picture->rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// A 64 x 40 level of floor with cells set one by one.
struct LevelText {
    std::vector<std::string> rows = std::vector<std::string>(40, std::string(64, '0'));
    void Set(int column, int row, char ch) { rows[row][column] = ch; }
    void Run(int c1, int c2, int row, char ch) {
        for (int c = c1; c <= c2; ++c) Set(c, row, ch);
    }
    void Room(int c1, int r1, int c2, int r2) {
        Run(c1, c2, r1, '3');
        Run(c1, c2, r2, '4');
        for (int r = r1; r <= r2; ++r) {
            Set(c1, r, '2');
            Set(c2, r, '1');
        }
        Set(c1, r1, '7');
        Set(c2, r1, '6');
        Set(c1, r2, '8');
        Set(c2, r2, '9');
    }
    std::string Text() const {
        std::string text;
        for (const auto& row : rows) text += row + "\n";
        return text;
    }
};

// Every kind of wall, the transporter and three robots around the player.
std::string WallsLevel() {
    LevelText level;
    level.Room(18, 11, 36, 22);
    level.Set(22, 14, '5');
    level.Set(31, 20, '5');
    level.Set(28, 13, '7');
    level.Set(29, 13, '6');
    level.Set(28, 14, '8');
    level.Set(29, 14, '9');
    level.Run(21, 25, 17, '3');
    level.Run(30, 33, 16, '4');
    level.Set(25, 19, '1');
    level.Set(26, 19, '2');
    level.Set(31, 18, '!');
    level.Set(23, 15, 'b');
    level.Set(33, 19, 'b');
    level.Set(24, 20, 'b');
    level.Set(27, 17, 'a');
    return level.Text();
}

// A robot due east of the player, one more to the north-west.
std::string DuelLevel() {
    LevelText level;
    level.Room(18, 10, 38, 24);
    level.Set(27, 15, 'a');
    level.Set(22, 13, 'b');
    level.Set(32, 15, 'b');
    level.Run(31, 34, 12, '3');
    return level.Text();
}

// The transporter three cells east of the player.
std::string WarpLevel() {
    LevelText level;
    level.Room(18, 11, 38, 24);
    level.Set(27, 19, 'a');
    level.Set(30, 19, '!');
    level.Set(24, 16, 'b');
    level.Set(27, 14, '5');
    return level.Text();
}

struct Scene {
    const char* name;
    std::string (*level)();
    const char* keys;
    int frame;
};

// Frame 0 is drawn before the level-start pause; the pause takes the second
// script entry.
const Scene Scenes[] = {
    {"walls", WallsLevel, "1 -\n1 Up\n", 0},
    // The player turns east (45 degrees down to 0 in nine frames) and fires:
    // the shot strikes in frame 10 and shows as the white beam in frame 11;
    // the wreck burns through the frames after.
    {"beam", DuelLevel, "1 -\n1 P\n9 LCtrl+Right\n1 Space\n3 -\n", 11},
    {"wreck", DuelLevel, "1 -\n1 P\n9 LCtrl+Right\n1 Space\n8 -\n", 16},
    {"warp", WarpLevel, "1 -\n1 P\n20 Right\n30 -\n", 30},
};

class Golden : public ::testing::TestWithParam<Scene> {};

TEST_P(Golden, ScreenMatchesTheCheckedInPicture) {
    const Scene& scene = GetParam();
    const std::filesystem::path golden =
        std::filesystem::path(DROIDMAZE_SOURCE_DIR) / "tests" / "golden" / (std::string(scene.name) + ".png");
    scenario::TempFolder shots;
    const std::filesystem::path actual = shots.path / "actual.png";
    const scenario::Result result = scenario::Play(
        scene.level(), scene.keys, 0, {"--screenshot", std::to_string(scene.frame) + ":" + actual.string()});
    ASSERT_TRUE(std::filesystem::exists(actual)) << "no screenshot; exit code " << result.exitCode << "\n"
                                                 << result.output;

    if (std::getenv("DROIDMAZE_UPDATE_GOLDEN")) {
        std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
        std::printf("rewrote %s: look at it before committing\n", golden.c_str());
        return;
    }

    Picture want, got;
    ASSERT_TRUE(ReadPng(golden, &want)) << golden
                                        << " is missing or unreadable; make it with DROIDMAZE_UPDATE_GOLDEN=1";
    ASSERT_TRUE(ReadPng(actual, &got)) << "the game's screenshot is unreadable";
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    for (std::size_t i = 0; i < want.rgb.size(); i += 3) {
        if (want.rgb[i] == got.rgb[i] && want.rgb[i + 1] == got.rgb[i + 1] && want.rgb[i + 2] == got.rgb[i + 2])
            continue;
        const std::filesystem::path temp = std::filesystem::temp_directory_path();
        const std::filesystem::path keepWant = temp / (std::string("droidmaze-golden-") + scene.name + "-expected.png");
        const std::filesystem::path keepGot = temp / (std::string("droidmaze-golden-") + scene.name + "-actual.png");
        std::filesystem::copy_file(golden, keepWant, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(actual, keepGot, std::filesystem::copy_options::overwrite_existing);
        const int pixel = static_cast<int>(i / 3);
        FAIL() << scene.name << ": first difference at (" << pixel % want.width << ", " << pixel / want.width
               << "): expected rgb(" << int(want.rgb[i]) << ", " << int(want.rgb[i + 1]) << ", " << int(want.rgb[i + 2])
               << "), got rgb(" << int(got.rgb[i]) << ", " << int(got.rgb[i + 1]) << ", " << int(got.rgb[i + 2])
               << "); both pictures: " << keepWant << " " << keepGot;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Golden, ::testing::ValuesIn(Scenes),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
