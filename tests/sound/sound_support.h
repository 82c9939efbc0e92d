// Helpers for the sound tests: WAV files built byte by byte, a data folder
// of them, and the headless sound layer set up as the game sets it up.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/wav.h"

namespace soundtest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

inline void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A chunk with its size written as given (which may lie) and its body.
inline void PutChunk(Bytes& b, const char* tag, uint32_t claimedSize, const Bytes& body, bool pad = true) {
    PutTag(b, tag);
    Put32(b, claimedSize);
    b.insert(b.end(), body.begin(), body.end());
    if (pad && (body.size() & 1)) b.push_back(0);
}

inline Bytes FormatBody(uint32_t formatTag, uint32_t channels, uint32_t rate, uint32_t bits) {
    Bytes f;
    Put16(f, formatTag);
    Put16(f, channels);
    Put32(f, rate);
    const uint32_t align = channels * (bits / 8);
    Put32(f, rate * align);
    Put16(f, align);
    Put16(f, bits);
    return f;
}

// RIFF + WAVE around the given chunks; the RIFF size is the true one.
inline Bytes Riff(const Bytes& chunks) {
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, static_cast<uint32_t>(4 + chunks.size()));
    PutTag(b, "WAVE");
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

inline Bytes Samples16(const std::vector<int16_t>& values) {
    Bytes d;
    for (int16_t v : values) Put16(d, static_cast<uint16_t>(v));
    return d;
}

// A plain 16-bit PCM WAV of interleaved values.
inline Bytes Wav16(const std::vector<int16_t>& values, uint32_t channels = 1, uint32_t rate = 44100) {
    Bytes chunks;
    PutChunk(chunks, "fmt ", 16, FormatBody(1, channels, rate, 16));
    const Bytes data = Samples16(values);
    PutChunk(chunks, "data", static_cast<uint32_t>(data.size()), data);
    return Riff(chunks);
}

// frames frames of one constant value, mono, 44.1 kHz.
inline Bytes ConstantWav(int16_t value, int frames) { return Wav16(std::vector<int16_t>(frames, value)); }

// A data folder in /tmp for the game's file reads, removed at the end.
struct DataFolderFixture {
    std::filesystem::path path;
    DataFolderFixture() {
        char pattern[] = "/tmp/droidmaze-sound-XXXXXX";
        path = mkdtemp(pattern);
        std::strncpy(DataFolder, path.c_str(), sizeof DataFolder - 1);
        UserFolder[0] = '\0';
    }
    ~DataFolderFixture() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // name relative to the data folder with '/' ("sounds/a.wav").
    void Write(const std::string& name, const Bytes& bytes) const {
        const std::filesystem::path file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
};

// The headless layer opened as LoadSounds opens it, with a table of
// tableSize samples, 32 voices, and an audio dump running from time 0.
inline void OpenHeadlessLayer(int tableSize) {
    SelectBackend(BackendKind::Headless);
    ASSERT_EQ(SoundInit(), 0);
    ASSERT_EQ(SoundCreateSampleTable(tableSize), 0);
    ASSERT_EQ(SoundOpenOutput(0xFFFF, 0x0101, 44100), 0);
    ASSERT_EQ(SoundOpenVoices(32), 0);
    SoundStartAudioDump();
}

// The audio dump written and read back as interleaved stereo samples.
inline std::vector<int16_t> ReadAudioDump(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "dump.wav";
    EXPECT_TRUE(SoundWriteAudioDump(file.c_str()));
    std::ifstream in(file, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavSound sound{};
    const char* reason = nullptr;
    std::vector<int16_t> out;
    if (bytes.size() == 44) return out;  // a dump of no length holds only its header
    EXPECT_TRUE(DecodeWav(bytes.data(), bytes.size(), &sound, &reason)) << reason;
    if (!sound.frames) return out;
    EXPECT_EQ(sound.channels, 2);
    out.assign(sound.frames, sound.frames + static_cast<std::size_t>(sound.frameCount) * 2);
    delete[] sound.frames;
    return out;
}

}  // namespace soundtest
