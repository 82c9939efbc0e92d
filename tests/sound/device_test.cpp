// The SDL side of the sound layer: with an audio device the device's own
// thread pulls the mix, and without one the timer's service still lets
// sounds run their length, so that play requests come free.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <SDL.h>
#include <unistd.h>

#include "sound_support.h"

using namespace soundtest;

namespace {

// Starts a 50 ms sound with SDL chosen as the backend and waits, calling
// the 60 Hz service as the timer would, until it has played out. Returns
// the wall-clock milliseconds that took, or -1 after two seconds. heard
// counts the frames of the sound's level in what the layer mixed.
long PlayOutOnSdl(const DataFolderFixture& data, int* heard) {
    data.Write("sounds/blip.wav", ConstantWav(1000, 2205));
    SelectBackend(BackendKind::Sdl);
    EXPECT_EQ(SoundInit(), 0);
    EXPECT_EQ(SoundCreateSampleTable(1), 0);
    EXPECT_EQ(SoundOpenOutput(0xFFFF, 0x0101, 44100), 0);
    EXPECT_EQ(SoundOpenVoices(32), 0);
    const int object = SoundCreateObject();
    SoundObjectAttach(object, SoundLoadSample("sounds\\blip.wav"));
    SoundService();  // the timer's first call starts its clock
    SoundStartAudioDump();
    const auto start = std::chrono::steady_clock::now();
    SoundObjectStart(object);
    SoundUpdate();
    EXPECT_TRUE(SoundObjectPlaying(object));
    long elapsed = -1;
    while (true) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        SoundService();
        const long ms = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        if (!SoundObjectPlaying(object)) {
            elapsed = ms;
            break;
        }
        if (ms > 2000) break;
    }
    SoundShutdown();
    SelectBackend(BackendKind::Headless);
    *heard = 0;
    for (int16_t v : ReadAudioDump(data.path)) *heard += v == 1000;
    *heard /= 2;
    return elapsed;
}

}  // namespace

TEST(SoundDevice, DeviceThreadPlaysSoundsOut) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DataFolderFixture data;
    int heard = 0;
    const long ms = PlayOutOnSdl(data, &heard);
    EXPECT_GE(ms, 0) << "the sound never ended";
    // Every frame of it went through the device's mix.
    EXPECT_EQ(heard, 2205);
}

TEST(SoundDevice, WithoutADeviceTheServiceKeepsTime) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    DataFolderFixture data;
    int heard = -1;
    const long ms = PlayOutOnSdl(data, &heard);
    ASSERT_GE(ms, 0) << "the sound never ended";
    EXPECT_EQ(heard, 0) << "no device, nothing mixed";
    // 50 ms of sound, heard out by the wall clock: not at once.
    EXPECT_GE(ms, 40);
}

// The kit's timer thread is already servicing the sound layer when the game
// opens the output, and may still be when a caller shuts it down: opening and
// closing must not touch what the service reads without holding the layer's
// lock. (A thread sanitizer build sees the difference; here the layer must at
// least come through many such rounds whole.)
TEST(SoundDevice, OutputOpensAndClosesWhileTheServiceRuns) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DataFolderFixture data;
    data.Write("sounds/blip.wav", ConstantWav(1000, 441));
    SelectBackend(BackendKind::Sdl);
    std::atomic<bool> stop{false};
    std::thread timer([&] {
        while (!stop.load()) SoundService();
    });
    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(SoundInit(), 0);
        EXPECT_EQ(SoundCreateSampleTable(1), 0);
        EXPECT_EQ(SoundOpenOutput(0xFFFF, 0x0101, 44100), 0);
        EXPECT_EQ(SoundOpenVoices(4), 0);
        const int object = SoundCreateObject();
        SoundObjectAttach(object, SoundLoadSample("sounds\\blip.wav"));
        SoundObjectStart(object);
        SoundUpdate();
        EXPECT_TRUE(SoundObjectPlaying(object));
        SoundShutdown();
        EXPECT_FALSE(SoundObjectPlaying(object));
    }
    stop = true;
    timer.join();
    SelectBackend(BackendKind::Headless);
}

namespace {

bool AnyDevicePlays() {
    // SDL numbers opened devices from 2.
    for (SDL_AudioDeviceID id = 2; id < 16; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return true;
    return false;
}

}  // namespace

// Every end of the game, a closed window and a fatal error too, passes the
// teardown's SoundShutdown: the device is stopped by the time it returns,
// before the layer's buffers could go, even with a dump being kept and a
// sound playing.
TEST(SoundDevice, ShutdownStopsTheDeviceFirst) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DataFolderFixture data;
    data.Write("sounds/blip.wav", ConstantWav(1000, 44100));
    SelectBackend(BackendKind::Sdl);
    SoundInit();
    SoundCreateSampleTable(1);
    SoundOpenOutput(0xFFFF, 0x0101, 44100);
    SoundOpenVoices(4);
    const int object = SoundCreateObject();
    SoundObjectAttach(object, SoundLoadSample("sounds\\blip.wav"));
    SoundStartAudioDump();
    SoundObjectStart(object);
    SoundUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(AnyDevicePlays());
    SoundShutdown();
    EXPECT_FALSE(AnyDevicePlays());
    SelectBackend(BackendKind::Headless);
}
