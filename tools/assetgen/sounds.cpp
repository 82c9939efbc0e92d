// The game's sounds, synthesized from oscillators and fixed-seed noise:
// 44.1 kHz, 16-bit, mono. Each sound is built as floating-point samples in
// -1..1, shaped by an envelope, faded in and out over a few milliseconds so
// that it never starts or stops with a click, and scaled to its own peak.
#include "sounds.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/wav.h"

namespace {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

using Wave = std::vector<double>;

// xorshift32: the same noise on every machine and every build.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

int Frames(double seconds) { return static_cast<int>(seconds * Rate); }

double Time(int i) { return static_cast<double>(i) / Rate; }

// One-pole low-pass; cutoff in Hz may change from sample to sample.
struct LowPass {
    double value = 0;
    double Step(double in, double cutoff) {
        const double a = 1.0 - std::exp(-2.0 * Pi * cutoff / Rate);
        value += a * (in - value);
        return value;
    }
};

// A sine whose frequency may glide: the phase is accumulated.
struct Oscillator {
    double phase = 0;
    double Sine(double frequency) {
        const double out = std::sin(2.0 * Pi * phase);
        phase += frequency / Rate;
        phase -= std::floor(phase);
        return out;
    }
    // A square built from its odd harmonics fading out below 16 kHz: bright like a chip
    // tune, but nothing folds back from above the top of the band.
    double Square(double frequency) {
        double out = 0;
        for (int k = 1; k <= 9; k += 2) {
            // Harmonics fade out towards the limit rather than drop out with a click.
            const double keep = std::fmin(1.0, std::fmax(0.0, (16000 - k * frequency) / 3000));
            out += keep * std::sin(2.0 * Pi * k * phase) / k;
        }
        phase += frequency / Rate;
        phase -= std::floor(phase);
        return out * (4.0 / Pi) * 0.8;
    }
};

double Decay(double t, double halfLife) { return std::exp2(-t / halfLife); }

// Scales to the peak wanted, with short fades at both ends.
void Finish(Wave& wave, double peak, double fadeIn, double fadeOut) {
    const int in = Frames(fadeIn);
    const int out = Frames(fadeOut);
    const int n = static_cast<int>(wave.size());
    for (int i = 0; i < n && i < in; ++i) wave[i] *= static_cast<double>(i) / in;
    for (int i = 0; i < out && i < n; ++i) wave[n - 1 - i] *= static_cast<double>(i) / out;
    double highest = 0;
    for (double v : wave) highest = std::fmax(highest, std::fabs(v));
    if (highest <= 0) return;
    for (double& v : wave) v *= peak / highest;
}

// Heavy mechanical footstep: a low thud that drops in pitch, a metal clank
// of inharmonic partials and a burst of dull noise.
Wave RobotStep() {
    Wave wave(Frames(0.14));
    Noise noise(0x5EED0001);
    LowPass dull;
    Oscillator thud, clank1, clank2, clank3;
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        const double t = Time(i);
        const double body = thud.Sine(48 + 50 * Decay(t, 0.02)) * Decay(t, 0.035);
        const double metal = (0.5 * clank1.Sine(873) + 0.35 * clank2.Sine(1327) + 0.25 * clank3.Sine(2219)) * Decay(t, 0.012);
        const double grit = dull.Step(noise.Next(), 900) * Decay(t, 0.015);
        wave[i] = 1.0 * body + 0.45 * metal + 0.9 * grit;
    }
    Finish(wave, 0.56, 0.001, 0.01);
    return wave;
}

// Lighter boot step: a short scuff of filtered noise over a small knock.
Wave PlayerStep() {
    Wave wave(Frames(0.11));
    Noise noise(0x5EED0002);
    LowPass lowCut, highCut;
    Oscillator knock;
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        const double t = Time(i);
        const double raw = noise.Next();
        // Band of noise between about 300 Hz and 3 kHz.
        const double band = highCut.Step(raw, 3000) - lowCut.Step(raw, 300);
        const double scuff = band * (t < 0.004 ? t / 0.004 : Decay(t - 0.004, 0.014));
        const double heel = knock.Sine(140 + 60 * Decay(t, 0.01)) * Decay(t, 0.018);
        wave[i] = 1.2 * scuff + 0.6 * heel;
    }
    Finish(wave, 0.56, 0.001, 0.01);
    return wave;
}

