// Sound events of the actors.
#pragma once

// Starts a sample on the first idle of SoundSlots 0..30, else on 31, and
// notes the call in SampleCallsMade.
void PlaySample(int sample, int volume);

// The PlaySample calls since the state dump last took them (it empties the
// list). A frame starts at most a few dozen samples; a flood beyond the table
// is dropped rather than allocated for.
struct SampleCall {
    int sample;
    int volume;
};
constexpr int MaxSampleCalls = 1024;
struct SampleCallList {
    SampleCall calls[MaxSampleCalls];
    int count;
};
extern SampleCallList SampleCallsMade;
// 1000 / Manhattan distance from the current robot to the player, 1..64.
int DistanceVolume();
void PlayRobotSounds();
void PlayPlayerSounds();
