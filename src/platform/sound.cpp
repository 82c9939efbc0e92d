// The sound layer: sample table, voices, play requests and the mixer.
//
// Lifetimes: samples live from their load to SoundShutdown; voices and play
// requests from SoundOpenVoices / SoundCreateObject to SoundShutdown; the
// audio dump from SoundStartAudioDump to the end of the process.
//
// Threads: the game starts sounds on the main thread, the 60 Hz timer calls
// SoundService, and a backend's audio device pulls SoundMix from its own
// thread.
// MixLock guards every voice and request; sample data is never changed
// after its load, so the mixer may read it under the same lock.
#include "platform/sound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/wav.h"

namespace {

constexpr int MaxSampleEntries = 64;
constexpr int MaxVoices = 64;
constexpr int MaxObjects = 64;
constexpr int MaxFailedNames = 32;
constexpr int NameLength = 260;
constexpr int BaseLength = 64;
constexpr std::size_t MaxWavFileSize = 64u << 20;
// A failed load that could not even keep its name.
constexpr int NamelessFailure = -1000;
// Frames mixed at a time into the 32-bit accumulator.
constexpr int MixChunkFrames = 1024;
// About 3 ms: short enough not to be heard as sound, long enough not to click.
constexpr int32_t FadeFrames = 128;

struct SampleEntry {
    bool used;
    char name[NameLength];  // lower-cased game name
    char base[BaseLength];  // "shot3"
    int16_t* frames;
    int32_t frameCount;
    int32_t channels;
};

struct FailedName {
    char name[NameLength];
    char base[BaseLength];
};

// Pending: started but not yet made audible by SoundUpdate or the service.
// Finished: the mixer reached its end; the service frees it.
enum class VoiceState : uint8_t { Free, Pending, Playing, Finished };

struct VoiceRecord {
    VoiceState state;
    int sample;
    int32_t position;
    int volume;
    uint32_t serial;  // which start this voice is playing
    // A sound cut off by a new start on this voice fades out over
    // FadeFrames instead of stopping dead, which would click.
    int tailSample;
    int32_t tailPosition;
    int tailVolume;
    int32_t tailLeft;  // frames of the fade still to go; 0: none
};

struct ObjectRecord {
    bool attached;
    int sample;
    int volume;
    int voice;        // the voice of its last start, or -1
    uint32_t serial;  // that start's serial; a stolen voice no longer matches
};

std::mutex MixLock;

SampleEntry Samples[MaxSampleEntries];
int SampleTableSize;
FailedName FailedNames[MaxFailedNames];
int FailedCount;

VoiceRecord Voices[MaxVoices];
int VoiceCount;
uint32_t StartSerial;

ObjectRecord Objects[MaxObjects];
int ObjectCount;

bool OutputOpen;
AudioDevice Device;

// The headless clock's leftover thousandths of a frame, so that 1000 ms is
// exactly MixRate frames however the milliseconds arrive.
uint64_t ClockRemainder;
// With no device on a backend that runs in real time, voices still have to
// end on time: the service moves them on by the backend's wall clock.
bool WallClockStarted;
uint64_t WallClockLast;
uint64_t WallClockRemainder;

bool Dumping;
std::vector<int16_t> DumpFrames;

int32_t Accumulator[MixChunkFrames * 2];

// The limiter. A busy fight can start dozens of loud samples at once; their
// sum must never reach full scale, where it would clip hard. Below the knee
// the mix passes unchanged; above it the level is bent softly towards the
// ceiling, which it never reaches. The level that sets the gain jumps up at
// once with the loudest of the two sides and falls back over about 50 ms, so
// the gain moves smoothly instead of bending each wave on its own.
constexpr int32_t LimiterKnee = 19660;     // 0.6 of full scale
constexpr int32_t LimiterCeiling = 30800;  // 0.94 of full scale
constexpr int LimiterReleaseShift = 11;    // falls by 1/2048 a frame
int32_t LimiterLevel;

void LowerCopy(char* out, std::size_t outSize, const char* name) {
    std::size_t i = 0;
    for (; name[i] && i + 1 < outSize; ++i) {
        const char c = name[i];
        out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    out[i] = '\0';
}

// "sounds\\shot3.wav" -> "shot3"
void BaseName(char* out, std::size_t outSize, const char* lowered) {
    const char* start = lowered;
    for (const char* p = lowered; *p; ++p)
        if (*p == '\\' || *p == '/') start = p + 1;
    std::size_t length = std::strlen(start);
    if (length >= 4 && std::strcmp(start + length - 4, ".wav") == 0) length -= 4;
    if (length >= outSize) length = outSize - 1;
    std::memcpy(out, start, length);
    out[length] = '\0';
}

bool ValidObject(int object) { return object >= 0 && object < ObjectCount; }

const SampleEntry* PlayableSample(int sample) {
    if (sample < 0 || sample >= SampleTableSize) return nullptr;
    const SampleEntry& entry = Samples[sample];
    if (!entry.used || !entry.frames || entry.frameCount <= 0) return nullptr;
    return &entry;
}

bool VoiceLive(const VoiceRecord& voice) {
    return voice.state == VoiceState::Pending || voice.state == VoiceState::Playing;
}

bool ObjectOwnsLiveVoice(const ObjectRecord& object) {
    return object.voice >= 0 && object.voice < VoiceCount && Voices[object.voice].serial == object.serial &&
           VoiceLive(Voices[object.voice]);
}

// A voice for a new start: the request's own if it still plays (a restart),
// else a free one, else the one started longest ago.
int ChooseVoice(const ObjectRecord& object) {
    if (ObjectOwnsLiveVoice(object)) return object.voice;
    int oldest = 0;
    for (int v = 0; v < VoiceCount; ++v) {
        if (!VoiceLive(Voices[v])) return v;
        // Ages in starts since, right across a wrap of the counter.
        if (StartSerial - Voices[v].serial > StartSerial - Voices[oldest].serial) oldest = v;
    }
    return oldest;
}

// Adds count frames of entry from position at volume (64ths) into the
// accumulator. With fade above 0 the level falls from fade / FadeFrames of
// volume towards zero, a little every frame.
void AddFrames(const SampleEntry& entry, int32_t position, int32_t count, int32_t volume, int32_t fade) {
    const int16_t* frame = entry.frames + static_cast<std::size_t>(position) * entry.channels;
    const int right = entry.channels == 2 ? 1 : 0;
    if (fade > 0) {
        for (int32_t i = 0; i < count; ++i, frame += entry.channels) {
            Accumulator[2 * i] += frame[0] * volume * (fade - i) / FadeFrames;
            Accumulator[2 * i + 1] += frame[right] * volume * (fade - i) / FadeFrames;
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i, frame += entry.channels) {
        Accumulator[2 * i] += frame[0] * volume;
        Accumulator[2 * i + 1] += frame[right] * volume;
    }
}

int32_t FramesLeft(const SampleEntry& entry, int32_t position, int32_t frames) {
    const int32_t left = entry.frameCount - position;
    return left < frames ? left : frames;
}

// Mixes frames (at most MixChunkFrames) of every audible voice into out, or
// only moves the voices on when out is null (nobody listens).
void MixChunk(int16_t* out, int frames) {
    bool any = false;
    for (int v = 0; v < VoiceCount; ++v) any = any || Voices[v].state == VoiceState::Playing || Voices[v].tailLeft > 0;
    if (!any) {
        if (out) std::memset(out, 0, sizeof(int16_t) * 2 * frames);
        LimiterLevel = 0;
        return;
    }
    if (out) std::memset(Accumulator, 0, sizeof(int32_t) * 2 * frames);
    for (int v = 0; v < VoiceCount; ++v) {
        VoiceRecord& voice = Voices[v];
        if (voice.tailLeft > 0) {
            const SampleEntry& entry = Samples[voice.tailSample];
            const int32_t count =
                FramesLeft(entry, voice.tailPosition, frames < voice.tailLeft ? frames : voice.tailLeft);
            if (out) AddFrames(entry, voice.tailPosition, count, voice.tailVolume, voice.tailLeft);
            voice.tailPosition += count;
            voice.tailLeft = voice.tailPosition >= entry.frameCount ? 0 : voice.tailLeft - count;
        }
        if (voice.state != VoiceState::Playing) continue;
        const SampleEntry& entry = Samples[voice.sample];
        const int32_t count = FramesLeft(entry, voice.position, frames);
        if (out) AddFrames(entry, voice.position, count, voice.volume, 0);
        voice.position += count;
        if (voice.position >= entry.frameCount) voice.state = VoiceState::Finished;
    }
    if (!out) return;
    // Volumes are 64ths.
    for (int i = 0; i < frames; ++i) {
        const int32_t left = Accumulator[2 * i] / 64, right = Accumulator[2 * i + 1] / 64;
        const int32_t loudest = std::max(std::abs(left), std::abs(right));
        LimiterLevel -= LimiterLevel >> LimiterReleaseShift;
        if (loudest > LimiterLevel) LimiterLevel = loudest;
        if (LimiterLevel <= LimiterKnee) {
            out[2 * i] = static_cast<int16_t>(left);
            out[2 * i + 1] = static_cast<int16_t>(right);
            continue;
        }
        // Above the knee the level maps to knee + room * over / (over + room):
        // slope 1 at the knee, the ceiling approached but never met. Each
        // side is scaled by that mapped level over the level itself.
        const int64_t room = LimiterCeiling - LimiterKnee, over = LimiterLevel - LimiterKnee;
        const int64_t bent = LimiterKnee + room * over / (over + room);
        out[2 * i] = static_cast<int16_t>(left * bent / LimiterLevel);
        out[2 * i + 1] = static_cast<int16_t>(right * bent / LimiterLevel);
    }
}

// Ends what a voice plays, letting an audible sound fade out.
void CutVoice(VoiceRecord& voice) {
    if (voice.state == VoiceState::Playing) {
        voice.tailSample = voice.sample;
        voice.tailPosition = voice.position;
        voice.tailVolume = voice.volume;
        voice.tailLeft = FadeFrames;
    }
    voice.state = VoiceState::Free;
}

void MixFrames(int16_t* out, int64_t frames) {
    while (frames > 0) {
        const int n = frames > MixChunkFrames ? MixChunkFrames : static_cast<int>(frames);
        MixChunk(out, n);
        if (out) out += 2 * n;
        frames -= n;
    }
}

// Mixes frames into the dump when one is kept, else only moves voices on.
void AdvanceFrames(int64_t frames) {
    if (frames <= 0) return;
    if (!Dumping) {
        MixFrames(nullptr, frames);
        return;
    }
    const std::size_t at = DumpFrames.size();
    DumpFrames.resize(at + static_cast<std::size_t>(frames) * 2);
    MixFrames(DumpFrames.data() + at, frames);
}

// Closing waits for the device's callback, which takes MixLock: the layer
// forgets the device under the lock and closes it outside. Every end of the
// game passes the teardown's SoundShutdown, so the device's thread is stopped
// before the statics it mixes into go away.
void CloseDevice() {
    AudioDevice closing;
    {
        std::lock_guard<std::mutex> lock(MixLock);
        closing = Device;
        Device = 0;
    }
    if (closing != 0) PlatformCloseAudio(closing);
}

// The device is opened paused and only set going once the layer knows it
// (under MixLock: the timer's service reads Device), so its thread never
// pulls a mix from a half-opened layer.
AudioDevice OpenDevice() { return PlatformOpenAudio(SoundMix); }

int RecordFailure(const char* lowered) {
    for (int i = 0; i < FailedCount; ++i)
        if (std::strcmp(FailedNames[i].name, lowered) == 0) return -1 - i;
    if (FailedCount >= MaxFailedNames) return NamelessFailure;
    FailedName& failed = FailedNames[FailedCount];
    std::strcpy(failed.name, lowered);
    BaseName(failed.base, sizeof failed.base, lowered);
    return -1 - FailedCount++;
}

int LookUpSample(const char* lowered) {
    for (int i = 0; i < SampleTableSize; ++i)
        if (Samples[i].used && std::strcmp(Samples[i].name, lowered) == 0) return i;
    for (int i = 0; i < FailedCount; ++i)
        if (std::strcmp(FailedNames[i].name, lowered) == 0) return -1 - i;
    return NamelessFailure;
}

bool ReadSampleFile(const char* name, const char* lowered, WavSound* sound) {
    uint8_t* data = nullptr;
    std::size_t size = 0;
    // The catalogue spells its names in lower case; a differently spelt name
    // still finds the file on a case-sensitive disk.
    if (!ReadGameFile(name, &data, &size, MaxWavFileSize) && !ReadGameFile(lowered, &data, &size, MaxWavFileSize))
        return false;
    const bool ok = DecodeWav(data, size, sound, nullptr);
    delete[] data;
    return ok;
}

void FreeSamples() {
    for (int i = 0; i < MaxSampleEntries; ++i) {
        delete[] Samples[i].frames;
        Samples[i] = SampleEntry{};
    }
    SampleTableSize = 0;
    FailedCount = 0;
}

void ServiceWallClock() {
    uint64_t now = 0;
    if (!PlatformAudioWallClock(&now)) return;
    if (!WallClockStarted) {
        WallClockStarted = true;
        WallClockLast = now;
        return;
    }
    const int64_t micros = static_cast<int64_t>(now - WallClockLast);
    WallClockLast = now;
    if (micros <= 0) return;
    const uint64_t total = WallClockRemainder + static_cast<uint64_t>(micros) * MixRate;
    WallClockRemainder = total % 1000000;
    MixFrames(nullptr, static_cast<int64_t>(total / 1000000));
}

}  // namespace

int SoundInit() {
    std::lock_guard<std::mutex> lock(MixLock);
    VoiceCount = 0;
    ObjectCount = 0;
    StartSerial = 0;
    // ClockRemainder carries on: the virtual clock and an audio dump begun
    // before the library started keep their exact frame count.
    WallClockStarted = false;
    WallClockRemainder = 0;
    return 0;
}

int SoundCreateSampleTable(int n) {
    if (n < 1) return -1;
    std::lock_guard<std::mutex> lock(MixLock);
    FreeSamples();
    SampleTableSize = n > MaxSampleEntries ? MaxSampleEntries : n;
    return 0;
}

int SoundOpenOutput(int device, int format, int rate) {
    // Any device (0xFFFF) and the library's one format (0x0101: 16-bit
    // stereo); the mixer runs at MixRate only.
    (void)device;
    (void)format;
    if (rate != MixRate) return -1;
    {
        std::lock_guard<std::mutex> lock(MixLock);
        if (OutputOpen) return 0;
    }
    // Opening waits on the backend, which must not happen under MixLock: the
    // device thread takes the backend's lock and then ours. With no device
    // the game plays on in silence, and the service still lets sounds run
    // their length so that requests come free.
    const AudioDevice opened = OpenDevice();
    {
        std::lock_guard<std::mutex> lock(MixLock);
        OutputOpen = true;
        Device = opened;
    }
    if (opened != 0) PlatformResumeAudio(opened);
    return 0;
}

int SoundLoadSample(const char* name) {
    if (!name) return NamelessFailure;
    char lowered[NameLength];
    LowerCopy(lowered, sizeof lowered, name);
    {
        std::lock_guard<std::mutex> lock(MixLock);
        const int found = LookUpSample(lowered);
        if (found != NamelessFailure) return found;
    }
    WavSound sound{};
    const bool ok = ReadSampleFile(name, lowered, &sound);
    std::lock_guard<std::mutex> lock(MixLock);
    if (ok) {
        for (int i = 0; i < SampleTableSize; ++i) {
            SampleEntry& entry = Samples[i];
            if (entry.used) continue;
            entry.used = true;
            std::strcpy(entry.name, lowered);
            BaseName(entry.base, sizeof entry.base, lowered);
            entry.frames = sound.frames;
            entry.frameCount = sound.frameCount;
            entry.channels = sound.channels;
            return i;
        }
        delete[] sound.frames;  // the table is full
    }
    return RecordFailure(lowered);
}

const char* SoundSampleName(int sample) {
    std::lock_guard<std::mutex> lock(MixLock);
    if (sample >= 0 && sample < SampleTableSize && Samples[sample].used) return Samples[sample].base;
    if (sample < 0 && sample != NamelessFailure && -1 - sample < FailedCount) return FailedNames[-1 - sample].base;
    return "";
}

int SoundOpenVoices(int n) {
    if (n < 1) return -1;
    std::lock_guard<std::mutex> lock(MixLock);
    VoiceCount = n > MaxVoices ? MaxVoices : n;
    for (int v = 0; v < VoiceCount; ++v) Voices[v] = VoiceRecord{};
    return 0;
}

int SoundCreateObject() {
    std::lock_guard<std::mutex> lock(MixLock);
    if (ObjectCount >= MaxObjects) return -1;
    Objects[ObjectCount] = ObjectRecord{false, 0, 64, -1, 0};
    return ObjectCount++;
}

bool SoundObjectPlaying(int object) {
    std::lock_guard<std::mutex> lock(MixLock);
    return ValidObject(object) && ObjectOwnsLiveVoice(Objects[object]);
}

void SoundObjectAttach(int object, int sample) {
    std::lock_guard<std::mutex> lock(MixLock);
    if (!ValidObject(object)) return;
    Objects[object].attached = true;
    Objects[object].sample = sample;
}

void SoundObjectVolume(int object, int volume) {
    if (volume < 0) volume = 0;
    if (volume > 64) volume = 64;
    std::lock_guard<std::mutex> lock(MixLock);
    if (!ValidObject(object)) return;
    ObjectRecord& record = Objects[object];
    record.volume = volume;
    if (ObjectOwnsLiveVoice(record)) Voices[record.voice].volume = volume;
}

void SoundObjectStart(int object) {
    std::lock_guard<std::mutex> lock(MixLock);
    if (!ValidObject(object) || VoiceCount == 0) return;
    ObjectRecord& record = Objects[object];
    if (!record.attached) return;
    if (!PlayableSample(record.sample)) {
        // A sample that failed to load plays as silence of no length; what
        // this request played before is cut off by the new start.
        if (ObjectOwnsLiveVoice(record)) CutVoice(Voices[record.voice]);
        record.voice = -1;
        return;
    }
    const int v = ChooseVoice(record);
    VoiceRecord& voice = Voices[v];
    CutVoice(voice);
    voice.state = VoiceState::Pending;
    voice.sample = record.sample;
    voice.position = 0;
    voice.volume = record.volume;
    voice.serial = ++StartSerial;
    record.voice = v;
    record.serial = voice.serial;
}

void SoundUpdate() {
    std::lock_guard<std::mutex> lock(MixLock);
    for (int v = 0; v < VoiceCount; ++v)
        if (Voices[v].state == VoiceState::Pending) Voices[v].state = VoiceState::Playing;
}

void SoundService() {
    std::lock_guard<std::mutex> lock(MixLock);
    for (int v = 0; v < VoiceCount; ++v) {
        if (Voices[v].state == VoiceState::Pending) Voices[v].state = VoiceState::Playing;
        if (Voices[v].state == VoiceState::Finished) Voices[v].state = VoiceState::Free;
    }
    if (OutputOpen && Device == 0) ServiceWallClock();
}

void SoundShutdown() {
    CloseDevice();
    PlatformEndAudio();
    std::lock_guard<std::mutex> lock(MixLock);
    OutputOpen = false;
    for (int v = 0; v < MaxVoices; ++v) Voices[v] = VoiceRecord{};
    VoiceCount = 0;
    ObjectCount = 0;
    FreeSamples();
}

void SoundMix(int16_t* out, int frames) {
    if (!out || frames <= 0) return;
    std::lock_guard<std::mutex> lock(MixLock);
    MixFrames(out, frames);
    if (Dumping) DumpFrames.insert(DumpFrames.end(), out, out + 2 * static_cast<std::size_t>(frames));
}

void SoundAdvanceVirtualClock(uint32_t ms) {
    std::lock_guard<std::mutex> lock(MixLock);
    if (Device != 0) return;  // the device's own thread keeps the time
    const uint64_t total = ClockRemainder + static_cast<uint64_t>(ms) * MixRate;
    ClockRemainder = total % 1000;
    AdvanceFrames(static_cast<int64_t>(total / 1000));
}

void SoundStartAudioDump() {
    std::lock_guard<std::mutex> lock(MixLock);
    Dumping = true;
    DumpFrames.clear();
    DumpFrames.reserve(static_cast<std::size_t>(MixRate) * 2 * 60);
}

bool SoundWriteAudioDump(const char* path) {
    if (!path) return false;
    std::lock_guard<std::mutex> lock(MixLock);
    return WriteWavFile(path, DumpFrames.data(), DumpFrames.size() / 2, 2, MixRate);
}
