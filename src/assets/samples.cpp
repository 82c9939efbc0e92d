// The game's sounds: nine sample slots in a table of nine, and the 32 play
// requests every sound event is started on.
#include "assets/catalogue.h"
#include "platform/sound.h"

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

// A sample that fails to load keeps its negative code; playing it is silent.
void LoadSounds() {
    SoundInit();
    SoundCreateSampleTable(9);
    SoundOpenOutput(0xFFFF, 0x0101, 44100);
    SampleRobotStep = SoundLoadSample("sounds\\robot_step3.wav");
    SampleRobotShot = SoundLoadSample("sounds\\shot3.wav");
    SamplePlayerStep = SoundLoadSample("sounds\\new_shoe2.wav");
    // The same file as the robot's shot: the table hands back that entry.
    SamplePlayerShot = SoundLoadSample("sounds\\shot3.wav");
    SampleExplosion = SoundLoadSample("sounds\\xplosion5.wav");
    SampleWarpOut = SoundLoadSample("sounds\\warpout5.wav");
    SampleWarpIn = SoundLoadSample("sounds\\warpin2.wav");
    SamplePlayerHit = SoundLoadSample("sounds\\hitman5.wav");
    SampleTitle = SoundLoadSample("sounds\\title4.wav");
    SoundOpenVoices(32);
    for (int i = 0; i < 32; ++i) SoundSlots[i] = SoundCreateObject();
}
