// Sound events of the actors.
#pragma once

// Starts a sample on the first idle of SoundSlots 0..30, else on 31.
void PlaySample(int sample, int volume);
// 1000 / Manhattan distance from the current robot to the player, 1..64.
int DistanceVolume();
void PlayRobotSounds();
void PlayPlayerSounds();
