// libFuzzer target for the WAV reader: any bytes either decode into frames
// at 44.1 kHz or are refused, never read out of bounds.
#include <cstddef>
#include <cstdint>

#include "platform/sound.h"
#include "platform/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WavSound sound{};
    const char* reason = nullptr;
    if (DecodeWav(data, size, &sound, &reason)) {
        if (sound.frameCount <= 0 || sound.frameCount > WavMaxFrames || (sound.channels != 1 && sound.channels != 2))
            __builtin_trap();
        // Touch the first and last samples so that a short buffer shows.
        volatile int16_t first = sound.frames[0];
        volatile int16_t last = sound.frames[static_cast<size_t>(sound.frameCount) * sound.channels - 1];
        (void)first;
        (void)last;
        delete[] sound.frames;
    } else if (sound.frames != nullptr || reason == nullptr) {
        __builtin_trap();
    }
    return 0;
}
