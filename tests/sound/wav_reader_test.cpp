// The WAV reader on one table of good and broken files: each good file with
// the frames it must give at 44.1 kHz, each broken one refused.
#include <gtest/gtest.h>

#include "sound_support.h"

using namespace soundtest;

namespace {

struct WavCase {
    const char* what;
    Bytes file;
    bool good;
    int32_t channels;               // good files: the channels kept
    std::vector<int16_t> expected;  // good files: every output sample, interleaved
};

Bytes Body(std::initializer_list<uint8_t> bytes) { return Bytes(bytes); }

void Refuse(std::vector<WavCase>& cases, const char* what, Bytes file) {
    WavCase c;
    c.what = what;
    c.file = std::move(file);
    c.good = false;
    c.channels = 0;
    cases.push_back(std::move(c));
}

Bytes PcmFile(uint32_t formatTag, uint32_t channels, uint32_t rate, uint32_t bits, const Bytes& data) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", 16, FormatBody(formatTag, channels, rate, bits));
    PutChunk(chunks, "data", static_cast<uint32_t>(data.size()), data);
    return Riff(chunks);
}

Bytes ExtensibleFormat(uint16_t subFormat) {
    Bytes f = FormatBody(0xFFFE, 1, 44100, 16);
    Put16(f, 22);  // extra bytes
    Put16(f, 16);  // valid bits
    Put32(f, 4);   // channel mask
    Put16(f, subFormat);
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    f.insert(f.end(), tail, tail + 14);
    return f;
}

