// The sound layer: a sample table, voices, sound objects (play requests) and
// a mixer at 44100 Hz, 16-bit stereo. A backend with a sound device feeds
// it from the mixer; the headless backend mixes on the virtual clock into
// memory so that a test can listen to a game.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MixRate = 44100;

int SoundInit();
// Room for n samples.
int SoundCreateSampleTable(int n);
// Opens the output: device 0xFFFF (any), format code 0x0101, rate in Hz.
int SoundOpenOutput(int device, int format, int rate);
// Loads a WAV by game name ("sounds\\shot3.wav"). A name already in the table
// (compared lower-cased) returns the same entry. Failure: a negative code,
// which plays as silence and still remembers its name.
int SoundLoadSample(const char* name);
// The base name without ".wav" of a sample code (also of a failed load's
// negative code), e.g. "shot3"; "" when unknown.
const char* SoundSampleName(int sample);
int SoundOpenVoices(int n);
// A play request with the layer's defaults (volume 64). Returns its handle.
int SoundCreateObject();
bool SoundObjectPlaying(int object);
void SoundObjectAttach(int object, int sample);
void SoundObjectVolume(int object, int volume);  // 0..64
// Plays the attached sample once from its beginning.
void SoundObjectStart(int object);
void SoundUpdate();
// The timer thread's service routine, 60 times a second.
void SoundService();
// Stops and closes the voices and the output, frees every sample.
void SoundShutdown();

// Mixes frames stereo frames into out (interleaved left, right).
void SoundMix(int16_t* out, int frames);
// Headless: the virtual clock moved on by ms; mix that much into the dump.
void SoundAdvanceVirtualClock(uint32_t ms);
// Headless: keep everything the mixer produces, to be written by
// SoundWriteAudioDump as a 44.1 kHz 16-bit stereo WAV.
void SoundStartAudioDump();
bool SoundWriteAudioDump(const char* path);
