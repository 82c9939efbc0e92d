// The sound layer through its own interface: the sample table, failed loads,
// play requests and the headless mixer heard through the audio dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "assets/catalogue.h"
#include "sound_support.h"

using namespace soundtest;

namespace {

struct LayerTest : ::testing::Test {
    DataFolderFixture data;
    void TearDown() override { SoundShutdown(); }
};

// Frame f's left and right samples of an interleaved dump.
int16_t Left(const std::vector<int16_t>& dump, int f) { return dump[2 * f]; }
int16_t Right(const std::vector<int16_t>& dump, int f) { return dump[2 * f + 1]; }

}  // namespace

TEST_F(LayerTest, NamesAreLookedUpLowerCasedAndFailuresKeepTheirName) {
    data.Write("sounds/shot3.wav", ConstantWav(100, 10));
    data.Write("sounds/step.wav", ConstantWav(200, 10));
    data.Write("sounds/broken.wav", Bytes{'R', 'I', 'F', 'F'});
    OpenHeadlessLayer(2);

    const int shot = SoundLoadSample("sounds\\shot3.wav");
    EXPECT_EQ(shot, 0);
    // The second load, however spelt, finds the first entry and reads nothing.
    data.Write("sounds/shot3.wav", Bytes{});
    EXPECT_EQ(SoundLoadSample("SOUNDS\\Shot3.WAV"), shot);
    EXPECT_EQ(SoundLoadSample("sounds\\shot3.wav"), shot);
    EXPECT_STREQ(SoundSampleName(shot), "shot3");

    const int missing = SoundLoadSample("sounds\\Missing.wav");
    const int broken = SoundLoadSample("sounds\\broken.wav");
    EXPECT_LT(missing, 0);
    EXPECT_LT(broken, 0);
    EXPECT_NE(missing, broken);
    EXPECT_STREQ(SoundSampleName(missing), "missing");
    EXPECT_STREQ(SoundSampleName(broken), "broken");
    EXPECT_EQ(SoundLoadSample("sounds\\missing.wav"), missing);

    // Failures take no room: the second entry is still free.
    const int step = SoundLoadSample("sounds\\step.wav");
    EXPECT_EQ(step, 1);
    // A full table refuses, and the refusal still has its name.
    data.Write("sounds/more.wav", ConstantWav(300, 10));
    const int full = SoundLoadSample("sounds\\more.wav");
    EXPECT_LT(full, 0);
    EXPECT_STREQ(SoundSampleName(full), "more");
    EXPECT_STREQ(SoundSampleName(5), "");
    EXPECT_STREQ(SoundSampleName(-999), "");
}

TEST_F(LayerTest, LoadSoundsFillsTheNineSlotsInOrderWithOneShot) {
    const char* files[] = {"robot_step3", "shot3",   "new_shoe2", "xplosion5",
                           "warpout5",    "warpin2", "hitman5",   "title4"};
    for (int i = 0; i < 8; ++i) data.Write(std::string("sounds/") + files[i] + ".wav", ConstantWav(100, 10 + i));
    SelectBackend(BackendKind::Headless);
    LoadSounds();
    // Each new file takes the next free entry, so the order shows.
    EXPECT_EQ(SampleRobotStep, 0);
    EXPECT_EQ(SampleRobotShot, 1);
    EXPECT_EQ(SamplePlayerStep, 2);
    EXPECT_EQ(SamplePlayerShot, 1);
    EXPECT_EQ(SampleExplosion, 3);
    EXPECT_EQ(SampleWarpOut, 4);
    EXPECT_EQ(SampleWarpIn, 5);
    EXPECT_EQ(SamplePlayerHit, 6);
    EXPECT_EQ(SampleTitle, 7);
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(SoundSampleName(i), files[i]);
    // 32 distinct requests, none busy, each at the default volume 64: a
    // start without a volume of its own plays at full level.
    for (int i = 0; i < 32; ++i) {
        EXPECT_GE(SoundSlots[i], 0);
        for (int j = 0; j < i; ++j) EXPECT_NE(SoundSlots[i], SoundSlots[j]);
        EXPECT_FALSE(SoundObjectPlaying(SoundSlots[i]));
    }
    SoundStartAudioDump();
    SoundObjectAttach(SoundSlots[0], SampleTitle);
    SoundObjectStart(SoundSlots[0]);
    SoundUpdate();
    SoundAdvanceVirtualClock(1);
    const std::vector<int16_t> dump = ReadAudioDump(data.path);
    ASSERT_EQ(dump.size(), 2u * 44);
    EXPECT_EQ(Left(dump, 0), 100);
}

