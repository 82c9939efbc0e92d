// The WAV reader trusts nothing in the file: every chunk is walked with its
// size checked against what is left, and the sample data is only touched
// after the whole layout has been proven to fit.
#include "platform/wav.h"

#include <cstdio>
#include <cstring>

#include "platform/sound.h"

namespace {

// Reads a little-endian 16-bit value whatever the host's byte order: bytes 0x34, 0x12 give 0x1234.
// Read32 joins two such halves, the low half first.
uint32_t Read16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }

uint32_t Read32(const uint8_t* p) { return Read16(p) | (Read16(p + 2) << 16); }

// Writes the low byte first, the RIFF byte order. Write32 writes the low half first, so the header
// and samples come out the same on any machine.
void Write16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Write32(uint8_t* p, uint32_t v) {
    Write16(p, v);
    Write16(p + 2, v >> 16);
}

// Filled in by WalkChunks and ReadFormat. dataOffset and dataSize mark the body of the first data
// chunk, and WalkChunks has already checked that this body lies inside the buffer.
struct WavLayout {
    uint32_t formatTag;
    uint32_t channels;
    uint32_t rate;
    uint32_t bits;
    std::size_t dataOffset;
    std::size_t dataSize;
};

// Compared with bytes 26 to 39 of an extensible fmt chunk. These are the sub-format's bytes after
// the two that must read 1.
const uint8_t PcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The fmt chunk: plain PCM, or the extensible form whose sub-format is PCM.
bool ReadFormat(const uint8_t* chunk, std::size_t chunkSize, WavLayout* layout, const char** reason) {
    if (chunkSize < 16) {
        *reason = "format chunk too short";
        return false;
    }
    layout->formatTag = Read16(chunk);
    layout->channels = Read16(chunk + 2);
    layout->rate = Read32(chunk + 4);
    layout->bits = Read16(chunk + 14);
    // The extensible form needs 40 bytes, an extension size of at least 22 at offset 16, and a PCM
    // sub-format. It is then relabelled as tag 1, so the channel, bit and rate checks below serve
    // both forms.
    if (layout->formatTag == 0xFFFE) {
        if (chunkSize < 40 || Read16(chunk + 16) < 22 || Read16(chunk + 24) != 1 ||
            std::memcmp(chunk + 26, PcmGuidTail, sizeof PcmGuidTail) != 0) {
            *reason = "not PCM";
            return false;
        }
        layout->formatTag = 1;
    }
    if (layout->formatTag != 1) {
        *reason = "not PCM";
        return false;
    }
    if (layout->channels != 1 && layout->channels != 2) {
        *reason = "only mono and stereo are played";
        return false;
    }
    if (layout->bits != 8 && layout->bits != 16) {
        *reason = "only 8-bit and 16-bit samples are played";
        return false;
    }
    // The lower bound of 1000 Hz keeps DecodeWav's division by the rate meaningful. The upper
    // bound keeps the resampled length and each i * rate well inside 64 bits.
    if (layout->rate < 1000 || layout->rate > 192000) {
        *reason = "sample rate out of range";
        return false;
    }
    return true;
}

// Walks the chunks after the 12-byte RIFF header. Chunks are padded to an
// even length; a file that ends right after an odd-sized last chunk, without
// its pad byte, is still whole.
bool WalkChunks(const uint8_t* data, std::size_t size, WavLayout* layout, const char** reason) {
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    // at never passes size: it starts at 12, DecodeWav guarantees size >= 12, and it only moves on
    // when the padded chunk ends before size. So this subtraction cannot wrap.
    while (size - at >= 8) {
        const uint8_t* header = data + at;
        const std::size_t chunkSize = Read32(header + 4);
        const std::size_t bodyAt = at + 8;
        // The test is written as a subtraction so that a huge chunkSize cannot overflow bodyAt +
        // chunkSize. bodyAt <= size holds because at least 8 bytes remain.
        if (chunkSize > size - bodyAt) {
            *reason =
                std::memcmp(header, "data", 4) == 0 ? "data chunk shorter than its size" : "chunk runs past the end";
            return false;
        }
        // Only the first fmt and the first data chunk count; later ones, and unknown chunks, are
        // stepped over. fmt may come before or after data.
        if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
            if (!ReadFormat(data + bodyAt, chunkSize, layout, reason)) return false;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0 && !haveData) {
            layout->dataOffset = bodyAt;
            layout->dataSize = chunkSize;
            haveData = true;
        }
        const std::size_t padded = chunkSize + (chunkSize & 1);
        // A file of 99 bytes whose last chunk body starts at 90 and has size 9 passes the check
        // above (9 <= 9). Its padded size 10 then reaches the end, so the walk stops with the
        // chunk accepted.
        if (padded >= size - bodyAt) break;
        at = bodyAt + padded;
    }
    if (!haveFormat) {
        *reason = "no format chunk";
        return false;
    }
    if (!haveData) {
        *reason = "no data chunk";
        return false;
    }
    return true;
}

