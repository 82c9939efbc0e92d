// The game's own sounds as the build made them: each one readable by the
// game, mono at 44.1 kHz, as long as it should be, loud enough to hear but
// with headroom, starting and ending without a click, and the same bytes on
// every generation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sound_support.h"
// The generator is a tool, not part of the game library: built in here.
#include "../../tools/assetgen/sounds.cpp"

using namespace soundtest;

namespace {

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct SoundSpec {
    const char* name;
    double shortest, longest;  // seconds
};

const SoundSpec GameSounds[] = {
    {"robot_step3", 0.08, 0.16}, {"new_shoe2", 0.08, 0.16}, {"shot3", 0.25, 0.45}, {"xplosion5", 0.8, 1.4},
    {"warpout5", 0.7, 1.3},      {"warpin2", 0.7, 1.3},     {"hitman5", 0.3, 0.9}, {"title4", 4.0, 6.0},
};

}  // namespace

TEST(GeneratedSounds, EverySoundIsPlayableAndShapedForItsUse) {
    for (const SoundSpec& spec : GameSounds) {
        SCOPED_TRACE(spec.name);
        const Bytes file =
            ReadBytes(std::filesystem::path(DROIDMAZE_DATA_DIR) / "sounds" / (std::string(spec.name) + ".wav"));
        ASSERT_GT(file.size(), 44u);
        // Mono, 44.1 kHz, 16 bits, so the reader keeps every sample as it is.
        EXPECT_EQ(file[22], 1);
        EXPECT_EQ(file[24] | (file[25] << 8) | (file[26] << 16), 44100);
        EXPECT_EQ(file[34], 16);
        WavSound sound{};
        const char* reason = nullptr;
        ASSERT_TRUE(DecodeWav(file.data(), file.size(), &sound, &reason)) << reason;
        const double seconds = static_cast<double>(sound.frameCount) / 44100;
        EXPECT_GE(seconds, spec.shortest);
        EXPECT_LE(seconds, spec.longest);
        int peak = 0;
        long long sum = 0;
        for (int i = 0; i < sound.frameCount; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(sound.frames[i])));
            sum += sound.frames[i];
        }
        // Audible, yet below the mixer's limiter knee (0.6 of full scale),
        // so that a sound on its own is played as it was made.
        EXPECT_GE(peak, 32768 / 3);
        EXPECT_LE(peak, 32768 * 3 / 5);
        // No offset to thump on start and stop.
        EXPECT_LE(std::llabs(sum / sound.frameCount), 300);
        // The first and last samples are near silence: no click.
        EXPECT_LE(std::abs(static_cast<int>(sound.frames[0])), 64);
        EXPECT_LE(std::abs(static_cast<int>(sound.frames[sound.frameCount - 1])), 64);
        delete[] sound.frames;
    }
}

TEST(GeneratedSounds, GenerationIsDeterministic) {
    char first[] = "/tmp/droidmaze-sounds-XXXXXX";
    char second[] = "/tmp/droidmaze-sounds-XXXXXX";
    ASSERT_NE(mkdtemp(first), nullptr);
    ASSERT_NE(mkdtemp(second), nullptr);
    ASSERT_TRUE(GenerateSounds(first));
    ASSERT_TRUE(GenerateSounds(second));
    for (const SoundSpec& spec : GameSounds) {
        const std::string file = std::string("sounds/") + spec.name + ".wav";
        EXPECT_EQ(ReadBytes(std::filesystem::path(first) / file), ReadBytes(std::filesystem::path(second) / file))
            << spec.name;
    }
    std::filesystem::remove_all(first);
    std::filesystem::remove_all(second);
}
