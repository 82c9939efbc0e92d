// PLACEHOLDER: the sound helper replaces this file.
#include "platform/sound.h"
int SoundInit() { return 0; }
int SoundCreateSampleTable(int) { return 0; }
int SoundOpenOutput(int, int, int) { return 0; }
int SoundLoadSample(const char*) { return -1; }
const char* SoundSampleName(int) { return ""; }
int SoundOpenVoices(int) { return 0; }
int SoundCreateObject() { return 0; }
bool SoundObjectPlaying(int) { return false; }
void SoundObjectAttach(int, int) {}
void SoundObjectVolume(int, int) {}
void SoundObjectStart(int) {}
void SoundUpdate() {}
void SoundService() {}
void SoundShutdown() {}
void SoundMix(int16_t* out, int frames) { for (int i = 0; i < frames * 2; ++i) out[i] = 0; }
void SoundAdvanceVirtualClock(uint32_t) {}
void SoundStartAudioDump() {}
bool SoundWriteAudioDump(const char*) { return false; }