TEST_F(LayerTest, MissingSoundsLoadAsSilence) {
    SelectBackend(BackendKind::Headless);
    LoadSounds();
    EXPECT_LT(SampleExplosion, 0);
    EXPECT_EQ(SampleRobotShot, SamplePlayerShot);
    EXPECT_STREQ(SoundSampleName(SampleExplosion), "xplosion5");
    EXPECT_STREQ(SoundSampleName(SamplePlayerShot), "shot3");
    SoundStartAudioDump();
    SoundObjectAttach(SoundSlots[0], SampleExplosion);
    SoundObjectStart(SoundSlots[0]);
    SoundUpdate();
    EXPECT_FALSE(SoundObjectPlaying(SoundSlots[0]));
    SoundAdvanceVirtualClock(50);
    for (int16_t v : ReadAudioDump(data.path)) ASSERT_EQ(v, 0);
}

// 1000 ms of the virtual clock is exactly 44100 frames, however it is cut.
TEST_F(LayerTest, VirtualClockMixesExactlyTheElapsedTime) {
    OpenHeadlessLayer(1);
    for (int i = 0; i < 1000; ++i) SoundAdvanceVirtualClock(1);
    EXPECT_EQ(ReadAudioDump(data.path).size(), 2u * 44100);
    SoundAdvanceVirtualClock(333);
    SoundAdvanceVirtualClock(333);
    SoundAdvanceVirtualClock(334);
    SoundAdvanceVirtualClock(7);
    // 2007 ms: 88508.7 frames, the fraction carried on.
    EXPECT_EQ(ReadAudioDump(data.path).size(), 2u * 88508);
    SoundAdvanceVirtualClock(3);
    EXPECT_EQ(ReadAudioDump(data.path).size(), 2u * 88641);
}

// A sample started at a known time appears in the dump at that frame, for
// its length, at its volume in 64ths; mono is heard on both sides.
TEST_F(LayerTest, StartedSampleIsHeardAtItsTimeAndLevel) {
    data.Write("sounds/tone.wav", ConstantWav(16000, 4410));
    data.Write("sounds/pair.wav", Wav16({10000, -6000, 10000, -6000}, 2));
    OpenHeadlessLayer(2);
    const int tone = SoundLoadSample("sounds\\tone.wav");
    const int pair = SoundLoadSample("sounds\\pair.wav");
    const int object = SoundCreateObject();
    const int other = SoundCreateObject();

    SoundAdvanceVirtualClock(250);  // 11025 frames of silence
    SoundObjectAttach(object, tone);
    SoundObjectVolume(object, 32);
    SoundObjectStart(object);
    SoundUpdate();
    EXPECT_TRUE(SoundObjectPlaying(object));
    SoundAdvanceVirtualClock(99);
    EXPECT_TRUE(SoundObjectPlaying(object));
    SoundAdvanceVirtualClock(1);  // 100 ms played: 4410 frames, the whole sample
    EXPECT_FALSE(SoundObjectPlaying(object));

    SoundObjectAttach(other, pair);
    SoundObjectVolume(other, 16);
    SoundObjectStart(other);
    SoundUpdate();
    SoundAdvanceVirtualClock(10);

    const std::vector<int16_t> dump = ReadAudioDump(data.path);
    ASSERT_EQ(dump.size(), 2u * (11025 + 4410 + 441));
    for (int f = 0; f < 11025; ++f) ASSERT_EQ(Left(dump, f), 0) << f;
    for (int f = 11025; f < 11025 + 4410; ++f) {
        ASSERT_EQ(Left(dump, f), 8000) << f;
        ASSERT_EQ(Right(dump, f), 8000) << f;
    }
    // The stereo sample at a quarter: two frames of it, then silence.
    const int at = 11025 + 4410;
    EXPECT_EQ(Left(dump, at), 2500);
    EXPECT_EQ(Right(dump, at), -1500);
    EXPECT_EQ(Left(dump, at + 1), 2500);
    EXPECT_EQ(Right(dump, at + 2), 0);
}

