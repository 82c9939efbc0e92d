// PLACEHOLDER: the sound helper replaces this file.
#include "assets/catalogue.h"
int SampleRobotStep;
int SampleRobotShot;
int SamplePlayerStep;
int SamplePlayerShot;
int SampleExplosion;
int SampleWarpOut;
int SampleWarpIn;
int SamplePlayerHit;
int SampleTitle;
int SoundSlots[32];
void LoadSounds() {}