// Laser zap: a bright tone diving from high to low, ring-modulated so that
// it buzzes, with a fast attack and a tail.
Wave Shot() {
    Wave wave(Frames(0.36));
    Oscillator tone, ring, sub;
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        const double t = Time(i);
        const double frequency = 260 + 2400 * Decay(t, 0.045);
        const double zap = tone.Square(frequency) * (0.6 + 0.4 * ring.Sine(frequency * 0.51));
        const double body = sub.Sine(frequency * 0.5);
        const double envelope = (t < 0.003 ? t / 0.003 : 1.0) * Decay(t, 0.08);
        wave[i] = (0.7 * zap + 0.3 * body) * envelope;
    }
    Finish(wave, 0.55, 0.001, 0.03);
    return wave;
}

// Explosion: a crack, then a roar of noise whose brightness falls away,
// a deep boom under it and scattered crackles.
Wave Explosion() {
    Wave wave(Frames(1.1));
    Noise noise(0x5EED0003), sparks(0x5EED0004);
    LowPass roar, roar2, crackle;
    Oscillator boom;
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        const double t = Time(i);
        const double cutoff = 150 + 5000 * Decay(t, 0.08);
        const double rumble = roar2.Step(roar.Step(noise.Next(), cutoff), cutoff) * Decay(t, 0.25);
        const double low = boom.Sine(38 + 40 * Decay(t, 0.06)) * Decay(t, 0.22);
        const double spark = sparks.Next();
        const double pop = crackle.Step(spark > 0.985 ? 1.0 : (spark < -0.985 ? -1.0 : 0.0), 2500) * Decay(t, 0.3);
        const double attack = t < 0.004 ? t / 0.004 : 1.0;
        wave[i] = attack * (1.6 * rumble + 0.8 * low + 1.5 * pop);
    }
    Finish(wave, 0.58, 0.0005, 0.1);
    return wave;
}

// Warp out: a rising, shimmering sweep, two detuned voices beating against
// each other, swelling and then fading as the player leaves.
Wave WarpOut() {
    Wave wave(Frames(1.0));
    Oscillator a, b, c, wobble;
    const double length = static_cast<double>(wave.size()) / Rate;
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        const double t = Time(i);
        const double rise = std::exp2(3.0 * t / length);  // three octaves up
        const double frequency = 180 * rise * (1.0 + 0.02 * wobble.Sine(9));
        const double tone = 0.5 * a.Sine(frequency) + 0.35 * b.Sine(frequency * 1.007) + 0.2 * c.Square(frequency * 2.0);
        const double envelope = std::fmin(1.0, t / 0.15) * std::fmin(1.0, (length - t) / 0.3);
        wave[i] = tone * envelope;
    }
    Finish(wave, 0.55, 0.002, 0.02);
    return wave;
}

// Warp in: the reverse journey, falling from high and settling on a calm
// low tone whose shimmer slows down.
Wave WarpIn() {
    Wave wave(Frames(1.0));
    Oscillator a, b, c, wobble;
    const double length = static_cast<double>(wave.size()) / Rate;
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        const double t = Time(i);
        const double frequency = 220 + 1400 * Decay(t, 0.12);
        const double shimmer = 1.0 + 0.03 * Decay(t, 0.3) * wobble.Sine(14 - 8 * t / length);
        const double f = frequency * shimmer;
        const double tone = 0.5 * a.Sine(f) + 0.35 * b.Sine(f * 1.005) + 0.15 * c.Square(f * 2.0) * Decay(t, 0.2);
        const double envelope = std::fmin(1.0, t / 0.03) * std::fmin(1.0, (length - t) / 0.4);
        wave[i] = tone * envelope;
    }
    Finish(wave, 0.55, 0.002, 0.02);
    return wave;
}

// The player hit: a harsh, stuttering buzz dropping in pitch, torn by
// noise, like a shock through the suit.
Wave PlayerHit() {
    Wave wave(Frames(0.6));
    Noise noise(0x5EED0005);
    LowPass hiss;
    Oscillator buzz, buzz2, stutter;
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        const double t = Time(i);
        const double frequency = 70 + 380 * Decay(t, 0.15);
        const double raw = buzz.Square(frequency) + 0.6 * buzz2.Square(frequency * 1.49);
        const double tremble = 0.55 + 0.45 * stutter.Sine(28);
        const double tear = hiss.Step(noise.Next(), 2500) * Decay(t, 0.05);
        const double envelope = (t < 0.002 ? t / 0.002 : 1.0) * Decay(t, 0.18);
        wave[i] = std::tanh(1.8 * (0.6 * raw * tremble + 1.4 * tear)) * envelope;
    }
    Finish(wave, 0.55, 0.001, 0.05);
    return wave;
}