// A start is heard once the update (or the timer's service) has run, and a
// second start of a playing request begins its sample again.
TEST_F(LayerTest, UpdateMakesStartsAudibleAndRestartBeginsAgain) {
    std::vector<int16_t> ramp(1000);
    for (int i = 0; i < 1000; ++i) ramp[i] = static_cast<int16_t>(10 * i);
    data.Write("sounds/ramp.wav", Wav16(ramp));
    OpenHeadlessLayer(1);
    const int sample = SoundLoadSample("sounds\\ramp.wav");
    const int object = SoundCreateObject();
    SoundObjectAttach(object, sample);
    SoundObjectStart(object);
    EXPECT_TRUE(SoundObjectPlaying(object));
    int16_t out[2 * 300];
    SoundMix(out, 4);
    EXPECT_EQ(out[6], 0) << "not audible before the update";
    SoundService();
    SoundMix(out, 300);
    EXPECT_EQ(out[2 * 1], 10);
    EXPECT_EQ(out[2 * 299 + 1], 2990);
    // Started again at position 300: the new start from 0, plus the old
    // sound fading out over its first 128 frames.
    SoundObjectStart(object);
    SoundUpdate();
    SoundMix(out, 300);
    EXPECT_EQ(out[0], 3000);
    for (int f = 128; f < 300; ++f) ASSERT_EQ(out[2 * f], 10 * f) << f;
    for (int f = 1; f < 128; ++f) {
        ASSERT_GT(out[2 * f], 10 * f) << f;
        ASSERT_LE(out[2 * f], 10 * f + 10 * (300 + f)) << f;
    }
}

// Cutting a sound off, here by starting a sample that failed to load on
// the same request, fades it out in a few milliseconds instead of dropping
// it to zero at once, which would click.
TEST_F(LayerTest, CutOffSoundsFadeInsteadOfClicking) {
    data.Write("sounds/hum.wav", ConstantWav(12800, 4410));
    OpenHeadlessLayer(1);
    const int hum = SoundLoadSample("sounds\\hum.wav");
    const int missing = SoundLoadSample("sounds\\missing.wav");
    const int object = SoundCreateObject();
    SoundObjectAttach(object, hum);
    SoundObjectStart(object);
    SoundUpdate();
    int16_t out[2 * 200];
    SoundMix(out, 10);
    EXPECT_EQ(out[18], 12800);
    SoundObjectAttach(object, missing);
    SoundObjectStart(object);
    SoundUpdate();
    EXPECT_FALSE(SoundObjectPlaying(object));
    SoundMix(out, 200);
    EXPECT_EQ(out[0], 12800);
    for (int f = 1; f < 200; ++f) {
        ASSERT_LE(out[2 * f], out[2 * f - 2]) << f;
        // No step bigger than a level of 64ths in one frame.
        ASSERT_LE(out[2 * f - 2] - out[2 * f], 12800 / 64) << f;
    }
    EXPECT_EQ(out[2 * 128], 0);
}

// Thirty-two loud voices on one side of zero sum far past 16 bits: the
// limiter bends the mix below full scale, never wrapping it round, and more
// voices never come out quieter than fewer. A lone voice below the knee
// passes unchanged (see StartedSampleIsHeardAtItsTimeAndLevel).
TEST_F(LayerTest, ManyLoudVoicesAreLimitedBelowFullScale) {
    data.Write("sounds/up.wav", ConstantWav(30000, 441));
    data.Write("sounds/down.wav", ConstantWav(-30000, 441));
    data.Write("sounds/two.wav", ConstantWav(20000, 441));
    OpenHeadlessLayer(3);
    const int up = SoundLoadSample("sounds\\up.wav");
    const int down = SoundLoadSample("sounds\\down.wav");
    const int two = SoundLoadSample("sounds\\two.wav");
    int objects[32];
    for (int& o : objects) o = SoundCreateObject();
    const struct {
        int sample;
        int voices;
        int sign;
    } cases[] = {{up, 1, 1}, {two, 2, 1}, {up, 32, 1}, {down, 32, -1}};
    int louder = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.voices);
        SoundAdvanceVirtualClock(100);  // silence between the cases lets the limiter recover
        SoundStartAudioDump();
        for (int i = 0; i < c.voices; ++i) {
            SoundObjectAttach(objects[i], c.sample);
            SoundObjectStart(objects[i]);
        }
        SoundUpdate();
        SoundAdvanceVirtualClock(10);
        const std::vector<int16_t> dump = ReadAudioDump(data.path);
        ASSERT_EQ(dump.size(), 2u * 441);
        for (int16_t v : dump) {
            ASSERT_EQ(v, dump[0]) << "a steady sum keeps one level";
            ASSERT_GT(v * c.sign, 19000) << "still loud";
            ASSERT_LT(v * c.sign, 31500) << "short of full scale";
        }
        if (c.sign > 0) {
            EXPECT_GE(dump[0], louder);
            louder = dump[0];
        }
    }
}