std::vector<WavCase> Cases() {
    std::vector<WavCase> cases;
    cases.push_back({"16-bit mono", Wav16({0, 1000, -1000, 32767, -32768}), true, 1, {0, 1000, -1000, 32767, -32768}});
    cases.push_back({"16-bit stereo", Wav16({100, -100, 200, -200}, 2), true, 2, {100, -100, 200, -200}});
    // 8-bit samples are unsigned around 128.
    cases.push_back(
        {"8-bit mono", PcmFile(1, 1, 44100, 8, Body({128, 255, 0, 129})), true, 1, {0, 32512, -32768, 256}});
    cases.push_back(
        {"8-bit stereo", PcmFile(1, 2, 44100, 8, Body({0, 255, 128, 64})), true, 2, {-32768, 32512, 0, -16384}});
    // Half the rate: twice the frames, the new ones half way between; the
    // last frame has nothing after it and is held.
    cases.push_back(
        {"22050 Hz resampled", Wav16({0, 1000, 3000}, 1, 22050), true, 1, {0, 500, 1000, 2000, 3000, 3000}});
    cases.push_back({"11025 Hz stereo resampled",
                     Wav16({0, 400, 800, 0}, 2, 11025),
                     true,
                     2,
                     {0, 400, 200, 300, 400, 200, 600, 100, 800, 0, 800, 0, 800, 0, 800, 0}});
    {
        // An odd-sized chunk before the format is padded to an even length.
        Bytes chunks;
        PutChunk(chunks, "LIST", 3, Body({1, 2, 3}));
        PutChunk(chunks, "fmt ", 16, FormatBody(1, 1, 44100, 16));
        PutChunk(chunks, "data", 4, Samples16({7, 8}));
        cases.push_back({"odd chunk padded", Riff(chunks), true, 1, {7, 8}});
    }
    {
        // The pad byte of an odd last chunk may be missing at the very end.
        Bytes chunks;
        PutChunk(chunks, "fmt ", 16, FormatBody(1, 1, 44100, 8));
        PutChunk(chunks, "data", 3, Body({128, 129, 127}), false);
        cases.push_back({"odd last chunk without pad", Riff(chunks), true, 1, {0, 256, -256}});
    }
    {
        Bytes chunks;
        PutChunk(chunks, "data", 4, Samples16({5, 6}));
        PutChunk(chunks, "fmt ", 16, FormatBody(1, 1, 44100, 16));
        cases.push_back({"format after data", Riff(chunks), true, 1, {5, 6}});
    }
    {
        Bytes chunks;
        PutChunk(chunks, "fmt ", 40, ExtensibleFormat(1));
        PutChunk(chunks, "data", 4, Samples16({9, -9}));
        cases.push_back({"extensible PCM", Riff(chunks), true, 1, {9, -9}});
    }
    {
        // A partial last frame is dropped, not read past.
        Bytes chunks;
        PutChunk(chunks, "fmt ", 16, FormatBody(1, 2, 44100, 16));
        PutChunk(chunks, "data", 6, Samples16({1, 2, 3}));
        cases.push_back({"partial last frame", Riff(chunks), true, 2, {1, 2}});
    }

    Refuse(cases, "empty file", Bytes{});
    Refuse(cases, "RIFF header only", Riff(Bytes{}));
    Refuse(cases, "not RIFF", Body({'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}));
    {
        Bytes chunks;
        PutChunk(chunks, "data", 4, Samples16({1, 2}));
        Refuse(cases, "missing format", Riff(chunks));
    }
    {
        Bytes chunks;
        PutChunk(chunks, "fmt ", 16, FormatBody(1, 1, 44100, 16));
        Refuse(cases, "missing data", Riff(chunks));
    }
    {
        Bytes chunks;
        PutChunk(chunks, "fmt ", 16, FormatBody(1, 1, 44100, 16));
        PutChunk(chunks, "data", 0, Bytes{});
        Refuse(cases, "empty data", Riff(chunks));
    }
    {
        Bytes chunks;
        PutChunk(chunks, "fmt ", 16, FormatBody(1, 1, 44100, 16));
        PutChunk(chunks, "data", 400, Samples16({1, 2, 3, 4}));
        Refuse(cases, "data shorter than claimed", Riff(chunks));
    }
    {
        Bytes chunks;
        PutChunk(chunks, "fmt ", 16, FormatBody(1, 1, 44100, 16));
        PutChunk(chunks, "data", 0xFFFFFFFFu, Samples16({1, 2}));
        Refuse(cases, "huge data size", Riff(chunks));
    }
    {
        Bytes chunks;
        PutChunk(chunks, "LIST", 0xFFFFFFF0u, Body({1, 2}));
        PutChunk(chunks, "fmt ", 16, FormatBody(1, 1, 44100, 16));
        PutChunk(chunks, "data", 4, Samples16({1, 2}));
        Refuse(cases, "huge chunk before the format", Riff(chunks));
    }
    {
        Bytes chunks;
        PutChunk(chunks, "fmt ", 100, FormatBody(1, 1, 44100, 16));
        Refuse(cases, "format chunk size past the end", Riff(chunks));
    }
    {
        Bytes chunks;
        Bytes shortFormat = FormatBody(1, 1, 44100, 16);
        shortFormat.resize(14);
        PutChunk(chunks, "fmt ", 14, shortFormat);
        PutChunk(chunks, "data", 4, Samples16({1, 2}));
        Refuse(cases, "format chunk too short", Riff(chunks));
    }
    {
        const Bytes chunks = Body({'f', 'm', 't', ' '});  // a chunk header cut off after its tag
        Refuse(cases, "cut chunk header", Riff(chunks));
    }
    Refuse(cases, "float samples", PcmFile(3, 1, 44100, 32, Samples16({0, 0, 0, 0})));
    Refuse(cases, "ADPCM", PcmFile(2, 1, 44100, 4, Samples16({0, 0})));
    {
        Bytes chunks;
        PutChunk(chunks, "fmt ", 40, ExtensibleFormat(3));
        PutChunk(chunks, "data", 4, Samples16({9, -9}));
        Refuse(cases, "extensible float", Riff(chunks));
    }
    Refuse(cases, "0 channels", PcmFile(1, 0, 44100, 16, Samples16({1, 2})));
    Refuse(cases, "3 channels", PcmFile(1, 3, 44100, 16, Samples16({1, 2, 3})));
    Refuse(cases, "24-bit", PcmFile(1, 1, 44100, 24, Body({1, 2, 3, 4, 5, 6})));
    Refuse(cases, "rate 0", PcmFile(1, 1, 0, 16, Samples16({1, 2})));
    // An hour at 8 kHz would be many hours at 44.1 kHz: too long to keep.
    cases.push_back({"too long once resampled",
                     [] {
                         Bytes chunks;
                         PutChunk(chunks, "fmt ", 16, FormatBody(1, 1, 1000, 8));
                         PutChunk(chunks, "data", 1000 * 700, Bytes(1000 * 700, 128));
                         return Riff(chunks);
                     }(),
                     false,
                     0,
                     {}});
    return cases;
}

}  // namespace

TEST(WavReader, GoodFilesDecodeAndBrokenOnesAreRefused) {
    for (const WavCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        WavSound sound{};
        const char* reason = nullptr;
        const bool ok = DecodeWav(c.file.data(), c.file.size(), &sound, &reason);
        ASSERT_EQ(ok, c.good) << (reason ? reason : "");
        ASSERT_NE(reason, nullptr);
        if (!c.good) {
            EXPECT_EQ(sound.frames, nullptr);
            EXPECT_EQ(sound.frameCount, 0);
            EXPECT_STRNE(reason, "");
            continue;
        }
        EXPECT_EQ(sound.channels, c.channels);
        ASSERT_EQ(static_cast<std::size_t>(sound.frameCount) * sound.channels, c.expected.size());
        EXPECT_EQ(std::vector<int16_t>(sound.frames, sound.frames + c.expected.size()), c.expected);
        delete[] sound.frames;
    }
}

// Common rates come out at the length of the same time at 44.1 kHz.
TEST(WavReader, ResampledLengthKeepsTheDuration) {
    const struct {
        uint32_t rate;
        int frames;
        int expected;
    } rates[] = {
        {22050, 22050, 44100}, {11025, 1000, 4000}, {48000, 48000, 44100}, {8000, 800, 4410}, {44100, 123, 123}};
    for (const auto& r : rates) {
        SCOPED_TRACE(r.rate);
        const Bytes file = Wav16(std::vector<int16_t>(r.frames, 300), 1, r.rate);
        WavSound sound{};
        ASSERT_TRUE(DecodeWav(file.data(), file.size(), &sound, nullptr));
        EXPECT_EQ(sound.frameCount, r.expected);
        // A constant stays that constant through the interpolation.
        for (int i = 0; i < sound.frameCount; ++i) ASSERT_EQ(sound.frames[i], 300) << i;
        delete[] sound.frames;
    }
}

// Every cut-short copy of a good file is refused, and none is read past its end
// (the sanitizer build would stop at the first stray read).
TEST(WavReader, EveryTruncationIsRefused) {
    Bytes chunks;
    PutChunk(chunks, "LIST", 5, Body({1, 2, 3, 4, 5}));
    PutChunk(chunks, "fmt ", 16, FormatBody(1, 2, 22050, 16));
    PutChunk(chunks, "data", 16, Samples16({1, 2, 3, 4, 5, 6, 7, 8}));
    const Bytes file = Riff(chunks);
    for (std::size_t length = 0; length < file.size(); ++length) {
        SCOPED_TRACE(length);
        // A copy of exactly that length, so that a read past it is a read
        // past the allocation.
        std::vector<uint8_t> cut(file.begin(), file.begin() + length);
        WavSound sound{};
        EXPECT_FALSE(DecodeWav(cut.data(), cut.size(), &sound, nullptr));
        EXPECT_EQ(sound.frames, nullptr);
    }
    WavSound sound{};
    ASSERT_TRUE(DecodeWav(file.data(), file.size(), &sound, nullptr));
    EXPECT_EQ(sound.frameCount, 8);
    delete[] sound.frames;
}

// What the writer writes, the reader reads back unchanged, with the header
// of a 44.1 kHz 16-bit file.
TEST(WavWriter, WritesWhatTheReaderReads) {
    char pattern[] = "/tmp/droidmaze-wav-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::filesystem::path file = folder / "out.wav";
    const std::vector<int16_t> frames = {0, 1, -1, 32767, -32768, 1234, -4321, 5};
    ASSERT_TRUE(WriteWavFile(file.c_str(), frames.data(), 4, 2, 44100));
    std::ifstream in(file, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 16u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(bytes[22], 2);  // channels
    EXPECT_EQ(bytes[24] | (bytes[25] << 8) | (bytes[26] << 16), 44100);
    EXPECT_EQ(bytes[34], 16);  // bits
    WavSound sound{};
    ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), &sound, nullptr));
    EXPECT_EQ(std::vector<int16_t>(sound.frames, sound.frames + 8), frames);
    delete[] sound.frames;
    std::filesystem::remove_all(folder);
}