// 8-bit WAV samples are unsigned around 128, so 255 gives 32512 and 0 gives -32768. 16-bit samples
// are already signed.
int32_t SourceSample(const uint8_t* p, uint32_t bits) {
    if (bits == 8) return (static_cast<int32_t>(p[0]) - 128) * 256;
    return static_cast<int16_t>(Read16(p));
}

}  // namespace

bool DecodeWav(const uint8_t* data, std::size_t size, WavSound* out, const char** reason) {
    // A callback-free sink, so *reason can always be written even when the caller passes null.
    static const char* unused;
    if (!reason) reason = &unused;
    *out = WavSound{nullptr, 0, 0};
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        *reason = "not a RIFF WAVE file";
        return false;
    }
    WavLayout layout{};
    if (!WalkChunks(data, size, &layout, reason)) return false;

    // Between 1 and 4 bytes, never zero, given the checks in ReadFormat. The division below drops
    // a trailing partial frame.
    const std::size_t frameBytes = layout.channels * (layout.bits / 8);
    const int64_t sourceFrames = static_cast<int64_t>(layout.dataSize / frameBytes);
    if (sourceFrames == 0) {
        *reason = "no sound in the data chunk";
        return false;
    }
    // The length at MixRate: 1000 frames at 22050 Hz become 2000. A single frame at 48000 Hz
    // becomes 0, which is rejected next.
    const int64_t targetFrames = sourceFrames * MixRate / layout.rate;
    if (targetFrames <= 0) {
        *reason = "no sound in the data chunk";
        return false;
    }
    // Checked before the allocation, so a long or slow-rate file cannot ask for an unbounded
    // buffer.
    if (targetFrames > WavMaxFrames) {
        *reason = "sound too long";
        return false;
    }

    const int channels = static_cast<int>(layout.channels);
    int16_t* frames = new int16_t[static_cast<std::size_t>(targetFrames) * channels];
    const uint8_t* source = data + layout.dataOffset;
    const std::size_t sampleBytes = layout.bits / 8;
    for (int64_t i = 0; i < targetFrames; ++i) {
        // Position i / MixRate seconds in source frames, as a whole part and
        // a remainder over MixRate.
        const int64_t position = i * layout.rate;
        const int64_t index = position / MixRate;
        const int64_t fraction = position % MixRate;
        // index < sourceFrames because i < targetFrames means i * rate < sourceFrames * MixRate.
        // The next frame is clamped to the last one, so interpolation never reads past the data.
        const int64_t next = index + 1 < sourceFrames ? index + 1 : index;
        for (int c = 0; c < channels; ++c) {
            const int32_t a = SourceSample(source + index * frameBytes + c * sampleBytes, layout.bits);
            const int32_t b = SourceSample(source + next * frameBytes + c * sampleBytes, layout.bits);
            // Linear interpolation between neighbouring frames. At 22050 Hz, i = 1 gives index 0
            // and fraction 22050, half way from a to b. The result stays between a and b, so it
            // fits in int16.
            const int64_t value = a + (static_cast<int64_t>(b - a) * fraction) / MixRate;
            frames[i * channels + c] = static_cast<int16_t>(value);
        }
    }
    out->frames = frames;
    out->frameCount = static_cast<int32_t>(targetFrames);
    out->channels = channels;
    *reason = "";
    return true;
}

// The 44-byte PCM header with a 16-byte fmt chunk and 16-bit samples. The RIFF size is 36 plus the
// data size, and the byte rate is rate times blockAlign.
void MakeWavHeader(uint8_t header[44], uint32_t frameCount, int channels, int rate) {
    const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
    const uint32_t dataSize = frameCount * blockAlign;
    std::memcpy(header, "RIFF", 4);
    Write32(header + 4, 36 + dataSize);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    Write32(header + 16, 16);
    Write16(header + 20, 1);
    Write16(header + 22, static_cast<uint32_t>(channels));
    Write32(header + 24, static_cast<uint32_t>(rate));
    Write32(header + 28, static_cast<uint32_t>(rate) * blockAlign);
    Write16(header + 32, blockAlign);
    Write16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    Write32(header + 40, dataSize);
}

bool WriteWavFile(const char* path, const int16_t* frames, std::size_t frameCount, int channels, int rate) {
    // Keeps 44 plus the data size within 32 bits, so the sizes written into the header cannot
    // wrap.
    if (channels < 1 || channels > 2 || frameCount > (0xFFFFFFFFu - 44) / (2u * channels)) return false;
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    uint8_t header[44];
    MakeWavHeader(header, static_cast<uint32_t>(frameCount), channels, rate);
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    // Little-endian on disk whatever the machine.
    uint8_t buffer[4096];
    // Samples are converted 2048 at a time through the 4096-byte buffer.
    const std::size_t total = frameCount * channels;
    for (std::size_t i = 0; ok && i < total;) {
        std::size_t n = 0;
        for (; n < sizeof buffer / 2 && i < total; ++n, ++i) Write16(buffer + 2 * n, static_cast<uint16_t>(frames[i]));
        ok = std::fwrite(buffer, 2, n, file) == n;
    }
    // fclose can fail on flushing buffered data, so its result counts too. On any failure the
    // partial file is removed.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path);
    return ok;
}