// The title tune: three bars of a driving minor-key theme at 150 beats a
// minute, a chip-like lead over a plucked bass and a soft brush of noise on
// the beat, ending on a held tonic.
double NoteFrequency(int midi) { return 440.0 * std::exp2((midi - 69) / 12.0); }

struct Note {
    int midi;     // 0: rest
    int eighths;  // length in eighth notes
};

void AddVoice(Wave& wave, const std::vector<Note>& notes, double eighth, double gain, bool lead) {
    int start = 0;
    for (const Note& note : notes) {
        const int length = Frames(note.eighths * eighth);
        if (note.midi > 0) {
            Oscillator tone, detune, vibrato;
            const double f = NoteFrequency(note.midi);
            const double held = static_cast<double>(length) / Rate;
            for (int i = 0; i < length && start + i < static_cast<int>(wave.size()); ++i) {
                const double t = Time(i);
                const double release = std::fmin(1.0, (held - t) / 0.03);
                double sample;
                if (lead) {
                    const double wobble = 1.0 + 0.004 * vibrato.Sine(6) * std::fmin(1.0, t / 0.2);
                    sample = 0.6 * tone.Square(f * wobble) + 0.4 * detune.Sine(f * 2.0 * wobble);
                    sample *= std::fmin(1.0, t / 0.01) * (0.55 + 0.45 * Decay(t, 0.15)) * release;
                } else {
                    sample = 0.8 * tone.Sine(f) + 0.3 * detune.Square(f);
                    sample *= std::fmin(1.0, t / 0.005) * Decay(t, 0.25) * release;
                }
                wave[start + i] += gain * sample;
            }
        }
        start += length;
    }
}

Wave TitleTune() {
    const double eighth = 60.0 / 150 / 2;
    // MIDI notes: A2 45, E3 52, A4 69, C5 72, E5 76, A5 81.
    const std::vector<Note> lead = {
        {69, 1}, {72, 1}, {76, 2}, {74, 1}, {72, 1}, {71, 1}, {72, 1},  // over A minor
        {72, 1}, {74, 1}, {77, 2}, {79, 1}, {77, 1}, {76, 1}, {74, 1},  // over F, then G
        {76, 1}, {74, 1}, {71, 1}, {68, 1}, {69, 4},                    // over E, home to A
    };
    const std::vector<Note> bass = {
        {45, 2}, {45, 2}, {45, 2}, {52, 2},
        {41, 2}, {41, 2}, {43, 2}, {43, 2},
        {40, 2}, {40, 2}, {45, 4},
    };
    int eighths = 0;
    for (const Note& note : lead) eighths += note.eighths;
    Wave wave(Frames(eighths * eighth) + Frames(0.05));
    AddVoice(wave, lead, eighth, 0.55, true);
    AddVoice(wave, bass, eighth, 0.45, false);
    Noise noise(0x5EED0006);
    LowPass brush;
    const int beats = (eighths - 4) / 2;
    for (int beat = 0; beat < beats; ++beat) {
        const int start = Frames(beat * 2 * eighth);
        for (int i = 0; i < Frames(0.08) && start + i < static_cast<int>(wave.size()); ++i)
            wave[start + i] += 0.25 * brush.Step(noise.Next(), 6000) * Decay(Time(i), 0.015);
    }
    Finish(wave, 0.58, 0.002, 0.03);
    return wave;
}

bool WriteSound(const std::filesystem::path& folder, const char* name, const Wave& wave) {
    std::vector<int16_t> frames(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double v = std::fmax(-1.0, std::fmin(1.0, wave[i]));
        frames[i] = static_cast<int16_t>(std::lround(v * 32767.0));
    }
    const std::string path = (folder / (std::string(name) + ".wav")).string();
    if (!WriteWavFile(path.c_str(), frames.data(), frames.size(), 1, Rate)) {
        std::fprintf(stderr, "droidmaze-assets: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool GenerateSounds(const char* outFolder) {
    const std::filesystem::path folder = std::filesystem::path(outFolder) / "sounds";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "droidmaze-assets: cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
        return false;
    }
    return WriteSound(folder, "robot_step3", RobotStep()) && WriteSound(folder, "shot3", Shot()) &&
           WriteSound(folder, "new_shoe2", PlayerStep()) && WriteSound(folder, "xplosion5", Explosion()) &&
           WriteSound(folder, "warpout5", WarpOut()) && WriteSound(folder, "warpin2", WarpIn()) &&
           WriteSound(folder, "hitman5", PlayerHit()) && WriteSound(folder, "title4", TitleTune());
}
