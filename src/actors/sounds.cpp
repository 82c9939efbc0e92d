// PLACEHOLDER: the sound helper replaces this file.
#include "actors/sounds.h"
void PlaySample(int, int) {}
int DistanceVolume() { return 64; }
void PlayRobotSounds() {}
void PlayPlayerSounds() {}