// The worst a fight can do: every one of the game's sounds started at once,
// four times over on all 32 requests, in step, at full volume. The mix stays
// below full scale all the way through; yet each sound played alone comes
// out exactly as its file holds it, so the limiter only acts on a crowd.
TEST_F(LayerTest, EveryGameSoundAtOnceNeverReachesFullScale) {
    const char* files[] = {"robot_step3", "shot3",   "new_shoe2", "xplosion5",
                           "warpout5",    "warpin2", "hitman5",   "title4"};
    for (const char* file : files) {
        const std::filesystem::path from =
            std::filesystem::path(DROIDMAZE_DATA_DIR) / "sounds" / (std::string(file) + ".wav");
        std::ifstream in(from, std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 44u) << from;
        data.Write(std::string("sounds/") + file + ".wav", bytes);
    }
    OpenHeadlessLayer(8);
    int samples[8];
    for (int i = 0; i < 8; ++i) samples[i] = SoundLoadSample((std::string("sounds\\") + files[i] + ".wav").c_str());
    int objects[32];
    for (int& o : objects) o = SoundCreateObject();

    // Alone: bit for bit, on both sides.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(files[i]);
        SoundAdvanceVirtualClock(100);
        SoundStartAudioDump();
        SoundObjectAttach(objects[0], samples[i]);
        SoundObjectVolume(objects[0], 64);
        SoundObjectStart(objects[0]);
        SoundUpdate();
        SoundAdvanceVirtualClock(6000);
        const std::vector<int16_t> dump = ReadAudioDump(data.path);
        const std::filesystem::path file = data.path / "sounds" / (std::string(files[i]) + ".wav");
        std::ifstream in(file, std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WavSound sound{};
        const char* reason = nullptr;
        ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), &sound, &reason)) << reason;
        ASSERT_GE(dump.size(), 2u * sound.frameCount);
        int mismatches = 0;
        for (int f = 0; f < sound.frameCount; ++f)
            mismatches += (dump[2 * f] != sound.frames[f]) + (dump[2 * f + 1] != sound.frames[f]);
        delete[] sound.frames;
        EXPECT_EQ(mismatches, 0);
    }

    // All at once.
    SoundAdvanceVirtualClock(100);
    SoundStartAudioDump();
    for (int k = 0; k < 32; ++k) {
        SoundObjectAttach(objects[k], samples[k % 8]);
        SoundObjectVolume(objects[k], 64);
        SoundObjectStart(objects[k]);
    }
    SoundUpdate();
    SoundAdvanceVirtualClock(6000);
    const std::vector<int16_t> dump = ReadAudioDump(data.path);
    ASSERT_EQ(dump.size(), 2u * 6 * 44100);
    int peak = 0;
    for (int16_t v : dump) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 24000) << "the crowd is loud";
    EXPECT_LT(peak, 31500) << "but short of full scale";
}

// More starts than voices: the voice started longest ago is taken, and its
// request no longer counts as playing.
TEST_F(LayerTest, StartsBeyondTheVoicesTakeTheOldestVoice) {
    data.Write("sounds/long.wav", ConstantWav(100, 44100));
    OpenHeadlessLayer(1);
    const int sample = SoundLoadSample("sounds\\long.wav");
    int objects[33];
    for (int& o : objects) {
        o = SoundCreateObject();
        SoundObjectAttach(o, sample);
    }
    for (int i = 0; i < 32; ++i) SoundObjectStart(objects[i]);
    SoundUpdate();
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(SoundObjectPlaying(objects[i]));
    SoundObjectStart(objects[32]);
    SoundUpdate();
    EXPECT_TRUE(SoundObjectPlaying(objects[32]));
    EXPECT_FALSE(SoundObjectPlaying(objects[0]));
    for (int i = 1; i < 32; ++i) EXPECT_TRUE(SoundObjectPlaying(objects[i]));
}

TEST_F(LayerTest, ShutdownFreesEverythingAndCanBeFollowedByANewStart) {
    data.Write("sounds/a.wav", ConstantWav(100, 441));
    OpenHeadlessLayer(1);
    const int object = SoundCreateObject();
    SoundObjectAttach(object, SoundLoadSample("sounds\\a.wav"));
    SoundObjectStart(object);
    SoundUpdate();
    SoundShutdown();
    EXPECT_FALSE(SoundObjectPlaying(object));
    EXPECT_STREQ(SoundSampleName(0), "");
    // Calls after the end are harmless.
    SoundService();
    SoundObjectStart(object);
    SoundAdvanceVirtualClock(5);
    OpenHeadlessLayer(1);
    EXPECT_EQ(SoundLoadSample("sounds\\a.wav"), 0);
}
