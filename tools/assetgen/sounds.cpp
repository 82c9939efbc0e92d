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

// A two-pole band-pass (constant peak gain) around a centre frequency.
struct BandPass {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(double centre, double q) {
        const double w = 2.0 * Pi * centre / Rate, alpha = std::sin(w) / (2.0 * q), a0 = 1.0 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0 * std::cos(w) / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double Step(double in) {
        const double out = b0 * in + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = out;
        return out;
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

// A robot's step, all metal: a short servo whine rising into the stomp,
// then a pitched clang of a steel foot (the inharmonic modes of a struck
// plate over a ringing fundamental near 330 Hz) and a hiss of hydraulics.
// Nothing like the player's soft scuff.
Wave RobotStep() {
    Wave wave(Frames(0.15));
    Noise noise(0x5EED0001);
    LowPass hissLow, hissHigh;
    Oscillator servo, clang1, clang2, clang3, clang4, thud;
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        const double t = Time(i);
        const double whine = t < 0.025 ? servo.Square(520 + 9000 * t) * (t / 0.025) * 0.35 : 0.0;
        const double hit = t < 0.022 ? 0.0 : 1.0;
        const double tc = t - 0.022;
        const double metal =
            hit * (0.9 * clang1.Sine(330) * Decay(tc, 0.045) + 0.55 * clang2.Sine(910) * Decay(tc, 0.03) +
                   0.4 * clang3.Sine(1783) * Decay(tc, 0.018) + 0.25 * clang4.Sine(2947) * Decay(tc, 0.01));
        const double low = hit * thud.Sine(95 + 60 * Decay(tc, 0.01)) * Decay(tc, 0.02);
        const double raw = noise.Next();
        const double hiss = (hissHigh.Step(raw, 7000) - hissLow.Step(raw, 2500)) * hit * Decay(tc, 0.03);
        wave[i] = whine + metal + 0.7 * low + 0.6 * hiss;
    }
    Finish(wave, 0.55, 0.001, 0.01);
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

// Laser zap: a bright tone diving from high to mid, ring-modulated so that
// it buzzes, with a fast attack and a short clean tail: high, thin and
// quick, where the hit is low, rough and long.
Wave Shot() {
    Wave wave(Frames(0.3));
    Oscillator tone, ring, sparkle;
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        const double t = Time(i);
        const double frequency = 700 + 3000 * Decay(t, 0.04);
        const double zap = tone.Square(frequency) * (0.65 + 0.35 * ring.Sine(frequency * 0.51));
        const double shine = sparkle.Sine(frequency * 2.0) * Decay(t, 0.03);
        const double envelope = (t < 0.002 ? t / 0.002 : 1.0) * Decay(t, 0.06);
        wave[i] = (0.8 * zap + 0.3 * shine) * envelope;
    }
    Finish(wave, 0.5, 0.001, 0.03);
    return wave;
}

// Explosion: a crack, then a roar of noise whose brightness falls away,
// a boom gliding from 180 down to 70 Hz and a rumble band around 80..200 Hz
// that carries the body on small speakers, and scattered crackles.
Wave Explosion() {
    Wave wave(Frames(1.1));
    Noise noise(0x5EED0003), sparks(0x5EED0004), deep(0x5EED0007);
    LowPass roar, roar2, crackle;
    BandPass bodyBand(125, 0.9), bodyBand2(125, 0.9);
    Oscillator boom, boom2;
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        const double t = Time(i);
        const double cutoff = 200 + 6000 * Decay(t, 0.06);
        const double rumble = roar2.Step(roar.Step(noise.Next(), cutoff), cutoff) * Decay(t, 0.2);
        const double glide = 70 + 110 * Decay(t, 0.12);
        const double low = (boom.Sine(glide) + 0.5 * boom2.Sine(glide * 1.5)) * Decay(t, 0.3);
        const double raw = deep.Next();
        const double band = bodyBand2.Step(bodyBand.Step(raw));
        const double body = band * Decay(t, 0.35);
        const double spark = sparks.Next();
        const double pop = crackle.Step(spark > 0.985 ? 1.0 : (spark < -0.985 ? -1.0 : 0.0), 2500) * Decay(t, 0.3);
        const double attack = t < 0.003 ? t / 0.003 : 1.0;
        const double crack = t < 0.02 ? noise.Next() * (1.0 - t / 0.02) : 0.0;
        wave[i] = attack * (1.0 * rumble + 1.0 * low + 10.0 * body + 1.4 * pop + 0.8 * crack);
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
        const double tone =
            0.5 * a.Sine(frequency) + 0.35 * b.Sine(frequency * 1.007) + 0.2 * c.Square(frequency * 2.0);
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

// The player hit: a low electric shock through the suit. A rough growl
// near 110 Hz shaking 18 times a second, dropping as the figure falls
// apart, with a burst of static: low, rough and long, where the shot is
// high, thin and quick.
Wave PlayerHit() {
    Wave wave(Frames(0.6));
    Noise noise(0x5EED0005);
    LowPass hiss, hissLow, growlTone;
    Oscillator buzz, buzz2, stutter;
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        const double t = Time(i);
        const double frequency = 60 + 90 * Decay(t, 0.25);
        const double raw = buzz.Square(frequency) + 0.7 * buzz2.Square(frequency * 1.06);
        const double growl = growlTone.Step(raw, 900);
        const double tremble = 0.35 + 0.65 * std::fabs(stutter.Sine(9));
        const double n = noise.Next();
        const double staticBurst =
            (hiss.Step(n, 5000) - hissLow.Step(n, 1200)) * (t < 0.12 ? 1.0 : Decay(t - 0.12, 0.04));
        const double envelope = (t < 0.003 ? t / 0.003 : 1.0) * Decay(t, 0.22);
        wave[i] = std::tanh(2.2 * (0.8 * growl * tremble + 0.9 * staticBurst)) * envelope;
    }
    Finish(wave, 0.55, 0.001, 0.05);
    return wave;
}

// The notes of the title tune, by MIDI number.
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

// Drums for the tune: a kick gliding down, a snare of noise over a short
// tone, a closed hat of bright noise; each added at a start frame.
void AddDrum(Wave& wave, int start, int kind, double gain, uint32_t seed) {
    Noise noise(seed);
    LowPass low, high;
    Oscillator tone;
    const int length = Frames(kind == 0 ? 0.18 : kind == 1 ? 0.14 : 0.04);
    for (int i = 0; i < length && start + i < static_cast<int>(wave.size()); ++i) {
        const double t = Time(i);
        double v = 0;
        if (kind == 0) {
            v = tone.Sine(48 + 110 * Decay(t, 0.025)) * Decay(t, 0.06);
        } else if (kind == 1) {
            const double n = noise.Next();
            v = 0.8 * (high.Step(n, 7000) - low.Step(n, 900)) * Decay(t, 0.05) + 0.5 * tone.Sine(190) * Decay(t, 0.03);
        } else {
            const double n = noise.Next();
            v = (n - low.Step(n, 6000)) * Decay(t, 0.008);
        }
        wave[start + i] += gain * v * std::fmin(1.0, t / 0.001);
    }
}

// The title tune: a driving minor-key theme at 160 beats a minute, six
// seconds for the letters to fall in. Bar one states the hook over A minor,
// bar two climbs over F, bar three turns through G to E and a drum fill,
// and the last bar lands on a held A minor chord with a crash.
Wave TitleTune() {
    const double eighth = 60.0 / 160 / 2;
    const std::vector<Note> lead = {
        {69, 1}, {72, 1}, {76, 1}, {81, 1}, {79, 1}, {76, 1}, {74, 1}, {76, 1},  // A minor: the hook
        {77, 1}, {76, 1}, {74, 1}, {72, 1}, {74, 1}, {76, 1}, {77, 1}, {79, 1},  // F: climbing
        {79, 1}, {77, 1}, {76, 1}, {74, 1}, {76, 2}, {71, 1}, {68, 1},           // G, then E
        {69, 6},                                                                 // home
    };
    const std::vector<Note> harmony = {{0, 24}, {64, 6}};  // a third and fifth under the last note
    const std::vector<Note> harmony2 = {{0, 24}, {60, 6}};
    const std::vector<Note> bass = {
        {45, 1}, {57, 1}, {45, 1}, {57, 1}, {45, 1}, {57, 1}, {45, 1}, {57, 1}, {41, 1},
        {53, 1}, {41, 1}, {53, 1}, {41, 1}, {53, 1}, {41, 1}, {53, 1}, {43, 1}, {55, 1},
        {43, 1}, {55, 1}, {40, 1}, {52, 1}, {40, 1}, {52, 1}, {33, 6},
    };
    int eighths = 0;
    for (const Note& note : lead) eighths += note.eighths;
    Wave wave(Frames(eighths * eighth) + Frames(0.3));
    AddVoice(wave, lead, eighth, 0.5, true);
    AddVoice(wave, harmony, eighth, 0.3, true);
    AddVoice(wave, harmony2, eighth, 0.25, true);
    AddVoice(wave, bass, eighth, 0.45, false);
    // Kick on the beats, snare on two and four, hats on every eighth, a
    // snare fill through the last beat of bar three, and a crash to land.
    for (int e = 0; e < 24; ++e) {
        const int at = Frames(e * eighth);
        if (e % 4 == 0) AddDrum(wave, at, 0, 0.9, 0x5EED0010 + e);
        if (e % 4 == 2 && e < 22) AddDrum(wave, at, 1, 0.5, 0x5EED0030 + e);
        AddDrum(wave, at, 2, e % 2 ? 0.15 : 0.25, 0x5EED0050 + e);
    }
    for (int k = 0; k < 4; ++k) AddDrum(wave, Frames((22 + k * 0.5) * eighth), 1, 0.35 + 0.1 * k, 0x5EED0070 + k);
    AddDrum(wave, Frames(24 * eighth), 0, 1.0, 0x5EED0080);
    {
        Noise noise(0x5EED0090);
        LowPass low;
        const int start = Frames(24 * eighth);
        for (int i = 0; start + i < static_cast<int>(wave.size()); ++i) {
            const double n = noise.Next();
            wave[start + i] += 0.3 * (n - low.Step(n, 3000)) * Decay(Time(i), 0.25);
        }
    }
    Finish(wave, 0.58, 0.002, 0.08);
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
        std::fprintf(stderr, "droidmaze-assets: cannot create %s: %s\n", folder.string().c_str(),
                     error.message().c_str());
        return false;
    }
    return WriteSound(folder, "robot_step3", RobotStep()) && WriteSound(folder, "shot3", Shot()) &&
           WriteSound(folder, "new_shoe2", PlayerStep()) && WriteSound(folder, "xplosion5", Explosion()) &&
           WriteSound(folder, "warpout5", WarpOut()) && WriteSound(folder, "warpin2", WarpIn()) &&
           WriteSound(folder, "hitman5", PlayerHit()) && WriteSound(folder, "title4", TitleTune());
}
