// RIFF WAVE files: the reader behind the sample table and the writer of the
// audio dump and of the asset generator's sounds.
#pragma once
#include <cstddef>
#include <cstdint>

// A decoded sound at MixRate: frameCount frames of channels (1 or 2)
// interleaved signed 16-bit samples. frames is owned by the caller once
// DecodeWav succeeds (delete[]).
struct WavSound {
    int16_t* frames;
    int32_t frameCount;
    int32_t channels;
};

// The longest sound the reader accepts, in frames at MixRate (ten minutes).
constexpr int64_t WavMaxFrames = 44100LL * 600;

// Reads PCM 8-bit (unsigned) or 16-bit (signed little-endian), mono or
// stereo, at any rate from 1000 to 192000 Hz, and converts it to MixRate by
// linear interpolation. Every chunk size and offset is checked against size
// before it is read. On failure returns false, leaves out empty and points
// reason at a short static explanation.
bool DecodeWav(const uint8_t* data, std::size_t size, WavSound* out, const char** reason);

// The 44-byte header of a 16-bit PCM WAV holding frameCount frames.
void MakeWavHeader(uint8_t header[44], uint32_t frameCount, int channels, int rate);

// Writes 16-bit PCM frames to a real path (not a game name). False on any
// write error; a partial file is removed.
bool WriteWavFile(const char* path, const int16_t* frames, std::size_t frameCount, int channels, int rate);
